/*
 * Fights a sweep of automatic battles between teams built from stepped hero, skill and soldier
 * choices. loadSweep fills the lists and step groups, startSweep then counts their states and sets
 * both slots to the first pair. For a pair, fightPair turns each slot's curCount into one state
 * per group, builds the two teams and runs the fight; nextPair moves the slots on. All progress
 * lives in CrazyCombat, while Sweep is only a short-lived wrapper around it. Counting and walking
 * both rest on a step returning false once at its end and then starting over.
 */
#include "app/models/editor/simulator/crazycombat.hpp"

#include <algorithm>
#include <cmath>

#include "app/models/combat/field/combatsoldier.hpp"
#include "app/models/combat/field/combatteam.hpp"
#include "app/models/combatteam/combatteam_detail.hpp"
#include "app/models/editor/combatsimulator.hpp"
#include "app/models/editor/editor.hpp"
#include "app/models/editor/simulator/listing.hpp"
#include "app/models/hero/herofiles.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/skill/skillmanager.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "core/error.hpp"
#include "core/errortrace.hpp"
#include "core/format.hpp"
#include "core/host.hpp"
#include "core/log.hpp"
#include "core/random.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "packages/mvc/myapp.hpp"

namespace editor {
namespace {

using core::Table;
using core::Value;

double num(const Value& record, const char* key) {
  return record.isTable() ? record.asTable().get(key).numberOr(0) : 0;
}

Value mapOf(std::initializer_list<std::pair<const char*, Value>> entries) {
  core::Ref<Table> t = Table::make();
  for (const auto& [k, v] : entries) t->set(k, v);
  return Value(t);
}

Value listOf(const std::vector<Value>& items) { return Value(combatteam::detail::listValue(items)); }

// How many records answer one after the other from 1.
template <class F>
int runLength(F&& exists) {
  // Stops at the first number that does not exist, so entries after a gap are not counted; the cap
  // ends a test that keeps answering true.
  int n = 0;
  while (n < 100000 && exists(n + 1)) ++n;
  return n;
}

// A step over fixed values of one field.
CrazyStep valueStep(std::string name, std::optional<double> TeamObj::*field, std::vector<double> values,
                    std::function<void(TeamObj&)> onSet = {}) {
  CrazyStep s;
  s.name = std::move(name);
  // An empty field takes the first value and later calls take the next one. After the last value
  // the field is emptied and the call returns false without running onSet, so the call after that
  // starts again: {1, 2, 3} gives 1, 2, 3, false, 1. values needs at least one entry, as front()
  // is read unchecked.
  s.iter = [field, values, onSet](TeamObj& t) {
    std::optional<double>& f = t.*field;
    if (!f) {
      f = values.front();
    } else {
      auto it = std::find(values.begin(), values.end(), *f);
      if (it == values.end() || it + 1 == values.end()) {
        f.reset();
        return false;
      }
      f = *(it + 1);
    }
    if (onSet) onSet(t);
    return true;
  };
  return s;
}

std::vector<double> range(double from, double step, double last) {
  std::vector<double> v;
  // last is a bound and need not be reached: range(1, 20, 100) gives 1, 21, 41, 61 and 81, and
  // range(0, 2, 5) gives 0, 2 and 4.
  for (double x = from; x <= last; x += step) v.push_back(x);
  return v;
}

}  // namespace

// Picks up to limit different indexes from 1 to n, the same ones for the same i; each pick leaves
// rest, so none repeats. For n 5, i 2 and limit 3, the positions are 2 of 5, 4 of 4 and 3 of 3,
// which gives 2, 5 and 4. A remainder of 0 stands for the last position. i must not be negative,
// and a limit above n yields n picks.
std::vector<int> pickIndexes(int n, int i, int limit) {
  std::vector<int> rest;
  for (int k = 1; k <= n; ++k) rest.push_back(k);
  std::vector<int> picked;
  for (int k = 1; k <= limit; ++k) {
    const int m = n - k + 1;
    if (m <= 0) break;
    int r = (k * i) % m;
    if (r == 0) r = m;
    picked.push_back(rest[static_cast<std::size_t>(r - 1)]);
    rest.erase(rest.begin() + (r - 1));
  }
  return picked;
}

// Spreads the counter c, 1 to T, evenly over the states 1 to G, so a group shorter than the sweep
// holds a state for several counts. With T 25 and G 5, c 1 gives 1, c 13 gives 3 and c 25 gives 5.
// A T of 1 would divide by zero and is answered first.
int groupState(int c, int T, int G) {
  if (T <= 1) return 1;
  const double d = static_cast<double>(c - 1) / static_cast<double>(T - 1);
  return static_cast<int>(std::floor(d * static_cast<double>(G - 1))) + 1;
}

namespace {

// The hero's star from its template and star index.
double heroStar(hero::HeroManager& heroes, const TeamObj& t) {
  const double quality = num(t.heroTmpl, "quality");
  // The star index means thirds of the stars this quality has: with 5 star templates the indexes
  // 1, 2 and 3 give the stars 1, 3 and 5.
  const int count = runLength([&](int s) { return !heroes.growth.GetStarUpgradeTmpl(quality, s).isNil(); });
  return std::floor(count * t.heroStarIdx.value_or(0) / 3);
}

struct Sweep {
  app::MyApp& app;
  CrazyCombat& c;

