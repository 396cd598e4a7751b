/*
 * Loads the event tables into memory once, in init, and answers lookups from those caches together
 * with the player-data mirror. Lookups return nil, an empty list or zero when a key or record is
 * absent, so callers need no error path. The dinner watch is the one piece of state stepped here
 * over time, and its chance count is shared with outside writers. At the end, a small adapter
 * exposes the month card and payment calls as an app service, and registration installs it beside
 * the manager.
 */
#include "app/models/activity/activitymgr.hpp"

#include <algorithm>
#include <cmath>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/activity/logicglobaldef.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/log.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace activity {

namespace {

const core::LogDomain kLog("activity");

}  // namespace

ActivityManager::ActivityManager(app::MyApp& app, std::string key) : ActivityManager(app, std::move(key), Options{}) {}

// An absent pageIndex falls back to the tunable, while a present but empty map means no page is
// moved.
ActivityManager::ActivityManager(app::MyApp& app, std::string key, Options options)
    : ManagerBase(app, std::move(key)),
      reader_(app::readerOr(std::move(options.reader))),
      pageIndex_(options.pageIndex ? std::move(*options.pageIndex) : LogicGlobalDef::War_ActivityName_index()),
      needsPrePay_(options.needsPrePay ? std::move(options.needsPrePay) : [] { return false; }),
      channelName_(std::move(options.channelName)),
      platformOpt_(std::move(options.platformOpt)),
      pay_(std::move(options.pay)) {}

// A failed read is logged by file name and still goes through listRows, so init carries on with
// the remaining tables.
std::vector<core::Value> ActivityManager::readRows(const char* file) const {
  const core::Value v = app::readRecord(reader_, file);
  if (v.isNil()) kLog.printError("can't read the table \"%s\"", file);
  return app::listRows(v);
}

core::Value ActivityManager::readTable(std::string_view file) const { return app::readRecord(reader_, file); }

void ActivityManager::init() {
  aim_ = readRows(kAimFile);
  // Keyed by each row's own id, not by position: a row without an id is dropped, and a later row
  // with the same id replaces the earlier one.
  sign_ = core::Value(core::Table::make());
  for (const core::Value& row : readRows(kSignFile)) {
    const core::Value id = app::recordField(row, "id");
    if (!id.isNil()) sign_.asTable().set(id, row);
  }
  readPayments();
  growPanTmplAry = readRows(kGrowPlanFile);
  actTimeDropAry = readRows(kTimeDropFile);
  const std::vector<core::Value> dinner = readRows(kDinnerFile);
  // Only the first dinner row is kept; with none the template is nil.
  activitydinnerTmpl = dinner.empty() ? core::Value() : dinner.front();
  dinnerTimes = 0;
  readDailySell();
  rechargeTimeTmpl = app::readRecord(reader_, kRechargeFile);
  if (rechargeTimeTmpl.isNil()) {
    kLog.printError("can't read the table \"%s\"", kRechargeFile);
    rechargeTimeTmpl = core::Value(core::Table::make());
  }
  // The override is keyed by acname and changes only index, so pages_ itself stays in configured
  // order; sorting is left to GetActivityList.
  pages_ = configuredPages();
  for (PageDef& page : pages_)
    if (auto it = pageIndex_.find(page.acname); it != pageIndex_.end()) page.index = it->second;
}

// Groups the packs by worldLevel, keeping file order inside a group because the pack number is a
// position there. The map iterates by key, so worldLvNum_ comes out ascending. Both containers are
// appended to and not cleared, so this must run once per manager.
void ActivityManager::readDailySell() {
  for (const core::Value& row : readRows(kDailySellFile)) {
    const double level = app::numberField(row, "worldLevel");
    dailySell_[level].push_back(row);
  }
  for (const auto& [level, rows] : dailySell_) worldLvNum_.push_back(level);
}

std::vector<PageDef> ActivityManager::GetActivityList() const {
  std::vector<PageDef> list = pages_;
  // Stable, so pages sharing an index keep their configured order: with sign moved to 5, the list
  // runs firstblood, dinner, dailysell, sign, aim.
  std::stable_sort(list.begin(), list.end(), [](const PageDef& a, const PageDef& b) { return a.index < b.index; });
  return list;
}

// Compares with the index after the override; if two pages share it, the first in configured order
// wins.
std::optional<PageDef> ActivityManager::GetActivityPageDef(double index) const {
  for (const PageDef& page : pages_)
    if (page.index == index) return page;
  return std::nullopt;
}

