/*
 * Shows the sign table as a list of day cells and turns a touch on a cell into a reward popup or a
 * sign-in request. onUpdateSign rebuilds the rows from the sign table and runs at creation and on
 * every change of the "sign" record. Each row carries its own day number, which both the cell
 * drawing and the touch handler read back. Drawing and touches read the player's sign state
 * afresh, so nothing about it is cached in the page.
 */
#include "app/views/activity/uiactivitycheckin.hpp"

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/activity/activitymgr.hpp"
#include "app/models/activity/eventpages.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/activity/pagelist.hpp"
#include "app/views/activity/uiactivityget.hpp"
#include "app/views/activity/uiactivitymain.hpp"
#include "app/views/bag/rewardentries.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace activity {

namespace nb = app::nodebits;

namespace {

// The number of days signed so far and whether today's sign-in is among them.
struct SignState {
  double n = 0;
  bool today = false;
};

SignState signState(app::MyApp& app) {
  auto sign = app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("sign");
  return {app::numberField(sign, "amount"), signedToday(app::numberField(sign, "lastSignTime"), app::serverTime())};
}

std::vector<core::Value> days(app::MyApp& app) {
  std::vector<core::Value> out;
  const core::Value& table = app.manager<ActivityManager>()->m_tSignTemplate();
  // Reads keys 1, 2, 3 and so on until the first gap, so out[i] is day i + 1. A table with days 1,
  // 2 and 4 gives two rows, and one that is not a table gives none.
  for (double d = 1; table.isTable() && !table.asTable().get(d).isNil(); ++d) out.push_back(table.asTable().get(d));
  return out;
}

}  // namespace

void UIActivityCheckInNode::onCreate(core::Args) { app::ViewUtil::BindComponent(*this); }

void UIActivityCheckInNode::onUpdate(const core::Value& row, double day, double n, bool today) {
  day_ = day;
  // The cell has room for one reward, so only the first drop of the day is drawn; the popup gets
  // the whole list. An empty list leaves a nil value to be normalised.
  const core::Value first = app::listRows(app::recordField(row, "dropList")).empty()
                                ? core::Value()
                                : app::listRows(app::recordField(row, "dropList"))[0];
  const drop::Drop d = bag::dropOf(bag::normaliseDrop(first));
  getApp().manager<drop::DropManager>()->SetDrop(d, nb::bound(*this, "ndIcon"), nb::boundText(*this, "lbAmt"), nullptr,
                                                 nb::bound(*this, "itemQuality"));
  core::Value equip;
  if (drop::GetRootDropType(d.type) == drop::DROP_TYPE::Item)
    equip = getApp().manager<item::ItemManager>()->GetEquipTemplate(d.param);
  // Called for rewards that are not items too, with a nil template, so that stars from an earlier
  // drawing of this cell do not stay.
  showEquipStars(*this, equip);
  const std::size_t total = days(getApp()).size();
  nb::show(*this, "sprHighlight", signHighlight(day, n, total, today));
  // Days are signed in order, so the count alone tells which are taken: with n = 5, days 1 to 5
  // carry the mark and day 6 does not.
  nb::show(*this, "getIcon", day <= n);
}

void UIActivityCheckIn::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  // The list must exist before onUpdateSign runs at the end of this method, since that fills it
  // through list_.
  list_ = pageList(
      *this, "tableView", {kCellSize, kCellSize * 3}, UIActivityCheckInNode::kViewName, kCellSize, kCellSize,
      [this](engine::Node& cell, const core::Value& row, int) {
        auto* node = dynamic_cast<UIActivityCheckInNode*>(&cell);
        if (!node) return;
        // Read when the cell is drawn rather than when the list is built, so a cell drawn later
        // shows the record as it is then.
        const SignState s = signState(getApp());
        node->onUpdate(row, app::numberField(row, "day"), s.n, s.today);
      },
      [this](const core::Value& row, int, engine::Node&) { touchDay(app::numberField(row, "day")); });
  app::ViewUtil::ListenPlayerDataChange(this, {"sign"},
                                        [this](const core::Value&, const core::Value&) { onUpdateSign(); });
  onUpdateSign();
}

void UIActivityCheckIn::onUpdateSign() {
  const SignState s = signState(getApp());
  const core::Value n(s.n);
  nb::setText(nb::bound(*this, "skName"), app::Localization::GetDescText(kCountText, core::toDisplayText(n)));
  std::vector<core::Value> rows;
  double day = 1;
  for (const core::Value& r : days(getApp())) {
    // A copy: the table's rows stay as read.
    auto copy = core::Table::make();
    if (r.isTable()) r.asTable().forEach([&](const core::Value& k, const core::Value& v) { copy->set(k, v); });
    // The day is the row's position counted from 1, which matches the table key because days()
    // stops at the first gap. openRewards later uses the same number to find the original row.
    copy->set("day", day++);
    rows.emplace_back(copy);
  }
  showRows(*list_, std::move(rows));
}

void UIActivityCheckIn::openRewards(double d, int mode) {
  // asTable is called without a check, so the sign table must be loaded. Cells exist to be touched
  // only when it is, as days() gives no rows otherwise.
  const core::Value row = getApp().manager<ActivityManager>()->m_tSignTemplate().asTable().get(d);
  engine::Node* scene = engine::Director::instance().getRunningScene();
  if (!scene) return;
  // The order is the one UIActivityGet::onCreate reads: parent node, drops, mode.
  const core::Value argv[] = {core::Value(core::Ref<core::HostObject>(scene)), app::recordField(row, "dropList"),
                              core::Value(mode)};
  getApp().createView(UIActivityGet::kViewName, core::Args(argv, 3));
}

void UIActivityCheckIn::touchDay(double d) {
  const SignState s = signState(getApp());
  // signTouch settles all three outcomes: no value means the touch does nothing, send false opens
  // the popup at once in the given mode, and send true signs in first.
  const std::optional<SignAction> a = signTouch(d, s.n, days(getApp()).size(), s.today);
  if (!a) return;
  if (!a->send) {
    openRewards(d, a->mode);
    return;
  }
  // The success title only once the server agrees; a refusal (MsgError)
  // shows its own toast and never calls this.
  app::sendWaiting(*this, native::MSG_TAG::Activity_SignIn, {}, [this, d](const std::string& err) {
    if (!err.empty()) return app::toasts().show(err, false);
    // The mode is fixed here and a->mode is not used, because this branch is reached only after a
    // sign-in that has just succeeded.
    openRewards(d, UIActivityGet::JustTaken);
  });
}

void registerUIActivityCheckIn() {
  // The cell is a view of its own, which the list is given by name, so it is registered beside the
  // page.
  app::registerView<UIActivityCheckIn>(UIActivityCheckIn::kViewName);
  app::registerView<UIActivityCheckInNode>(UIActivityCheckInNode::kViewName);
}

}  // namespace activity
