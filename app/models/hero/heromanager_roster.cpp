// The roster order, the soul list, the tests behind the red dots and the
// training lookups.

#include <algorithm>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/skill/skillmanager.hpp"
#include "packages/mvc/myapp.hpp"

namespace hero {
namespace {

// The row with the greatest field among rows whose field is above 0 and at
// most limit; the first in file order on equal values.
core::Value greatestAtMost(const core::Value& table, const char* field, double limit) {
  core::Value best;
  double bestValue = 0;
  forEachRow(table, [&](const core::Value& row) {
    const double v = numberOf(row, field);
    // With rows of 1, 5 and 10, a limit of 7 gives the row of 5, and a limit of 0 gives nil. The
    // strict comparison keeps the earlier of two equal rows.
    if (v > 0 && v <= limit && (best.isNil() || v > bestValue)) {
      best = row;
      bestValue = v;
    }
  });
  return best;
}

}  // namespace

std::vector<double> HeroManager::teamLeaders() const {
  std::vector<double> out;
  teamLeadersInto(out);
  return out;
}

// Refills the caller's vector so that its memory can be used again; teamLeaders is the form that
// returns a new one. The ids are not checked against the hero records, which is why anyLeader
// skips those without one.
void HeroManager::teamLeadersInto(std::vector<double>& out) const {
  // Sorted by hero id, so the teams' own order does not matter.
  out.clear();
  getApp().manager<playerdata::PlayerDataMgr>()->ForEachPlayerData(
      "team", nullptr, [&](const core::Value&, const core::Value& team) { out.push_back(numberOf(team, "heroId")); });
  // heroOrderKey and canUpgradeStar look ids up by binary search, which gives wrong answers on an
  // unsorted list.
  std::sort(out.begin(), out.end());
}

// The filter does the matching, so the callback running at all means that the hero has a training
// row.
bool HeroManager::isTraining(double dataId) const {
  bool any = false;
  getApp().manager<playerdata::PlayerDataMgr>()->ForEachPlayerData(
      "herotrain", playerdata::fieldFilter("heroId", core::Value(dataId)),
      [&](const core::Value&, const core::Value&) { any = true; });
  return any;
}

// Gathers everything the order compares, so that the template is looked up once per hero and not
// at each comparison. The leaders must be sorted.
HeroOrderKey HeroManager::heroOrderKey(const core::Value& hero, const std::vector<double>& leaders) {
  HeroOrderKey key;
  key.dataId = numberOf(hero, "dataId");
  key.tmplId = numberOf(hero, "tmplId");
  key.leader = std::binary_search(leaders.begin(), leaders.end(), key.dataId);
  const core::Value t = GetHeroTemplate(key.tmplId);
  key.quality = numberOf(t, "quality");
  key.star = numberOf(hero, "star");
  key.level = numberOf(hero, "level");
  return key;
}

void HeroManager::SortHeroAry(std::vector<core::Value>& heroes) {
  const std::vector<double> leaders = teamLeaders();
  std::vector<std::pair<HeroOrderKey, core::Value>> keyed;
  keyed.reserve(heroes.size());
  for (const core::Value& h : heroes) keyed.emplace_back(heroOrderKey(h, leaders), h);
  // Only the keys are compared, never the hero values, and heroes with equal keys keep the order
  // they came in.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < heroes.size(); ++i) heroes[i] = keyed[i].second;
}

std::vector<core::Value> HeroManager::GetHeroList() {
  std::vector<core::Value> out;
  for (const auto& [id, h] : records("hero")) out.push_back(h);
  SortHeroAry(out);
  return out;
}

std::vector<core::Ref<core::Table>> HeroManager::GetHeroSoulList() {
  if (!heroSoulTmplAry) {
    // The list is created before the file is read. If the file gives no table, the empty list is
    // kept and later calls do not read again.
    heroSoulTmplAry.emplace();
    const core::Value list = app::readTableFile(reader_, kSoulListFile);
    if (list.isTable())
      list.asTable().forEach([&](const core::Value& k, const core::Value& row) {
        if (k.isNumber()) heroSoulTmplAry->emplace_back(k.asNumber(), numberOf(row, "sort"));
      });
    // Sorting by id gives the list an order that does not depend on how the table is walked.
    std::sort(heroSoulTmplAry->begin(), heroSoulTmplAry->end());
  }
  struct Entry {
    bool ready;
    double sort, tmplId;
  };
  std::vector<Entry> entries;
  for (const auto& [tmplId, sort] : *heroSoulTmplAry) {
    // Without a template the souls are never ready: one key per entry keeps
    // the order strict.
    const core::Value t = GetHeroTemplate(tmplId);
    bool ready = false;
    if (t.isTable()) {
      const auto souls = records("heroSoul", "tmplId", tmplId);
      // Only the first record of this template counts, and no record means a stack of 0. A stack
      // of 30 against a soulAmount of 50 is not ready; a soulAmount of 0 is ready even without
      // souls.
      const double stack = souls.empty() ? 0 : numberOf(souls.front().second, "stack");
      ready = stack >= numberOf(t, "soulAmount");
    }
    entries.push_back({ready, sort, tmplId});
  }
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    // Greater comes first: ready entries before the others, then the higher sort, then the higher
    // id. A ready entry of sort 1 stands before an unready one of sort 9.
    return std::tie(a.ready, a.sort, a.tmplId) > std::tie(b.ready, b.sort, b.tmplId);
  });
  std::vector<core::Ref<core::Table>> out;
  for (const Entry& e : entries)
    out.push_back(
        core::Table::map({{core::Value("tmplId"), core::Value(e.tmplId)}, {core::Value("sort"), core::Value(e.sort)}}));
  return out;
}

