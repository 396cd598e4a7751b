/*
 * Runs the lost city window with its ranking and reward tabs against pushed records and a recorded
 * wire. Opening the window shows the ranking tab, which sends a rank request for the chosen
 * country; a further request goes out only after the first is answered, so tests call answer
 * between taps that should each send. Pushed places redraw the list without an answer. Time moves
 * by advance, which decides whether a country may be asked for again.
 */
#include "app/views/war/lostcity/uiwarlostcity.hpp"

#include <gtest/gtest.h>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/views/war/lostcity/registration.hpp"
#include "engine/ui/table_view.hpp"
#include "tests/app/views/war/activity_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/touches.hpp"

namespace {

using namespace activitytest;
using war::lostcity::UIWarLostCity;
using war::lostcity::UIWarLostCityRank;
using war::lostcity::UIWarLostCityReward;

// Offers short ways to open the window, push ranking rows, answer a request and press a flag. A
// test that needs its own rows pushes them before opening the window.
class LostCity : public ActivityViews {
 protected:
  void registerWindows(testsupport::StandIns&) override { war::lostcity::registerLostCityViews(); }
  UIWarLostCity& window() { return open<UIWarLostCity>(UIWarLostCity::kViewName); }
  // Throws when another tab is showing, so the test stops with a clear message instead of using a
  // null page.
  UIWarLostCityRank& rankTab(UIWarLostCity& w) {
    auto* tab = dynamic_cast<UIWarLostCityRank*>(w.tabView());
    if (!tab) throw std::runtime_error("not on the ranking tab");
    return *tab;
  }
  // One record per (dataId, country, rank, player, devote).
  void places(const std::vector<std::tuple<double, double, double, double, double>>& rows) {
    std::vector<std::pair<double, Fields>> out;
    for (const auto& [id, country, rank, player, devote] : rows)
      out.push_back({id,
                     {{"countryId", Value(country)},
                      {"rank", Value(rank)},
                      {"warPlayerId", Value(player)},
                      {"warPlayerName", Value("p" + core::formatNumber(player))},
                      {"devote", Value(devote)}}});
    push("lostdevoterank", out);
  }
  std::vector<std::string> asked() const { return sent(native::MSG_TAG::War_LostCityRank); }
  // Ends the wait for the rank message. Until then the delegate drops a further send of it,
  // whatever country it names.
  void answer() { serverSends(native::MSG_TAG::War_LostCityRank, {Value("")}); }
  // Presses through the real touch path, and the frame after it lets the tab react.
  void tapFlag(UIWarLostCityRank& tab, int country) {
    testsupport::tapMiddle(*bound(*tab.flagHolder(country), "lySel"));
    frames(1);
  }
  static std::vector<Value> rows(app::UtilTableView& list) { return list.cellDataAry; }
};

TEST_F(LostCity, OneRequestPerCountryPer30sOfServerTime) {
  UIWarLostCity& w = window();
  UIWarLostCityRank& tab = rankTab(w);
  EXPECT_EQ(tab.chosen(), 1);
  ASSERT_EQ(asked().size(), 1u);
  // The country is the first argument, so it is looked for right behind the opening bracket.
  EXPECT_NE(asked()[0].find("[1"), std::string::npos) << asked()[0];
  answer();
  tapFlag(tab, 1);
  EXPECT_EQ(asked().size(), 1u) << "the own flag again within 30 s";
  tapFlag(tab, 2);
  answer();
  tapFlag(tab, 3);
  answer();
  // Country 2 was asked for moments ago, so going back to it changes the choice without a fourth
  // request: the three so far are for 1, 2 and 3.
  tapFlag(tab, 2);
  EXPECT_EQ(tab.chosen(), 2);
  const std::vector<std::string> got = asked();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_NE(got[1].find("[2"), std::string::npos) << got[1];
  EXPECT_NE(got[2].find("[3"), std::string::npos) << got[2];
  advance(31);
  places({{1, 2, 1, 9, 10}});  // a push redraws and the 30 s have run out
  frames(1);
  // The fourth request can only come from the redraw, since no flag was pressed after the clock
  // moved on.
  EXPECT_EQ(asked().size(), 4u);
  EXPECT_TRUE(shown(bound(*tab.flagHolder(2), "imgSel")));
  EXPECT_FALSE(shown(bound(*tab.flagHolder(1), "imgSel")));
}

TEST_F(LostCity, ACountryChosenWhileARequestIsOutstandingIsAskedAtTheNextUpdate) {
  UIWarLostCity& w = window();
  UIWarLostCityRank& tab = rankTab(w);
  ASSERT_EQ(asked().size(), 1u);
  // The choice moves to country 2 although the send is held back. A tab that noted the 30 s for it
  // here would then wait them out without ever having asked.
  tapFlag(tab, 2);
  EXPECT_EQ(asked().size(), 1u) << "the delegate holds the second send back";
  answer();
  // The push gives the tab an update after the answer, which is when it tries country 2 again.
  places({{1, 1, 1, 9, 10}});
  frames(1);
  ASSERT_EQ(asked().size(), 2u) << "country 2 did not lose its turn to the dropped send";
  EXPECT_NE(asked()[1].find("[2"), std::string::npos);
}

TEST_F(LostCity, TheOwnRankStaysWhileAnotherCountryShows) {
  struct Case {
    const char* what;
    bool ranked;
    std::string rank;
  };
  for (const Case& c : std::vector<Case>{{"ranked 4th", true, "4"}, {"not in the list", false, "未进入排名"}}) {
    SCOPED_TRACE(c.what);
    // Clears the rows of the previous case, which use the same ids, so the player's old place
    // cannot linger.
    data().DeletePlayerDataAll("lostdevoterank");
    // Row 4 belongs either to the player or to player 14, so the two cases differ in nothing else.
    // Row 5 gives country 2 a list of one, in which the player never appears.
    places({{1, 1, 1, 11, 90},
            {2, 1, 2, 12, 80},
            {3, 1, 3, 13, 70},
            {4, 1, 4, c.ranked ? kPlayer : 14, 60},
            {5, 2, 1, 21, 50}});
    // The own devote comes from a record of its own, so it reads 60 even when the player is not in
    // the ranking.
    push("lostdevote", {{1, {{"warPlayerId", Value(kPlayer)}, {"devote", Value(60)}}}});
    UIWarLostCityRank& tab = rankTab(window());
    EXPECT_EQ(text(bound(tab, "lbRank")), c.rank);
    EXPECT_EQ(text(bound(tab, "lbDevote")), "我的贡献：60");
    tapFlag(tab, 2);
    EXPECT_EQ(rows(*tab.list()).size(), 1u);
    EXPECT_EQ(text(bound(tab, "lbRank")), c.rank) << "another country's list does not reset it";
    tapFlag(tab, 1);
    EXPECT_EQ(text(bound(tab, "lbRank")), c.rank);
    // The window is closed, the trace emptied and the unanswered message released. Without the
    // release the next case's first request would still be held back.
    app::SecondaryView::CloseAll();
    frames(30);
    wire.trace.clear();
    app::MessageDelegate::UnWaitMsg(native::MSG_TAG::War_LostCityRank);
  }
}

TEST_F(LostCity, RowsRunToTheHighestRankWithGapsEmptyAndTheLowerDataIdOfOneRank) {
  // Ranks that are no place (0, fractional, far beyond any list) give no row.
  places({{9, 1, 3, 31, 10},
          {5, 1, 3, 35, 11},
          {2, 1, 1, 41, 99},
          {3, 2, 2, 51, 5},
          {6, 1, 0, 61, 1},
          {7, 1, 2.5, 71, 1},
          {8, 1, 1e12, 81, 1}});
  const std::vector<Value> got = rows(*rankTab(window()).list());
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(app::numberField(got[0], "warPlayerId"), 41);
  EXPECT_TRUE(app::recordField(got[1], "rank").isNil()) << "an empty row";
  EXPECT_EQ(app::numberField(got[2], "warPlayerId"), 35);
}

TEST_F(LostCity, CellsShowAMedalForTheFirstThreeAndTheBadgeBeyond) {
  // Rank 3 is left out, so row 2 is the gap and rank 4 sits in row 3.
  places({{1, 1, 1, 11, 90}, {2, 1, 2, 12, 80}, {4, 1, 4, 14, 60}});
  UIWarLostCityRank& tab = rankTab(window());
  frames(2);
  app::UtilTableView& list = *tab.list();
  struct Expect {
    int row;
    int medal;  // 0: the badge
    std::string badge;
  };
  for (const Expect& e : std::vector<Expect>{{0, 1, ""}, {1, 2, ""}, {3, 0, "4"}}) {
    SCOPED_TRACE(e.row);
    engine::Node* cell = list.cellAtIndex(e.row);
    ASSERT_NE(cell, nullptr);
    // The cell is only a holder; the row's labels and pictures are bound in its first child.
    engine::Node& view = *cell->getChildren().front();
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(shown(bound(view, "imgRank", k)), k == e.medal) << k;
    EXPECT_EQ(shown(bound(view, "imgRank", 0)), e.medal == 0);
    if (e.medal == 0) {
      EXPECT_EQ(text(bound(*bound(view, "imgRank", 0), "lbRank")), e.badge);
      EXPECT_EQ(text(bound(view, "lbName")), "p14");
      EXPECT_EQ(text(bound(view, "lbDevote")), "贡献：60");
    }
  }
  engine::Node& gap = *list.cellAtIndex(2)->getChildren().front();
  EXPECT_FALSE(shown(bound(gap, "lbName")));
  EXPECT_FALSE(shown(bound(gap, "imgRank", 0)));
}

TEST_F(LostCity, WithoutAWarRecordCountryOneIsTheOwn) {
  // With the war record gone the player's country is unknown, and the tab falls back to 1. The
  // marker must then stand at the same x as flag 1.
  data().DeletePlayerDataAll("dsplayerinfo");
  UIWarLostCityRank& tab = rankTab(window());
  EXPECT_EQ(tab.ownCountry(), 1);
  EXPECT_EQ(tab.chosen(), 1);
  engine::Node* self = bound(tab, "ndSelfCountry");
  EXPECT_TRUE(shown(self));
  EXPECT_EQ(self->getPosition().x, bound(tab, "ndFlag", 1)->getPosition().x);
}

TEST_F(LostCity, TheMarkerHidesForACountryWithoutAFlag) {
  // There is no flag for country 9, so the marker has no place to stand; the country is still the
  // chosen one.
  push("dsplayerinfo", {{kPlayer, {{"infoPlayerId", Value(kPlayer)}, {"countryId", Value(9)}}}});
  UIWarLostCityRank& tab = rankTab(window());
  EXPECT_EQ(tab.chosen(), 9);
  EXPECT_FALSE(shown(bound(tab, "ndSelfCountry")));
}

TEST_F(LostCity, TheListKeepsItsScrollPositionClamped) {
  std::vector<std::tuple<double, double, double, double, double>> many;
  for (int r = 1; r <= 20; ++r) many.emplace_back(r, 1, r, 100 + r, 500 - r);
  places(many);
  UIWarLostCityRank& tab = rankTab(window());
  app::UtilTableView& list = *tab.list();
  // The smallest offset shows the top of the list. It is taken before rows are added, because it
  // changes with the row count.
  const engine::Vec2 lo = list.getMinContainerOffset();
  EXPECT_FLOAT_EQ(list.getInnerContainerPosition().y, lo.y) << "a fresh list shows its first row";
  list.setInnerContainerPosition({0, lo.y + 200});
  places({{21, 1, 21, 121, 1}});
  frames(1);
  // The new row is 55 high and lowers the smallest offset by that much. Keeping the distance of
  // 200 from the top gives lo.y - 55 + 200, so the view does not jump.
  EXPECT_FLOAT_EQ(list.getInnerContainerPosition().y, lo.y - 55 + 200) << "the same rows stay in view";
  data().DeletePlayerDataAll("lostdevoterank");
  // One row is far shorter than the old scroll position, so the kept offset falls outside the
  // range and is cut to its upper end.
  places({{1, 1, 1, 101, 5}});
  frames(1);
  EXPECT_FLOAT_EQ(list.getInnerContainerPosition().y, list.getMaxContainerOffset().y) << "clamped into range";
}

TEST_F(LostCity, TheRewardTabListsWinnersByRankWithRankZeroLast) {
  // The file order is 0, 2, 1, 3, so the expected 1, 2, 3, 0 can only come from sorting. The last
  // two entries must be filtered out: one is for losers, the other for ore level 1.
  file("config/war/warlostcityreward",
       "{{desc = \"参与\", dropList = {{1, 1, 5}}, isWin = 1, oreLevel = 2, rank = 0},"
       " {desc = \"第二名\", dropList = {{1, 1, 20}, {1, 2, 21}}, isWin = 1, oreLevel = 2, rank = 2},"
       " {desc = \"第一名\", dropList = {{1, 1, 30}}, isWin = 1, oreLevel = 2, rank = 1},"
       " {desc = \"第三名\", dropList = {{1, 1, 10}}, isWin = 1, oreLevel = 2, rank = 3},"
       " {desc = \"输\", dropList = {{1, 1, 1}}, isWin = 0, oreLevel = 2, rank = 1},"
       " {desc = \"别级\", dropList = {{1, 1, 1}}, isWin = 1, oreLevel = 1, rank = 1}}");
  // This war has ore level 2 and began an hour before kNoon; its level selects the rewards.
  push("wartime", {{1, {{"warTmplId", Value(1)}, {"startTime", Value(kNoon - 3600)}, {"oreLevel", Value(2)}}}});
  UIWarLostCity& w = window();
  testsupport::tapMiddle(*bound(w, "btTab", 2));
  frames(2);
  auto* tab = dynamic_cast<UIWarLostCityReward*>(w.tabView());
  ASSERT_NE(tab, nullptr);
  app::UtilTableView& list = *tab->list();
  std::vector<double> ranks;
  for (const Value& r : list.cellDataAry) ranks.push_back(app::numberField(r, "rank"));
  EXPECT_EQ(ranks, (std::vector<double>{1, 2, 3, 0}));
  // Unlike the ranking, only the first row gets a medal here. Second and third place show the
  // badge, as does rank 0.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    engine::Node& cell = *list.cellAtIndex(i)->getChildren().front();
    EXPECT_EQ(shown(bound(cell, "imgRank", 1)), i == 0);
    EXPECT_FALSE(shown(bound(cell, "imgRank", 2)));
    EXPECT_EQ(shown(bound(cell, "imgRank", 0)), i != 0);
    EXPECT_EQ(shown(bound(cell, "lyRank")), i == 0);
  }
  engine::Node& second = *list.cellAtIndex(1)->getChildren().front();
  // The badge shows the entry's description, not its rank number.
  EXPECT_EQ(text(bound(*bound(second, "imgRank", 0), "lbRank")), "第二名");
  // Rank 2 has two drops, so the second slot shows and the third is hidden. The amount 20 is the
  // last number of its first drop.
  EXPECT_TRUE(shown(bound(second, "lyDrop", 2)));
  EXPECT_FALSE(shown(bound(second, "lyDrop", 3)));
  EXPECT_EQ(text(bound(*bound(second, "lyDrop", 1), "lbVal")), "20");
}

