/*
 * Checks the country fight window by pushing rows and configuration, opening the window and
 * reading its widgets. The window has two states: with an end time ahead it shows the time left,
 * the target and the ranking, otherwise a count-down to the next start and the rules. Tests that
 * go through several cases set the data first, open a new window for each case and close it before
 * the next. The tunables are shared by all windows, so they are set before the window that should
 * read them is opened.
 */
#include "app/views/war/warcampainfight/uiwarcampaignfight.hpp"

#include <gtest/gtest.h>

#include "app/controls/component/timeutil.hpp"
#include "app/views/war/warcampainfight/registration.hpp"
#include "core/format.hpp"
#include "tests/app/views/war/activity_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/touches.hpp"

namespace {

using namespace activitytest;
using war::campaignfight::fightTunables;
using war::campaignfight::UIWarCampaignFight;

// The player belongs to country 1 here: the cities that count as held are the ones owned by 1, and
// fight() writes that country's row by default.
class CampaignFight : public ActivityViews {
 protected:
  void registerWindows(testsupport::StandIns&) override { war::campaignfight::registerCampaignFightViews(); }
  UIWarCampaignFight& window() { return open<UIWarCampaignFight>(UIWarCampaignFight::kViewName); }
  // The row id is the country id, so a second call for the same country changes its fight and does
  // not add another one.
  void fight(double endTime, double cityAmount, double country = 1) {
    push("countryfight",
         {{country, {{"countryId", Value(country)}, {"endTime", Value(endTime)}, {"cityAmount", Value(cityAmount)}}}});
  }
  // The rows are put under key 1, the map of the season in these tests. A table that only has key
  // 2 gives the window no tiers.
  void tiers(const std::string& rows) { file("config/war/warcountryfight", "{[1] = {succDrop = {" + rows + "}}}"); }
  engine::Node* tier(UIWarCampaignFight& w, int i) { return bound(w, "rewardDesc", i); }
  engine::Node* row(UIWarCampaignFight& w, int k) { return bound(w, "rank", k); }
};

struct TierCase {
  // The tiers in table syntax, as tiers() pastes them into succDrop.
  std::string rows;
  std::vector<std::string> labels;  // the shown widgets' labels; the rest hidden
};

class CampaignFightTiers : public CampaignFight, public ::testing::WithParamInterface<TierCase> {};

// A tier names only its last rank; the label's first rank is the previous tier's toRank + 1, and 1
// for the first tier. So toRank 3 and then 10 read "1-3" and "4-10".
TEST_P(CampaignFightTiers, LabelsRunFromOneWithAnOpenEndAboveAThousand) {
  tiers(GetParam().rows);
  UIWarCampaignFight& w = window();
  const std::vector<std::string>& labels = GetParam().labels;
  // The window has four tier widgets, and those beyond the expected labels must be hidden.
  for (int i = 1; i <= 4; ++i) {
    const bool has = static_cast<std::size_t>(i) <= labels.size();
    EXPECT_EQ(shown(tier(w, i)), has) << i;
    if (has) {
      EXPECT_EQ(text(bound(*tier(w, i), "lbRightRank")), labels[i - 1]);
    }
  }
}

// The pair 1000 and 1001 fixes the border of the open end: toRank 1000 still prints "2-1000",
// while 1001 prints "1+". The last case lists five tiers for four widgets, so the fifth gets no
// label.
INSTANTIATE_TEST_SUITE_P(
    Tiers, CampaignFightTiers,
    ::testing::Values(TierCase{"{toRank = 3, dropList = {{1, 1, 5}}}, {toRank = 10, dropList = {{1, 1, 4}}},"
                               " {toRank = 1000000, dropList = {{1, 1, 3}}}",
                               {"1-3", "4-10", "11+"}},
                      TierCase{"{toRank = 1, dropList = {{1, 1, 5}}}, {toRank = 1000, dropList = {{1, 1, 4}}}",
                               {"1-1", "2-1000"}},
                      TierCase{"{toRank = 1001, dropList = {}}", {"1+"}},
                      TierCase{"{toRank = 1, dropList = {}}, {toRank = 2, dropList = {}}, {toRank = 3, dropList = {}},"
                               " {toRank = 4, dropList = {}}, {toRank = 5, dropList = {}}",
                               {"1-1", "2-2", "3-3", "4-4"}}));

TEST_F(CampaignFight, RewardSlotsWithoutARewardHideAndNoRowForTheMapHidesTheTiers) {
  // The first tier has one reward and the second has three, so slots 2 and 3 hide in one tier and
  // show in the other. The third number of a reward is the amount, 500 in the first slot.
  tiers("{toRank = 3, dropList = {{1, 1, 500}}}, {toRank = 9, dropList = {{1, 1, 7}, {1, 2, 8}, {1, 3, 9}}}");
  UIWarCampaignFight& w = window();
  const std::vector<bool> first = {true, false, false};
  for (int j = 1; j <= 3; ++j) {
    EXPECT_EQ(shown(bound(*tier(w, 1), "comReward", j)), first[j - 1]) << j;
    EXPECT_TRUE(shown(bound(*tier(w, 2), "comReward", j))) << j;
  }
  EXPECT_EQ(text(bound(*bound(*tier(w, 1), "comReward", 1), "lbAmt")), "500");
}

TEST_F(CampaignFight, NoRowForTheSeasonsMapHidesEveryTier) {
  // The only row is for map 2, so the lookup for the season's map finds nothing although the file
  // itself loads.
  file("config/war/warcountryfight", "{[2] = {succDrop = {{toRank = 3, dropList = {{1, 1, 5}}}}}}");
  UIWarCampaignFight& w = window();
  for (int i = 1; i <= 4; ++i) EXPECT_FALSE(shown(tier(w, i))) << i;
}

TEST_F(CampaignFight, TheFailureShareIsWrittenInItsShortestForm) {
  // In doubles 0.07 * 100 is 7.000000000000001, so the 0.07 case shows that such a remainder does
  // not reach the label, while 0.125 shows that a real fraction is kept.
  const std::vector<std::pair<double, std::string>> cases = {{0.5, "50%"}, {0.125, "12.5%"}, {0.07, "7%"}, {1, "100%"}};
  // Inside this loop the name shown is the expected label and hides the fixture's shown()
  // function.
  for (const auto& [ratio, shown] : cases) {
    SCOPED_TRACE(ratio);
    fightTunables().failRatio = ratio;
    UIWarCampaignFight& w = window();
    EXPECT_EQ(text(bound(w, "lbnotComplete")), shown);
    EXPECT_EQ(text(bound(w, "percent")), shown);
    // The next case opens a window of its own, so this one is closed and given two frames to go.
    app::SecondaryView::CloseAll();
    frames(2);
  }
}

TEST_F(CampaignFight, RunningShowsTheTimeLeftTheTargetAndTheRankingAtOnce) {
  struct Case {
    double held, target;
    bool ok;
  };
  // The target is met when the cities held are at least as many as needed: 2 of 2 is met, 2 of 3
  // is not, and a target of 0 is met with no city at all.
  for (const Case& c : std::vector<Case>{{2, 2, true}, {2, 3, false}, {0, 0, true}}) {
    SCOPED_TRACE(c.target);
    fight(kNoon + 3600, c.target);
    std::vector<std::tuple<double, double, double>> rows;
    for (int k = 0; k < c.held; ++k) rows.emplace_back(100 + k, 1, 0);
    rows.emplace_back(200, 2, 0);  // another country's city
    // The cities of the previous case have to go, or the last case, which holds none, would still
    // count them.
    data().DeletePlayerDataAll("warcity");
    cities(rows);
    UIWarCampaignFight& w = window();
    EXPECT_TRUE(w.running());
    EXPECT_TRUE(shown(bound(w, "actOpen")));
    EXPECT_FALSE(shown(bound(w, "actClosed")));
    EXPECT_TRUE(shown(bound(w, "ndRankView")));
    EXPECT_FALSE(shown(bound(w, "ndRuleView")));
    EXPECT_TRUE(shown(bound(w, "btGotoRrank")));
    // The test clock stands at noon and the fight ends 3600 s later.
    EXPECT_EQ(text(bound(w, "lbLastTime")), "01:00:00");
    EXPECT_EQ(text(bound(w, "lbNeedAmt")), core::formatNumber(c.target));
    EXPECT_EQ(text(bound(w, "lbOccupyAmt")), core::formatNumber(c.held));
    EXPECT_EQ(shown(bound(w, "lbIsOk")), c.ok);
    EXPECT_EQ(shown(bound(w, "lbNotOk")), !c.ok);
    app::SecondaryView::CloseAll();
    frames(2);
  }
}

TEST_F(CampaignFight, ClosedCountsDownToTheNextStartLaterThanNow) {
  struct Case {
    const char* what;
    std::vector<double> starts;
    std::optional<double> target;
  };
  const double h = 3600;
  // Start times are seconds after midnight and now is noon. With starts at 8:00 and 10:00 both
  // have passed, so the target is 8:00 tomorrow, 24 h + 8 h after today's midnight, and the label
  // shows the 20 hours until then.
  const std::vector<Case> cases = {
      {"a later start today", {10 * h, 13 * h, 15 * h}, kMidnight + 13 * h},
      {"a start equal to now is passed over", {10 * h, 12 * h, 14 * h}, kMidnight + 14 * h},
      {"after the day's last start: tomorrow's first", {8 * h, 10 * h}, kMidnight + 24 * h + 8 * h},
      {"no start times: no count-down", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // No fight row is pushed in this test, so the start times alone decide what the window counts
    // down to.
    fightTunables().startTimes = c.starts;
    UIWarCampaignFight& w = window();
    EXPECT_FALSE(w.running());
    EXPECT_EQ(w.countDownTarget(), c.target);
    EXPECT_FALSE(shown(bound(w, "btGotoRrank")));
    EXPECT_TRUE(shown(bound(w, "btGotoRule")));
    EXPECT_TRUE(shown(bound(w, "actClosed")));
    EXPECT_FALSE(shown(bound(w, "actOpen")));
    EXPECT_TRUE(shown(bound(w, "ndRuleView")));
    // Without a target the label is expected to be empty, not a row of zeros.
    const std::string left = c.target ? app::TimeUtil::FormatTime("%.2hh:%.2mm:%.2ss", *c.target - kNoon) : "";
    EXPECT_EQ(text(bound(w, "lbCountDown")), left);
    app::SecondaryView::CloseAll();
    frames(2);
  }
}

TEST_F(CampaignFight, AnEndedFightKeepsAnOpenRankingAndOnlyItsOwnTableRedraws) {
  // A start at 13:00 gives the window something to count down to once the fight is over.
  fightTunables().startTimes = {13 * 3600};
  // The fight ends two seconds after the window opens, so the end comes from the running
  // count-down and not from a push.
  fight(kNoon + 2, 1);
  UIWarCampaignFight& w = window();
  ASSERT_TRUE(w.running());
  advance(3);
  EXPECT_FALSE(w.running()) << "the count-down's end runs the state part again";
  EXPECT_TRUE(shown(bound(w, "ndRankView"))) << "an open ranking stays";
  EXPECT_FALSE(shown(bound(w, "btGotoRrank")));
  EXPECT_EQ(w.countDownTarget(), kMidnight + 13 * 3600);
  // The end of the fight left the ranking open; the player leaves it with this button.
  testsupport::tapMiddle(*bound(w, "btGotoRule"));
  frames(1);
  EXPECT_TRUE(shown(bound(w, "ndRuleView")));
  EXPECT_FALSE(shown(bound(w, "ndRankView")));

  // The score is pushed before the fight row changes, so a redraw of the ranking caused by that
  // change would show 30 at once.
  push("waractivityscore", {{1, {{"warPlayerId", Value(kPlayer)}, {"score", Value(30)}}}});
  fight(kNoon - 10, 1);  // a change of the fight table, still over
  frames(2);
  EXPECT_EQ(text(bound(w, "yourScore")), "0") << "a change redraws the state part only";
  // The clock is at three seconds past noon by now, so an end at 12:10 makes the fight run again.
  fight(kNoon + 600, 1);
  frames(2);
  EXPECT_TRUE(w.running());
  EXPECT_TRUE(shown(bound(w, "btGotoRrank")));
  // This press is what brings the new score in: the label still read 0 after the fight table had
  // changed.
  testsupport::tapMiddle(*bound(w, "btGotoRrank"));
  frames(1);
  EXPECT_TRUE(shown(bound(w, "ndRankView")));
  EXPECT_EQ(text(bound(w, "yourScore")), "30") << "the ranking button redraws the ranking";
}

TEST_F(CampaignFight, TheOwnScoreAndRankComeFromTheRankingRowWhenThePlayerHasOne) {
  struct Case {
    const char* what;
    double ownScore;                                                    // the score record, -1 for none
    std::vector<std::tuple<double, std::string, double, double>> rows;  // id, name, score, rank
    std::string score, rank;
  };
  // Without a ranking row the score record is used: no record or a score of 0 means unranked, and
  // a positive score reads "11+", just past the ten rows the table can show. With a ranking row
  // both values come from it, so 99 replaces the recorded 40.
  const std::vector<Case> cases = {
      {"nothing at all", -1, {}, "0", "无排名"},
      {"a score of 0", 0, {}, "0", "无排名"},
      {"a score without a ranking row", 40, {{9, "甲", 90, 1}}, "40", "11+"},
      {"the ranking row wins", 40, {{9, "甲", 120, 1}, {kPlayer, "我", 99, 2}}, "99", "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both tables are emptied for each case, because a score or ranking row from the case before
    // would change which source the window picks.
    data().DeletePlayerDataAll("waractivityscore");
    data().DeletePlayerDataAll("waractivityscorerank");
    if (c.ownScore >= 0)
      push("waractivityscore", {{1, {{"warPlayerId", Value(kPlayer)}, {"score", Value(c.ownScore)}}}});
    std::vector<std::pair<double, Fields>> rows;
    double id = 1;
    for (const auto& [player, name, score, rank] : c.rows)
      rows.push_back({id++,
                      {{"warPlayerId", Value(player)},
                       {"warPlayerName", Value(name)},
                       {"score", Value(score)},
                       {"rank", Value(rank)}}});
    if (!rows.empty()) push("waractivityscorerank", rows);
    UIWarCampaignFight& w = window();
    EXPECT_EQ(text(bound(w, "yourScore")), c.score);
    EXPECT_EQ(text(bound(w, "yourRank")), c.rank);
    EXPECT_EQ(shown(bound(w, "tableView")), !c.rows.empty());
    // Without rows the row widgets stay as laid out, inside the hidden table.
    if (!c.rows.empty()) {
      EXPECT_TRUE(shown(row(w, 1)));
    }
    app::SecondaryView::CloseAll();
    frames(2);
  }
}

TEST_F(CampaignFight, RankingRowsShowInRankOrderAndSurplusWidgetsHide) {
  std::vector<std::pair<double, Fields>> rows;
  // Pushed from rank 12 down to 1, so the order on screen has to come from the rank field and not
  // from the order of arrival.
  for (int k = 12; k >= 1; --k)
    rows.push_back({static_cast<double>(k),
                    {{"warPlayerId", Value(1000 + k)},
                     {"warPlayerName", Value("p" + std::to_string(k))},
                     {"score", Value(500 - k)},
                     {"rank", Value(k)}}});
  push("waractivityscorerank", rows);
  UIWarCampaignFight& w = window();
  // Twelve rows meet ten row widgets: ranks 1 to 10 are shown, and 11 and 12 have no place.
  for (int k = 1; k <= 10; ++k) {
    ASSERT_TRUE(shown(row(w, k))) << k;
    EXPECT_EQ(text(bound(*row(w, k), "rank")), std::to_string(k));
    EXPECT_EQ(text(bound(*row(w, k), "name")), "p" + std::to_string(k));
    EXPECT_EQ(text(bound(*row(w, k), "score")), std::to_string(500 - k));
  }
  app::SecondaryView::CloseAll();
  frames(2);
  data().DeletePlayerDataAll("waractivityscorerank");
  // A single row leaves the second widget without data, so it must hide and not keep its laid-out
  // text.
  push("waractivityscorerank", {{1, {{"warPlayerId", Value(7)}, {"warPlayerName", Value("x")}, {"rank", Value(1)}}}});
  UIWarCampaignFight& one = window();
  EXPECT_TRUE(shown(row(one, 1)));
  EXPECT_FALSE(shown(row(one, 2)));
}

TEST_F(CampaignFight, CloseButtonClosesThePopup) {
  UIWarCampaignFight& w = window();
  testsupport::tapMiddle(*bound(w, "btClose"));
  // Closing takes some frames, so the window is looked up only after half a second.
  frames(30);
  EXPECT_EQ(find<UIWarCampaignFight>(), nullptr);
}

TEST_F(CampaignFight, RunningAndClosed) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  // The pictures need a GL context; on a machine without one the test is skipped before any data
  // is pushed.
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  // Three cities are needed and the next line gives the country two, so the picture shows an unmet
  // target.
  fight(kNoon + 1800, 3);
  cities({{100, 1, 0}, {101, 1, 0}});
  push("waractivityscore", {{1, {{"warPlayerId", Value(kPlayer)}, {"score", Value(77)}}}});
  std::vector<std::pair<double, Fields>> rows;
  for (int k = 1; k <= 10; ++k)
    rows.push_back({static_cast<double>(k),
                    {{"warPlayerId", Value(1000 + k)},
                     {"warPlayerName", Value("玩家" + std::to_string(k))},
                     {"score", Value(900 - 37 * k)},
                     {"rank", Value(k)}}});
  push("waractivityscorerank", rows);
  UIWarCampaignFight& w = window();
  frames(30);
  const engine::render::Image running = testsupport::shootPicture(made, "countryfight_running.png");
  EXPECT_TRUE(testsupport::drawnOver(running, *bound(w, "tableView")));
  // An ended fight keeps an open ranking, so the rules are chosen first; otherwise the second
  // picture would still show the ranking.
  testsupport::tapMiddle(*bound(w, "btGotoRule"));
  fight(kNoon - 1, 3);
  frames(5);
  const engine::render::Image closed = testsupport::shootPicture(made, "countryfight_closed.png");
  EXPECT_TRUE(testsupport::drawnOver(closed, w));
}

}  // namespace
