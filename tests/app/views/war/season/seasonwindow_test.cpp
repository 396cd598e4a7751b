// The season window: its tabs, pages and dots over stand-in pages; the
// targets page, its two popups and the daily ranking over the sample season.

#include <gtest/gtest.h>

#include <functional>

#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/tab.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/views/war/season/uiseason.hpp"
#include "app/views/war/season/uiseasondailyrank.hpp"
#include "app/views/war/season/uiseasontarget.hpp"
#include "app/views/war/seasonkit.hpp"
#include "app/views/war/uiwarbattlerank.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/table_view.hpp"
#include "tests/app/views/war/season/season_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/touches.hpp"

namespace {

using namespace seasontest;
using app::nodebits::boundButton;
using warseason::UISeason;
using warseason::UISeasonDailyRank;
using warseason::UISeasonRewardRank;
using warseason::UISeasonTarget;

// A page of a later issue: records its creation arguments.
struct PageStandIn : app::ViewBase {
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "PageStandIn"; }
  void onCreate(core::Args args) override {
    argCount = args.size();
    if (!args.empty()) closeFn = args[0];
  }
  std::size_t argCount = 0;
  Value closeFn;
};

// The page classes registered below read these flags each time they are asked, so a test can
// change a dot while the window is open. They are static because the registered functions capture
// nothing.
struct Dots {
  static inline bool task = false, treasure = false, activity = false, hero = false, heroShown = false;
};

// Only the targets, the daily ranking and their popups are real pages here. The tabs for the
// tasks, the treasure and the hero activity show PageStandIn, so their dots depend on Dots alone.
class SeasonWindow : public SeasonViews {
 protected:
  void registerMore(testsupport::StandIns& s) override {
    SeasonViews::registerMore(s);
    // Statics outlive a test, so they are cleared before each one. Without this a flag left on
    // would light dots in the next test.
    Dots::task = Dots::treasure = Dots::activity = Dots::hero = Dots::heroShown = false;
    for (const char* name : {"war.season.uiwartreasure", "liveness.uiactivityorange", "war.season.uiseasontask"})
      s.view<PageStandIn>(name);
    // The first function answers for the dot, the second names the data tags whose change makes
    // the window ask again.
    app::Tab::setPageClass(
        "war.season.uiseasontask",
        {[] { return Dots::task; },
         [] {
           return std::vector<std::string>{"warjoiner", "warCountryTask", "warTaskGetReward", "warPlyTask"};
         }});
    app::Tab::setPageClass("war.season.uiwartreasure", {[] { return Dots::treasure; },
                                                        [] {
                                                          return std::vector<std::string>{"wartreasure", "wararmy"};
                                                        }});
    // Without a function for the tags, no data change renews this dot. The treasure test below
    // relies on that for tab 7.
    app::Tab::setPageClass("liveness.uimapactiveinfo", {[] { return Dots::activity; }, nullptr});
    // The third function decides whether the tab has a button in the column. This is the only
    // class here that gives one.
    app::Tab::setPageClass("liveness.uiactivityorange",
                           {[] { return Dots::hero; }, nullptr, [] { return Dots::heroShown; }});
  }
  UISeason& window(std::optional<double> tab = std::nullopt) {
    std::vector<Value> args = {sceneValue()};
    // Without a tab the argument is left out altogether, not passed as nil. The window sees one
    // argument or two.
    if (tab) args.push_back(Value(*tab));
    core::Ref<app::ViewBase> v = app_->createView(UISeason::kViewName, core::Args(args.data(), args.size()));
    // The frames let the window finish opening, so that its first page exists before the test
    // looks at it.
    frames(30);
    return *dynamic_cast<UISeason*>(v.get());
  }
  // The season of map 1 in stage status, the player in country 1 with devote.
  void season(double status, double devote = 40) {
    // The records are pushed before window() is called, since the pages read them while being
    // created.
    push("player",
         {{kPlayer,
           {{"playerId", Value(kPlayer)}, {"name", Value("我")}, {"level", Value(30)}, {"warGuide", Value(3)}}}});
    info(1, 2);
    // The times are set around noon, where the test clock starts: the season began an hour ago and
    // ends in 30 hours, and the stage's target ends in 600 seconds.
    push("wartime", {{1,
                      {{"warCamId", Value(1)},
                       {"warTmplId", Value(1)},
                       {"season", Value(9)},
                       {"startTime", Value(kNoon - 3600)},
                       {"endTime", Value(kNoon + 30 * 3600)},
                       {"warStatus", Value(status)},
                       {"warTargetEndTime", Value(kNoon + 600)}}}});
    push("warjoiner", {{1, {{"warPlayerId", Value(kPlayer)}, {"countryId", Value(2)}, {"devote", Value(devote)}}}});
    fourCountries();
  }
  // A ranking reply of n players (ids 1000 + i), the player at ownAt.
  std::vector<Value> ranking(int n, int ownAt = 0, bool heroes = false) {
    // The reply is a flat list: an error text, the count, then four fields for each player, namely
    // id, name, level and devote. With heroes three more follow, a hero count of 1 and that hero's
    // two fields, which makes seven for each row.
    std::vector<Value> f = {Value(""), Value(n)};
    for (int i = 1; i <= n; ++i) {
      // Rows count from 1, so ownAt 0 matches none and the player is absent from the reply. An
      // ownAt above n does the same.
      f.push_back(Value(i == ownAt ? kPlayer : 1000.0 + i));
      f.push_back(Value("玩家" + std::to_string(i)));
      f.push_back(Value(20 + i));
      // Devote falls by one with each row, so the rows arrive already ranked: row 1 has 999, row 2
      // has 998.
      f.push_back(Value(1000.0 - i));
      if (heroes) {
        f.push_back(Value(1));
        f.push_back(Value(101));
        f.push_back(Value(i));
      }
    }
    return f;
  }
  // Tells which buttons show, in order of index. It says nothing of their places in the column,
  // which the hidden tab test checks apart.
  std::vector<int> visibleTabs(UISeason& w) {
    std::vector<int> out;
    for (int i = 1; i <= 8; ++i)
      if (shown(bound(w, "btTab", i))) out.push_back(i);
    return out;
  }
};

