#pragma once
// The treasure-box confirmation ("worldmap.ui.uitreasureconfirm", layout
// "ui/worldmap/map_treasure"): every reward of a box in a row centred on
// "ndItem", its opening price or the free label, and the open button,
// which tests the price and hands back to the caller. Arguments: (parent,
// box template {costType, costValue}, reward items {droptype, dropparam,
// dropamount}, callback ()). It sends nothing itself.
//
// One reward entry ("worldmap.ui.uitreasureconfirmnode", layout
// "ui/worldmap/map_treasurenode"): the item's icon, amount, name and
// quality, and for equipment its lit and unlit stars up to maxstar.

#include <vector>

#include "packages/mvc/viewbase.hpp"

namespace worldmap {

class UITreasureConfirmNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "worldmap.ui.uitreasureconfirmnode";
  static inline const app::ViewClass<UITreasureConfirmNode> kViewClass{
      {.RESOURCE_FILENAME = "ui/worldmap/map_treasurenode"}};

  UITreasureConfirmNode(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}
  std::string_view typeName() const override { return "UITreasureConfirmNode"; }

 protected:
  void onCreate(core::Args args) override;
};

// One reward entry {droptype, dropparam, dropamount} drawn on a view of the
// entry layout: icon, amount, name, quality and the equipment stars.
void drawRewardEntry(app::ViewBase& entry, const core::Value& item);

// The reward entries (views of entryView made with one item each) under
// ndItem, entry k (from 1) of n at x = -(n - 1) * s / 2 + (k - 1) * s, s
// the x distance from ndItem to ndItemSpace: a row centred on ndItem.
std::vector<core::Ref<engine::Node>> addRewardRow(app::MyApp& app, engine::Node* ndItem, engine::Node* ndItemSpace,
                                                  const std::vector<core::Value>& items,
                                                  const char* entryView = UITreasureConfirmNode::kViewName);
// A drop entry {type, param, amount} as a reward item {droptype, dropparam, dropamount}.
core::Value rewardItemOf(const core::Value& drop);

class UITreasureConfirm final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "worldmap.ui.uitreasureconfirm";
  static inline const app::ViewClass<UITreasureConfirm> kViewClass{{.RESOURCE_FILENAME = "ui/worldmap/map_treasure"}};

  UITreasureConfirm(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}
  std::string_view typeName() const override { return "UITreasureConfirm"; }

  const std::vector<core::Ref<engine::Node>>& entries() const { return entries_; }
  // The open button: a price the player cannot pay stops here (reported).
  void Open();

 protected:
  void onCreate(core::Args args) override;

 private:
  engine::Node* parent_ = nullptr;
  double costType_ = 0;
  double costValue_ = 0;
  core::Value callBack_;
  std::vector<core::Ref<engine::Node>> entries_;
};

}  // namespace worldmap