bool HeroManager::CanHeroUpgradeStar(const core::Value& hero) { return canUpgradeStar(hero, teamLeaders()); }

// A star is paid for with other heroes of the same template, each worth the costValue of its own
// star. With an amount of 3, two spares worth 1 and 2 are enough. The leaders must be sorted.
bool HeroManager::canUpgradeStar(const core::Value& hero, const std::vector<double>& leaders) {
  const double dataId = numberOf(hero, "dataId"), tmplId = numberOf(hero, "tmplId");
  const core::Value t = GetHeroTemplate(tmplId);
  if (!t.isTable()) return false;
  const double quality = numberOf(t, "quality");
  const core::Value row = growth.GetStarUpgradeTmpl(quality, numberOf(hero, "star"));
  const double amount = numberOf(row, "amount");
  // Without this test an amount of 0 would pass the final comparison with no spares at all.
  if (row.isNil() || amount == 0) return false;
  double worth = 0;
  // The red dot asks for every leader each second: the list is kept.
  std::vector<std::pair<double, core::Value>> spares = std::move(sparesScratch_);
  recordsInto(spares, "hero", "tmplId", tmplId);
  for (const auto& [id, spare] : spares) {
    // The hero itself, team leaders and heroes in training cannot be spent.
    if (id == dataId || std::binary_search(leaders.begin(), leaders.end(), id) || isTraining(id)) continue;
    worth += numberOf(growth.GetStarUpgradeTmpl(quality, numberOf(spare, "star")), "costValue");
  }
  // Clearing drops the records but keeps the memory for the next call. While the list is in use
  // the member is left moved from, so every path after the move has to come through here.
  spares.clear();
  sparesScratch_ = std::move(spares);
  return worth >= amount;
}

// True as soon as one learnt skill can be raised; the hero's ex skill is looked at only when none
// can.
bool HeroManager::CanHeroUpgradeSkill(const core::Value& hero) {
  core::Ref<city::CityMgr> city = getApp().managerIfAny<city::CityMgr>();
  // Without a city manager the cap is 1, so only skills below level 1 could qualify.
  const double cap = city ? city->GetSkillLevelLimit() : 1;
  const double dataId = numberOf(hero, "dataId");
  // The red dot asks for every leader each second: the list is kept.
  std::vector<std::pair<double, core::Value>> learnt = std::move(skillsScratch_);
  recordsInto(learnt, "heroskill", "heroId", dataId);
  bool any = false;
  for (const auto& [id, entry] : learnt) {
    const double level = numberOf(entry, "level");
    if (!(level < cap)) continue;
    const core::Ref<const skill::SkillTmpl> tmpl = skillTmpl(numberOf(entry, "tmplId"));
    if (!tmpl) continue;
    const core::Value k = skill::templateValue(tmpl);
    const core::Value row = growth.GetSkillUpgradeTmpl(numberOf(k, "quality"), level);
    if (row.isNil() || numberOf(hero, "level") < numberOf(row, "heroLv")) continue;
    if (CheckSkillUpgradeCost(k, level, false)) {
      any = true;
      // Leaves the loop instead of returning, so that the kept list is put back below.
      break;
    }
  }
  learnt.clear();
  skillsScratch_ = std::move(learnt);
  if (any) return true;
  const double ex = numberOf(hero, "exSkillTmplId"), exLevel = numberOf(hero, "exSkillLv");
  if (ex > 0 && exLevel < cap) {
    const core::Ref<const skill::SkillTmpl> k = skillTmpl(ex);
    // The row is looked up before k is tested, hence the quality of 0 for a missing template; the
    // next test then rejects it.
    const core::Value row = growth.GetExSkillUpgradeTmpl(k ? k->quality : 0, exLevel);
    if (k && !row.isNil()) {
      bool all = true;
      forEachRow(app::recordField(row, "cost"), [&](const core::Value& c) {
        // Every cost must be met. After the first failure the remaining rows are still walked, but
        // checkCost is no longer called. An empty cost list counts as met.
        if (all && !checkCost(numberOf(c, "type"), numberOf(c, "param"), numberOf(c, "value"), false)) all = false;
      });
      if (all) return true;
    }
  }
  return false;
}