TEST_F(SeasonWindow, WithoutAnIndexTabOneShowsTheTargets) {
  season(1);
  UISeason& w = window();
  EXPECT_EQ(w.selectedTab(), 1);
  // The type of the page is checked as well as the index, since tab 5 shows that a tab can be
  // selected without having a page.
  EXPECT_TRUE(dynamic_cast<UISeasonTarget*>(w.tabView()));
  EXPECT_FALSE(boundButton(w, "btTab", 1)->isBright()) << "the selected tab is dim";
  EXPECT_TRUE(boundButton(w, "btTab", 2)->isBright());
}

TEST_F(SeasonWindow, PagesGetTheCloseFunctionAloneAndItClosesTheWindow) {
  season(1);
  UISeason& w = window(6.0);
  EXPECT_EQ(w.selectedTab(), 6);
  auto* page = dynamic_cast<PageStandIn*>(w.tabView());
  ASSERT_TRUE(page);
  // The window itself is created with the scene and an index, but neither is handed on to the
  // page.
  EXPECT_EQ(page->argCount, 1u);
  ASSERT_TRUE(page->closeFn.isCallable());
  page->closeFn.asCallable().invoke();
  // Closing takes some frames, so the window is looked for only after them.
  frames(30);
  EXPECT_FALSE(find<UISeason>());
}

TEST_F(SeasonWindow, SelectTabFallsBackToOneAndFiveShowsNoPage) {
  season(1);
  UISeason& w = window(6.0);
  // Index 99 has no tab, so the selection moves to 1 and does not stay on 6.
  w.selectTab(99);
  EXPECT_EQ(w.selectedTab(), 1);
  // The call goes by method name here, the way script code would reach it, and must act like the
  // direct call.
  w.invoke("selectTab", Value(5));
  EXPECT_EQ(w.selectedTab(), 5);
  EXPECT_EQ(w.tabView(), nullptr);
  // Tab 5 is selected but has no page, so the old page must be gone both from the accessor and
  // from the member read by name.
  EXPECT_TRUE(w.member("tabView").isNil());
  w.selectTab(4);
  EXPECT_TRUE(dynamic_cast<UISeasonDailyRank*>(w.tabView()));
  EXPECT_TRUE(w.member("btTab").isTable()) << "the tutorial finds the tab buttons by name";
}

TEST_F(SeasonWindow, ABadCreationIndexSelectsNothing) {
  season(1);
  // An unknown index at creation leaves the selection at 0 with no page, whereas selectTab falls
  // back to tab 1 for one.
  UISeason& w = window(12.0);
  EXPECT_EQ(w.selectedTab(), 0);
  EXPECT_EQ(w.tabView(), nullptr);
}

