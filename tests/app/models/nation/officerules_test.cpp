// The offices' rules: the apply button, the offices dot, the orders on a
// city (mark and assembly) and the war title's rise and salary.

#include <gtest/gtest.h>

#include "app/controls/common/recordfields.hpp"
#include "app/models/nation/officerules.hpp"
#include "tests/app/models/nation/nation_fixture.hpp"

namespace nationtest {
namespace {

// The holder or applicant in rows that must not count for the player, whose own id is kPlayer.
constexpr double kOther = 777;

// Both helpers write under fixed record ids, so the cases of one loop reuse the same records
// instead of piling up new ones.
class OfficeRules : public NationFixture {
 protected:
  // Offices held (office id, holder) in records 1 to 4; the records left
  // over hold nothing.
  void servants(std::vector<std::pair<double, double>> rows) {
    // Padding to four rewrites records 1 to 4 for each case. Given only {{1, kOther}}, records 2
    // to 4 get office 0 and holder 0, so an office left from the case before cannot fill a
    // vacancy.
    rows.resize(4, {0, 0});
    std::vector<std::pair<double, campaignmaptest::Fields>> out;
    double id = 1;
    // The record id counts rows and is not the office: {3, kPlayer} in second place becomes record
    // 2 with tmplId 3.
    for (const auto& [office, player] : rows)
      out.push_back({id++, {{"warPlayerId", Value(player)}, {"tmplId", Value(office)}}});
    push("warCountryServant", out);
  }
  void applicant(double player) {
    // One application in record 1, so applicant(kOther) takes the player's own application away
    // again.
    push("warCountryServantApply", {{1, {{"warPlayerId", Value(player)}, {"totalDevote", Value(10)}}}});
  }
};

// The toast gives the reason for a dark button and is empty only in the bright case. Holding an
// office, the throne included, rules out applying; so does a missing king or an application
// already made.
TEST_F(OfficeRules, TheApplyButtonByThePlayersSituation) {
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> held;
    bool applied;
    bool bright, appliedCaption;
    std::string toast;
  };
  const std::vector<Case> cases = {
      {"the king", {{1, kPlayer}}, false, false, false, "您已经是国王了"},
      {"another office", {{1, kOther}, {3, kPlayer}}, false, false, false, "您已经是大将军了"},
      {"no king", {{2, kOther}}, false, false, false, "需要拥有国王才可申请官职"},
      {"applied", {{1, kOther}}, true, false, true, "您已经申请官职成功，请等待国王任命"},
      {"may apply", {{1, kOther}}, false, true, false, ""},
  };
  for (const Case& c : cases) {
    servants(c.held);
    // In the cases without an application another player's one is there, so the rule has to
    // compare the applicant's id and not just find a record.
    applicant(c.applied ? kPlayer : kOther);
    const nation::ApplyButton b = nation::applyButton(app());
    EXPECT_EQ(b.bright, c.bright) << c.what;
    EXPECT_EQ(b.appliedCaption, c.appliedCaption) << c.what;
    EXPECT_EQ(b.toast, c.toast) << c.what;
  }
}

// An empty throne lights the dot for a player with or without an office. Once there is a king, a
// vacancy among offices 2 to 4 matters only if the player is that king.
TEST_F(OfficeRules, TheOfficesDotForAnEmptyThroneOrAKingWithAVacancy) {
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> held;
    bool dot;
  };
  const std::vector<Case> cases = {
      {"empty throne", {}, true},
      {"empty throne, the others filled", {{2, kPlayer}, {3, 2}, {4, 3}}, true},
      {"a king, a vacancy, not the player", {{1, kOther}}, false},
      {"the player king with a vacancy", {{1, kPlayer}, {2, 2}, {3, 3}}, true},
      {"the player king, all filled", {{1, kPlayer}, {2, 2}, {3, 3}, {4, 4}}, false},
  };
  for (const Case& c : cases) {
    servants(c.held);
    applicant(kOther);  // applicants change nothing
    EXPECT_EQ(nation::officeDot(app()), c.dot) << c.what;
  }
}

// The mark toggles. Choosing the marked city sends 0, which clears it; choosing a different one
// sends its id, and asks first if a mark would be replaced. A foreign city such as 201 can be
// marked too.
TEST_F(OfficeRules, MarkingACitySendsTheOldAndTheNewMark) {
  cities({{101, 1, 0}, {201, 2, 0}});
  struct Case {
    double marked, city;
    bool askFirst;
    double to;
  };
  for (const Case& c :
       std::vector<Case>{{0, 101, false, 101}, {101, 101, false, 0}, {201, 101, true, 101}, {101, 201, true, 201}}) {
    countryOrders(3, c.marked);
    const nation::CityOrders o = nation::cityOrders(app(), c.city, kNoon);
    EXPECT_EQ(o.signCityId, c.marked) << c.marked << " " << c.city;
    EXPECT_EQ(o.askFirst, c.askFirst) << c.marked << " " << c.city;
    EXPECT_EQ(o.markTo, c.to) << c.marked << " " << c.city;
  }
}

