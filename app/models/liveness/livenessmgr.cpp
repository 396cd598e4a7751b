/*
 * Answers questions about liveness and the country force bonus from config tables, the player's
 * mirrored record and the server clock. Raw tables sit in one slot each; three of them also feed a
 * derived form built once: drops by id, tiers sorted by force, and the list of hours. The free
 * functions hold the arithmetic and take plain numbers, and the methods gather their inputs. List
 * tables are read from index 1 and end at the first hole, so an entry after a gap is not seen.
 */
#include "app/models/liveness/livenessmgr.hpp"

#include <algorithm>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/log.hpp"
#include "packages/mvc/myapp.hpp"

namespace liveness {
namespace {

const core::LogDomain kLog("liveness");

// The entries of a list table from index 1 to the first hole.
std::vector<core::Value> entries(const core::Value& list) {
  std::vector<core::Value> out;
  if (!list.isTable()) return out;
  for (int i = 1;; ++i) {
    core::Value v = list.asTable().get(core::Value(i));
    if (v.isNil()) break;
    out.push_back(std::move(v));
  }
  return out;
}

core::Ref<core::Table> listOf(const std::vector<core::Value>& values) {
  auto t = core::Table::make();
  // Shifts the vector's positions from 0 to list keys from 1, the numbering entries() reads.
  for (std::size_t i = 0; i < values.size(); ++i) t->set(core::Value(static_cast<double>(i + 1)), values[i]);
  return t;
}

}  // namespace

std::pair<double, double> livenessValue(std::optional<std::pair<double, double>> record,
                                        const std::vector<double>& thresholds) {
  double most = 0;
  for (double t : thresholds) most = std::max(most, t);
  if (!record) return {0, most};
  // With a largest threshold of 100, fields 30 and 45 give {45, 100}, and 30 and 130 give {100,
  // 100}. An empty threshold list makes the cap 0.
  return {std::min(std::max(record->first, record->second), most), most};
}

double forceBonusTime(double now, double midnight, const std::vector<double>& hours) {
  std::optional<double> best;
  for (double h : hours) {
    const double t = midnight + h * 3600;
    // An hour still ahead today counts as yesterday's. With hours 12 and 20 at 10:00, both fall
    // back a day and yesterday's 20:00 wins; at exactly 12:00, today's 12:00 wins.
    const double c = now >= t ? t : t - 86400;
    if (!best || c > *best) best = c;
  }
  return best.value_or(0);
}

double forceNextBonusTime(double now, double midnight, const std::vector<double>& hours) {
  std::optional<double> best;
  for (double h : hours) {
    const double t = midnight + h * 3600;
    // The strict test makes this the counterpart of forceBonusTime: at exactly 12:00 that hour is
    // already the latest, so its next turn is tomorrow and 20:00 today is the answer.
    const double c = now < t ? t : t + 86400;
    if (!best || c < *best) best = c;
  }
  return best.value_or(0);
}

LivenessMgr::LivenessMgr(app::MyApp& app, std::string key) : LivenessMgr(app, std::move(key), Options{}) {}
LivenessMgr::LivenessMgr(app::MyApp& app, std::string key, Options options)
    : ManagerBase(app, std::move(key)), options_(std::move(options)) {
  // Settled before any table is read, so every read uses the given reader or, without one, the
  // game's files.
  options_.reader = app::readerOr(std::move(options_.reader));
}

// The slot must be the member that belongs to the name, since it holds that table between calls.
const core::Value& LivenessMgr::table(const char* name, core::Value& slot) {
  return app::keptTable(options_.reader, name, slot);
}

std::pair<double, double> LivenessMgr::GetLivenessValue() {
  std::vector<double> thresholds;
  for (const core::Value& e : entries(GetLivenessTmpls())) thresholds.push_back(app::numberField(e, "liveValue"));
  std::optional<std::pair<double, double>> own;
  // Without a player data manager or a liveness record, own stays empty and the value is 0 beside
  // the real maximum.
  if (auto data = getApp().managerIfAny<playerdata::PlayerDataMgr>())
    if (core::Ref<core::HostObject> r = data->GetPlayerDataOne("liveness"))
      own = std::make_pair(app::numberField(r, "liveValue"), app::numberField(r, "guideLiveValue"));
  return livenessValue(own, thresholds);
}

core::Value LivenessMgr::GetLivenessTmpls() { return table(kThresholds, thresholds_); }

core::Value LivenessMgr::GetLiveBonusTmpls(std::optional<double> index) {
  const core::Value& all = table(kChests, chests_);
  if (!index) return all;
  return all.isTable() ? all.asTable().get(core::Value(*index)) : core::Value();
}

core::Value LivenessMgr::GetLiveBonusDropList(double dropId) {
  // The index is built once. An unreadable file leaves it present but empty, so later calls answer
  // nothing without another read.
  if (!chestDrops_) {
    chestDrops_.emplace();
    const core::Value& rows = table(kChestDrops, chestDropsFile_);
    if (rows.isTable())
      rows.asTable().forEach([&](const core::Value&, const core::Value& row) {
        // Rows without a dropId are left out of the index.
        if (std::optional<double> id = app::numberFieldIf(row, "dropId")) (*chestDrops_)[*id] = row;
      });
  }
  auto it = chestDrops_->find(dropId);
  return it == chestDrops_->end() ? core::Value() : it->second;
}

core::Ref<core::Table> LivenessMgr::GetLiveActivityList() { return listOf(entries(table(kActivities, activities_))); }

core::Value LivenessMgr::GetLiveActivityTmpls(double index) {
  const core::Value& all = table(kActivities, activities_);
  core::Value found = all.isTable() ? all.asTable().get(core::Value(index)) : core::Value();
  if (found.isNil()) kLog.printError("cant find liveness activity");
  return found;
}

core::Value LivenessMgr::GetForceBonusDropTmpl(std::optional<double> force) {
  if (!forceTiers_) {
    forceTiers_ = entries(table(kForceTiers, forceFile_));
    // Tiers 100, 500 and 300 become 500, 300, 100, so force 350 finds 300 and force 50 finds
    // nothing. The stable sort keeps equal forces in file order; the search below relies on this
    // order.
    std::stable_sort(forceTiers_->begin(), forceTiers_->end(), [](const core::Value& a, const core::Value& b) {
      return app::numberField(a, "force") > app::numberField(b, "force");
    });
  }
  if (!force) return core::Value(listOf(*forceTiers_));
  // Highest first: the first at most the force is the largest, ties in order.
  for (const core::Value& tier : *forceTiers_)
    if (app::numberField(tier, "force") <= *force) return tier;
  return {};
}

const std::vector<double>& LivenessMgr::hours() {
  if (!hours_) {
    hours_.emplace();
    for (const core::Value& row : entries(table(kForceHours, hoursFile_)))
      hours_->push_back(app::numberField(row, "hour"));
  }
  return *hours_;
}

double LivenessMgr::GetForceBonusTime() {
  const double now = static_cast<double>(app::SyncTimer::GetServerTime().first);
  // Midnight is derived from the same clock reading as now, so the two cannot fall on different
  // days.
  return forceBonusTime(now, now - app::TimeUtil::GetYMDT(now).secondsSinceMidnight, hours());
}

double LivenessMgr::GetForceNextBonusTime() {
  const double now = static_cast<double>(app::SyncTimer::GetServerTime().first);
  return forceNextBonusTime(now, now - app::TimeUtil::GetYMDT(now).secondsSinceMidnight, hours());
}

void registerLivenessMgr() { app::registerManager<LivenessMgr>(LivenessMgr::kKey); }

}  // namespace liveness