  hero::HeroManager& heroes() { return *app.manager<hero::HeroManager>(); }
  soldier::SoldierManager& soldiers() { return *app.manager<soldier::SoldierManager>(); }

  // Appends to the lists, so c must come in with empty ones. An id from the record folders that
  // its manager can not resolve raises and ends the load.
  void init() {
    const std::string work = app.manager<Editor>()->m_sWorkPath;
    for (double id : recordIds(work + "res/config/heros/", false)) {
      const Value h = heroes().GetHeroTemplate(id);
      if (!h.isTable()) core::raise("no hero record " + core::formatNumber(id));
      c.lists.heroes.push_back(h);
    }
    for (double id : recordIds(work + "res/config/skills/", false)) {
      const std::optional<int> whole = core::wholeIn<int>(id, {0, 2147483647});
      core::Ref<const skill::SkillTmpl> s = whole ? app.manager<skill::SkillManager>()->GetSkillTmpl(*whole) : nullptr;
      if (!s) core::raise("can't find skill template id:" + core::formatNumber(id));
      if (s->book.value_or(0) > 0) c.lists.skills.push_back(combatteam::detail::skillTemplate(app, id));
    }
    for (double id : recordIds(work + "res/config/soldiers/", false)) {
      const Value s = soldiers().GetSoldierTemplate(id);
      if (!s.isTable()) core::raise("no soldier record " + core::formatNumber(id));
      c.lists.soldiers.push_back(s);
    }
    const double H = static_cast<double>(c.lists.heroes.size());
    const double S = static_cast<double>(c.lists.skills.size());
    const double N = static_cast<double>(c.lists.soldiers.size());
    // The steps outlive this Sweep, so their hooks capture pointers to the lists and the hero
    // manager instead of this. The steps therefore stay tied to this very CrazyCombat, which must
    // remain in place while they are used.
    CrazyLists* lists = &c.lists;
    hero::HeroManager* hm = &heroes();

    // In a group the last step moves fastest. Here the hero changes with each state, the star
    // index after all heroes and the level last, which makes 5 * 3 * H states.
    CrazyGroup hero{"hero", {}, 0};
    hero.grp.push_back(valueStep("heroLv", &TeamObj::heroLv, range(1, 20, 100)));
    hero.grp.push_back(valueStep("heroStar", &TeamObj::heroStarIdx, {1, 2, 3}));
    hero.grp.push_back(valueStep("heroTmpl", &TeamObj::heroIdx, range(1, 1, H), [lists](TeamObj& t) {
      t.heroTmpl = lists->heroes[static_cast<std::size_t>(*t.heroIdx - 1)];
    }));
    CrazyGroup skill{"skill", {}, 0};
    // A step with a single state: its hook replaces the 0 by the number of skill slots open at the
    // hero's star. The next call finds that number missing from {0}, or finds 0 as the last value,
    // and ends either way. It reads the hero and star, so the hero group has to be set before it.
    skill.grp.push_back(valueStep("heroSkillAmt", &TeamObj::skillAmt, {0}, [hm](TeamObj& t) {
      const double star = heroStar(*hm, t), quality = num(t.heroTmpl, "quality");
      double amount = 0;
      for (int slot = 1; slot <= 4; ++slot) {
        const Value open = hm->growth.GetSkillPosOpenTmpl(quality, slot);
        if (!open.isNil() && num(open, "star") <= star) ++amount;
      }
      t.skillAmt = amount;
    }));
    skill.grp.push_back(valueStep("heroSkill", &TeamObj::skillIdx, range(1, 1, S), [lists](TeamObj& t) {
      const int n = static_cast<int>(lists->skills.size());
      const int limit = std::max(1, static_cast<int>(t.skillAmt.value_or(0)));
      t.skillAry.clear();
      for (int k : pickIndexes(n, static_cast<int>(*t.skillIdx), limit))
        t.skillAry.push_back(lists->skills[static_cast<std::size_t>(k - 1)]);
    }));
    skill.grp.push_back(valueStep("heroSkillLv", &TeamObj::skillLvIdx, {1, 2, 3}));
    CrazyGroup soldier{"soldier", {}, 0};
    soldier.grp.push_back(valueStep("soldier", &TeamObj::soldierIdx, range(1, 1, N), [lists](TeamObj& t) {
      t.soldierAry.clear();
      for (int k : pickIndexes(static_cast<int>(lists->soldiers.size()), static_cast<int>(*t.soldierIdx), 5))
        t.soldierAry.push_back(lists->soldiers[static_cast<std::size_t>(k - 1)]);
    }));
    soldier.grp.push_back(valueStep("soldierLv", &TeamObj::soldierLvIdx, {1, 2, 3}));
    soldier.grp.push_back(valueStep("soldierStar", &TeamObj::soldierStar, range(0, 2, 5)));
    c.groups = {std::move(hero), std::move(skill), std::move(soldier)};
  }

