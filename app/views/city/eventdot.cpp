#include "app/views/city/eventdot.hpp"

#include <cmath>
#include <exception>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/unbuilt.hpp"
#include "app/controls/component/tab.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/task/taskmgr.hpp"
#include "core/error.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "packages/mvc/myapp.hpp"

namespace city::eventdot {

namespace {

using Mirror = playerdata::PlayerDataMgr;

std::vector<core::Value> listOf(const core::Value& v) {
  std::vector<core::Value> out;
  if (!v.isTable()) return out;
  for (std::size_t i = 1; i <= v.asTable().length(); ++i) out.push_back(v.asTable().get(static_cast<double>(i)));
  return out;
}

double hourOf(double t) { return std::floor(app::TimeUtil::GetYMDT(t).secondsSinceMidnight / 3600); }

bool viewDot(const char* viewName) {
  const app::Tab::PageClass* cls = app::Tab::pageClass(viewName);
  return cls && cls->IsHaveDot && cls->IsHaveDot();
}

bool signDot(Mirror& data, core::HostObject& acts, double now) {
  auto sign = data.GetPlayerDataOne("sign");
  const double S = sign ? sign->member("amount").numberOr(0) : 0;
  const core::Value days = acts.member("m_tSignTemplate");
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

bool dinnerDot(Mirror& data, core::HostObject& acts, double now) {
  auto p = data.GetPlayerDataOne("player");
  const double hour = hourOf(now);
  const double took = p ? p->member("acpointGetTime").numberOr(0) : 0;
  for (const core::Value& w : listOf(acts.member("actTimeDropAry"))) {
    const double from = app::recordField(w, "from").numberOr(0), to = app::recordField(w, "to").numberOr(0);
    if (from <= hour && hour < to && now - took > (to - from) * 3600) return true;
  }
  auto dinner = data.GetPlayerDataOne("activitydinner");
  if (!dinner) return false;
  const core::Value tmpl = acts.member("activitydinnerTmpl");
  const double taken = Ask(acts, "ReturnHasDinnerTime", {}).numberOr(0);
  return taken < app::recordField(tmpl, "gettimes").numberOr(0) &&
         (dinner->member("times").numberOr(0) > 0 || acts.member("dinnerTimes").numberOr(0) > 0);
}

bool aimDot(app::MyApp& app, Mirror& data, core::HostObject& acts) {
  auto aim = data.GetPlayerDataOne("aimTask");
  const double day = aim ? aim->member("tmplId").numberOr(1) : 1;
  const core::Value dayArg(day);
  auto tasks = Ask(acts, "GetTaskList", core::Args(&dayArg, 1));
  auto taskMgr = app.manager<task::TaskMgr>();
  for (const core::Value& id : listOf(tasks)) {
    core::Table f;
    f.set("tmplId", id);
    auto row = data.GetPlayerDataOne("task", &f);
    if (!row) continue;
    double target = 0;
    target = app::recordField(taskMgr->GetTaskTmpl(id.numberOr(0)), "value").numberOr(0);
    const double value = row->member("value").numberOr(0);
    const double progress = value == -1 ? target : value;
    if (progress >= target && row->member("completeTmplId").numberOr(0) != 0) return true;
  }
  return false;
}

bool growDot(Mirror& data, core::HostObject& acts) {
  auto plan = data.GetPlayerDataOne("paygrowplan");
  auto p = data.GetPlayerDataOne("player");
  if (!plan || !p) return false;
  const auto taken = static_cast<long long>(plan->member("taken").numberOr(0));
  const double level = p->member("level").numberOr(0);
  const std::vector<core::Value> tiers = listOf(Ask(acts, "GetGrowupPlanlist", {}));
  for (std::size_t i = 0; i < tiers.size(); ++i)
    if (app::recordField(tiers[i], "playerLv").numberOr(0) <= level && !((taken >> i) & 1)) return true;
  return false;
}

bool cardDot(Mirror& data, core::HostObject& acts, double now) {
  const core::Value args[] = {core::Value(), core::Value(1)};
  for (const core::Value& t : listOf(Ask(acts, "GetPaymentTmpl", core::Args(args, 2)))) {
    core::Table f;
    f.set("tmplId", app::recordField(t, "id"));
    auto row = data.GetPlayerDataOne("paydailyreward", &f);
    if (row && now < row->member("endTime").numberOr(0) &&
        !app::sameServerDay(row->member("refreshTime").numberOr(0), now))
      return true;
  }
  return false;
}

bool rechargeDot(Mirror& data, core::HostObject& acts) {
  bool found = false;
  data.GetPlayerDataAll("recharge")->forEach([&](const core::Value&, const core::Value& r) {
    if (found || !r.isHost()) return;
    const core::Value group = r.asHost().member("gropId");
    const core::Value list = Ask(acts, "GetRechargeList", core::Args(&group, 1));
    const core::Value args[] = {r, list};
    found = Ask(acts, "HaveRechargeRewardGet", core::Args(args, 2)).truthy();
  });
  return found;
}

}  // namespace

core::Value Ask(core::HostObject& acts, std::string_view method, core::Args args) {
  try {
    return acts.call(method, args);
  } catch (const std::exception& e) {
    // Only a missing method is expected; anything else is reported.
    const std::string missing = "attempt to call method '" + std::string(method) + "'";
    if (std::string_view(e.what()).substr(0, missing.size()) == missing)
      core::printInfo("event dot: %s", e.what());
    else
      core::reportError(e.what());
    return {};
  }
}

bool PageHasDot(app::MyApp& app, const std::string& acname, double now) {
  auto acts = app.optionalManager(app::unbuilt::kActivity);
  if (!acts) return false;
  auto& data = *app.manager<Mirror>();
  if (acname == "sign") return signDot(data, *acts, now);
  if (acname == "firstblood") {
    auto p = data.GetPlayerDataOne("player");
    auto first = data.GetPlayerDataOne("firstpay");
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
  auto acts = app.optionalManager(app::unbuilt::kActivity);
  if (!acts) return false;
  for (const core::Value& page : listOf(Ask(*acts, "GetActivityList")))
    if (PageHasDot(app, core::toDisplayText(app::recordField(page, "acname")), now)) return true;
  return false;
}

}  // namespace city::eventdot
