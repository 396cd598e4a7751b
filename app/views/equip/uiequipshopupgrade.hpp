#pragma once
// The upgrade page ("bag.uiequipshopupgrade", layout
// "ui/treasure/treasure_upgrade", cells "bag.uiequipshopupgradenode"),
// tab 2 of the smithy: the charts the player holds, can-upgrade first; the
// selected chart's result, set, material place, costs and the upgrade
// button. A chosen material stays while its chartKey matches the chart's
// and its record exists; it is chosen only through the picker.

#include <optional>
#include <vector>

#include "app/models/forge/equiprules.hpp"
#include "packages/mvc/viewbase.hpp"

namespace equip {

class UIEquipShopUpgradeNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "bag.uiequipshopupgradenode";
  static inline const app::ViewClass<UIEquipShopUpgradeNode> kViewClass{
      {.RESOURCE_FILENAME = "ui/treasure/treasure_upgrade_node"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIEquipShopUpgradeNode"; }

 protected:
  void onCreate(core::Args) override;
};

class UIEquipShopUpgrade final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "bag.uiequipshopupgrade";
  static constexpr const char* kSelectView = "bag.uiequipselect";
  static constexpr const char* kChooseTitle = "选  择";
  static constexpr const char* kDone = "打造成功";
  static constexpr float kCellWidth = 265;
  static constexpr float kCellHeight = 125;
  static inline const app::ViewClass<UIEquipShopUpgrade> kViewClass{
      {.RESOURCE_FILENAME = "ui/treasure/treasure_upgrade"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIEquipShopUpgrade"; }

  const std::vector<forge::ChartEntry>& entries() const { return entries_; }
  std::optional<std::size_t> selected() const { return selected_; }
  const core::Value& material() const { return material_; }
  std::vector<core::Value> candidates() const;
  void select(std::size_t index);
  void tapMaterial();
  void pressUpgrade();
  bool ready() const;

 protected:
  void onCreate(core::Args args) override;

 private:
  void drawList();
  void drawDetails();

  std::vector<forge::ChartEntry> entries_;
  std::optional<std::size_t> selected_;
  core::Value material_;
  std::vector<core::Ref<app::ViewBase>> cells_;
};

void registerUIEquipShopUpgrade();

}  // namespace equip