bool ActivityManager::HaveMonthlyCard() const {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  // Read once so that every card is judged against the same moment; a card whose endTime equals it
  // no longer counts.
  const double now = app::serverTime();
  for (const core::Value& card : m_cardTmplate) {
    // Asked every frame by the work buttons: the kept filter.
    auto row = data.GetPlayerDataOne("paydailyreward", playerdata::fieldFilter("tmplId", app::recordField(card, "id")));
    if (row && now < app::numberField(row, "endTime")) return true;
  }
  return false;
}

// Tiers count from 1, so tier 1 is element 0; a number outside the list gives nil.
core::Value ActivityManager::growPanTmpl(double tier) const {
  const std::optional<std::size_t> i = core::wholeIn<std::size_t>(tier, {1, growPanTmplAry.size()});
  return i ? growPanTmplAry[*i - 1] : core::Value();
}

core::Value ActivityManager::GetDailySellTemplate(double worldLevel, double pack) const {
  // dailySellBand picks the level key from the known levels; the pack is then a position from 1
  // within that group, so pack 2 is element 1.
  auto it = dailySell_.find(dailySellBand(worldLvNum_, worldLevel));
  if (it == dailySell_.end()) return {};
  const std::optional<std::size_t> n = core::wholeIn<std::size_t>(pack, {1, it->second.size()});
  return n ? it->second[*n - 1] : core::Value();
}

// The day is a row position in the aim table, from 1, not an id. Entries of "tasks" that are not
// numbers are skipped.
std::vector<double> ActivityManager::GetTaskList(double day) const {
  std::vector<double> ids;
  const std::optional<std::size_t> d = core::wholeIn<std::size_t>(day, {1, aim_.size()});
  if (!d) return ids;
  for (const core::Value& id : app::listRows(app::recordField(aim_[*d - 1], "tasks")))
    if (id.isNumber()) ids.push_back(id.asNumber());
  std::sort(ids.begin(), ids.end());
  return ids;
}

void ActivityManager::CheckHasDinnerTime(double t) {
  if (!getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("activitydinner")) return;
  // Whole hour of the day: 45000 seconds since midnight give 12.5, so hour 12.
  const int hour = static_cast<int>(std::floor(app::TimeUtil::GetYMDT(t).secondsSinceMidnight / 3600));
  // dinnerTimes is public and writable from data, so its current value is copied into the watch
  // before the step and back out after it. Stepping watch_ directly would overlook an outside
  // write.
  DinnerWatch watch = watch_;
  watch.dinnerTimes = dinnerTimes;
  stepDinnerWatch(watch, hour, app::numberField(activitydinnerTmpl, "fromhour"),
                  app::numberField(activitydinnerTmpl, "tohour"));
  watch_.lastHour = watch.lastHour;
  dinnerTimes = watch.dinnerTimes;
}

double ActivityManager::ReturnHasDinnerTime() const {
  auto row = getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("activitydinner");
  if (!row) return 0;
  // getTimes counts only while refreshTime falls on today's server day; a count left from an
  // earlier day reads as 0.
  return app::sameServerDay(app::numberField(row, "refreshTime"), app::serverTime()) ? app::numberField(row, "getTimes")
                                                                                     : 0;
}

namespace {

// The payments the features beside and below this one ask for: the running
// app's events manager, made on first use as any manager is.
class AppPayments final : public app::Payments {
 public:
  // Each call tests AppStatic first, since manager() dereferences it; without a running app the
  // answers are false, nothing done, and nil.
  bool haveMonthlyCard() override { return app::AppStatic && manager().HaveMonthlyCard(); }
  void executePaymentBuy() override {
    if (app::AppStatic) manager().ExecutePaymentBuy();
  }
  core::Value paymentTemplate(double id) override {
    return app::AppStatic ? manager().GetPaymentTmpl(id, std::nullopt) : core::Value();
  }

 private:
  static ActivityManager& manager() { return *app::AppStatic->manager<ActivityManager>(); }
};

// Has static lifetime and holds no state; the manager is looked up anew on each call.
AppPayments appPayments;

}  // namespace

void registerActivityMgr() {
  app::registerManager<ActivityManager>(ActivityManager::kKey);
  app::installService<app::Payments>(appPayments);
}

}  // namespace activity
