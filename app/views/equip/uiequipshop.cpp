/*
 * Wires the two tab buttons to a Tab, which takes its pages from the list given at registration,
 * so registerUIEquipShop has to run before the scene is created.
 */
#include "app/views/equip/uiequipshop.hpp"

#include "app/controls/common/viewstack.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tab.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/views/equip/uiequipshopblacksmith.hpp"
#include "app/views/equip/uiequipshopupgrade.hpp"
#include "engine/ui/button.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace equip {

using namespace app::nodebits;

void UIEquipShop::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  tab_ = app::Tab::create();
  engine::ui::Button* forgeTab = boundButton(*this, "btTab1");
  engine::ui::Button* upgradeTab = boundButton(*this, "btTab2");
  if (forgeTab) tab_->AddTabButton(core::Ref<engine::ui::Button>(forgeTab));
  if (upgradeTab) tab_->AddTabButton(core::Ref<engine::ui::Button>(upgradeTab));
  // The page area is attached before the click, so the first page has a place to appear.
  tab_->startAutoTabView(*this, bound(*this, "ndPage"));
  tab_->ClickTabButton(forgeTab);
  show(upgradeTab, false);
  onClick(boundButton(*this, "btClose"), [] { app::ViewStack::openBottom(); });
}

engine::Node* UIEquipShop::page() const { return tab_ ? tab_->tabView() : nullptr; }

void UIEquipShop::lightMakeButton() {
  // page() is null before the tabs exist and may be another page; the cast gives null in both
  // cases and the call does nothing.
  if (auto* forge = dynamic_cast<UIEquipShopBlacksmith*>(page())) forge->lightMakeButton();
}

void registerUIEquipShop() {
  app::registerView<UIEquipShop>(UIEquipShop::kViewName);
  app::Tab::initAutoTabView(UIEquipShop::kViewName, {UIEquipShopBlacksmith::kViewName, UIEquipShopUpgrade::kViewName});
}

}  // namespace equip
