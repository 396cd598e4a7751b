// The roster order, the soul list, the red dots and the training lookups.

#include <gtest/gtest.h>

#include "tests/app/models/hero/hero_fixture.hpp"

namespace herotest {
namespace {

// These tests write player records through the data manager and check what the hero model derives
// from them: list orders, red dots and training rows. SetUp adds hero templates and training
// tables to the base texts, and the helpers write team and training records. Records persist
// within a test, so later steps build on earlier ones unless they overwrite or delete them. The
// faked city, cost and tutorial answers are changed between asks to move one condition at a time.
class HeroRoster : public HeroFixture {
 protected:
  void SetUp() override {
    // The base SetUp assigns files anew, so entries added before this call would be lost.
    HeroFixture::SetUp();
    for (double q : {2, 3, 4})
      heroTmpl(q * 100, "name = \"英雄\", quality = " + std::to_string(static_cast<int>(q)) + ", soulAmount = 10");
    // Hero 300 shares quality 3 with hero 301 (a second kind).
    heroTmpl(301, "name = \"英雄\", quality = 3");
    // Level 3 has two rows, and the level 0 row offers the most queues, so a lookup that picks the
    // wrong row shows in the result.
    files["config/herotrain/herotrain"] =
        "{{buildLv = 0, queueAmt = 9, exp = 1, time = 1}, {buildLv = 1, queueAmt = 1, exp = 360, time = 3600},"
        " {buildLv = 3, queueAmt = 2, exp = 720, time = 3600}, {buildLv = 3, queueAmt = 5, exp = 1, time = 1},"
        " {buildLv = 6, queueAmt = 3, exp = 1440, time = 3600}}";
    files["config/herotrain/herotraincrash"] =
        "{{times = 1, cost = 0, exptime = 3600}, {times = 2, cost = 20, exptime = 3600},"
        " {times = 4, cost = 50, exptime = 3600}}";
  }
  // A heroId of 0 written to the same team record later takes the leader away again.
  void team(double id, double heroId) { put("team", id, {{"heroId", Value(heroId)}}); }
  void training(double id, double heroId, double endTime) {
    put("herotrain", id, {{"heroId", Value(heroId)}, {"endTime", Value(endTime)}});
  }
  std::vector<double> ids(const std::vector<Value>& list) {
    std::vector<double> out;
    for (const Value& h : list) out.push_back(numberOf(h, "dataId"));
    return out;
  }
};

TEST_F(HeroRoster, TheOrderIsStrictEvenWithAHeroWithoutTemplate) {
  // {data id, template, star, level}; template 999 has no file.
  const double heroesAt[][4] = {{1, 200, 0, 5},  {2, 300, 1, 5},  {3, 400, 0, 1},  {4, 999, 5, 60},
                                {5, 300, 1, 5},  {6, 301, 1, 5},  {7, 200, 2, 9},  {8, 400, 0, 1},
                                {9, 300, 0, 30}, {10, 999, 0, 1}, {11, 200, 0, 5}, {12, 300, 2, 1}};
  for (const auto& h : heroesAt) hero(h[0], h[1], h[2], h[3]);
  team(1, 11);  // a quality-2 leader
  std::vector<Value> all;
  for (const auto& h : heroesAt) all.push_back(heroRecord(h[0]));
  const std::vector<double> leaders{11};
  std::vector<hero::HeroOrderKey> keys;
  for (const Value& h : all) keys.push_back(heroes().heroOrderKey(h, leaders));
  for (const auto& a : keys) {
    // The loops check the rules a sort needs from its comparison: no key comes before itself, two
    // different heroes never tie, and the order carries over through a third. Sorting with a
    // comparison that breaks them has no defined result.
    EXPECT_FALSE(a < a);
    for (const auto& b : keys) {
      if (&a != &b) {
        EXPECT_NE(a < b, b < a) << a.dataId << " " << b.dataId;
      }
      for (const auto& c : keys)
        if (a < b && b < c) {
          EXPECT_TRUE(a < c) << a.dataId << " " << b.dataId << " " << c.dataId;
        }
    }
  }
  // The leader first; then quality 4 (template id, then data id), 3, 2, none.
  EXPECT_EQ(ids(heroes().GetHeroList()), (std::vector<double>{11, 8, 3, 12, 6, 5, 2, 9, 7, 1, 4, 10}));
  testsupport::takeErrors();
}

TEST_F(HeroRoster, SoulsReadyToCombineComeFirst) {
  files["config/hero/herosoullist"] =
      "{[200] = {sort = 1}, [300] = {sort = 5}, [400] = {sort = 5}, [999] = {sort = 9}}";
  // A stack of 10 just meets the soulAmount of template 200, so reaching the amount is enough.
  put("heroSoul", 1, {{"tmplId", Value(200)}, {"stack", Value(10)}});
  put("heroSoul", 2, {{"tmplId", Value(999)}, {"stack", Value(99)}});
  auto list = heroes().GetHeroSoulList();
  std::vector<double> order;
  for (const auto& r : list) order.push_back(r->get("tmplId").numberOr(0));
  // 200 is ready; 999 has no template, so never ready; then sort, then id.
  EXPECT_EQ(order, (std::vector<double>{200, 999, 400, 300}));
  // The sort table is read once and kept, so writing to a returned record must not reach the kept
  // rows.
  list.front()->set("sort", Value(-1));
  EXPECT_EQ(heroes().GetHeroSoulList().front()->get("sort").numberOr(0), 1) << "callers get copies";
  EXPECT_EQ(reads["config/hero/herosoullist"], 1);
}

TEST_F(HeroRoster, StarUpCountsOnlyIdleSparesOfTheSameKind) {
  // Hero 1 (template 300, star 0) needs worth 4; spares give 1 at star 0 and 3 at star 1.
  hero(1, 300, 0, 1);
  team(1, 1);
  struct Case {
    const char* what;
    std::function<void()> arrange;
    bool dot;
  };
  // The heroes of one case stay for the next. The second case has worth 1, as hero 3 is of another
  // kind; the third adds 3 and reaches exactly 4.
  const Case cases[] = {
      {"no spare", [] {}, false},
      {"a spare at star 0 and one of another kind", [&] { hero(2, 300, 0, 1), hero(3, 301, 1, 1); }, false},
      {"a spare at star 1 adds its own star's worth", [&] { hero(4, 300, 1, 1); }, true},
  };
  for (const Case& c : cases) {
    c.arrange();
    EXPECT_EQ(heroes().CanHeroUpgradeStar(heroRecord(1)), c.dot) << c.what;
    EXPECT_EQ(heroes().HaveHeroCanUpStar(), c.dot) << c.what;
  }
  // Without hero 4 only hero 2 is left, worth 1 of the 4 needed.
  team(2, 4);  // the star-1 spare leads a team
  EXPECT_FALSE(heroes().CanHeroUpgradeStar(heroRecord(1)));
  // The team is cleared first, so that the running training alone keeps hero 4 out.
  put("team", 2, {{"heroId", Value(0)}});
  training(1, 4, now + 60);
  EXPECT_FALSE(heroes().CanHeroUpgradeStar(heroRecord(1))) << "training spares add nothing";
  // An amount of 0 marks the end of the stars and must not pass as a need already met, even with
  // two spares of the same kind at hand.
  hero(1, 300, 2, 1);  // the last star: amount 0
  hero(5, 300, 2, 1), hero(6, 300, 2, 1);
  EXPECT_FALSE(heroes().CanHeroUpgradeStar(heroRecord(1)));
  EXPECT_FALSE(heroes().CanHeroUpgradeStar(heroRecord(7))) << "no record";
}

TEST_F(HeroRoster, SkillDotsRespectTheCityCapAndTheHeroLevel) {
  skill(800, "quality = 2, book = 3001");
  hero(1, 300, 0, 5);
  team(1, 1);
  put("heroskill", 1, {{"heroId", Value(1)}, {"pos", Value(1)}, {"tmplId", Value(800)}, {"level", Value(1)}});
  // Enough for the level 1 row, which costs 201 coins and 2 books, so only the hero level can hold
  // the skill back.
  held = {{{1, 2}, 1000}, {{4, 3001}, 10}};
  EXPECT_FALSE(heroes().CanHeroUpgradeSkill(heroRecord(1))) << "level 1 wants hero level 10";
  hero(1, 300, 0, 10);
  EXPECT_TRUE(heroes().CanHeroUpgradeSkill(heroRecord(1)));
  EXPECT_TRUE(heroes().HaveHeroCanUpSkill());
  skillCap = 1;
  EXPECT_FALSE(heroes().CanHeroUpgradeSkill(heroRecord(1))) << "at the city's cap";
  skillCap = 5;
  held.clear();
  EXPECT_FALSE(heroes().CanHeroUpgradeSkill(heroRecord(1))) << "not affordable";
  // The exclusive skill needs no hero level, only its costs.
  put("hero", 1, {{"tmplId", Value(300)}, {"level", Value(1)}, {"exSkillTmplId", Value(800)}, {"exSkillLv", Value(1)}});
  EXPECT_FALSE(heroes().CanHeroUpgradeSkill(heroRecord(1)));
  held = {{{1, 6}, 50}};
  EXPECT_TRUE(heroes().CanHeroUpgradeSkill(heroRecord(1)));
  put("team", 1, {{"heroId", Value(0)}});
  EXPECT_FALSE(heroes().HaveHeroCanUpSkill()) << "only leaders count for the bar";
  testsupport::takeErrors();
}

TEST_F(HeroRoster, TheTrainingDotWaitsForAFreeQueueOrAnEndedTraining) {
  struct Case {
    const char* what;
    double drill;
    std::vector<double> ends;  // end times relative to now
    bool open, dot;
  };
  // Drill level 3 gives two queues, from the first row of that level. An end time equal to now
  // already counts as ended, so the dot lights although both queues have a record; a locked
  // training keeps it off even then.
  const Case cases[] = {
      {"two queues, none used", 3, {}, true, true},
      {"two queues, one running", 3, {60}, true, true},
      {"two queues, two running", 3, {60, 60}, true, false},
      {"two queues, two used, one ended now", 3, {60, 0}, true, true},
      {"below every row", 0, {}, true, false},
      {"training locked", 3, {0}, false, false},
  };
  for (const Case& c : cases) {
    // Records left from the case before would take up queues in this one.
    data().DeletePlayerDataAll("herotrain");
    double id = 1;
    for (double end : c.ends) training(id, id, now + end), ++id;
    drillLevel = c.drill;
    trainingOpen = c.open;
    EXPECT_EQ(heroes().HaveHeroCanTrain(), c.dot) << c.what;
  }
}

TEST_F(HeroRoster, TrainingRowsAndInstantUses) {
  struct Row {
    double level, queues;
  };
  // The row with the highest buildLv not above the level is taken, and the first of two equal
  // ones: level 2 falls back to row 1, and level 3 gives 2 queues, not 5.
  for (const Row& r : {Row{1, 1}, Row{2, 1}, Row{3, 2}, Row{7, 3}})
    EXPECT_EQ(numberOf(heroes().GetTrainTmpl(r.level), "queueAmt"), r.queues) << "level " << r.level;
  EXPECT_TRUE(heroes().GetTrainTmpl(0).isNil()) << "buildLv 0 is never chosen";
  drillLevel = 6;
  EXPECT_EQ(numberOf(heroes().GetTrainTmpl(), "queueAmt"), 3) << "the drill ground's level";
  // The reverse lookup gives the lowest level with a row of at least that many queues and looks at
  // every row of a level. The answer 9999 stands for no such level.
  EXPECT_EQ(heroes().GetHallLvByTrainQueue(2), 3);
  EXPECT_EQ(heroes().GetHallLvByTrainQueue(4), 3) << "the 5-queue row of level 3";
  EXPECT_EQ(heroes().GetHallLvByTrainQueue(6), 9999) << "the 9-queue row of level 0 never applies";
  EXPECT_EQ(heroes().GetHallLvByTrainQueue(1), 1);
  // The row with the most times not above n is used: the third use falls back to row 2, the ninth
  // to row 4.
  for (const auto& [n, times] : {std::pair{1.0, 1.0}, {3.0, 2.0}, {9.0, 4.0}})
    EXPECT_EQ(numberOf(heroes().GetTrainCrashTmpl(n), "times"), times) << n;
  EXPECT_TRUE(heroes().GetTrainCrashTmpl(0).isNil());

  EXPECT_EQ(heroes().GetTrainCrashTimes(), 0) << "no record";
  const double day = 86400, year = 365 * day;  // 2025-03-10 was day 69 as 2026-03-10 is
  // The stored count holds only on the calendar day of its refreshTime. The date a year back has
  // the same day number, so the year must be compared too.
  for (const auto& [when, uses] : {std::pair{now - 3600, 3.0}, {now - day, 0.0}, {now - year, 0.0}}) {
    put("herotraincrash", 1, {{"times", Value(3)}, {"refreshTime", Value(when)}});
    EXPECT_EQ(heroes().GetTrainCrashTimes(), uses) << when;
  }
}

TEST_F(HeroRoster, ANewHeroLightsItsDot) {
  hero(1, 300, 0, 1);
  EXPECT_FALSE(heroes().HaveHeroNew());
  // The last argument sets the record's new field; one such hero is enough, while hero 1 keeps its
  // 0.
  hero(2, 300, 0, 1, 1);
  EXPECT_TRUE(heroes().HaveHeroNew());
}

}  // namespace
}  // namespace herotest
