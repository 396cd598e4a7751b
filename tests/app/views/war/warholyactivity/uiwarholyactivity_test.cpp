/*
 * Checks the holy city window against pushed data, replies from a simulated server and a clock set
 * by the test. A row in the holy city table puts the window into its running state, where a button
 * switches between the information and the ranking; without one it counts down to the start hour.
 * The ranking travels by request and reply: the window asks, rankReply() answers, and only then
 * are the list and the lit reward band drawn. The last ranking is kept outside the window in
 * holyMemory(), so tests with several cases reset it before each window.
 */
#include "app/views/war/warholyactivity/uiwarholyactivity.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/war/warholyactivity/registration.hpp"
#include "core/format.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/table_view.hpp"
#include "tests/app/views/war/activity_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/touches.hpp"

namespace {

using namespace activitytest;
using war::holyactivity::holyMemory;
using war::holyactivity::holyStartHour;
using war::holyactivity::UIWarholyActivity;
using war::holyactivity::UIWarholyActivityNode;

// The war minimap: records the map view it was made with and its close
// function.
class MiniMapStandIn final : public app::ViewBase {
 public:
  // The arguments are recorded during construction, so a test can inspect them and call the close
  // function as soon as the map button has been pressed.
  MiniMapStandIn(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {
    made.push_back(core::arg(args, 0));
    closers.push_back(core::arg(args, 1));
  }
  std::string_view typeName() const override { return "MiniMapStandIn"; }
  // Shared by all instances and kept after a view is gone. Entry i belongs to the i-th minimap
  // made in the test, since each construction adds to both lists.
  static inline std::vector<Value> made, closers;
};

// The war-map scene's view, offering its campaign map view.
class MapSceneStandIn final : public app::ViewBase {
 public:
  MapSceneStandIn(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}
  std::string_view typeName() const override { return "MapSceneStandIn"; }
  // Only mapView is answered here; other names go to the base class. The node is this object's
  // own, so a test can compare addresses to see that the minimap received exactly this one.
  core::Value member(std::string_view name) override {
    if (name == "mapView") return Value(core::Ref<core::HostObject>(map));
    return ViewBase::member(name);
  }
  core::Ref<engine::Node> map = engine::Node::create();
};

// The background of a reward band when it is the player's own, and when it is not.
const engine::Color3B kYellow{255, 255, 0}, kCyan{70, 224, 228};

class HolyActivity : public ActivityViews {
 protected:
  void registerWindows(testsupport::StandIns& s) override {
    war::holyactivity::registerHolyActivityViews();
    MiniMapStandIn::made.clear();
    MiniMapStandIn::closers.clear();
    s.view<MiniMapStandIn>(UIWarholyActivity::kMiniMap).view<MapSceneStandIn>(UIWarholyActivity::kMapScene);
  }
  // Creating the manager here lets a test send a standing before it opens the window and still
  // have it count.
  void SetUp() override {
    ActivityViews::SetUp();
    app_->manager<campaignmap::HolyActiviryMgr>();  // hears the standing pushes from the start
  }
  UIWarholyActivity& window() { return open<UIWarholyActivity>(UIWarholyActivity::kViewName); }
  // One row is enough to make the window run; deleting the table brings the waiting state back.
  void holyCity() { push("holycity", {{7, {{"cityId", Value(7)}}}}); }
  void ownScore(double score, const std::string& name = "我") {
    push("holyActivity",
         {{1, {{"warPlayerId", Value(kPlayer)}, {"warPlayerName", Value(name)}, {"score", Value(score)}}}});
  }
  // The ranking reply: rows of players 1000 + k with rank k, the player at
  // position `me` (0: not in it).
  void rankReply(int count, int me = 0, const std::string& error = "") {
    // The reply is a flat list: the error text, the row count, then player, name, score and rank
    // for each row. rankReply(2) sends "", 2, 1001, "p1", 999, 1, 1002, "p2", 998, 2. With an
    // error the text is the only field.
    std::vector<Value> f{Value(error)};
    if (error.empty()) {
      f.push_back(Value(count));
      for (int k = 1; k <= count; ++k) {
        f.push_back(Value(k == me ? kPlayer : 1000.0 + k));
        f.push_back(Value("p" + std::to_string(k)));
        f.push_back(Value(1000.0 - k));
        f.push_back(Value(k));
      }
    }
    serverSends(native::MSG_TAG::War_WarHoly_ReqPlyScore, f);
  }
  // The player's own score and rank come in a message apart from the ranking, so a test can send
  // one without the other.
  void standing(double score, double rank) {
    serverSends(native::MSG_TAG::War_WarHoly_SelfScoreRank, {Value(score), Value(rank)});
  }
  // Counts the ranking requests the window has sent, which shows whether an action asked the
  // server again.
  std::size_t asked() const { return sent(native::MSG_TAG::War_WarHoly_ReqPlyScore).size(); }
  // Ranks are compared as text because the appended own row holds a string such as "11+", while
  // the rows of the reply hold numbers.
  std::vector<std::string> shownRanks(UIWarholyActivity& w) {
    std::vector<std::string> out;
    for (const Value& row : w.list()->cellDataAry) out.push_back(core::toDisplayText(row.asTable().get("rank")));
    return out;
  }
  // Black stands for a band without a background layout. It equals neither of the two band
  // colours, so a comparison with either one then fails.
  static engine::Color3B bandColour(UIWarholyActivity& w, int i) {
    auto* bg = dynamic_cast<engine::ui::Layout*>(bound(*bound(w, "rewardDesc", i), "bg"));
    return bg ? bg->getBackGroundColor() : engine::Color3B{0, 0, 0};
  }
  // One frame is run after the server time arrives, so a window opened next starts from the new
  // time.
  void clockAt(double t) {
    wire.serverClockAt(static_cast<std::int64_t>(t));
    frames(1);
  }
};

bool same(engine::Color3B a, engine::Color3B b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

TEST_F(HolyActivity, FacesFollowTheHolyCitiesAndTheRuleButton) {
  UIWarholyActivity& w = window();
  EXPECT_FALSE(w.running());
  EXPECT_EQ(text(bound(w, "lbStartHour")), "每日18点开启");
  for (const char* on : {"ndOpenInfo", "lbstarttime", "lbstarttimeDesc"}) EXPECT_TRUE(shown(bound(w, on))) << on;
  for (const char* off : {"ndLeft", "btGotomap", "btRule"}) EXPECT_FALSE(shown(bound(w, off))) << off;
  EXPECT_EQ(asked(), 0u) << "no ranking is asked while waiting";

  // The window is already open, so the change has to come through the table's update and not
  // through a new opening.
  holyCity();
  frames(2);
  EXPECT_TRUE(w.running());
  for (const char* on : {"ndOpenInfo", "btGotomap", "btRule", "lbWatchRank"}) EXPECT_TRUE(shown(bound(w, on))) << on;
  for (const char* off : {"ndLeft", "lbstarttime", "lbstarttimeDesc", "lbWatchRule"})
    EXPECT_FALSE(shown(bound(w, off))) << off;
  EXPECT_EQ(asked(), 1u);

  // The button's caption names the other side: lbWatchRank shows over the information, lbWatchRule
  // over the ranking. watchingRule() is 2 while the ranking is up and 1 while the information is.
  testsupport::tapMiddle(*bound(w, "btRule"));
  frames(1);
  EXPECT_EQ(w.watchingRule(), 2);
  EXPECT_TRUE(shown(bound(w, "ndLeft")));
  EXPECT_FALSE(shown(bound(w, "ndOpenInfo")));
  EXPECT_TRUE(shown(bound(w, "lbWatchRule")));
  EXPECT_FALSE(shown(bound(w, "lbWatchRank")));
  EXPECT_EQ(asked(), 1u) << "one request outstanding at a time";
  // The request sent when the window began to run is still open until this reply. That is why the
  // first press sent nothing and the second one does.
  rankReply(3);
  testsupport::tapMiddle(*bound(w, "btRule"));
  frames(1);
  EXPECT_EQ(w.watchingRule(), 1);
  EXPECT_TRUE(shown(bound(w, "ndOpenInfo")));
  EXPECT_EQ(asked(), 2u) << "every press asks afresh once the last is answered";

  // The rule button goes as well, because the two sides can be switched only while a holy city
  // exists.
  data().DeletePlayerDataAll("holycity");
  frames(2);
  EXPECT_FALSE(w.running());
  EXPECT_TRUE(shown(bound(w, "lbstarttime")));
  EXPECT_FALSE(shown(bound(w, "btRule")));
}

TEST_F(HolyActivity, TheCountDownRunsToTodaysStartHourOrTomorrows) {
  struct Case {
    const char* what;
    double at;  // seconds after midnight
    double target;
    std::string shown;
  };
  // The target is the next 18:00 strictly later than now. At 18:00:00 itself that is tomorrow's,
  // so the label reads 24:00:00 and not zero; at 19:00 it is 23 hours away.
  const std::vector<Case> cases = {
      {"half a minute before", 17 * 3600 + 59 * 60 + 30, kMidnight + 18 * 3600, "00:00:30"},
      {"an hour after", 19 * 3600, kMidnight + 86400 + 18 * 3600, "23:00:00"},
      {"the start second itself", 18 * 3600, kMidnight + 86400 + 18 * 3600, "24:00:00"},
      {"at midnight", 0, kMidnight + 18 * 3600, "18:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The clock is set before the window opens, because the target is worked out from the time at
    // opening.
    clockAt(kMidnight + c.at);
    UIWarholyActivity& w = window();
    EXPECT_EQ(w.countDownTarget(), c.target);
    EXPECT_EQ(text(bound(w, "lbstarttime")), c.shown);
    app::SecondaryView::CloseAll();
    frames(30);
  }
}

TEST_F(HolyActivity, TheCountDownsEndWithoutAHolyCityCountsOnceToTheNextDay) {
  // Half a minute before the start, so 31 seconds later the clock is at 18:00:01 and the next
  // start is 23:59:59 away.
  clockAt(kMidnight + 17 * 3600 + 59 * 60 + 30);
  UIWarholyActivity& w = window();
  advance(31);
  EXPECT_FALSE(w.running());
  EXPECT_EQ(w.countDownTarget(), kMidnight + 86400 + 18 * 3600);
  EXPECT_EQ(text(bound(w, "lbstarttime")), "23:59:59");
  // A count-down started anew each second would move the target on; two seconds later it must
  // still be the same 18:00.
  advance(2);
  EXPECT_EQ(w.countDownTarget(), kMidnight + 86400 + 18 * 3600) << "one count-down, not one a second";
}

TEST_F(HolyActivity, TheFirstOpeningShowsNoRankingAndNoLitBandUntilTheReply) {
  holyCity();
  // Score and standing are both known before the window opens, yet neither may fill the list or
  // light a band before the ranking reply.
  ownScore(40);
  standing(40, 4);
  UIWarholyActivity& w = window();
  ASSERT_NE(w.list(), nullptr);
  EXPECT_TRUE(w.list()->cellDataAry.empty());
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(same(bandColour(w, i), kCyan)) << i;
  rankReply(5, 4);
  EXPECT_EQ(shownRanks(w), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  EXPECT_TRUE(same(bandColour(w, 2), kYellow)) << "rank 4 lies in the band 2-10";
  EXPECT_TRUE(same(bandColour(w, 1), kCyan));
  EXPECT_TRUE(same(bandColour(w, 3), kCyan));
}

TEST_F(HolyActivity, TheOwnRowAndTheScrollFollowThePlayersPlace) {
  struct Case {
    const char* what;
    double score;  // -1: no record
    int rows, me;
    std::size_t shown;
    float scrolled;
  };
  const float view = 424;  // the list area's height
  // A row is 41 high. When the player's row would lie below the visible area, the list scrolls
  // just far enough to put it at the bottom edge: 41 * 15 - 424 = 191 for position 15, and 41 * 21
  // - 424 = 437 for the row added after 20 others. Position 3 ends at 123, inside the area, so
  // nothing scrolls.
  const std::vector<Case> cases = {
      {"not in the list: a last row N+ at the bottom edge", 50, 20, 0, 21, 41 * 21 - view},
      {"position 3 of 20 stays at the top", 50, 20, 3, 20, 0},
      {"position 15 of 20 comes to the bottom edge", 50, 20, 15, 20, 41 * 15 - view},
      {"a score of 0 adds no row and stays at the top", 0, 20, 15, 20, 0},
      {"no record at all", -1, 20, 15, 20, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The ranking kept from the previous case would otherwise be shown in the new window before
    // its reply.
    holyMemory() = {};
    data().DeletePlayerDataAll("holyActivity");
    if (c.score >= 0) ownScore(c.score);
    holyCity();
    UIWarholyActivity& w = window();
    rankReply(c.rows, c.me);
    ASSERT_EQ(w.list()->cellDataAry.size(), c.shown);
    EXPECT_FLOAT_EQ(w.scrolledDown(), c.scrolled);
    if (c.shown > static_cast<std::size_t>(c.rows)) {
      const core::Table& own = w.list()->cellDataAry.back().asTable();
      // The text comes from the last reward band, which starts at rank 11, and not from the 20
      // rows of the reply.
      EXPECT_EQ(core::toDisplayText(own.get("rank")), "11+");
      EXPECT_EQ(core::toDisplayText(own.get("name")), "我");
      EXPECT_EQ(own.get("score").numberOr(0), 50);
      // refreshRank() works on a list that already holds the added row, so it has to recognise
      // that row by itself.
      w.refreshRank();
      EXPECT_EQ(w.list()->cellDataAry.size(), c.shown) << "the appended row is found again, not added twice";
    }
    app::SecondaryView::CloseAll();
    frames(30);
    wire.trace.clear();
  }
}

TEST_F(HolyActivity, BandsReadByRankWithTheOwnBandLit) {
  struct Case {
    const char* what;
    double score, rank;  // the standing pushed; rank -1: no push
    std::vector<bool> lit;
  };
  // Both ends of a band belong to it, so rank 10 still lights 2-10. A rank of 80 counts as "11+"
  // and lights the last band when there is a score, but the same rank with score 0 lights none.
  // The case without a push comes first, before this test has sent a standing.
  const std::vector<Case> cases = {
      {"no push: none", 0, -1, {false, false, false}},
      {"rank 1", 9, 1, {true, false, false}},
      {"rank 10", 9, 10, {false, true, false}},
      {"rank 50", 9, 50, {false, false, true}},
      {"beyond N: N+ lights the band starting at N", 9, 80, {false, false, true}},
      {"beyond N with score 0: none", 0, 80, {false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    holyMemory() = {};
    if (c.rank >= 0) standing(c.score, c.rank);
    holyCity();
    UIWarholyActivity& w = window();
    // No band is lit before a ranking reply, so one is sent even though its rows do not matter
    // here.
    rankReply(2);
    EXPECT_EQ(text(bound(*bound(w, "rewardDesc", 1), "lbRightRank")), "1");
    EXPECT_EQ(text(bound(*bound(w, "rewardDesc", 2), "lbRightRank")), "2-10");
    EXPECT_EQ(text(bound(*bound(w, "rewardDesc", 3), "lbRightRank")), "11+");
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(same(bandColour(w, i), c.lit[i - 1] ? kYellow : kCyan)) << i;
    app::SecondaryView::CloseAll();
    frames(30);
    wire.trace.clear();
  }
}

TEST_F(HolyActivity, CityCountColumnsAscendForTitlesDescriptionAndSlots) {
  // Groups listed out of order: the columns still go 1, 3, 5 cities.
  file("config/war/warholyconfig", "{[1] = {[1] = {[5] = 3, [1] = 1, [3] = 2}}}");
  // The inner table above maps a number of cities to a reward group, and the group's rows are in
  // the file of that number. Five cities use group 3, so the 77 set here must turn up in the third
  // slot.
  file("config/war/warholyrank/3", "{{dropList = {{1, 1, 77}}, fromrank = 1, torank = 1}}");
  UIWarholyActivity& w = window();
  EXPECT_EQ(text(bound(w, "titleAmount", 1)), "1城");
  EXPECT_EQ(text(bound(w, "titleAmount", 2)), "3城");
  EXPECT_EQ(text(bound(w, "titleAmount", 3)), "5城");
  // The description names only the first two columns, 1 and 3 cities, although there are three.
  EXPECT_EQ(text(bound(w, "lbTitleDesc")), "占领1城或3城的国家获得对应奖励");
  engine::Node* first = bound(w, "rewardDesc", 1);
  EXPECT_EQ(text(bound(*bound(*first, "comReward", 1), "lbAmt")), "3000");
  EXPECT_EQ(text(bound(*bound(*first, "comReward", 3), "lbAmt")), "77");
}

TEST_F(HolyActivity, ATitleWithoutAColumnHides) {
  UIWarholyActivity& w = window();  // the shipped configuration: 1 and 3 cities
  EXPECT_TRUE(shown(bound(w, "titleAmount", 2)));
  EXPECT_FALSE(shown(bound(w, "titleAmount", 3)));
}

TEST_F(HolyActivity, WithoutARewardConfigurationTheBandsStayAsLaidOutAndNoOwnRowIsAdded) {
  // The configuration has an entry for 2 only, so the window finds no reward groups and has
  // neither bands nor a last rank from which to form an "N+".
  file("config/war/warholyconfig", "{[2] = {}}");
  ownScore(50);
  holyCity();
  UIWarholyActivity& w = window();
  rankReply(3);
  // The player has a score and is not in the reply, which would normally add a row; without the
  // bands the list stays at the three rows sent.
  EXPECT_EQ(w.list()->cellDataAry.size(), 3u);
  EXPECT_EQ(text(bound(*bound(w, "rewardDesc", 1), "lbRightRank")), "");
  // The placeholder of the layout is still there, which shows that the title was never filled in.
  EXPECT_EQ(text(bound(w, "titleAmount", 1)), "{1}城");
}

TEST_F(HolyActivity, TheKeptRankingOutlivesTheWindowAndAnErrorChangesNothing) {
  holyCity();
  UIWarholyActivity& first = window();
  rankReply(4);
  EXPECT_EQ(first.list()->cellDataAry.size(), 4u);
  // The first window is gone after this, so its reference must not be used any more.
  app::SecondaryView::CloseAll();
  frames(30);
  UIWarholyActivity& again = window();
  EXPECT_EQ(again.list()->cellDataAry.size(), 4u) << "shown before its own reply";
  // A reply with an error shows its text and leaves the list and the kept ranking as they were. It
  // still ends the open request, so the next press can ask again.
  rankReply(0, 0, "活动未开启");
  EXPECT_EQ(again.list()->cellDataAry.size(), 4u);
  ASSERT_FALSE(toasts.shown.empty());
  EXPECT_EQ(toasts.shown.back().first, "活动未开启");
  EXPECT_EQ(holyMemory().list->size(), 4u);

  testsupport::tapMiddle(*bound(again, "btRule"));
  frames(1);
  // One request for each of the two openings and one for the press.
  ASSERT_EQ(asked(), 3u);
  testsupport::tapMiddle(*bound(again, "btClose"));
  frames(30);
  // The reply to that third request arrives after the window has closed. The manager still takes
  // it and holds 6 rows, while the memory the windows draw from stays at 4.
  rankReply(6);
  EXPECT_EQ(holyMemory().list->size(), 4u) << "a reply after the window closed is dropped";
  EXPECT_EQ(app_->manager<campaignmap::HolyActiviryMgr>()->GetRankList()->size(), 6u);
}

TEST_F(HolyActivity, TheMapButtonOpensTheMinimapAsAPopupOverTheWindow) {
  holyCity();
  UIWarholyActivity& w = window();
  // The holder exists before the map is opened. It is a child of the scene and not of the window,
  // at the centre of the screen, and both the dim layer and the map are put into it.
  engine::Node* holder = w.miniMapHolder();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->getParent(), scene_.get());
  EXPECT_EQ(holder->getLocalZOrder(), 100);
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  EXPECT_FLOAT_EQ(holder->getPosition().x, screen.width / 2);
  EXPECT_FLOAT_EQ(holder->getPosition().y, screen.height / 2);

  testsupport::tapMiddle(*bound(w, "btGotomap"));
  frames(1);
  ASSERT_NE(w.miniMap(), nullptr);
  EXPECT_EQ(w.miniMap()->getParent(), holder);
  // A popup over the window: a dim layer over the whole screen lies between
  // the window and the map, as under any other popup.
  engine::Node* dim = app::SecondaryView::grayNode(w.miniMap());
  ASSERT_NE(dim, nullptr) << "the minimap opens without a dim layer";
  EXPECT_EQ(dim->getParent(), holder);
  // The holder sits at the centre of the screen, so the layer needs an offset of its own for its
  // corner to land at the world origin.
  const engine::Vec2 corner = dim->convertToWorldSpace({0, 0});
  EXPECT_FLOAT_EQ(corner.x, 0);
  EXPECT_FLOAT_EQ(corner.y, 0);
  EXPECT_FLOAT_EQ(dim->getContentSize().width, screen.width);
  EXPECT_FLOAT_EQ(dim->getContentSize().height, screen.height);
  const auto& under = holder->getChildren();
  // Gives a child's place in the holder's list. Children of equal order are drawn in list order,
  // so an earlier place means further back.
  const auto at = [&](const engine::Node* n) {
    return std::find_if(under.begin(), under.end(), [n](const auto& c) { return c.get() == n; });
  };
  EXPECT_LT(at(dim), at(w.miniMap())) << "the dim layer is drawn before the map";
  ASSERT_EQ(MiniMapStandIn::made.size(), 1u);
  EXPECT_TRUE(MiniMapStandIn::made[0].isNil()) << "no war map runs: no map view";
  // Under the popup the window takes no touch; the minimap's own close
  // button runs the toggle.
  w.onUpdate();
  testsupport::tapMiddle(*bound(w, "btGotomap"));
  frames(1);
  EXPECT_NE(w.miniMap(), nullptr) << "a tap through the popup's shield reached the window";
  ASSERT_TRUE(MiniMapStandIn::closers[0].isCallable());
  MiniMapStandIn::closers[0].asCallable().call({});
  frames(1);
  EXPECT_EQ(w.miniMap(), nullptr);
  EXPECT_TRUE(holder->getChildren().empty()) << "the dim layer stayed";

  // With a view of this name in the scene the window can find a campaign map, and the next minimap
  // must be given that view's node.
  core::Ref<app::ViewBase> map = app_->createView(UIWarholyActivity::kMapScene);
  scene_->addChild(map, -1);
  testsupport::tapMiddle(*bound(w, "btGotomap"));
  frames(1);
  ASSERT_EQ(MiniMapStandIn::made.size(), 2u);
  // A value that is not a host object is compared as null, so the check fails cleanly instead of
  // reading it as an object.
  EXPECT_EQ(MiniMapStandIn::made[1].isHost() ? &MiniMapStandIn::made[1].asHost() : nullptr,
            dynamic_cast<MapSceneStandIn&>(*map).map.get());
}

TEST_F(HolyActivity, PicturesOfTheRankingAndTheWaitingFaces) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  holyCity();
  ownScore(120, "本人");
  // The reply sent later has 12 rows without the player, who has a score, so the picture also
  // contains the added last row.
  standing(120, 60);
  UIWarholyActivity& w = window();
  // The window opens on the information side, so the ranking has to be chosen before it can be
  // drawn.
  testsupport::tapMiddle(*bound(w, "btRule"));
  frames(1);
  rankReply(12);
  frames(30);
  const engine::render::Image ranking = testsupport::shootPicture(made, "holycity_ranking.png");
  EXPECT_TRUE(testsupport::drawnOver(ranking, *w.list()));
  // Deleting the cities switches the same window to its waiting state for the second picture.
  data().DeletePlayerDataAll("holycity");
  frames(5);
  const engine::render::Image waiting = testsupport::shootPicture(made, "holycity_waiting.png");
  EXPECT_TRUE(testsupport::drawnOver(waiting, w));
}

}  // namespace
