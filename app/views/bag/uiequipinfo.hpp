#pragma once
// The equipment details filler ("bag.uiequipinfo"): writes a piece's name,
// icon, stars, base attributes, set tiers and extra attributes into the
// components of another view (the target), and is never shown itself.
// The caller creates it again for every piece and every refresh. The
// target's list lines (lbBaseAttr, lbSympAttr, lbExAttr; 1-based, anchored
// at their top) are formats whose {1}, {2} take the values. At the first
// fill of a target the spacing of each scroll list's first two lines and
// the margin above its first line are measured and kept on the target.
//
// Creation arguments: target view; "equip" record.

#include "packages/mvc/viewbase.hpp"

namespace bag {

class UIEquipInfo final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "bag.uiequipinfo";
  static constexpr const char* kNoSet = "套装属性";

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIEquipInfo"; }

 protected:
  void onCreate(core::Args args) override;
};

void registerUIEquipInfo();

}  // namespace bag
