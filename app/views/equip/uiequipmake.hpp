#pragma once
// The forge popups: the tier choice ("bag.uiequipmake", layout
// "ui/treasure/treasure_make_equip", one "bag.uiequipmakenode" cell per
// tier) that starts a forge in one slot, and the rate-up schedule
// ("bag.uiequipmakeup", layout "ui/treasure/treasure_make_up").
//
// Tier choice arguments: parent, slot number. Tiers above the smithy level
// are grey and answer a tap with the level they need; the highest
// available tier is chosen at first (none available: none chosen, and the
// forge button does nothing). The forge button is bright and works only
// while every cost of the chosen tier is covered.
// Schedule arguments: parent. Its places show the coming windows; places
// without one are hidden; it redraws when "homebuilding" changes.

#include <optional>
#include <vector>

#include "packages/mvc/viewbase.hpp"

namespace equip {

class UIEquipMakeNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "bag.uiequipmakenode";
  static inline const app::ViewClass<UIEquipMakeNode> kViewClass{
      {.RESOURCE_FILENAME = "ui/treasure/treasure_make_equip_node"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIEquipMakeNode"; }

 protected:
  void onCreate(core::Args) override;
};

class UIEquipMake final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "bag.uiequipmake";
  static constexpr const char* kDone = "打造成功";
  static constexpr float kCellWidth = 150;
  static constexpr int kRowTiers = 5;
  static inline const app::ViewClass<UIEquipMake> kViewClass{{.RESOURCE_FILENAME = "ui/treasure/treasure_make_equip"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIEquipMake"; }

  std::optional<int> selected() const { return selected_; }
  void tapTier(int tier);
  void pressForge();
  bool forgeBright() const;
  engine::Node* cell(int tier) const;

 protected:
  void onCreate(core::Args args) override;

 private:
  void drawChoice();
  bool covered() const;

  engine::Node* parent_ = nullptr;
  int slot_ = 0;
  std::optional<int> selected_;
  std::vector<core::Ref<app::ViewBase>> cells_;
};

class UIEquipMakeUp final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "bag.uiequipmakeup";
  static inline const app::ViewClass<UIEquipMakeUp> kViewClass{{.RESOURCE_FILENAME = "ui/treasure/treasure_make_up"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIEquipMakeUp"; }

 protected:
  void onCreate(core::Args args) override;

 private:
  void draw();
  engine::Node* parent_ = nullptr;
};

// "9:00": an hour with ":00" and no leading zero.
std::string hourText(double hour);

void registerUIEquipMake();

}  // namespace equip
