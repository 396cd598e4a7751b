/*
 * Supplies what the inbox window needs for a tab: the unread scan, the tab's entries, the list
 * that shows them and the reaction to a tab change. The records come from PlayerDataMgr through
 * helper functions, and the list's callbacks turn an entry into a row view by creating it in the
 * cell's holder and calling it by name. The list callbacks read the current tab when they run, so
 * one list serves the tabs and must be reloaded after a switch.
 */
#include "app/views/mail/uimail.hpp"

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/hugelistutil.hpp"
#include "app/models/mail/mailrecords.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "packages/mvc/myapp.hpp"

namespace mail {

namespace {

constexpr const char* kRowName = "mailRow";

// The row view in a cell's holder, made again when the entry's kind differs.
app::ViewBase* rowFor(app::MyApp& app, engine::Node& holder, const char* kind, app::HugeListView* list) {
  // A missing child and a child that is no view both give null here, and a new row is then made.
  auto* row = dynamic_cast<app::ViewBase*>(holder.getChildByName(kRowName));
  if (row && row->getName() == kind) return row;
  // The old row leaves first, so a later lookup by kRowName can find just the new one.
  if (row) row->removeFromParent();
  // The list travels as creation argument 0; UIMailNode keeps it to flag the list when its height
  // changes.
  const core::Value arg{core::Ref<engine::Node>(list)};
  core::Ref<app::ViewBase> made = app.createView(kind, core::Args(&arg, 1));
  // The holder then stays empty, and both update and touch skip an entry without a row.
  if (!made) return nullptr;
  made->setName(kRowName);
  holder.addChild(made);
  return made.get();
}

}  // namespace

core::Ref<core::Table> UIMail::ReadMailExParam(std::string_view text, core::Ref<core::Table> current) {
  return foldExParam(text, std::move(current));
}

core::Ref<core::Table> UIMail::GetMailExParam(const playerdata::PlayerDataMirror& data, double mailId) {
  return mailExItem(data, mailId);
}

UnreadScan UIMail::scanUnread() const {
  return scanInbox(*const_cast<UIMail&>(*this).getApp().manager<playerdata::PlayerDataMgr>());
}

std::vector<core::Value> UIMail::collect(int tab, const std::vector<core::Value>& current) {
  return inboxEntries(*getApp().manager<playerdata::PlayerDataMgr>(), tab, current, largest_);
}

core::Ref<app::HugeListView> UIMail::makeList() {
  auto height = [this](const core::Value& entry, std::optional<float> cached) {
    return inboxRowHeight(*getApp().manager<playerdata::PlayerDataMgr>(), currentTab(), entry, cached);
  };
  auto update = [this](engine::Node& holder, const core::Value& entry, int) {
    // list() is asked for at drawing time, because the list does not exist yet while these
    // callbacks are being built.
    app::ViewBase* row = rowFor(getApp(), holder, inboxRowKind(currentTab(), entry), list());
    if (row) row->call("onUpdate", core::Args(&entry, 1));
  };
  auto touch = [](const core::Value&, int, engine::Node& holder) {
    if (auto* row = dynamic_cast<app::ViewBase*>(holder.getChildByName(kRowName))) row->call("onTouch", {});
  };
  auto made = app::HugeListUtil::Create(
      kListWidth, kListHeight, app::CellViewSource([] { return engine::Node::create(); }), height, {}, false,
      [](const core::Value& entry) { return app::recordField(entry, "tag"); }, update, touch, [this] { loadPage(); });
  made->setDirection(engine::ui::ScrollView::Direction::Vertical);
  made->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TopDown);
  return made;
}

// The order matters: refresh comes before reloadData so that the cells are drawn from the new
// tab's entries, and the scroll comes last. The jump is made explicitly, as this window answers
// false to scrollsOnRefresh.
void UIMail::selected(int, int) {
  refresh();
  if (list()) list()->reloadData();
  scrollTop();
}

}  // namespace mail