TEST_F(SeasonWindow, TheHiddenHeroTabTakesNoPlaceAndShortensTheColumn) {
  season(1);
  for (bool heroShown : {false, true}) {
    // The flag is set before the window opens, because the column is laid out from it then.
    Dots::heroShown = heroShown;
    UISeason& w = window();
    auto* column = app::nodebits::boundAs<engine::ui::ScrollView>(w, "scrollViewTab");
    ASSERT_TRUE(column);
    const float inner = 8 * UISeason::BUTTON_SPACE, first = inner - 40;
    // Tab 8 stands between 2 and 3 in the column, so place and index differ. Tab 5 is in neither
    // list, as it has no button.
    const std::vector<int> order =
        heroShown ? std::vector<int>{1, 2, 8, 3, 4, 6, 7} : std::vector<int>{1, 2, 3, 4, 6, 7};
    // Seven buttons make a full column. With the hero tab hidden six remain, so missing is 1.
    const int missing = 7 - static_cast<int>(order.size());
    // Heights are measured from the bottom, so a container 75 shorter needs each button 75 lower.
    // The first then sits at inner - 75 - 40, still 40 below the top, and no gap is left where tab
    // 8 would be.
    EXPECT_EQ(column->getInnerContainerSize().height, inner - 75 * missing);
    for (std::size_t k = 0; k < order.size(); ++k)
      EXPECT_EQ(bound(w, "btTab", order[k])->getPosition().y, first - 75 * (k + missing)) << order[k];
    EXPECT_EQ(visibleTabs(w),
              heroShown ? (std::vector<int>{1, 2, 3, 4, 6, 7, 8}) : (std::vector<int>{1, 2, 3, 4, 6, 7}));
    if (!heroShown) {
      w.selectTab(8);
      EXPECT_TRUE(dynamic_cast<PageStandIn*>(w.tabView())) << "by index the hidden tab still shows its page";
    }
    // The window of this round is closed and gone before the next opens, so that two never stand
    // in the scene together.
    w.close();
    frames(30);
  }
}

TEST_F(SeasonWindow, ATreasureChangeRecomputesTheTreasureDotOnly) {
  season(1);
  // The activity flag is on while the window opens, so tab 7 starts with its dot lit and tab 6
  // without.
  Dots::activity = true;
  UISeason& w = window();
  EXPECT_TRUE(shown(bound(*bound(w, "btTab", 7), "imgDot")));
  EXPECT_FALSE(shown(bound(*bound(w, "btTab", 6), "imgDot")));
  const auto before = w.dotCounts();
  Dots::treasure = true;
  // The activity flag is turned off as well. If the treasure change also renewed tab 7, its dot
  // would go out and the last check would fail.
  Dots::activity = false;
  app::ViewUtil::DispatchPlayerDataChange("wartreasure");
  frames(2);
  auto after = w.dotCounts();
  // The counts are indexed from 0, so index 5 is tab 6. Its dot is worked out exactly once more
  // and the other seven not at all.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(after[i] - before[i], i == 5 ? 1 : 0) << "tab " << i + 1;
  EXPECT_TRUE(shown(bound(*bound(w, "btTab", 6), "imgDot")));
  EXPECT_TRUE(shown(bound(*bound(w, "btTab", 7), "imgDot"))) << "tab 7 is worked out once, at opening";
}

TEST_F(SeasonWindow, TheWindowsDotNeedsNoWindow) {
  // All flags were cleared in registerMore, so with no page wanting a dot the window wants none
  // either.
  EXPECT_FALSE(UISeason::IsHaveDot());
  Dots::task = true;
  EXPECT_TRUE(UISeason::IsHaveDot());
  const app::Tab::TagMap tags = UISeason::ListenTag();
  EXPECT_EQ(tags.tags.front(), "warjoiner");
  // The map leads from a data tag to the tabs that must be worked out again when it changes: the
  // treasure tag to tab 6, the joiner tag to tab 2.
  EXPECT_EQ(tags.pages.at("wartreasure"), std::vector<int>{6});
  EXPECT_EQ(tags.pages.at("warjoiner"), std::vector<int>{2});
}

// ---- the targets page

TEST_F(SeasonWindow, TheOwnDevoteRankIsAskedOncePer300Seconds) {
  season(1);
  UISeason& w = window();
  auto* page = dynamic_cast<UISeasonTarget*>(w.tabView());
  ASSERT_TRUE(page);
  // Opening the targets page sends the request by itself, before any tap.
  EXPECT_EQ(sent(native::MSG_TAG::War_ReqTotalDevoteRank), 1u);
  EXPECT_EQ(text(bound(*page, "lbDevoteRank")), "100+") << "before the reply";
  testsupport::tapMiddle(*bound(*page, "btDevoteRank"));
  frames(20);
  EXPECT_FALSE(find<UISeasonRewardRank>()) << "nothing before the first reply";
  // The player is the last of a hundred rows. This is the edge of the display: rank 100 is still
  // written as a number, and 100+ is kept for those outside the list.
  reply(native::MSG_TAG::War_ReqTotalDevoteRank, ranking(100, 100));
  EXPECT_EQ(text(bound(*page, "lbDevoteRank")), "100");
  // A new devote value redraws the page, which would ask again if the age of the last reply were
  // not checked.
  push("warjoiner", {{1, {{"warPlayerId", Value(kPlayer)}, {"countryId", Value(2)}, {"devote", Value(41)}}}});
  frames(2);
  EXPECT_EQ(sent(native::MSG_TAG::War_ReqTotalDevoteRank), 1u) << "within 300 s";
  advance(301);
  // The time alone sends nothing. It is the redraw after this push that finds the reply too old
  // and asks again.
  push("warjoiner", {{1, {{"warPlayerId", Value(kPlayer)}, {"countryId", Value(2)}, {"devote", Value(42)}}}});
  frames(2);
  EXPECT_EQ(sent(native::MSG_TAG::War_ReqTotalDevoteRank), 2u) << "after 300 s";
  // The refusal carries a text only. It goes to a toast, and the rank from the earlier reply stays
  // on the page.
  reply(native::MSG_TAG::War_ReqTotalDevoteRank, {Value("排行榜未开放")});
  EXPECT_EQ(toasts.shown.back().first, "排行榜未开放");
  EXPECT_EQ(text(bound(*page, "lbDevoteRank")), "100") << "a refusal keeps the rows";
}

