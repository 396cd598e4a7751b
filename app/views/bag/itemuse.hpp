#pragma once
// Using items from the bag: Item_ViewItem for an entry that carried the new
// mark, Item_UseItem for a chest (one at a time, after an optional choice
// of one entry) or a chosen number of one stack, and what the reply shows.
// Replies are handled even when the bag closed meanwhile: the popups open
// over whatever scene runs then.

#include <functional>
#include <string>

#include "core/value.hpp"

namespace app {
class MyApp;
}

namespace bag {

inline constexpr const char* kAcademyKey = "barrack.barrackmgr";
inline constexpr const char* kDecomposeView = "barrack.barrackdecompose";
inline constexpr const char* kChooseView = "worldmap.ui.uitreasurechoose";
inline constexpr const char* kBagGetView = "bag.uibagget";
inline constexpr const char* kActivityGetView = "activity.uiactivityget";
inline constexpr const char* kGiftCardText = "集齐四个碎片可以兑换奖励，是否确定使用？";
// The channel's game event of a purchase of tools.
inline constexpr int kPurchaseToolsReport = 6;

// Whether the running gift-card exchange collects this item template; the
// events feature installs it. Empty: no exchange runs.
std::function<bool(double tmplId)>& giftCardPieceCheck();

// Sends Item_ViewItem (tag, dataId) without waiting and clears the record's
// new mark, when the mark is 1. True when sent.
bool ViewNewEntry(const core::Value& record, const std::string& tag);

// The tap on "使用" for a chest stack: the gift-card confirmation when the
// exchange collects it, the choice view for a choice chest, then the
// request (dataId, 1, position; 0 for other chests).
void UseChest(app::MyApp& app, const core::Value& record);
// The request for a chosen amount of a stack (dataId, amount).
void UseMany(app::MyApp& app, const core::Value& record, double amount);

// The reply of Item_UseItem: the error text first. choosePos is the chosen
// entry's position for a choice chest, 0 otherwise.
void OnUseReply(app::MyApp& app, double tmplId, double choosePos, double count, const core::Value& reply);

}  // namespace bag
