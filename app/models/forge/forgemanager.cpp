/*
 * Answers what the smithy may forge, when its rate-up windows open and what a new level brings,
 * from config records and the smithy level the city reports. A window lookup runs from smithy
 * level to group, from the group's week entry to a daytime key, and from that key to the table of
 * windows kept in daytimes_. getCurrentUp and getNextUp both walk this path against the server
 * clock, and the red dot builds on the first of them. Records that are absent end the path with an
 * empty answer.
 */
#include "app/models/forge/forgemanager.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace forge {
namespace {

const core::LogDomain kLog("forge");

// The server's wall-clock date of t with its time of day set to hour:00:00.
double atHour(double t, double hour) {
  core::Ref<core::Table> date = app::SyncTimer::GetLocalDate(t);
  // Windows are given in whole hours, so minutes and seconds go to zero: 14:35:20 with hour 18
  // becomes 18:00:00 of the same date.
  date->set("hour", core::Value(hour));
  date->set("min", core::Value(0));
  date->set("sec", core::Value(0));
  return app::SyncTimer::GetLocalTime(*date);
}

}  // namespace

ForgeManager::ForgeManager(app::MyApp& app, std::string key) : ForgeManager(app, std::move(key), Options{}) {}

// reader_ is declared before groups_ in the class, so it is already set when wholeIds uses it
// here; swapping the declarations would break that.
ForgeManager::ForgeManager(app::MyApp& app, std::string key, Options options)
    : ManagerBase(app, std::move(key)),
      reader_(app::readerOr(std::move(options.reader))),
      tunables_(std::move(options.tunables)),
      groups_(kGroupFolder, item::wholeIds(reader_)) {
  const core::Value list = app::readRecord(reader_, kTierFile);
  if (!list.isTable()) {
    kLog.printError("%s data template not exist", kTierFile);
    return;
  }
  // Stops at the first entry that is no table: with entries 1, 2 and 4 there are two tiers. Place
  // in tiers_ plus one is the tier number.
  for (double i = 1; list.asTable().get(i).isTable(); ++i) tiers_.push_back(list.asTable().get(i));
}

core::Value ForgeManager::GetForgeTemplate(int tier) const {
  if (tier < 1 || tier > GetTotal()) return {};
  return tiers_[static_cast<std::size_t>(tier - 1)];
}

void ForgeManager::SetForgeInfo(int tier, engine::Node* icon, engine::ui::Text* name, engine::Node* quality) {
  const core::Value tmpl = GetForgeTemplate(tier);
  // An unknown tier leaves all three widgets as they were.
  if (!tmpl.isTable()) return;
  if (icon) {
    app::PortraitUtil::IconOptions now;
    now.sync = true;
    app::PortraitUtil::SetIcon(icon, core::Value("item/" + core::toDisplayText(app::recordField(tmpl, "icon"))), now);
  }
  const core::Value q = app::recordField(tmpl, "quality");
  const std::optional<double> level = q.isNumber() ? std::optional<double>(q.asNumber()) : std::nullopt;
  if (name) {
    name->setString(core::toDisplayText(app::recordField(tmpl, "name")));
    app::QualityUtil::SetQuality(*name, level);
  }
  if (quality) app::QualityUtil::SetQuality(*quality, level);
}

int ForgeManager::GetCurSmithLevel() {
  core::Ref<city::CityMgr> city = getApp().managerIfAny<city::CityMgr>();
  if (!city) return 0;
  // The building is found by its function, not by a fixed id; the id from that template then gives
  // the level.
  const core::Value id = app::recordField(city->GetBuildingTmplOne("func", kBlacksmithFunc), "id");
  if (!id.isNumber()) return 0;
  return city->GetBuildingLevel(id.asNumber());
}

int ForgeManager::GetSmithLevel(int tier) const {
  // A requirement that is no number (NaN) is one no smith meets.
  return core::clampWhole(app::numberField(GetForgeTemplate(tier), "smithlevel"), std::numeric_limits<int>::max());
}

bool ForgeManager::CheckAvailable(int tier) { return GetCurSmithLevel() >= GetSmithLevel(tier); }

core::Value ForgeManager::GetUpWeekTemplate(int groupId, int weekday) {
  const core::Value week = app::recordField(groups_.get(groupId), "week");
  return week.isTable() ? week.asTable().get(static_cast<double>(weekday)) : core::Value();
}

core::Value ForgeManager::GetUpDaytimeTemplate(const core::Value& key) {
  // Without this a week entry lacking a key would be looked up as a file.
  if (key.isNil()) return {};
  const std::string name = core::toDisplayText(key);
  if (auto it = daytimes_.find(name); it != daytimes_.end()) return it->second;
  const core::Value daytime = app::recordField(app::readRecord(reader_, kDaytimeFolder + name), "daytime");
  // Only a table is kept, so a record that could not be read is tried again on the next call.
  if (daytime.isTable()) daytimes_.emplace(name, daytime);
  return daytime;
}

core::Value ForgeManager::windowsOf(int groupId, int weekday) {
  return GetUpDaytimeTemplate(app::recordField(GetUpWeekTemplate(groupId, weekday), "key"));
}