TEST_F(SeasonWindow, AnUnrankedPlayersListEndsWithTheOwnRowLowestVisible) {
  season(1);
  UISeason& w = window();
  auto* page = dynamic_cast<UISeasonTarget*>(w.tabView());
  reply(native::MSG_TAG::War_ReqTotalDevoteRank, ranking(30));
  testsupport::tapMiddle(*bound(*page, "btDevoteRank"));
  frames(30);
  UISeasonRewardRank* list = find<UISeasonRewardRank>();
  ASSERT_TRUE(list);
  // The reply has 30 rows without the player, so an own row is added at the end. It carries rank
  // 101 and the devote 40 that season() pushed.
  ASSERT_EQ(list->rows().size(), 31u);
  EXPECT_EQ(list->rows().back().rank, 101);
  EXPECT_EQ(list->rows().back().devote, 40);
  engine::Node* area = bound(*list, "lyList");
  const float top = list->list()->minContainerOffset().y;
  // Rows are 54 high, so 31 of them take 1674. Moving down from the top offset by that less the
  // height of the visible area brings the last row to the bottom edge.
  EXPECT_FLOAT_EQ(list->list()->getContentOffset().y, top + 31 * 54 - area->getContentSize().height);
  EXPECT_FLOAT_EQ(list->list()->getContentOffset().y, list->list()->maxContainerOffset().y)
      << "the last row at the bottom";
  std::vector<std::string> ranks;
  std::vector<bool> tinted;
  // The list draws only part of its rows, so the nodes are gathered by name from what it holds
  // after scrolling. The own row must be among them.
  list->list()->visit([&](engine::Node& n, const engine::AffineTransform&) {
    if (n.getName() == "#lbRank") ranks.push_back(text(&n));
    if (n.getName() == "#imgBg") tinted.push_back(n.getColor() == warseason::kOwnRowColour);
  });
  EXPECT_NE(std::find(ranks.begin(), ranks.end(), "100+"), ranks.end());
  // Exactly one background has the own colour, so no other row has picked up the tint.
  EXPECT_EQ(std::count(tinted.begin(), tinted.end(), true), 1);
}

TEST_F(SeasonWindow, AThirdRankedPlayersListOpensAtTheTop) {
  season(1);
  UISeason& w = window();
  auto* page = dynamic_cast<UISeasonTarget*>(w.tabView());
  // The player is in the reply at row 3, so no row is added and the list keeps its 30.
  reply(native::MSG_TAG::War_ReqTotalDevoteRank, ranking(30, 3));
  testsupport::tapMiddle(*bound(*page, "btDevoteRank"));
  frames(30);
  UISeasonRewardRank* list = find<UISeasonRewardRank>();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->rows().size(), 30u);
  // The smallest offset is the top of the list. Row 3 shows from there, so opening the list does
  // not scroll.
  EXPECT_FLOAT_EQ(list->list()->getContentOffset().y, list->list()->minContainerOffset().y);
}

TEST_F(SeasonWindow, StageOneHeldShowsTheTimeHeldAndTheStageRewards) {
  season(1);
  // The city's record is pushed before the window opens, so the stage already finds it held when
  // first drawn.
  cities({{1500, 3, 0}});
  UISeason& w = window();
  auto* page = dynamic_cast<UISeasonTarget*>(w.tabView());
  ASSERT_TRUE(page && page->stage());
  engine::Node& stage = *page->stage();
  EXPECT_EQ(text(bound(stage, "lbSeasonNum")), "第3赛季") << "warCount + 1";
  EXPECT_EQ(text(bound(stage, "lbStatus")), UISeasonTarget::kHeld);
  // The label shows time held, not time left: 1800 less the remaining 600 is 1200 seconds, or 20
  // minutes.
  EXPECT_EQ(text(bound(stage, "lbTime")), "00:20:00") << "600 s left of 1800";
  EXPECT_EQ(text(bound(stage, "lbLevel")), "中原  Lv.4");
  EXPECT_EQ(text(bound(stage, "lbCountryName")), "朱雀国");
  EXPECT_TRUE(shown(bound(stage, "lyRwd", 1)));
  EXPECT_FALSE(shown(bound(stage, "lyRwd", 2)));
  // Fifteen more minutes would make 35 in all, but the target ended after the first ten, so the
  // time stands at the full 30 minutes.
  advance(900);
  EXPECT_EQ(text(bound(*page->stage(), "lbTime")), "00:30:00") << "held to the end, never past it";
}