  // First gives each step its first value, in group order because the skill hooks read the hero.
  // Then it runs the steps to their ends from last to first, so that heroSkill is counted while
  // skillAmt is still set. The starting value counts as one, hence the 1 before the loop.
  void count() {
    TeamObj scratch;
    for (CrazyGroup& g : c.groups)
      for (CrazyStep& s : g.grp) s.iter(scratch);
    c.total = 0;
    for (auto g = c.groups.rbegin(); g != c.groups.rend(); ++g) {
      g->totleAmt = 1;
      for (auto s = g->grp.rbegin(); s != g->grp.rend(); ++s) {
        s->totleAmt = 1;
        while (s->iter(scratch)) ++s->totleAmt;
        core::printInfo("combat init step %s grp %s totle amt %d", s->name.c_str(), g->name.c_str(), s->totleAmt);
        g->totleAmt *= s->totleAmt;
      }
      core::printInfo("combat init grp %s totle amt %d", g->name.c_str(), g->totleAmt);
      // The sweep is as long as its longest group, not the product of all: groups of 150, 60 and
      // 72 states make 150, and groupState stretches the shorter ones.
      c.total = std::max(c.total, g->totleAmt);
    }
    core::printInfo("combat init totle amt %d", c.total);
  }

  // One state on: the last step moves; a step past its end starts again
  // and carries into the one before it.
  static void move(CrazyGroup& g, TeamObj& t) {
    for (auto s = g.grp.rbegin(); s != g.grp.rend(); ++s) {
      if (s->iter(t)) return;
      // The call that returned false left the field empty, so this one sets the first value again.
      s->iter(t);
    }
  }

  // Walks the slot's own teamObj on from where the last call left it; iterCount holds the state
  // each group stands at. States only move forward, so an earlier target is reached by wrapping
  // round: in a group of 5, going from 4 to 2 passes 5 and 1.
  Value initTeamObj(CrazySlot& slot) {
    for (CrazyGroup& g : c.groups) {
      const int target = groupState(slot.curCount, c.total, g.totleAmt);
      auto it = slot.iterCount.find(g.name);
      if (it == slot.iterCount.end()) {
        for (CrazyStep& s : g.grp) s.iter(slot.teamObj);
        it = slot.iterCount.emplace(g.name, 1).first;
      }
      while (it->second != target) {
        move(g, slot.teamObj);
        it->second = it->second % g.totleAmt + 1;
      }
    }
    return buildCombatTeam(slot.teamObj);
  }

