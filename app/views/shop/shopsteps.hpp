#pragma once
// The steps the shop pages share: the count-down to a shop's renewal, the
// price and press of a paid manual refresh, and a purchase confirmed
// before Shop_Buy is sent.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/value.hpp"
#include "engine/node.hpp"

namespace app {
class MyApp;
}
namespace engine::ui {
class Text;
}

namespace shop {

inline constexpr const char* kBuyCaption = "确定购买";
inline constexpr const char* kCancelCaption = "取消";

// The label counts down to end in the default form and calls due at zero;
// without an end nothing counts.
void renewalCountdown(engine::Node* label, std::optional<double> end, std::function<void()> due);

// The gold of the next manual refresh of the shop type at now, drawn into
// icon and value (red while the player cannot pay it).
double drawRefreshPrice(app::MyApp& app, int shopType, const core::Value& shopRecord, double now, engine::Node* icon,
                        engine::ui::Text* value);
// The gold is tested with its hint; then Shop_Refresh goes out, waiting,
// and onReply(error text) runs while owner lives.
void paidRefresh(app::MyApp& app, engine::Node& owner, int shopType, double gold,
                 std::function<void(const std::string&)> onReply);

// Asks text with the buy and cancel captions; confirmed while alive holds,
// Shop_Buy goes out with the goods record id, waiting, and onReply(error
// text) runs while owner lives.
void confirmShopBuy(engine::Node& owner, std::weak_ptr<bool> alive, const std::string& text, const core::Value& goodsId,
                    std::function<void(const std::string&)> onReply);
// Sends Shop_Buy as above, without asking.
void sendShopBuy(engine::Node& owner, const core::Value& goodsId, std::function<void(const std::string&)> onReply);
// Opens the item dialog ("base.view.uialertitembuy") over the running
// scene for the goods; its OK, while alive holds, sends Shop_Buy as above.
inline constexpr const char* kItemBuyDialog = "base.view.uialertitembuy";
void itemDialogBuy(engine::Node& owner, std::weak_ptr<bool> alive, const core::Value& goods, const core::Value& goodsId,
                   std::function<void(const std::string&)> onReply);

}  // namespace shop