TEST_F(SeasonWindow, StageOneTruceCountsDownWithThreeUnitsAtMost) {
  struct Case {
    // Seconds of truce still to run. 30 hours read as one day and six hours with nothing after
    // them, and 23 hours, 10 minutes and 5 seconds use all three units.
    double left;
    const char* shown;
  } cases[] = {{30 * 3600, "1天6时"}, {23 * 3600 + 10 * 60 + 5, "23时10分5秒"}};
  for (const Case& c : cases) {
    season(1);
    UISeason& w = window();
    // No time passes between the truce's push and the look.
    push("warcity",
         {{1500,
           {{"cityId", Value(1500)}, {"countryId", Value(0)}, {"safeEndTime", Value(war::serverNow() + c.left)}}}});
    // The second argument keeps the clock still during the frames. A passing second would turn 5
    // into 4 and break the exact text.
    frames(2, 0);
    auto* page = dynamic_cast<UISeasonTarget*>(w.tabView());
    ASSERT_TRUE(page && page->stage());
    EXPECT_EQ(text(bound(*page->stage(), "lbStatus")), UISeasonTarget::kTruce);
    EXPECT_EQ(text(bound(*page->stage(), "lbTime")), c.shown);
    // Each case opens a window of its own, so the last one must be closed before the truce is
    // pushed anew.
    w.close();
    frames(30);
  }
}

// Unheld and under no truce: neither the status nor its time shows, once
// the truce ends too.
TEST_F(SeasonWindow, StageOneUnheldWithoutATruceShowsNoTime) {
  season(1);
  UISeason& w = window();
  // The truce ends five seconds from now, which gives the same page a moment with the count-down
  // and one without it.
  push("warcity",
       {{1500, {{"cityId", Value(1500)}, {"countryId", Value(0)}, {"safeEndTime", Value(war::serverNow() + 5)}}}});
  frames(2, 0);
  auto* page = dynamic_cast<UISeasonTarget*>(w.tabView());
  ASSERT_TRUE(page && page->stage());
  EXPECT_TRUE(shown(bound(*page->stage(), "lbTime"))) << "the truce's count-down";
  // Ten seconds carry the clock past the end of the truce. No record is pushed, so the page has to
  // notice this by itself.
  advance(10);
  EXPECT_FALSE(shown(bound(*page->stage(), "lbStatus")));
  EXPECT_FALSE(shown(bound(*page->stage(), "lbTime")));
}

TEST_F(SeasonWindow, StageTwoShowsTheFirstTierAndTheHonourOfNotJoining) {
  // Stage 2 uses another layout, with its own labels and buttons. The names looked up below belong
  // to that one.
  season(2);
  UISeason& w = window();
  auto* page = dynamic_cast<UISeasonTarget*>(w.tabView());
  ASSERT_TRUE(page && page->stage());
  engine::Node& stage = *page->stage();
  EXPECT_EQ(text(bound(stage, "lbNotJoined")), "未参与国战的玩家可获得1000荣誉");
  // Only one reward slot is filled by the first tier, so the second must be hidden, not left with
  // what the layout holds.
  EXPECT_TRUE(shown(bound(stage, "lyRwd", 1)));
  EXPECT_FALSE(shown(bound(stage, "lyRwd", 2)));
  testsupport::tapMiddle(*bound(stage, "btDevoteReward"));
  frames(30);
  EXPECT_TRUE(find<war::UIRankingCity>());
}

TEST_F(SeasonWindow, GotoOffTheWarMapDoesNothing) {
  season(1);
  UISeason& w = window();
  auto* page = dynamic_cast<UISeasonTarget*>(w.tabView());
  // The tests open the window without a war map behind it, so the button has nowhere to lead. It
  // must leave the window open.
  testsupport::tapMiddle(*bound(*page->stage(), "goto"));
  frames(30);
  EXPECT_TRUE(find<UISeason>()) << "the window stays";
}

TEST_F(SeasonWindow, WithoutASeasonTheLabelsKeepTheirLayoutTexts) {
  // Only a bare player record is pushed, and season() is not called, so the page finds no season
  // to fill its labels from.
  push("player", {{kPlayer, {{"playerId", Value(kPlayer)}}}});
  UISeason& w = window();
  auto* page = dynamic_cast<UISeasonTarget*>(w.tabView());
  ASSERT_TRUE(page);
  EXPECT_EQ(text(bound(*page, "lbSeasonTime")), "赛季剩余：{1}");
  ASSERT_TRUE(page->stage()) << "stage 0 has a layout of its own";
  // The placeholder is left as the layout has it. Filling it without a season would show a made up
  // number.
  EXPECT_EQ(text(bound(*page->stage(), "lbSeasonNum")), "第{1}赛季");
}