TEST_F(LostCity, TabsAreMadeAfreshAndTheSelectedTabIgnoresItsPress) {
  UIWarLostCity& w = window();
  // Held so the page a tab change removes can still be asked.
  const core::Ref<engine::Node> first(w.tabView());
  // The first request is still unanswered, so this choice changes the page but sends nothing.
  rankTab(w).choose(3);
  testsupport::tapMiddle(*bound(w, "btTab", 1));
  frames(1);
  // Pressing the selected tab must leave the very same page in place, with its choice of country
  // 3.
  EXPECT_EQ(w.tabView(), first.get());
  EXPECT_EQ(asked().size(), 1u) << "country 3 waits for the outstanding request";
  answer();
  testsupport::tapMiddle(*bound(w, "btTab", 2));
  frames(1);
  EXPECT_NE(dynamic_cast<UIWarLostCityReward*>(w.tabView()), nullptr);
  // The old page has left the window and exists only through the reference held above.
  EXPECT_EQ(first->getParent(), nullptr);
  testsupport::tapMiddle(*bound(w, "btTab", 1));
  frames(1);
  EXPECT_EQ(rankTab(w).chosen(), 1) << "a new tab starts over";
  // The second request is for country 1 again: the new page does not inherit the 30 s wait of the
  // old one, and country 3's unsent request went away with that page.
  ASSERT_EQ(asked().size(), 2u) << "a new ranking tab asks at once";
  EXPECT_NE(asked()[1].find("[1"), std::string::npos);
}