// Stops at the first leader that passes. The callback gets the same sorted list, so canUpgradeStar
// does not have to collect the teams again for each hero.
bool HeroManager::anyLeader(const std::function<bool(const core::Value&, const std::vector<double>&)>& can) {
  // Asking changes no team: the leaders are read once for every hero asked,
  // into the kept list (taken while in use).
  std::vector<double> leaders = std::move(leadersScratch_);
  teamLeadersInto(leaders);
  bool any = false;
  for (double id : leaders)
    if (const core::Value h = record("hero", id); !h.isNil() && can(h, leaders)) {
      any = true;
      break;
    }
  leaders.clear();
  leadersScratch_ = std::move(leaders);
  return any;
}

bool HeroManager::HaveHeroCanUpStar() {
  return anyLeader(
      [this](const core::Value& h, const std::vector<double>& leaders) { return canUpgradeStar(h, leaders); });
}

bool HeroManager::HaveHeroCanUpSkill() {
  return anyLeader([this](const core::Value& h, const std::vector<double>&) { return CanHeroUpgradeSkill(h); });
}

bool HeroManager::HaveHeroCanTrain() {
  if (!funcOpen(kFuncHeroTrain)) return false;
  // Whether any queue is done and how many there are: the rows' order does
  // not matter, so they are walked in place.
  std::size_t queues = 0;
  bool done = false;
  const double now = app::serverTime();
  getApp().manager<playerdata::PlayerDataMgr>()->ForEachPlayerData("herotrain", nullptr,
                                                                   [&](const core::Value&, const core::Value& t) {
                                                                     ++queues;
                                                                     if (numberOf(t, "endTime") <= now) done = true;
                                                                   });
  // A finished queue is enough, whatever the limit. Otherwise a free place is needed: with a
  // queueAmt of 3, two rows give true and three give false.
  if (done) return true;
  const core::Value row = GetTrainTmpl();
  return !row.isNil() && numberOf(row, "queueAmt") > static_cast<double>(queues);
}

bool HeroManager::HaveHeroNew() {
  for (const auto& [id, h] : records("hero"))
    if (numberOf(h, "new") == 1) return true;
  return false;
}

// The cache belongs to one file, so a given member must always be passed with the same file name.
const core::Value& HeroManager::trainTable(core::Value& cache, const char* file) {
  return app::keptTable(reader_, file, cache);
}

core::Value HeroManager::GetTrainTmpl(std::optional<double> level) {
  if (!level) {
    core::Ref<city::CityMgr> city = getApp().managerIfAny<city::CityMgr>();
    const core::Value drill = city ? city->GetBuildingTmplOne("func", kBuildingFuncTeam) : core::Value();
    // A drill that is not nil came from city, so city is not null here. Without the building the
    // level is 0, and the lookup below finds no row.
    level = drill.isNil() ? 0 : city->GetBuildingLevel(numberOf(drill, "id"));
  }
  return greatestAtMost(trainTable(m_heroTrainTmpls, kTrainFile), "buildLv", *level);
}

// The reverse of GetTrainTmpl: the lowest building level that allows this many queues. With levels
// 1, 5 and 10 allowing 1, 2 and 3, asking for 2 gives 5; asking for 4 gives kNoHall.
double HeroManager::GetHallLvByTrainQueue(double queues) {
  double best = kNoHall;
  forEachRow(trainTable(m_heroTrainTmpls, kTrainFile), [&](const core::Value& row) {
    // A row of level 0 never applies (GetTrainTmpl skips it), so it unlocks nothing.
    const double level = numberOf(row, "buildLv");
    if (level > 0 && numberOf(row, "queueAmt") >= queues) best = std::min(best, level);
  });
  return best;
}

double HeroManager::GetTrainCrashTimes() {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  core::Ref<core::HostObject> r = data.GetPlayerDataOne("herotraincrash");
  if (!r) return 0;
  const core::Value rec(r);
  // The count is valid only on the server day of its refreshTime. An older one reads as 0, and the
  // record itself is not changed.
  return app::sameServerDay(numberOf(rec, "refreshTime"), app::serverTime()) ? numberOf(rec, "times") : 0;
}

// Past the last row, that row goes on applying. With rows for 1, 2 and 5 times, 4 gives the row of
// 2, and 0 gives nil.
core::Value HeroManager::GetTrainCrashTmpl(double times) {
  return greatestAtMost(trainTable(m_heroTrainCrashTmpls, kTrainCrashFile), "times", times);
}

}  // namespace hero
