// The sweep's rules apart from its page: the picks and group states, the
// order of its pairs, the battle team a team object makes and the fight of
// one pair on the simulator's field.

#include "app/models/editor/simulator/crazycombat.hpp"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "app/controls/common/globalsettings.hpp"
#include "app/models/buff/registration.hpp"
#include "app/models/city/registration.hpp"
#include "app/models/combat/control/registration.hpp"
#include "app/models/combat/field/combatfield.hpp"
#include "app/models/combatteam/registration.hpp"
#include "app/models/cost/registration.hpp"
#include "app/models/currency/registration.hpp"
#include "app/models/editor/combatsimulator.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/hero/registration.hpp"
#include "app/models/item/registration.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/skill/registration.hpp"
#include "app/models/skill/skillmanager.hpp"
#include "app/models/soldier/registration.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "core/table.hpp"
#include "tests/app/models/editor/editor_fixture.hpp"

namespace {

using core::Table;
using core::Value;

// Both functions are checked as plain tables of input and expected output, with no app or models.
// In every pick row the list opens with i itself, holds no number twice, stays within 1 to n and
// has the smaller of n and limit entries: n 3 with limit 5 gives three picks, n 7 with limit 5
// gives five. The order after the first entry is part of what is checked, since whole vectors are
// compared.
TEST(CrazyCombat, PicksAndStatesFollowTheirRules) {
  struct Pick {
    int n, i, limit;
    std::vector<int> picked;
  } picks[] = {{7, 3, 5, {3, 7, 5, 6, 4}}, {7, 7, 5, {7, 2, 1, 6, 4}}, {3, 2, 5, {2, 3, 1}},
               {5, 2, 3, {2, 5, 4}},       {5, 1, 3, {1, 3, 5}},       {4, 4, 1, {4}}};
  for (const Pick& p : picks) EXPECT_EQ(editor::pickIndexes(p.n, p.i, p.limit), p.picked) << p.n << " " << p.i;
  struct State {
    // The state is c scaled from T down to G, cut to a whole number and never below 1 in these
    // rows: 16 * 12 / 30 = 6.4 gives 6, and 1 * 27 / 30 = 0.9 gives 1. The row 16, 23, 23 expects
    // 15, the same as for 15, so a rewrite as exact integer c * G / T, which yields 16, would fail
    // here.
    int c, T, G, state;
  } states[] = {{16, 23, 23, 15}, {15, 23, 23, 15}, {16, 30, 30, 16}, {16, 30, 12, 6},
                {16, 30, 27, 14}, {1, 30, 27, 1},   {30, 30, 27, 27}};
  for (const State& s : states) EXPECT_EQ(editor::groupState(s.c, s.T, s.G), s.state) << s.c << " " << s.G;
}

// From 1 against 2 the pairs walk every lower number against each higher
// one once, then stop.
TEST(CrazyCombat, ThePairsCoverEveryTwoNumbersOnce) {
  for (int total : {2, 3, 6}) {
    editor::CrazyCombat c;
    c.total = total;
    // The loop records the current pair before it asks for the next, so the walk has to be set on
    // its first pair by hand. With a total of 2 this is also the only pair.
    c.atk.curCount = 1;
    c.def.curCount = 2;
    std::set<std::pair<int, int>> seen;
    int steps = 0;
    do {
      EXPECT_LT(c.atk.curCount, c.def.curCount) << total;
      EXPECT_LE(c.def.curCount, total) << total;
      seen.emplace(c.atk.curCount, c.def.curCount);
      ++steps;
    } while (editor::nextPair(c) && steps < 100);
    // Steps must equal total * (total - 1) / 2, so 1, 3 and 15 here. With the set as large as the
    // step count no pair came twice, and with both numbers in range that leaves none out. The
    // bound of 100 only ends a walk that would not stop; a total of 15 already has 105 pairs and
    // would need a higher one.
    EXPECT_EQ(steps, total * (total - 1) / 2) << total;
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(steps)) << total;
  }
}

// Text counts only when it reads as a finite number to its end: a leading blank is accepted, a
// trailing letter is not. Zero stands for no seed, and a boolean true gives 0, not 1.
TEST(CrazyCombat, ASeedSettingIsAWholeNumberOrNone) {
  struct Case {
    Value setting;
    double read;
  } cases[] = {{Value(77.0), 77}, {Value("77"), 77}, {Value(""), 0},   {Value("7x"), 0},
               {Value(), 0},      {Value("inf"), 0}, {Value(" 5"), 5}, {Value(true), 0}};
  for (const Case& c : cases) EXPECT_EQ(editor::settingNumber(c.setting), c.read) << core::toDisplayText(c.setting);
}

class SweepModels : public editortest::EditorFixture {
 protected:
  // The working path is set before any model is registered. No records are copied here, because
  // each test asks for its own number of them.
  void SetUp() override {
    EditorFixture::SetUp();
    app::setSetting("WORKING_PATH", Value(work));
    // The models a sweep team is made from (the sweep needs no drops or
    // team records).
    playerdata::registerPlayerDataMgr();
    currency::registerCurrencyModels();
    cost::registerCostModels();
    item::registerItemModels();
    skill::registerSkillModels();
    city::registerCityModels();
    hero::registerHeroModels();
    soldier::registerSoldierModels();
    buff::registerBuffModels();
    combatteam::registerCombatTeamModels();
    combat::registerCombatControlModels();
    editor::registerEditorModels();
  }
  // Copies of shipped records into the work folder, skills under new ids
  // and with a book.
  void sampleFolder(int heroes, int skills, int soldiers) {
    editortest::copySampleRecords(work, heroes, skills, soldiers);
  }
  // Both tests call sampleFolder first, so the records are already in the work folder when the app
  // and its managers are taken.
  app::MyApp& ready() {
    editorPaths();
    return theApp();
  }