  Value buildCombatTeam(const TeamObj& t) {
    hero::HeroManager& hm = heroes();
    const double quality = num(t.heroTmpl, "quality"), tmplid = num(t.heroTmpl, "tmplid");
    const double star = heroStar(hm, t), level = t.heroLv.value_or(1);
    core::Ref<Table> attrs = hm.GetHeroAttrs(0, tmplid, star, level);
    std::vector<std::pair<double, Value>> skills;
    const double lvIdx = t.skillLvIdx.value_or(1);
    for (std::size_t k = 0; k < t.skillAry.size(); ++k) {
      const Value& s = t.skillAry[k];
      const auto* fields = s.isHost() ? dynamic_cast<const skill::SkillTmpl*>(&s.asHost()) : nullptr;
      if (!fields) core::raise("a hero skill of the sweep has no template");
      const double sq = fields->quality, sid = fields->id;
      // One level more than there are upgrade rows, taken in thirds: 9 rows make L 10, and the
      // level indexes 1, 2 and 3 give 3, 6 and 10 before the extra level is added.
      const int L = 1 + runLength([&](int lv) { return !hm.growth.GetSkillUpgradeTmpl(sq, lv).isNil(); });
      const double lv = std::floor(L * lvIdx / 3) + hm.GetHeroSkillExLevel(sid, tmplid, star);
      const double pos = static_cast<double>(k + 1);
      skills.emplace_back(pos, mapOf({{"level", Value(lv)}, {"pos", Value(pos)}, {"template", s}}));
    }
    const double talentLv = hm.growth.GetTalentLv(quality, star);
    double index = 0;
    hero::forEachRow(t.heroTmpl.isTable() ? t.heroTmpl.asTable().get("talent") : Value(), [&](const Value& e) {
      // Counted before the row is tested, so a row without a skill still uses up its position and
      // the later talents keep theirs.
      ++index;
      if (!e.isTable() || e.asTable().get("skill").isNil()) return;
      const Value tmpl = combatteam::detail::skillTemplate(app, e.asTable().get("skill").numberOr(0));
      if (tmpl.isNil()) core::raise("talent skill " + core::formatNumber(num(e, "skill")) + " has no record");
      const double pos = 256 + index;
      skills.emplace_back(pos, mapOf({{"level", Value(talentLv)}, {"pos", Value(pos)}, {"template", tmpl}}));
    });
    std::stable_sort(skills.begin(), skills.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Value> skillList;
    for (auto& [pos, s] : skills) skillList.push_back(s);
    const Value heroInfo = mapOf({{"star", Value(star)},
                                  {"level", Value(level)},
                                  {"template", t.heroTmpl},
                                  {"attributes", Value(attrs)},
                                  {"skills", listOf(skillList)}});

    soldier::SoldierManager& sm = soldiers();
    std::vector<Value> stacks;
    const double sStar = t.soldierStar.value_or(0), sLvIdx = t.soldierLvIdx.value_or(1);
    for (std::size_t k = 0; k < t.soldierAry.size(); ++k) {
      const Value& s = t.soldierAry[k];
      const double sid = num(s, "tmplid");
      const int E = 1 + runLength([&](int lv) { return !sm.GetSoldierUpLvTmpl(sid, lv).isNil(); });
      const double lv = std::floor(E * sLvIdx / 3);
      std::vector<Value> own;
      for (const core::Ref<Table>& entry : sm.GetSoldierActiveSkills(sid, sStar, false)) {
        const Value e(entry);
        const Value tmpl = combatteam::detail::skillTemplate(app, num(e, "skId"));
        // A soldier skill without a template is left out, unlike a hero talent, which raises.
        if (tmpl.isNil()) continue;
        own.push_back(mapOf({{"level", entry->get("skLv")}, {"template", tmpl}}));
      }
      const Value info = mapOf({{"template", s},
                                {"level", Value(lv)},
                                {"star", Value(sStar)},
                                {"skills", listOf(own)},
                                {"attributes", Value(sm.GetSoldierAttrs(sid, sStar, lv))}});
      stacks.push_back(mapOf({{"info", info},
                              {"count", attrs ? attrs->get("soldiers") : Value()},
                              {"sort", Value(static_cast<double>(k + 1))},
                              {"initpos", Value(num(s, "initpos"))}}));
    }
    // No value is the answer for a team without soldiers; fightPair turns it into an error.
    if (stacks.empty()) return {};
    Value record = mapOf({{"heroInfo", heroInfo}, {"soldiers", listOf(stacks)}});
    record.asTable().set("fightPower", Value(sm.GetTeamInfoFightPower(record)));
    return record;
  }
};

}  // namespace

// The empty CrazyCombat only completes the Sweep; building a team reads nothing from it.
core::Value buildCombatTeam(app::MyApp& app, const TeamObj& t) {
  CrazyCombat none;
  return Sweep{app, none}.buildCombatTeam(t);
}

namespace {

void logStacks(const char* side, combat::CombatTeam* team) {
  if (!team) return;
  for (const auto& s : team->m_tSoldiers)
    core::printInfo("%s soldier %s tmpl %s initpos %d count %s", side, core::formatNumber(s->id).c_str(),
                    core::formatNumber(s->templateId()).c_str(), s->initPos, core::formatNumber(s->count).c_str());
}

// Runs fn; an error is logged framed by forty "-" and answered false.
template <class F>
bool protectedRun(F&& fn) {
  try {
    fn();
    return true;
  } catch (const std::exception& e) {
    const std::string rule(40, '-');
    core::printInfo("%s", rule.c_str());
    core::printInfo("combat.ERROR: %s\n%s", e.what(), core::errorTrace().c_str());
    core::printInfo("%s", rule.c_str());
    return false;
  }
}

}  // namespace

void loadSweep(app::MyApp& app, CrazyCombat& c) { Sweep{app, c}.init(); }

void startSweep(app::MyApp& app, CrazyCombat& c, double now) {
  Sweep{app, c}.count();
  c.atk.curCount = 1;
  c.def.curCount = 2;
  c.completeCount = 0;
  // The number of unordered pairs, 150 states giving 11175. The product is formed as a double
  // because it can exceed an int before it is halved.
  c.allCount = static_cast<int>(std::floor(static_cast<double>(c.total) * (c.total - 1) / 2));
  c.startTime = now;
  c.lastShow = 0;
}

// A text counts only when all of it reads as a finite number: "12" gives 12, while "12x", "inf"
// and an empty text give 0, as does a value of any other kind.
double settingNumber(const Value& v) {
  if (v.isNumber()) return v.asNumber();
  if (!v.isText()) return 0;
  const std::string text(v.asText());
  char* end = nullptr;
  const double d = std::strtod(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(d)) return 0;
  return d;
}

// A setting that reads as 0 means no fixed seed, and one from 1 to 1000000 is drawn.
std::int32_t sweepSeed(const CombatSimulator& sim) {
  const double fixed = settingNumber(sim.m_sAutoTestSeed);
  return fixed == 0 ? static_cast<std::int32_t>(core::scriptRandom().range(1, 1000000)) : core::clampWhole(fixed, 0);
}

// Fights one pair and returns true when it ends without an error or a time-out. Otherwise the seed
// is logged and the field is restarted with ResetLogFunc(true) for a second run. The answer stays
// false however that run ends, and an error in it is caught too. Either run first resets a field
// still in COMBAT.
bool fightPair(app::MyApp& app, CombatSimulator& sim, CrazyCombat& c, std::int32_t seed) {
  Sweep s{app, c};
  combat::CombatField& field = *sim.m_tField;
  bool ok = protectedRun([&] {
    if (field.m_nFieldStatus == combat::COMBAT) field.Reset();
    sim.SetMap();
    auto team = [&](CrazySlot& slot) {
      const Value info = s.initTeamObj(slot);
      if (info.isNil()) core::raise(core::strprintf("team %d gives no soldier stack", slot.curCount));
      return std::make_shared<combat::CombatArmy>(
          std::vector<std::shared_ptr<combat::CombatTeam>>{combat::CombatTeam::create(info, field.GetLogFunc())});
    };
    field.SetAtkArmy(team(c.atk));
    field.SetDefArmy(team(c.def));
    field.SetRandomSeed(seed);
    field.m_bAnimate = false;
    field.log().ResetLogFunc(false);
    field.Reset();
    field.PrepareCombat();
    field.StartCombat(false);
  });
  if (ok && field.m_bAllTimeOut) {
    core::printInfo("combat time out");
    logStacks("atkteam", field.GetTeam(false));
    logStacks("defteam", field.GetTeam(true));
    ok = false;
  }
  if (ok) return true;
  core::printInfo("find combat error seed %d", seed);
  protectedRun([&] {
    if (field.m_nFieldStatus == combat::COMBAT) field.Reset();
    field.log().ResetLogFunc(true);
    field.ReStart(true);
    field.m_nRestartCount -= 1;
    field.PrepareCombat();
    field.StartCombat(false);
  });
  return false;
}

// Visits each pair once, with def above atk: a total of 4 gives 1-2, 1-3, 1-4, 2-3, 2-4 and 3-4.
// After the last pair it returns false and leaves both counters alone.
bool nextPair(CrazyCombat& c) {
  if (c.def.curCount < c.total) {
    ++c.def.curCount;
  } else if (c.atk.curCount < c.total - 1) {
    ++c.atk.curCount;
    c.def.curCount = c.atk.curCount + 1;
  } else {
    return false;
  }
  return true;
}

}  // namespace editor
