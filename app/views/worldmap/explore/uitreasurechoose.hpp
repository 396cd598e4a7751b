#pragma once
// The reward choice ("worldmap.ui.uitreasurechoose", layout
// "ui/worldmap/map_choose"): the rewards of a box or chest item in rows of
// four (fillers up to a multiple of four), one of which the player takes
// after a confirmation; the chosen reward's 1-based position goes to the
// caller's callback and the popup closes. A tap on a reward that does not
// move shows its tooltip; a moved one only scrolls the list. Arguments:
// (parent, drop list {type, param, amount}, callback (index), title or
// none). It sends nothing itself.
//
// Its cell ("worldmap.ui.uitreasurechoosenode", layout
// "ui/worldmap/map_choose_node"): the reward's icon, amount, name, quality
// and, for equipment, its stars; a filler shows nothing.

#include <vector>

#include "core/table.hpp"
#include "packages/mvc/viewbase.hpp"

namespace worldmap {

class UITreasureChooseNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "worldmap.ui.uitreasurechoosenode";
  static inline const app::ViewClass<UITreasureChooseNode> kViewClass{
      {.RESOURCE_FILENAME = "ui/worldmap/map_choose_node"}};

  UITreasureChooseNode(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}
  std::string_view typeName() const override { return "UITreasureChooseNode"; }

  // Fills the cell from its entry {index, drop, flag}.
  void onUpdate(const core::Value& dropTmpl);
  const core::Value& entry() const { return entry_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Value entry_;
};

class UITreasureChoose final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "worldmap.ui.uitreasurechoose";
  static inline const app::ViewClass<UITreasureChoose> kViewClass{{.RESOURCE_FILENAME = "ui/worldmap/map_choose"}};
  static constexpr int kPerRow = 4;
  static constexpr float kCellWidth = 150;
  static constexpr float kCellHeight = 180;
  static constexpr float kOneRowCut = 150;
  static constexpr const char* kConfirmText = "是否确认选择该奖励";
  static constexpr const char* kConfirmTitle = "确定购买";
  static constexpr const char* kCancelTitle = "取消";
  static constexpr const char* kCostHint = "hint.hintcost";
  static constexpr const char* kEquipHint = "bag.hintequiptmpl";

  UITreasureChoose(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}
  std::string_view typeName() const override { return "UITreasureChoose"; }

  // The entries in list order, fillers last.
  const std::vector<core::Ref<core::Table>>& cells() const { return cells_; }
  engine::Node* list() const { return table_.get(); }
  // The choose button of the entry at position (from 1): a confirmation, then the callback.
  void Choose(int position);

 protected:
  void onCreate(core::Args args) override;

 private:
  void wireCell(UITreasureChooseNode& node);
  void showTooltip(UITreasureChooseNode& node);

  engine::Node* parent_ = nullptr;
  core::Value callBack_;
  std::vector<core::Ref<core::Table>> cells_;
  core::Ref<engine::Node> table_;
};

}  // namespace worldmap