TEST_F(LostCity, PicturesOfBothTabs) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  std::vector<std::tuple<double, double, double, double, double>> many;
  // Rank 5 is the player with 500 - 40 * 5 = 300, which matches the own devote pushed below, so
  // the picture is consistent.
  for (int r = 1; r <= 6; ++r) many.emplace_back(r, 1, r, r == 5 ? kPlayer : 100 + r, 500 - 40 * r);
  places(many);
  push("lostdevote", {{1, {{"warPlayerId", Value(kPlayer)}, {"devote", Value(300)}}}});
  push("wartime", {{1, {{"warTmplId", Value(1)}, {"startTime", Value(kNoon - 3600)}, {"oreLevel", Value(1)}}}});
  UIWarLostCity& w = window();
  frames(30);
  const engine::render::Image ranking = testsupport::shootPicture(made, "lostcity_ranking.png");
  EXPECT_TRUE(testsupport::drawnOver(ranking, *rankTab(w).list()));
  testsupport::tapMiddle(*bound(w, "btTab", 2));
  frames(30);
  const engine::render::Image rewards = testsupport::shootPicture(made, "lostcity_rewards.png");
  // The tab is cast by reference, so a wrong page throws here instead of giving a null list.
  EXPECT_TRUE(testsupport::drawnOver(rewards, *dynamic_cast<UIWarLostCityReward&>(*w.tabView()).list()));
}

}  // namespace