TEST_F(SeasonWindow, TheCountryRankingPutsTheDestroyedLastAndTintsTheOwn) {
  season(1);
  // Country 1 fell at time 5 and country 3 at time 9. The times matter only between the two, to
  // decide which comes last.
  push("warCountryDead", {{1, {{"countryId", Value(1)}, {"deadTime", Value(5)}}},
                          {2, {{"countryId", Value(3)}, {"deadTime", Value(9)}}}});
  UISeason& w = window();
  auto* page = dynamic_cast<UISeasonTarget*>(w.tabView());
  // Forces 100 to 400 by capital: country 2 (100), 3 (200, dead later), 4 (300), 1 (400, dead first).
  EXPECT_EQ(text(bound(*page, "lbCountryRank")), "2");
  testsupport::tapMiddle(*bound(*page, "btCountryRank"));
  frames(30);
  auto* rank = find<warseason::UISeasonCountryRank>();
  ASSERT_TRUE(rank);
  std::vector<double> order;
  for (const auto& c : rank->countries()) order.push_back(c.countryId);
  // The living go first by force, 4 before 2. The destroyed follow, the later fall ahead of the
  // earlier: 3 fell at 9 and 1 at 5.
  EXPECT_EQ(order, (std::vector<double>{4, 2, 3, 1}));
  // The slots count from 1 in the ranked order, so slot 2 is the player's country 2 and slot 3 the
  // destroyed country 3.
  EXPECT_EQ(bound(*bound(*rank, "lyCountry", 2), "imgBg")->getColor(), warseason::kOwnRowColour);
  EXPECT_TRUE(app::ColorUtil::isGray(*bound(*rank, "lyCountry", 3)));
  EXPECT_EQ(text(bound(*bound(*rank, "lyCountry", 1), "lbRwdRatio")), "奖励加成：20%");
  EXPECT_EQ(text(bound(*bound(*rank, "lyCountry", 4), "lbRwdRatio")), "奖励加成：0%") << "no row for rank 4";
}

// ---- the daily ranking

UISeasonDailyRank& dailyPage(UISeason& w) {
  // The returned page belongs to the window. It must not be used after another tab is selected or
  // the window is closed.
  w.selectTab(4);
  return *dynamic_cast<UISeasonDailyRank*>(w.tabView());
}

TEST_F(SeasonWindow, AnEmptyDailyReplyLeavesOnlyTheOwnEntry) {
  season(1);
  UISeason& w = window();
  UISeasonDailyRank& page = dailyPage(w);
  // The list needs a reply to show, so a tap before the first one opens nothing.
  testsupport::tapMiddle(*bound(page, "btDevote"));
  frames(20);
  EXPECT_FALSE(find<UISeasonRewardRank>()) << "nothing before the first reply";
  // A count of 0 is a good reply, not a failed one: from here on the list can be opened, although
  // no player is in it.
  reply(native::MSG_TAG::War_ReqDevoteRank, ranking(0, 0, true));
  for (int k = 1; k <= 3; ++k) EXPECT_FALSE(shown(bound(page, "lyCar", k)));
  EXPECT_EQ(text(bound(page, "lbRank")), "100+");
  EXPECT_EQ(text(bound(page, "lbDevote")), "40");
  testsupport::tapMiddle(*bound(page, "btDevote"));
  frames(30);
  UISeasonRewardRank* list = find<UISeasonRewardRank>();
  ASSERT_TRUE(list);
  // The one row is the player's own, added on the client with rank 101. The page writes that rank
  // as 100+.
  ASSERT_EQ(list->rows().size(), 1u);
  EXPECT_EQ(list->rows()[0].rank, 101);
}

TEST_F(SeasonWindow, TheTopSlotsHoldOnlyReceivedEntriesAndTheOwnBand) {
  struct Case {
    // n is the number of rows received and ownAt the player's place among them, with 0 for not
    // ranked.
    int n, ownAt;
    std::vector<bool> slots;
    const char* rank;
    bool ownReward;
  } cases[] = {
      {2, 0, {true, true, false}, "100+", false},  // the appended own entry never fills a top slot
      {5, 2, {true, true, true}, "2", true},
      {100, 0, {true, true, true}, "100+", false},  // rank 101: no band
  };
  for (const Case& c : cases) {
    season(1);
    UISeason& w = window();
    UISeasonDailyRank& page = dailyPage(w);
    reply(native::MSG_TAG::War_ReqDevoteRank, ranking(c.n, c.ownAt, true));
    // With two rows received and the own entry added, the ranking has three, yet slot 3 stays
    // empty. The slots must go by what was received, not by the length of the list.
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(shown(bound(page, "lyCar", k)), c.slots[k - 1]) << c.n << " " << k;
    EXPECT_EQ(text(bound(page, "lbRank")), c.rank);
    EXPECT_EQ(shown(bound(page, "lyRwd", 1)), c.ownReward);
    // Row 1 of each reply is level 21, since ranking() gives row i the level 20 + i.
    EXPECT_EQ(text(bound(*bound(page, "lyCar", 1), "lbLevel")), "玩家1  Lv.21");
    ASSERT_TRUE(page.ranking());
    // A ranked player's list opens at the own place. Otherwise it opens at the added entry one
    // past the received rows: 3 after two, 101 after a hundred.
    EXPECT_EQ(warseason::openingPosition(*page.ranking()), c.ownAt ? c.ownAt : c.n + 1);
    w.close();
    frames(30);
  }
}

