/*
 * Sets up one popup for either of two uses that share little beyond the frame. onCreate settles
 * the parent and the use, then builds the content before opening the popup. The shop use relies on
 * the inherited list and purchase steps and adds its own through buyOtherwise and bought. The show
 * use has its own table and tabs: a tab calls showSort, which refills showItems_, and the cells
 * draw from that vector by index.
 */
#include "app/views/barrack/uibarrackshop.hpp"

#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/shop/shopmgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "app/views/shop/nodeexchange.hpp"
#include "app/views/shop/shopsteps.hpp"
#include "core/callable.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"
#include "engine/ui/button.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"

namespace barrack {

using app::numberField;
using app::nodebits::bound;
using app::nodebits::show;
namespace tag = native::MSG_TAG;

void UIBarrackShop::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value& parent = core::arg(args, 0);
  // A plain pointer that does not own the node. An argument that is no node falls back to the
  // running scene; if there is none either, the popup is not opened and close does nothing.
  parent_ = parent.isHost() ? dynamic_cast<engine::Node*>(&parent.asHost()) : nullptr;
  if (!parent_) parent_ = engine::Director::instance().getRunningScene();
  use_ = core::wholeOr<int>(core::arg(args, 1), BARRACK_SHOP);
  show(bound(*this, "bottomNode"), false);
  show(bound(*this, "nddesc"), false);
  app::nodebits::onClick(bound(*this, "btnClose"), [this] { close(); });
  if (use_ == SHOP_SHOW) {
    show(bound(*this, "btnRefresh"), false);
    show(bound(*this, "refText"), false);
    CreateDropShowItem();
  } else {
    // Any use other than SHOP_SHOW is stored as BARRACK_SHOP, so an argument of 7 opens the shop
    // and useType reports 1.
    use_ = BARRACK_SHOP;
    CreateShop();
  }
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

void UIBarrackShop::close() {
  if (parent_) app::SecondaryView::CloseSecondaryView(parent_, this);
}

// ---- the shop use ----

void UIBarrackShop::CreateShop() {
  listType_ = BARRACK_SHOP;
  // The sort tabs belong to the show use.
  show(bound(*this, "lyTab"), false);
  initHeroTable("panelTable", kCellWidth);
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"shopitem", "shop"},
                                        [this](const core::Value&, const core::Value&) { onUpdate(); });
  onUpdate();
}

// Returning false leaves the goods to the inherited purchase path. True means the purchase was
// taken over here, not that it has succeeded; the outcome arrives later in the callback, where an
// empty error is success.
bool UIBarrackShop::buyOtherwise(const core::Value& item) {
  const core::Value tmpl = app::recordField(item, "shopitemTmpl");
  const double dropType = numberField(tmpl, "dropType");
  if (dropType != kItemDrop && dropType != kHeroSoulDrop) return false;
  const core::Value goodsId(numberField(item, "dataId"));
  // The dialog is given the stored record, read afresh by dataId, and not the list entry that was
  // tapped.
  const core::Value record(
      getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerData("shopitem", goodsId.asNumber()));
  shop::itemDialogBuy(*this, alive_, record, goodsId, [this](const std::string& error) {
    if (!error.empty()) {
      app::toasts().show(error, false);
      return;
    }
    app::toasts().show(kBought, true);
    onUpdate();
  });
  return true;
}

void UIBarrackShop::bought(const core::Value&) {
  app::toasts().show(kBought, true);
  onUpdate();
}

// ---- the show use ----

void UIBarrackShop::CreateDropShowItem() {
  show(bound(*this, "timeDesc"), false);
  show(bound(*this, "refreshtime"), false);
  show(bound(*this, "nddesc"), true);
  engine::Node* area = bound(*this, "panelTable");
  // Without a panelTable the table is one cell in size and is added to the view itself, so
  // showTable_ exists in either case.
  const engine::Size size = area ? area->getContentSize() : engine::Size{kCellWidth, kCellHeight};
  showTable_ = app::TableViewUtil::CreateTableView(
      size.width, size.height, app::CellViewSource(shop::NodeExchange::kViewName), kCellWidth, kCellHeight, {},
      [this](engine::Node& cell, const core::Value&, int idx) {
        // Here idx counts from 0. The check keeps a cell drawn for a row outside showItems_ from
        // reading past its end.
        if (idx < 0 || static_cast<std::size_t>(idx) >= showItems_.size()) return;
        if (auto* node = dynamic_cast<shop::NodeExchange*>(&cell))
          node->UpdateShowShopDropItem(showItems_[static_cast<std::size_t>(idx)]);
      },
      nullptr, kAppearDelay);
  showTable_->setDirection(engine::ui::ScrollView::Direction::Vertical);
  if (area)
    area->addChild(showTable_);
  else
    addChild(showTable_);

  // The tabs come after the table because choosing one runs showSort, which uses showTable_
  // unchecked.
  tab_ = app::Tab::create();
  if (engine::Node* tabs = bound(*this, "lyTab")) {
    int pos = 0;
    for (const auto& child : tabs->getChildren()) {
      auto* bt = dynamic_cast<engine::ui::Button*>(child.get());
      if (!bt) continue;
      // pos advances for buttons only, so a decoration among the children shifts nothing: an image
      // followed by two buttons gives sorts 0 and 1.
      const double sort = pos++;  // tab 1 lists every sort, tab i sort i - 1
      tab_->AddTabButton(core::Ref<engine::ui::Button>(bt), [this, sort](int) {
        showSort(sort);
        return true;
      });
    }
    if (!tab_->m_btAry.empty()) tab_->ClickTabButton(tab_->m_btAry.front().bt.get());
  }
  // With no tab to click, the list is filled directly with every sort.
  if (tab_->m_btAry.empty()) showSort(0);
}

void UIBarrackShop::showSort(double sort) {
  auto player = getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("player");
  // The level is read at each tab change, so a level gained while the popup is open counts from
  // the next tab on.
  showItems_ = getApp().manager<shop::ShopManager>()->GetShowDropAry(numberField(player, "level"), sort);
  app::TableViewUtil::UpdateData(*showTable_, showItems_);
  // Asked for after UpdateData, so the offset fits the new rows and not the length of the previous
  // tab's list.
  showTable_->setContentOffset(showTable_->minContainerOffset());
}

void registerUIBarrackShop() { app::registerView<UIBarrackShop>(UIBarrackShop::kViewName); }

}  // namespace barrack
