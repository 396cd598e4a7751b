/*
 * Supplies the older inbox with its unread scan, its entries, its list and its tab change. Unlike
 * a list with a holder per cell, the cell here is the row view itself, created for the tab current
 * at that moment, and update and touch call straight into it. A tab change moves the icons and
 * names of the tab buttons and then refreshes the window.
 */
#include "app/views/mail/uimailmain.hpp"

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/hugelistutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "packages/mvc/myapp.hpp"

namespace mail {

namespace {

// Moves relative to the present position, so a shift has to be undone by its exact opposite. A tab
// without a button is passed over.
void shift(engine::Node& view, int tab, float dx) {
  engine::Node* bt = app::ViewUtil::BoundNode(view, "btTab", tab);
  if (!bt) return;
  for (const char* name : {"tabIcon", "tabName"})
    if (engine::Node* n = app::nodebits::bound(*bt, name)) n->setPosition(n->getPosition() + engine::Vec2(dx, 0));
}

}  // namespace

UnreadScan UIMailMain::scanUnread() const {
  return scanOlderList(*const_cast<UIMailMain&>(*this).getApp().manager<playerdata::PlayerDataMgr>());
}

std::vector<core::Value> UIMailMain::collect(int tab, const std::vector<core::Value>& current) {
  return olderEntries(*getApp().manager<playerdata::PlayerDataMgr>(), tab, current, largest_);
}

core::Ref<app::HugeListView> UIMailMain::makeList() {
  // The row kind is the current tab's when the cell is made; a reused cell
  // keeps its view.
  auto cell = [this]() -> core::Ref<engine::Node> {
    // list() is read when a cell is made, since the list is still under construction while this
    // function is being set up.
    const core::Value arg{core::Ref<engine::Node>(list())};
    core::Ref<app::ViewBase> row = getApp().createView(olderRowKind(currentTab()), core::Args(&arg, 1));
    // A kind whose view cannot be made gets a plain node; update and touch recognise it by the
    // failed cast and leave it alone.
    return row ? core::Ref<engine::Node>(row) : engine::Node::create();
  };
  auto update = [](engine::Node& row, const core::Value& entry, int) {
    if (auto* v = dynamic_cast<app::ViewBase*>(&row)) v->call("onUpdate", core::Args(&entry, 1));
  };
  auto touch = [](const core::Value&, int, engine::Node& row) {
    if (auto* v = dynamic_cast<app::ViewBase*>(&row)) v->call("onTouch", {});
  };
  auto height = [](const core::Value& entry, std::optional<float>) -> std::optional<float> {
    // Ignores the cached height and asks again for each call, because a row's height can change
    // once it has been drawn.
    return laidOutHeight(entry);
  };
  auto made = app::HugeListUtil::Create(
      kListWidth, kListHeight, app::CellViewSource(cell), height, {}, false,
      [](const core::Value& entry) { return app::recordField(app::recordField(entry, "data"), "dataId"); }, update,
      touch, [this] { loadPage(); });
  made->setDirection(engine::ui::ScrollView::Direction::Vertical);
  made->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TopDown);
  return made;
}

void UIMailMain::selected(int tab, int before) {
  // A value below 1 means that no tab was selected before, so there is nothing to move back. Going
  // from tab 2 to tab 3 moves tab 2 by +11 and tab 3 by -11.
  if (before >= 1) shift(*this, before, kTabShift);
  shift(*this, tab, -kTabShift);
  refresh();
}

}  // namespace mail