std::optional<int> ForgeManager::groupOf(int smithLevel) const {
  std::optional<int> group;
  // The map runs in ascending level order, so the last id before the break is the wanted one. With
  // {1: 1, 5: 2}, level 4 gives group 1, level 7 gives group 2 and level 0 gives none.
  for (const auto& [level, id] : tunables_.forgeLvGrpId) {
    if (level > smithLevel) break;
    group = id;
  }
  return group;
}

ForgeManager::CurrentUp ForgeManager::getCurrentUp() {
  CurrentUp out;
  const std::optional<int> group = groupOf(GetCurSmithLevel());
  if (!group) return out;
  const double now = app::serverTime();
  core::Ref<core::Table> date = app::SyncTimer::GetLocalDate(now);
  const double hour = date->get("hour").numberOr(0);
  const core::Value windows = windowsOf(*group, core::wholeOr(date->get("wday"), 0));
  if (!windows.isTable()) return out;
  // Set first, so that it is what the caller gets when the loop below finds nothing open.
  out.window = windows.asTable().get(-1.0);
  // Keys in ascending order: with overlapping windows the first one wins.
  std::vector<double> keys;
  windows.asTable().forEach([&](const core::Value& k, const core::Value& v) {
    if (k.isNumber() && k.asNumber() != -1 && v.isTable()) keys.push_back(k.asNumber());
  });
  std::sort(keys.begin(), keys.end());
  for (double k : keys) {
    const core::Value w = windows.asTable().get(k);
    const double from = app::numberField(w, "from"), to = app::numberField(w, "to");
    // The end hour is outside: 12 to 14 is open at 13:59 and closed at 14:00. Both bounds are
    // hours of one day, so a window has to end on the day it begins; 22 to 2 would match no hour.
    if (from <= hour && hour < to) {
      out.open = true;
      out.window = w;
      out.endTime = atHour(now, to);
      return out;
    }
  }
  return out;
}

std::vector<ForgeManager::NextUp> ForgeManager::getNextUp(int count) {
  std::vector<NextUp> out;
  const std::optional<int> group = groupOf(GetCurSmithLevel());
  if (!group || count < 1) return out;
  const double now = app::serverTime();
  core::Ref<core::Table> today = app::SyncTimer::GetLocalDate(now);
  const double hour = today->get("hour").numberOr(0);
  int weekday = core::wholeOr(today->get("wday"), 1);
  for (int offset = 0; offset < kDaysScanned; ++offset) {
    const core::Value windows = windowsOf(*group, weekday);
    if (windows.isTable()) {
      std::vector<std::pair<double, core::Value>> day;
      windows.asTable().forEach([&](const core::Value& k, const core::Value& w) {
        if (!k.isNumber() || !w.isTable()) return;
        const double from = app::numberField(w, "from");
        // Today only windows starting after the current hour count: at 12:30 one from 12 is left
        // out and one from 13 is kept. Later days take all but the -1 placeholder.
        if (from == -1 || (offset == 0 && !(hour < from))) return;
        day.emplace_back(k.asNumber(), w);
      });
      std::sort(day.begin(), day.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      for (auto& [k, w] : day) out.push_back({atHour(now + offset * 86400.0, app::numberField(w, "from")), w});
    }
    // Tested after a whole day, since the day's entries are in key order and a later key may start
    // earlier.
    if (static_cast<int>(out.size()) >= count) break;
    // Weekdays run 1 to 7, so 7 is followed by 1.
    weekday = weekday % 7 + 1;
  }
  // Stable, so windows with the same start keep their key order.
  std::stable_sort(out.begin(), out.end(), [](const NextUp& a, const NextUp& b) { return a.startTime < b.startTime; });
  if (static_cast<int>(out.size()) > count) out.resize(static_cast<std::size_t>(count));
  return out;
}

// Compares the reduction row of level with that of level - 1; without both rows, as at level 1,
// tier stays 0. The loop overwrites its result, so the highest tier that gained wins. With the
// default tunables and at least three tiers, level 4 raises tier 1 from 5 to 10 and tier 3 from 0
// to 5, and answers tier 3 with 5 percent.
ForgeManager::UpgradeEffect ForgeManager::getSmithUpgradeEffect(int level) const {
  UpgradeEffect out;
  if (auto it = tunables_.forgeLvGrpId.find(level); it != tunables_.forgeLvGrpId.end()) out.forgeLevel = it->second;
  const auto& reduce = tunables_.buildLvReduceTime;
  auto before = reduce.find(level - 1), at = reduce.find(level);
  if (before == reduce.end() || at == reduce.end()) return out;
  for (int t = 1; t <= GetTotal(); ++t) {
    auto b = before->second.find(t), a = at->second.find(t);
    if (b == before->second.end() || a == at->second.end()) continue;
    if (a->second > b->second) {
      out.tier = t;
      out.percent = a->second;
    }
  }
  return out;
}

bool ForgeManager::IsHaveDot() {
  if (GetCurSmithLevel() < 1) return false;
  const double now = app::serverTime();
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  bool finished = false;
  data.GetPlayerDataAll("equip")->forEach([&](const core::Value&, const core::Value& piece) {
    // An end of 0 means no forge is running on the piece; an end equal to now already counts as
    // finished, as in slotStates.
    const double end = app::numberField(piece, "forgeEndtime");
    if (end > 0 && end <= now) finished = true;
  });
  return finished || getCurrentUp().open;
}

void registerForgeManager() { app::registerManager<ForgeManager>(ForgeManager::kKey); }

}  // namespace forge