TEST_F(SeasonWindow, TheSecondStageShowsTheSecondRewards) {
  // Rank 1's band: dropList 1000 gold, secdropList 2000.
  for (double status : {1.0, 2.0}) {
    season(status);
    UISeason& w = window();
    UISeasonDailyRank& page = dailyPage(w);
    // The player is put at rank 1 so that the own reward comes from the first band, whose two
    // lists differ in amount.
    reply(native::MSG_TAG::War_ReqDevoteRank, ranking(3, 1, true));
    EXPECT_EQ(text(bound(*bound(page, "lyRwd", 1), "lbAmt")), status == 2 ? "2000" : "1000");
    w.close();
    frames(30);
  }
}

TEST_F(SeasonWindow, TheDailyCountDownRunsTo22AndTheCacheHolds300Seconds) {
  season(1);
  UISeason& w = window();
  UISeasonDailyRank& page = dailyPage(w);
  // The target is 22:00 of the same day. The clock stands at noon, so ten hours are left.
  EXPECT_EQ(page.countDownTarget(), kMidnight + 22 * 3600);
  EXPECT_EQ(text(bound(page, "lbTime")), "10:00:00");
  EXPECT_EQ(sent(native::MSG_TAG::War_ReqDevoteRank), 1u);
  // Taking in the reply redraws the page, and the redraw goes through the same check that sends
  // the request. If the reply were not stored first, it would ask again without end.
  reply(native::MSG_TAG::War_ReqDevoteRank, ranking(3, 0, true));
  EXPECT_EQ(sent(native::MSG_TAG::War_ReqDevoteRank), 1u) << "the fresh cache keeps the redraw from asking";
  push("warjoiner", {{1, {{"warPlayerId", Value(kPlayer)}, {"countryId", Value(2)}, {"devote", Value(41)}}}});
  frames(2);
  EXPECT_EQ(sent(native::MSG_TAG::War_ReqDevoteRank), 1u);
  // The own devote comes from the joiner record, so it changes at once although the ranking is not
  // asked for again.
  EXPECT_EQ(text(bound(page, "lbDevote")), "41");
  advance(301);
  EXPECT_EQ(sent(native::MSG_TAG::War_ReqDevoteRank), 1u) << "no timer renews it";
  // As on the targets page, the old reply is replaced only when a data change makes the page look
  // at its age.
  push("warjoiner", {{1, {{"warPlayerId", Value(kPlayer)}, {"countryId", Value(2)}, {"devote", Value(42)}}}});
  frames(2);
  EXPECT_EQ(sent(native::MSG_TAG::War_ReqDevoteRank), 2u);
}

