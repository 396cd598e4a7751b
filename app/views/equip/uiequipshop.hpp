#pragma once
// The smithy scene ("bag.uiequipshop", layout "ui/treasure/treasure"): the
// forge page and the upgrade page as tabs over the page area. The forge
// page is chosen at creation and the upgrade tab's button is then hidden,
// so a player reaches only the forge page. Close empties the back stack
// and returns to the root scene. The scene class's red dot is its pages'.

#include "core/bound.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class Tab;
}

namespace equip {

class UIEquipShop final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "bag.uiequipshop";
  static inline const app::ViewClass<UIEquipShop> kViewClass{
      {.RESOURCE_FILENAME = "ui/treasure/treasure", .AUTO_LAYOUT = true}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIEquipShop"; }

  // Marks the forge buttons of the idle slots (quest shortcuts).
  void lightMakeButton();
  app::Tab* tab() const { return tab_.get(); }
  // The page shown now.
  engine::Node* page() const;
  CORE_BOUND_MEMBERS(UIEquipShop, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Ref<app::Tab> tab_;
};

void registerUIEquipShop();

}  // namespace equip