TEST_F(OfficeRules, TheAssemblyOpensAtAnOwnCityWhileNoneRuns) {
  cities({{101, 1, 0}, {201, 2, 0}});
  // An assembly that ends 60 seconds after noon. The end second itself no longer counts as
  // running.
  countryOrders(3, 0, kNoon + 60);
  EXPECT_FALSE(nation::cityOrders(app(), 101, kNoon).assembleOpen) << "one runs at another city";
  EXPECT_TRUE(nation::cityOrders(app(), 101, kNoon).assembling);
  EXPECT_TRUE(nation::cityOrders(app(), 101, kNoon + 60).assembleOpen) << "over at its end";
  // Asked at a time when none runs, so only the city's country can keep it closed.
  EXPECT_FALSE(nation::cityOrders(app(), 201, kNoon + 60).assembleOpen) << "a foreign city";
  EXPECT_FALSE(nation::cityOrders(app(), 201, kNoon + 60).own);
  EXPECT_FALSE(nation::cityOrders(app(), 999, kNoon + 60).assembleOpen) << "a city without its record";
}

// The cost belongs to the next assembly and comes from the last row whose count is not above it.
// With 1 held today the next is the 2nd, which falls to row 1 and costs 0; with 2 held it is the
// 3rd and costs 80. Five held yesterday count as none.
TEST_F(OfficeRules, TheAssemblyCostFollowsTheDaysCount) {
  cities({{101, 1, 0}});
  file("config/war/warservantassemblecost/0",
       "{ {count = 1, costtype = 1, costparam = 1, costvalue = 0},"
       "  {count = 3, costtype = 1, costparam = 1, costvalue = 80} }");
  struct Case {
    double count, countAt, value;
  };
  for (const Case& c :
       std::vector<Case>{{0, kNoon, 0}, {1, kNoon, 0}, {2, kNoon, 80}, {5, kNoon - 86400, 0} /* yesterday's count */}) {
    countryOrders(3, 0, 0, c.count, c.countAt);
    const nation::CityOrders o = nation::cityOrders(app(), 101, kNoon);
    EXPECT_EQ(app::numberField(o.cost, "costvalue"), c.value) << c.count;
  }
  // City 101 is the player's own and no assembly runs, so the missing cost row is the only thing
  // left to close it.
  file("config/war/warservantassemblecost/0", "{}");
  EXPECT_FALSE(nation::cityOrders(app(), 101, kNoon).assembleOpen) << "no cost row: grey";
}

TEST_F(OfficeRules, TheTitleRisesAtItsOwnRequirementsAndPaysOnceADay) {
  // Title 1 of map 1 asks country level 1 and 500 devote.
  countryOrders(1);
  struct Case {
    const char* what;
    // refresh is the time the salary was last taken; 0 means not yet.
    double workId, devote, refresh, now;
    bool top, canRise, salary;
  };
  const double midnight = 1773100800;  // 2026-03-10 00:00 UTC
  // Requirements are met at equality: 500 devote is enough, 499 is not. Salary goes by calendar
  // day, not by 24 hours, so one minute across midnight is enough. The New Year row would fail if
  // only the days' numbers within the year were compared, as that number falls from 365 to 1.
  const std::vector<Case> cases = {
      {"exactly the requirements", 1, 500, 0, kNoon, false, true, true},
      {"devote short", 1, 499, kNoon - 60, kNoon, false, false, false},
      {"taken at 23:59, again at 00:00", 1, 0, midnight - 60, midnight, false, false, true},
      {"taken on 31 December, again on 1 January", 1, 0, 1767225540, 1767225600, false, false, true},
      {"the top title", 3, 99999, kNoon, kNoon, true, false, false},
  };
  for (const Case& c : cases) {
    warTitle(c.workId, c.devote, c.refresh);
    const std::optional<nation::TitleState> t = nation::titleState(app(), c.now);
    // The optional is read below, so an empty one has to end the test here.
    ASSERT_TRUE(t) << c.what;
    EXPECT_EQ(t->top, c.top) << c.what;
    EXPECT_EQ(t->canRise, c.canRise) << c.what;
    EXPECT_EQ(t->salaryReady, c.salary) << c.what;
    // Either reason alone lights the dot: at midnight the salary does it while devote is 0.
    EXPECT_EQ(nation::titleDot(app(), c.now), c.canRise || c.salary) << c.what;
  }
}

TEST_F(OfficeRules, WithoutAWarRecordNoTitleAndNoDot) {
  EXPECT_FALSE(nation::titleState(app(), kNoon));
  EXPECT_FALSE(nation::titleDot(app(), kNoon));
}

TEST_F(OfficeRules, WithoutTheCountryRecordTheTitleAsksLevelZero) {
  // 600 devote meets title 1 and the salary was taken today, so only the level of 0 keeps the dot
  // dark.
  warTitle(1, 600, kNoon);
  const std::optional<nation::TitleState> t = nation::titleState(app(), kNoon);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->countryLevel, 0);
  EXPECT_FALSE(t->levelMet);
  EXPECT_FALSE(nation::titleDot(app(), kNoon));
}

}  // namespace
}  // namespace nationtest