TEST_F(SeasonWindow, ARankingReplyThatDoesNotReadIsLoggedAndSetsNothingOnEitherPage) {
  // Each case edits a good reply of two rows (with heroes on the daily page).
  struct Case {
    // error and dailyError are parts of the logged text, matched anywhere in it. heroesOnly marks
    // a case that needs the hero fields, which the total ranking does not have.
    const char* what;
    std::function<void(std::vector<Value>&, bool heroes)> edit;
    const char* error;
    const char* dailyError = nullptr;  // when it differs
    bool heroesOnly = false;
  };
  // A good reply of two rows has 10 fields for the total and 16 with heroes. Messages count fields
  // from 1, edits from 0. Cut by one, the total has 7 left after the count where two rows need 8.
  // Cut by three, the daily one ends at field 13, just before the second row's hero count.
  const Case cases[] = {
      {"no field", [](std::vector<Value>& f, bool) { f.clear(); }, "field 1 as a string past the end"},
      {"a number where the error goes", [](std::vector<Value>& f, bool) { f[0] = Value(0); },
       "field 1 is a number, read as a string"},
      {"no count", [](std::vector<Value>& f, bool) { f.resize(1); }, "field 2 as a number past the end"},
      {"a count past the most, its rows and all",
       [this](std::vector<Value>& f, bool heroes) { f = ranking(1001, 0, heroes); },
       "count 1001 is not a whole number from 0 to 1000"},
      {"a huge count", [](std::vector<Value>& f, bool) { f[1] = Value(1e9); }, "count 1000000000 is not"},
      {"a fractional count", [](std::vector<Value>& f, bool) { f[1] = Value(1.5); }, "count 1.5 is not"},
      {"a negative count", [](std::vector<Value>& f, bool) { f[1] = Value(-1); }, "count -1 is not"},
      {"a count its rows cannot hold", [](std::vector<Value>& f, bool) { f[1] = Value(3); }, "count 3 needs"},
      // The count of rows of four fields sees it; a hero row is longer.
      {"the last row cut short", [](std::vector<Value>& f, bool heroes) { f.resize(f.size() - (heroes ? 3 : 1)); },
       "field 2: count 2 needs 8 fields, 7 are left", "field 14 as a number past the end"},
      {"a hero count its fields cannot hold", [](std::vector<Value>& f, bool) { f[6] = Value(5); }, "",
       "field 7: count 5 needs 10 fields, 9 are left", true},
      {"a name that is a number", [](std::vector<Value>& f, bool) { f[3] = Value(7); },
       "field 4 is a number, read as a string"},
  };
  for (const bool daily : {false, true}) {
    for (const Case& c : cases) {
      // A total row has no hero count, so field 7 is the start of the second row there and the
      // edit would test something else.
      if (c.heroesOnly && !daily) continue;
      const std::string what = std::string(daily ? "daily: " : "total: ") + c.what;
      season(1);
      UISeason& w = window();
      auto* target = dynamic_cast<UISeasonTarget*>(w.tabView());
      ASSERT_TRUE(target) << what;
      // Opening the daily page sends its request, so this has to come before the reply. For the
      // total ranking the target page has already asked.
      UISeasonDailyRank* page = daily ? &dailyPage(w) : nullptr;
      std::vector<Value> fields = ranking(2, 0, daily);
      c.edit(fields, daily);
      // Toasts of earlier rounds would hide whether this reply raised one. A reply that does not
      // read belongs in the log and must not reach the player.
      toasts.shown.clear();
      reply(daily ? native::MSG_TAG::War_ReqDevoteRank : native::MSG_TAG::War_ReqTotalDevoteRank, fields);
      // Taking the errors also empties the log for the next round, and exactly one is expected:
      // the reading stops at the first fault.
      const std::vector<std::string> errors = testsupport::takeErrors();
      ASSERT_EQ(errors.size(), 1u) << what;
      EXPECT_NE(errors[0].find("the devote ranking is refused"), std::string::npos) << what << ": " << errors[0];
      const char* error = daily && c.dailyError ? c.dailyError : c.error;
      EXPECT_NE(errors[0].find(error), std::string::npos) << what << ": " << errors[0];
      EXPECT_TRUE(toasts.shown.empty()) << what;
      if (daily) {
        // Nothing of the broken reply may be kept, not even the rows before the fault. The page
        // must look as it did before any reply.
        EXPECT_FALSE(page->ranking()) << what;
        EXPECT_FALSE(shown(bound(*page, "lyCar", 1))) << what;
        EXPECT_EQ(text(bound(*page, "lbRank")), "100+") << what;
      } else {
        EXPECT_FALSE(target->devote()) << what;
        // An expiry of 0 means no reply counts as fresh, so the refused one does not hold back the
        // next request for 300 seconds.
        EXPECT_EQ(target->expiry(), 0) << what;
        EXPECT_EQ(text(bound(*target, "lbDevoteRank")), "100+") << what;
      }
      w.close();
      frames(30);
    }
  }
}

TEST_F(SeasonWindow, PicturesOfTheTargetsAndTheDailyRanking) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  // Without a GL context the whole test is skipped, as there is nothing to draw the pictures with.
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  season(1);
  cities({{1500, 3, 0}});
  UISeason& w = window();
  // The rank is filled before the shot, so the picture shows the page with a reply and not the
  // 100+ of an empty one.
  reply(native::MSG_TAG::War_ReqTotalDevoteRank, ranking(20, 7));
  frames(10);
  const engine::render::Image targets = testsupport::shootPicture(made, "season_targets.png");
  EXPECT_TRUE(testsupport::drawnOver(targets, w));
  UISeasonDailyRank& page = dailyPage(w);
  reply(native::MSG_TAG::War_ReqDevoteRank, ranking(5, 0, true));
  frames(10);
  const engine::render::Image daily = testsupport::shootPicture(made, "season_daily.png");
  EXPECT_TRUE(testsupport::drawnOver(daily, page));
  testsupport::tapMiddle(*bound(page, "btDevote"));
  frames(30);
  UISeasonRewardRank* list = find<UISeasonRewardRank>();
  ASSERT_TRUE(list);
  const engine::render::Image rows = testsupport::shootPicture(made, "season_dailylist.png");
  EXPECT_TRUE(testsupport::drawnOver(rows, *list));
  // The ranking popup and the window under it are closed together, so the last picture starts from
  // a new window on its first tab.
  app::SecondaryView::CloseAll();
  frames(30);
  UISeason& again = window();
  auto* target = dynamic_cast<UISeasonTarget*>(again.tabView());
  testsupport::tapMiddle(*bound(*target, "btCountryRank"));
  frames(30);
  const engine::render::Image countries = testsupport::shootPicture(made, "season_countries.png");
  // The popup is looked up only after its frames and the shot. It is dereferenced directly, so it
  // must be open by then.
  EXPECT_TRUE(testsupport::drawnOver(countries, *find<warseason::UISeasonCountryRank>()));
}

}  // namespace
