/*
 * Decides whether an event page has something to take, from mirrored player records and the events
 * manager's templates. AnyDot walks the activity list and asks PageHasDot about each page until
 * one says yes; PageHasDot picks the rule by the page's key. The rules only read, and a missing
 * record falls back to a default or to no dot.
 */
#include "app/views/city/eventdot.hpp"

#include <cmath>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/tab.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/activity/activitymgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/task/taskmgr.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "packages/mvc/myapp.hpp"

namespace city::eventdot {

namespace {

using Mirror = playerdata::PlayerDataMgr;
using Acts = activity::ActivityManager;

// Whole hour of the day: 45000 seconds after midnight give 12.
double hourOf(double t) { return std::floor(app::TimeUtil::GetYMDT(t).secondsSinceMidnight / 3600); }

// The page class brings its own rule; an unregistered page or one without the rule has no dot.
bool viewDot(const char* viewName) {
  const app::Tab::PageClass* cls = app::Tab::pageClass(viewName);
  return cls && cls->IsHaveDot && cls->IsHaveDot();
}

bool signDot(Mirror& data, Acts& acts, double now) {
  auto sign = data.GetPlayerDataOne("sign");
  // The number of days signed so far, so the next day to sign is S + 1. With 4 signed, day 5 must
  // be in the templates; a table that ends at day 4 gives no dot.
  const double S = sign ? sign->member("amount").numberOr(0) : 0;
  const core::Value& days = acts.m_tSignTemplate();
  bool dayThere = false;
  // Days from 1 up to the first missing one.
  for (double d = 1; days.isTable() && !days.asTable().get(d).isNil(); ++d)
    if (d == S + 1) {
      dayThere = true;
      break;
    }
  if (!dayThere) return false;
  const double last = sign ? sign->member("lastSignTime").numberOr(0) : 0;
  // Only the day of the month is compared.
  return last == 0 || app::TimeUtil::GetYMDT(last).day != app::TimeUtil::GetYMDT(now).day;
}

bool dinnerDot(Mirror& data, Acts& acts, double now) {
  auto p = data.GetPlayerDataOne("player");
  const double hour = hourOf(now);
  const double took = p ? p->member("acpointGetTime").numberOr(0) : 0;
  for (const core::Value& w : acts.actTimeDropAry) {
    // The end hour is excluded: a window from 12 to 14 is open in hours 12 and 13. The last take
    // must also lie more than the window's length back, here 7200 seconds, so a take at 12:05
    // blocks the dot at 12:30.
    const double from = app::recordField(w, "from").numberOr(0), to = app::recordField(w, "to").numberOr(0);
    if (from <= hour && hour < to && now - took > (to - from) * 3600) return true;
  }
  auto dinner = data.GetPlayerDataOne("activitydinner");
  if (!dinner) return false;
  // Past the timed windows, the dot needs both a count still under the template's limit and a
  // dinner to take, from the record or from the manager's own counter.
  return acts.ReturnHasDinnerTime() < app::recordField(acts.activitydinnerTmpl, "gettimes").numberOr(0) &&
         (dinner->member("times").numberOr(0) > 0 || acts.dinnerTimes > 0);
}

bool aimDot(app::MyApp& app, Mirror& data, Acts& acts) {
  auto aim = data.GetPlayerDataOne("aimTask");
  const double day = aim ? aim->member("tmplId").numberOr(1) : 1;
  // Without the quest manager no quest has a target to reach.
  auto taskMgr = app.managerIfAny<task::TaskMgr>();
  if (!taskMgr) return false;
  for (double id : acts.GetTaskList(day)) {
    core::Table f;
    f.set("tmplId", id);
    auto row = data.GetPlayerDataOne("task", &f);
    if (!row) continue;
    const double target = app::recordField(taskMgr->GetTaskTmpl(id), "value").numberOr(0);
    const double value = row->member("value").numberOr(0);
    // A value of -1 marks a finished quest and counts as its full target. The dot also needs a
    // non-zero completeTmplId, so progress alone is not enough.
    const double progress = value == -1 ? target : value;
    if (progress >= target && row->member("completeTmplId").numberOr(0) != 0) return true;
  }
  return false;
}

bool growDot(Mirror& data, Acts& acts) {
  auto plan = data.GetPlayerDataOne("paygrowplan");
  auto p = data.GetPlayerDataOne("player");
  if (!plan || !p) return false;
  // As the growth plan page reads it: a set that is no whole number has nothing taken.
  const auto taken = core::wholeOr<long long>(std::floor(plan->member("taken").numberOr(0)), 0);
  const double level = p->member("level").numberOr(0);
  const std::vector<core::Value>& tiers = acts.GetGrowupPlanlist();
  // Bit i of taken stands for tier i: taken = 5 (binary 101) means tiers 0 and 2 are gone and tier
  // 1 still counts once the level is reached. The limit of 63 keeps the shift within the value
  // bits of a long long.
  for (std::size_t i = 0; i < tiers.size() && i < 63; ++i)
    if (app::recordField(tiers[i], "playerLv").numberOr(0) <= level && !((taken >> i) & 1)) return true;
  return false;
}

bool cardDot(Mirror& data, Acts& acts, double now) {
  for (const core::Value& t : acts.cardTemplates()) {
    core::Table f;
    f.set("tmplId", app::recordField(t, "id"));
    auto row = data.GetPlayerDataOne("paydailyreward", &f);
    // The card must still be running and its last refresh must fall on another server day.
    if (row && now < row->member("endTime").numberOr(0) &&
        !app::sameServerDay(row->member("refreshTime").numberOr(0), now))
      return true;
  }
  return false;
}

// Every record, ended or not.
bool rechargeDot(Mirror& data, Acts& acts) {
  bool found = false;
  data.GetPlayerDataAll("recharge")->forEach([&](const core::Value&, const core::Value& r) {
    // The callback cannot end the walk, so once a reward is found the remaining records are passed
    // over; otherwise a later record would overwrite the result.
    if (found || !r.isHost()) return;
    const core::Ref<core::HostObject> record = r.hostRef();
    found = acts.HaveRechargeRewardGet(record, &acts.GetRechargeList(app::numberField(record, "gropId")).tiers);
  });
  return found;
}

}  // namespace

// An unknown key has no dot. The events manager is optional here, while the player-data mirror is
// taken as present.
bool PageHasDot(app::MyApp& app, const std::string& acname, double now) {
  auto acts = app.managerIfAny<Acts>();
  if (!acts) return false;
  auto& data = *app.manager<Mirror>();
  if (acname == "sign") return signDot(data, *acts, now);
  if (acname == "firstblood") {
    auto p = data.GetPlayerDataOne("player");
    auto first = data.GetPlayerDataOne("firstpay");
    // A player who has paid shows the dot while the first-pay record is missing or its amount is
    // 0.
    return p && p->member("payment").numberOr(0) > 0 && (!first || first->member("amount").numberOr(0) == 0);
  }
  if (acname == "dinner") return dinnerDot(data, *acts, now);
  if (acname == "aim") return aimDot(app, data, *acts);
  if (acname == "growup") return growDot(data, *acts);
  if (acname == "card") return cardDot(data, *acts, now);
  if (acname == "notice") return viewDot("activity.uiactivitynotice");
  if (acname == "recharge") return rechargeDot(data, *acts);
  if (acname == "bigwheel") return viewDot("activity.uiactivitybigwheel");
  if (acname == "jingdongcard") return viewDot("activity.uiactivitycardjingdong");
  return false;
}

bool AnyDot(app::MyApp& app, double now) {
  auto acts = app.managerIfAny<Acts>();
  if (!acts) return false;
  for (const activity::PageDef& page : acts->GetActivityList())
    if (PageHasDot(app, page.acname, now)) return true;
  return false;
}

}  // namespace city::eventdot