  std::string work = testsupport::tempDir() + "/work/";
};

TEST_F(SweepModels, ABuiltTeamCarriesTheHeroSkillsTalentsAndStacks) {
  sampleFolder(1, 2, 2);
  app::MyApp& app = ready();
  auto& skills = *app.manager<skill::SkillManager>();
  editor::TeamObj t;
  t.heroLv = 21;
  t.heroStarIdx = 3;
  t.heroTmpl = app.manager<hero::HeroManager>()->GetHeroTemplate(101);
  t.skillLvIdx = 3;
  // The ids go in as 991002 before 991001, while the built list is expected in order of pos.
  for (int id : {991002, 991001}) t.skillAry.push_back(skill::templateValue(skills.skillTmplOf(id)));
  t.soldierLvIdx = 1;
  t.soldierStar = 2;
  for (double id : {1101, 1003}) t.soldierAry.push_back(app.manager<soldier::SoldierManager>()->GetSoldierTemplate(id));
  const Value team = editor::buildCombatTeam(app, t);
  ASSERT_TRUE(team.isTable());
  const Value hero = team.asTable().get("heroInfo");
  EXPECT_EQ(hero.asTable().get("level").numberOr(0), 21);
  const Value list = hero.asTable().get("skills");
  std::vector<double> positions;
  for (double i = 1; list.asTable().get(i).isTable(); ++i)
    positions.push_back(list.asTable().get(i).asTable().get("pos").numberOr(-1));
  // Two entries come from the skills given above, at 1 and 2. The third is the talent: 256 + 1 =
  // 257.
  EXPECT_EQ(positions, (std::vector<double>{1, 2, 257})) << "the one talent skill at 256 + its index, by pos";
  EXPECT_GT(list.asTable().get(1.0).asTable().get("level").numberOr(0), 0);
  const Value stacks = team.asTable().get("soldiers");
  // The fallback here is -1 and the one for count below is -2, so two missing fields cannot pass
  // as equal.
  const double soldiers = hero.asTable().get("attributes").asTable().get("soldiers").numberOr(-1);
  for (double i = 1; i <= 2; ++i) {
    const Value st = stacks.asTable().get(i);
    ASSERT_TRUE(st.isTable()) << i;
    EXPECT_EQ(st.asTable().get("sort").numberOr(0), i);
    EXPECT_EQ(st.asTable().get("count").numberOr(-2), soldiers) << "the hero's soldiers";
    EXPECT_EQ(st.asTable().get("info").asTable().get("star").numberOr(0), 2);
  }
  EXPECT_TRUE(stacks.asTable().get(3.0).isNil());
  EXPECT_GT(team.asTable().get("fightPower").numberOr(0), 0);

  // Only the stacks are emptied and the rest of the team object stays as it was, so the nil result
  // can come from nothing else.
  t.soldierAry.clear();
  EXPECT_TRUE(editor::buildCombatTeam(app, t).isNil()) << "no stack, no team";
}

// The same pair with the same seed fights the same battle; a round ended by
// the time limit is a failure.
TEST_F(SweepModels, APairFightsTheSameWithTheSameSeedAndATimeOutFails) {
  sampleFolder(2, 4, 3);
  app::MyApp& app = ready();
  editor::CombatSimulator& sim = *app.manager<editor::CombatSimulator>();
  editor::CrazyCombat c;
  editor::loadSweep(app, c);
  ASSERT_EQ(c.lists.heroes.size(), 2u);
  ASSERT_EQ(c.lists.skills.size(), 4u);
  ASSERT_EQ(c.lists.soldiers.size(), 3u);
  editor::startSweep(app, c, 100);
  EXPECT_EQ(c.total, 30);
  // Thirty teams give 30 * 29 / 2 = 435 pairs, the same count the pair walk reaches.
  EXPECT_EQ(c.allCount, 435);
  EXPECT_EQ(c.startTime, 100);
  // Each fight loads and starts a sweep of its own, so the app and the simulator are all that one
  // fight can hand on to the next. The tuple holds success, result and frame count; equal tuples
  // are what the test takes as the same battle.
  auto fight = [&](int atk, int def) {
    editor::CrazyCombat pair;
    editor::loadSweep(app, pair);
    editor::startSweep(app, pair, 0);
    // The pair is set after startSweep so that these numbers, and not the ones a started sweep
    // begins with, are fought.
    pair.atk.curCount = atk;
    pair.def.curCount = def;
    const bool ok = editor::fightPair(app, sim, pair, 77);
    return std::make_tuple(ok, sim.m_tField->m_nResult, sim.m_tField->m_nLogicFrame);
  };
  const auto first = fight(3, 17);
  ASSERT_TRUE(std::get<0>(first));
  // Without this check, two fights that never ran a frame would also compare as equal below.
  EXPECT_GT(std::get<2>(first), 0) << "the battle ran frames";
  EXPECT_EQ(fight(3, 17), first);
  // The limit sits on the simulator's field and not in the sweep, so it reaches the next fight
  // although that one loads a fresh pair. Nothing here restores it, so any fight added to this
  // test belongs above this line.
  sim.m_tField->m_fMaxTime = 0.1;
  EXPECT_FALSE(std::get<0>(fight(3, 17)));
  testsupport::takeErrors();
}

}  // namespace
