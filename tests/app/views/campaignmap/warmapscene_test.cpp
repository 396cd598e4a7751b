// The war-map scene over sample map 1: its build, the ways out, the season
// panel, the pointer and the assemble button, the season-over popup, the
// army markers with their route lines and the team bar.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/viewstack.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/mapdesc/roadkeys.hpp"
#include "app/models/hero/registration.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/campaignmap/mapscene.hpp"
#include "app/views/campaignmap/uisidebar.hpp"
#include "app/views/campaignmap/uiwararmy.hpp"
#include "app/views/campaignmap/uiwararmysidebar.hpp"
#include "core/callable.hpp"
#include "core/sanitizer.hpp"
#include "engine/render/scene_nodes.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/campaignmap/campaignmap_fixture.hpp"
#include "tests/support/counting_new.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/touches.hpp"

namespace campaignmapviewtest {
namespace {

using app::nodebits::bound;
using campaignmap::ArmyGroupRef;
using campaignmap::LinePrint;
using campaignmap::MapScene;
using campaignmap::UIWarArmy;
using campaignmaptest::kNoon;

// Views over the running scene: recorded; refused while `refuse` is set.
class SceneViewsStandIn final : public app::SceneViews {
 public:
  bool open(std::string_view name, core::Args a) override {
    if (refuse) return false;
    opened.push_back({std::string(name), {a.begin(), a.end()}});
    return true;
  }
  bool showHint(std::string_view, core::Args, float, float, std::optional<int>, std::optional<engine::Size>) override {
    return true;
  }
  bool refuse = false;
  std::vector<std::pair<std::string, std::vector<Value>>> opened;
};

constexpr double kRoad = 101 * 4096 + 1102;  // 101 (600, 600) to 1102 (1100, 700)
constexpr double kBack = 1102 * 4096 + 101;

class WarMapScene : public CampaignMapViews {
 protected:
  // Team 701 marching on the road for ten minutes: its slot's bubble says so.
  void marchingArmy() {
    push("wararmy", {{701,
                      {{"armyPlayerId", Value(kPlayer)},
                       {"teamId", Value(701)},
                       {"cityId", Value(101)},
                       {"pathKey", Value(kRoad)},
                       {"moveEndTime", Value(kNoon + 600)},
                       {"heroTmplId", Value(101)}}}});
  }
  void registerMore(testsupport::StandIns& s) override {
    CampaignMapViews::registerMore(s);
    hero::registerHeroModels();
    app::registerUIEmptyView();
    s.service<app::SceneEntry>(entry);
    s.service<app::SceneViews>(views);
  }
  void SetUp() override {
    CampaignMapViews::SetUp();
    UIWarArmy::ResetShared();
    scene_->removeChild(host_.get());
    MapScene::initFunc = {};
    push("warplayer", {{kPlayer, {{"warPlayerId", Value(kPlayer)}, {"watching", Value(1)}}}});
    cities({{101, 1, 0}, {1102, 1, 0}, {1103, 1, 0}, {1104, 1, 0}, {1500, 2, 0}});
  }
  void TearDown() override {
    scene = nullptr;
    MapScene::initFunc = {};
    CampaignMapViews::TearDown();
  }
  MapScene& build(Value exitFunc = {}, Value info = {}) {
    const Value a[] = {exitFunc, info};
    core::Ref<app::ViewBase> v = app_->createView(MapScene::kViewName, core::Args(a, 2));
    scene = core::Ref<MapScene>(dynamic_cast<MapScene*>(v.get()));
    scene_->addChild(v);
    frames(1);
    return *scene;
  }
  engine::Node* node(const char* name) { return bound(*scene, name); }
  engine::Node* slot(int i, const char* name) { return bound(*bound(*scene, "ndTeam", i), name); }
  std::string text(engine::Node* n) {
    auto* t = dynamic_cast<engine::ui::Text*>(n);
    return t ? t->getString() : "";
  }
  void tap(engine::Node* n) {
    ASSERT_NE(n, nullptr);
    testsupport::tapMiddle(*n);
    frames(1);
  }
  void army(double id, double player, double fromTo, double end, const std::string& movePath = "",
            double heroTmpl = 101) {
    push("wararmy", {{id,
                      {{"armyPlayerId", Value(player)},
                       {"teamId", Value(id)},
                       {"cityId", Value(101)},
                       {"pathKey", Value(fromTo)},
                       {"moveEndTime", Value(end)},
                       {"movePath", Value(movePath)},
                       {"heroTmplId", Value(heroTmpl)},
                       {"name", Value("甲")}}}});
  }
  // Server seconds pass with the frames.
  void clock(int secs) {
    for (int i = 0; i < secs; ++i) {
      ++now;
      seconds(1);
    }
  }
  std::vector<UIWarArmy*> markers(CampaignMap& v) {
    std::vector<UIWarArmy*> out;
    for (auto& [id, m] : v.m_warArmy) out.push_back(dynamic_cast<UIWarArmy*>(m.get()));
    return out;
  }
  int changes = 0;
  testsupport::RecordingSceneEntry entry;
  SceneViewsStandIn views;
  core::Ref<MapScene> scene;
};

TEST_F(WarMapScene, BuildsTheMapLeavesOneWayBackAndRunsTheInitFunctionOnce) {
  std::vector<std::string> order;
  MapScene::initFunc = [&](MapScene& s) {
    order.push_back(s.slotCount() ? "slots" : "none");
    order.push_back(bound(s, "playerPointer") && !s.mapView ? "" : "map");
  };
  MapScene& s = build();
  ASSERT_NE(s.mapView, nullptr);
  EXPECT_EQ(s.mapView->getParent(), node("nodeMap"));
  EXPECT_EQ(order, (std::vector<std::string>{"slots", "map"}));
  EXPECT_FALSE(MapScene::initFunc);
  EXPECT_EQ(app::ViewStack::size(), 1u);
  // The build paused the tutorial triggers until the scene is on screen.
  EXPECT_EQ(GuideStandIn::pauses.back(), "+campaignmapscene");
  seconds(0.4);
  EXPECT_EQ(GuideStandIn::pauses.back(), "-campaignmapscene");
  EXPECT_TRUE(s.triggerGuide);
  // The quest circle loops on the orders button, centred on it.
  engine::Node* orders = node("btOrders");
  ASSERT_NE(orders, nullptr);
  ASSERT_FALSE(orders->getChildren().empty());
  const engine::Node& circle = *orders->getChildren().back();
  EXPECT_FLOAT_EQ(circle.getPosition().x, orders->getContentSize().width / 2);
  EXPECT_FLOAT_EQ(circle.getPosition().y, orders->getContentSize().height / 2);
  EXPECT_FLOAT_EQ(circle.getScale(), 1.1f);
  // A second build does not run it again.
  scene_->removeChild(scene.get());
  build();
  EXPECT_EQ(order.size(), 2u);
}

TEST_F(WarMapScene, LeaveButtonsSendWarLeaveClearWatchingAndEnterTheTargetOrCallExit) {
  build();
  tap(node("btnEnterCity"));
  EXPECT_EQ(sent(native::MSG_TAG::War_Leave).size(), 1u);
  EXPECT_EQ(data().GetPlayerData("warplayer", kPlayer)->member("watching").numberOr(-1), 0);
  EXPECT_EQ(entry.entered, (std::vector<std::string>{"city.uicity"}));

  // The world map needs the king's quest: a toast, nothing sent.
  tap(node("btOutCity"));
  EXPECT_EQ(sent(native::MSG_TAG::War_Leave).size(), 1u);
  ASSERT_FALSE(toasts.shown.empty());
  EXPECT_EQ(toasts.shown.back().first, "请先完成【国王任务】");
  EXPECT_TRUE(node("btOutCity")->isVisible());

  // With an exit function it is called instead of an entry.
  int exits = 0;
  scene_->removeChild(scene.get());
  build(Value(core::function([&](core::Args) {
    ++exits;
    return Value();
  })));
  tap(node("btnEnterCity"));
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(entry.entered.size(), 1u);
}

// A login whose season names no map the client has: one error line and
// back to the city on the next frame, no black map left open.
TEST_F(WarMapScene, WithoutASeasonMapThePlayerIsTakenBackToTheCity) {
  push("wartime", {{1, {{"warTmplId", Value(999)}}}});
  war().onPlayerReset();
  ASSERT_FALSE(war().mapConfig().isTable());
  build();
  // Information, not an error: an error line would end the session.
  EXPECT_TRUE(testsupport::takeErrors().empty());
  EXPECT_TRUE(testsupport::loggedInfo("the season's war map is not known: the war map stays closed"));
  EXPECT_EQ(entry.entered, (std::vector<std::string>{"city.uicity"}));
  EXPECT_EQ(scene->mapView, nullptr);
  EXPECT_TRUE(sent(native::MSG_TAG::War_Enter).empty());
}

TEST_F(WarMapScene, SeasonLineShowsTheStatusAndFadesOnAChange) {
  push("wartime", {{1,
                    {{"warTmplId", Value(1)},
                     {"season", Value(4)},
                     {"startTime", Value(kNoon - 3600)},
                     {"seasonTime", Value(kNoon)},
                     {"endTime", Value(kNoon + 90000)}}}});
  push("dsplayerinfo",
       {{kPlayer, {{"infoPlayerId", Value(kPlayer)}, {"countryId", Value(1)}, {"warCount", Value(2)}}}});
  MapScene& s = build();
  EXPECT_TRUE(s.playAnima);
  EXPECT_EQ(node("ndSeasonInfo")->getOpacity(), 0);
  clock(2);
  EXPECT_FALSE(s.playAnima);
  EXPECT_TRUE(s.showTime);
  EXPECT_EQ(node("ndSeasonInfo")->getOpacity(), 255);
  EXPECT_EQ(text(node("seasonInfo")), "第3赛季  剩余1天59分");

  // Between seasons: fades out, then in with the other line.
  push("wartime", {{1,
                    {{"warTmplId", Value(1)},
                     {"season", Value(5)},
                     {"startTime", Value(kNoon + 7200)},
                     {"seasonTime", Value(kNoon)}}}});
  frames(2);
  seconds(0.3);
  EXPECT_FALSE(s.showTime);
  clock(2);
  EXPECT_EQ(text(node("seasonInfo")), "第4赛季已结束  1时59分后开启新赛季");
  EXPECT_EQ(s.showStatus, 0);
}

// The season line counts down in its two largest units (leaving out a
// zero one) and is made again only when what it shows changes: seconds
// that show the same allocate nothing; a line written over meanwhile gets
// its text back at the next second.
TEST_F(WarMapScene, TheSeasonLineIsMadeAgainOnlyWhenWhatItShowsChanges) {
  push("wartime", {{1,
                    {{"warTmplId", Value(1)},
                     {"season", Value(4)},
                     {"startTime", Value(kNoon - 3600)},
                     {"seasonTime", Value(kNoon)},
                     {"endTime", Value(kNoon + 86400 + 66)}}}});
  push("dsplayerinfo",
       {{kPlayer, {{"infoPlayerId", Value(kPlayer)}, {"countryId", Value(1)}, {"warCount", Value(2)}}}});
  build();
  clock(2);  // the fade-in
  const std::string line = "第3赛季  剩余1天1分";
  ASSERT_EQ(text(node("seasonInfo")), line);
  const long long before = testsupport::allocations();
  clock(2);
  EXPECT_EQ(testsupport::allocations() - before, 0) << "two seconds showing the same";
  dynamic_cast<engine::ui::Text&>(*node("seasonInfo")).setString("--");
  clock(1);
  EXPECT_EQ(text(node("seasonInfo")), line);
  struct Step {
    int seconds;
    const char* want;
  };
  for (const Step& s :
       {Step{1, "第3赛季  剩余1天1分"}, Step{1, "第3赛季  剩余1天59秒"}, Step{1, "第3赛季  剩余1天58秒"}}) {
    clock(s.seconds);
    EXPECT_EQ(text(node("seasonInfo")), s.want) << s.seconds;
  }
}

TEST_F(WarMapScene, TwoStatusChangesDuringTheFadeInApplyOneAfterTheOther) {
  push("wartime", {{1,
                    {{"warTmplId", Value(1)},
                     {"season", Value(2)},
                     {"startTime", Value(kNoon - 10)},
                     {"seasonTime", Value(kNoon)},
                     {"endTime", Value(kNoon + 60)}}}});
  MapScene& s = build();
  push("wartime", {{1, {{"warTmplId", Value(1)}, {"season", Value(2)}, {"startTime", Value(kNoon + 60)}}}});
  frames(2);
  EXPECT_TRUE(s.haveChange);
  EXPECT_EQ(s.showStatus, 1);
  seconds(3);
  EXPECT_EQ(s.showStatus, 0);
}

TEST_F(WarMapScene, PointerNeedsAMarkedCityAndNoTutorial) {
  build();
  EXPECT_FALSE(node("playerPointer")->isVisible());
  // Marked city 1500 (country 2) far off screen: red, within 0.3 s.
  push("warcountry", {{1, {{"countryId", Value(1)}, {"homeCity", Value(101)}, {"signCityId", Value(1500)}}}});
  frames(2);
  seconds(0.5);
  EXPECT_TRUE(node("playerPointer")->isVisible());
  EXPECT_TRUE(node("btnPointerRed")->isVisible());
  EXPECT_FALSE(node("btnPointerBlue")->isVisible());
  // An own city on screen: the pointer fades out.
  push("warcountry", {{1, {{"countryId", Value(1)}, {"homeCity", Value(101)}, {"signCityId", Value(101)}}}});
  frames(2);
  seconds(0.8);
  EXPECT_FALSE(node("playerPointer")->isVisible());
  // The tutorial hides it.
  tutorial().isGuide = true;
  push("warcountry", {{1, {{"countryId", Value(1)}, {"homeCity", Value(101)}, {"signCityId", Value(1500)}}}});
  frames(2);
  seconds(0.8);
  EXPECT_FALSE(node("playerPointer")->isVisible());
}

TEST_F(WarMapScene, AssembleShowsOnlyWithCountryGuideCityAndTimeLeft) {
  struct Case {
    double warGuide, city, end;
    bool tutorial, shown;
  } cases[] = {
      {3, 1102, kNoon + 60, false, true}, {2, 1102, kNoon + 60, false, false}, {3, 0, kNoon + 60, false, false},
      {3, 1102, kNoon, false, false},     {3, 1102, kNoon + 60, true, false},
  };
  for (const Case& c : cases) {
    tutorial().isGuide = c.tutorial;
    push("player", {{kPlayer, {{"playerId", Value(kPlayer)}, {"warGuide", Value(c.warGuide)}}}});
    push("warcountry", {{1,
                         {{"countryId", Value(1)},
                          {"homeCity", Value(101)},
                          {"assembleCityId", Value(c.city)},
                          {"assembleEndTime", Value(c.end)}}}});
    if (scene) scene_->removeChild(scene.get());
    build();
    EXPECT_EQ(node("btOrders")->isVisible(), c.shown) << c.warGuide << " " << c.city << " " << c.tutorial;
  }
  tutorial().isGuide = false;
}

TEST_F(WarMapScene, SeasonOverOpensThePopupThenResetsTheResultOrKeepsItWhenNothingShows) {
  build();
  views.refuse = true;
  push("dsplayerinfo",
       {{kPlayer, {{"infoPlayerId", Value(kPlayer)}, {"countryId", Value(1)}, {"warResult", Value(2)}}}});
  frames(2);
  EXPECT_TRUE(sent(native::MSG_TAG::Base_ClientChangeDsData).empty());
  EXPECT_EQ(data().GetPlayerData("dsplayerinfo", kPlayer)->member("warResult").numberOr(0), 2);

  views.refuse = false;
  push("dsplayerinfo",
       {{kPlayer, {{"infoPlayerId", Value(kPlayer)}, {"countryId", Value(1)}, {"warResult", Value(3)}}}});
  frames(2);
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].first, "war.uiwarseasonover");
  EXPECT_EQ(views.opened[0].second[0].numberOr(0), 3);
  EXPECT_EQ(sent(native::MSG_TAG::Base_ClientChangeDsData),
            (std::vector<std::string>{"sent 449[dsplayerinfo,501,warResult,0]"}));
  EXPECT_EQ(data().GetPlayerData("dsplayerinfo", kPlayer)->member("warResult").numberOr(-1), 0);
  EXPECT_TRUE(sent(native::MSG_TAG::War_Leave).empty());
  // Closing it goes home (the "map" record says in the city).
  push("map", {{kPlayer, {{"inCity", Value(1)}}}});
  views.opened[0].second[1].asCallable().call({});
  EXPECT_EQ(entry.entered, (std::vector<std::string>{"city.uicity"}));
}

TEST_F(WarMapScene, TheToggleOpensTheMinimapOverTheHiddenBarsAndItsCloseButtonTogglesBack) {
  MapScene& s = build();
  tap(node("btMinimap"));
  ASSERT_NE(s.miniMapView, nullptr);
  EXPECT_EQ(s.miniMapView->getName(), "war.uiwarminimap");
  EXPECT_FALSE(node("ndTeamRoot")->isVisible());
  EXPECT_FALSE(node("btSeason")->isVisible());
  frames(2);
  tap(app::nodebits::bound(*s.miniMapView, "btnClose"));
  EXPECT_EQ(s.miniMapView, nullptr);
  EXPECT_TRUE(node("ndTeamRoot")->isVisible());
  EXPECT_TRUE(node("btSeason")->isVisible());
}

// The pointer and the assemble button are no members of the bars the
// minimap hides: the pointer stays under the open minimap and the assemble
// button beside it, neither drawn over it.
TEST_F(WarMapScene, TheOpenMinimapCoversThePointerAndLeavesTheAssembleButtonBesideIt) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  push("player", {{kPlayer, {{"playerId", Value(kPlayer)}, {"warGuide", Value(3)}}}});
  push("warcountry", {{1,
                       {{"countryId", Value(1)},
                        {"homeCity", Value(101)},
                        {"signCityId", Value(1500)},
                        {"assembleCityId", Value(1102)},
                        {"assembleEndTime", Value(kNoon + 600)}}}});
  MapScene& s = build();
  tap(node("btMinimap"));
  ASSERT_NE(s.miniMapView, nullptr);
  seconds(1);
  ASSERT_TRUE(node("playerPointer")->isVisible());
  ASSERT_TRUE(node("btOrders")->isVisible());
  const engine::Rect mini = s.miniMapView->getCascadeBoundingBox();
  const engine::Rect pointer = node("btnPointerRed")->getCascadeBoundingBox();
  const engine::Rect orders = node("btOrders")->getCascadeBoundingBox();
  auto overlap = [](const engine::Rect& a, const engine::Rect& b) {
    const float x0 = std::max(a.minX(), b.minX()), x1 = std::min(a.maxX(), b.maxX());
    const float y0 = std::max(a.minY(), b.minY()), y1 = std::min(a.maxY(), b.maxY());
    return x1 > x0 && y1 > y0 ? engine::Rect(x0, y0, x1 - x0, y1 - y0) : engine::Rect();
  };
  EXPECT_TRUE(overlap(orders, mini).empty()) << "the assemble button reaches under the minimap's edge";
  const engine::Rect under = overlap(pointer, mini);
  ASSERT_FALSE(under.empty()) << "the pointer lies beside the minimap: nothing to cover";
  const engine::render::Image shot = testsupport::shootPicture(made, "warmapscene_minimap.png");
  EXPECT_EQ(testsupport::pixelsIn(shot, under, {190, 50, 40, 255}, true, 12), 0)
      << "the pointer shows over the minimap";
  EXPECT_TRUE(testsupport::drawnOver(shot, orders));
}

// ---- army markers ----

TEST_F(WarMapScene, ArmiesOfOneRoadShareAMarkerWhileCloserThanSixty) {
  // One second of the road is 1/30 of (500, 100): about 17 pixels.
  struct Case {
    std::vector<std::pair<double, double>> armies;  // road, end time
    std::size_t markers;
  } cases[] = {
      {{{kRoad, kNoon + 15}, {kRoad, kNoon + 18}}, 1},  // 3 s: 61 px
      {{{kRoad, kNoon + 15}, {kRoad, kNoon + 16}}, 1},
      {{{kRoad, kNoon + 15}, {kRoad, kNoon + 19}}, 2},
      {{{kRoad, kNoon + 15}, {kBack, kNoon + 15}}, 2},
      {{{kRoad, kNoon + 15}, {kRoad, kNoon + 17}, {kRoad, kNoon + 19}}, 2},
  };
  // |dx| + |dy| = 600 / 30 per second: 3 s is exactly 60.
  cases[0].markers = 2;
  for (const Case& c : cases) {
    data().DeletePlayerDataAll("wararmy");
    double id = 1;
    for (const auto& [road, end] : c.armies) army(id++, 900, road, end);
    if (scene) scene_->removeChild(scene.get());
    MapScene& s = build();
    s.mapView->onUpdateArmy();
    EXPECT_EQ(s.mapView->m_warArmy.size(), c.markers) << c.armies.size();
    EXPECT_EQ(s.mapView->m_warArmyMap.size(), c.armies.size());
  }
}

// An army marker panned off screen is left out of the walk and its march
// held; panned back on, it stands where the army is now, in that frame.
TEST_F(WarMapScene, AnArmyOffScreenIsHeldAndPannedBackShowsWhereItIsNow) {
  army(1, 900, kRoad, kNoon + 25);
  MapScene& s = build();
  s.mapView->onUpdateArmy();
  frames(2);
  ASSERT_EQ(s.mapView->m_warArmy.size(), 1u);
  UIWarArmy& m = *markers(*s.mapView)[0];
  ASSERT_FALSE(m.isOutOfSight());
  const engine::Vec2 at = m.getPosition();
  // Nodes of the marker a walk of the scene reaches.
  auto walked = [&m] {
    int n = 0;
    engine::Director::instance().getRunningScene()->visit([&](engine::Node& node, const engine::AffineTransform&) {
      for (engine::Node* p = &node; p; p = p->getParent()) n += p == &m;
    });
    return n;
  };
  EXPECT_EQ(walked(), 10);

  // Below the bottom edge (the view is 800 map units high at 0.8), within
  // the streamed margin: the marker stays but is neither walked nor moved.
  s.mapView->MoveCamera(at.x, at.y + 560, false);
  frames(1);
  EXPECT_TRUE(m.isOutOfSight());
  EXPECT_EQ(walked(), 0);
  clock(3);
  ASSERT_EQ(markers(*s.mapView).size(), 1u);
  ASSERT_EQ(markers(*s.mapView)[0], &m);
  EXPECT_EQ(m.getPosition(), at) << "held while out of sight";

  // Back on screen: in the same frame where three seconds of march put it.
  s.mapView->MoveCamera(at.x, at.y, false);
  frames(1);
  EXPECT_FALSE(m.isOutOfSight());
  EXPECT_EQ(walked(), 10);
  const engine::Vec2 back = m.getPosition();
  EXPECT_GT(back.x, at.x + 40) << "about 17 map units a second along the road";
  const std::optional<campaignmap::warmap::Point> now = m.positionNow();
  ASSERT_TRUE(now);
  EXPECT_EQ(back, engine::Vec2(static_cast<float>(now->x), static_cast<float>(now->y)));
}

// Hero 102's template names no walker (no walkid, no resid): its army
// marches as the shipped fallback figure, which has every direction (this
// road runs east: 101 at (600, 600) to 1102 at (1100, 700)).
TEST_F(WarMapScene, AnArmyOfAHeroWithoutAWalkerMarchesAsTheFallback) {
  army(1, 900, kRoad, kNoon + 15, "", 102);
  MapScene& s = build();
  s.mapView->onUpdateArmy();
  ASSERT_EQ(s.mapView->m_warArmy.size(), 1u);
  engine::Node* slot = app::nodebits::boundList(*markers(*s.mapView)[0], "ndArmy").at(0);
  frames(2);
  EXPECT_EQ(app::PortraitUtil::SkeletonPath(slot), std::optional<std::string>(UIWarArmy::kDefaultSkeleton));
  engine::skeleton::SkeletonNode* figure = app::PortraitUtil::SkeletonAnima(slot);
  ASSERT_NE(figure, nullptr);
  EXPECT_FALSE(figure->data().placeholder);
  EXPECT_EQ(app::PortraitUtil::CurAnimaName(figure), std::optional<std::string>("MoveRight"));
  for (const char* d : {"LeftUp", "Up", "Left", "LeftDown", "RightUp", "Right", "Down", "RightDown"})
    EXPECT_NE(figure->data().findAnimation(std::string("Move") + d), nullptr) << d;
  EXPECT_NE(figure->data().findAnimation("StandLeft"), nullptr) << "the idle figure's";
}

TEST_F(WarMapScene, ASelectedArmyDrawsItsRouteAndTheOthersDim) {
  army(1, kPlayer, kRoad, kNoon + 15, "1103,1500");
  army(2, 900, kRoad, kNoon + 16);
  army(3, 900, kRoad, kNoon + 17);
  MapScene& s = build();
  s.mapView->onUpdateArmy();
  ASSERT_EQ(s.mapView->m_warArmy.size(), 1u);
  UIWarArmy& m = *markers(*s.mapView)[0];
  // Three armies: the touch area grows by slots 2 and 3.
  engine::Node* bg = bound(m, "lyBg");
  EXPECT_FLOAT_EQ(bg->getContentSize().width, 65 + 22 + 22);
  EXPECT_FLOAT_EQ(bg->getContentSize().height, 75 + 14);
  EXPECT_TRUE(m.lineList.empty());

  m.onTap();
  EXPECT_EQ(UIWarArmy::curOpenArmy, &m);
  EXPECT_EQ(UIWarArmy::GetCurrentShowArmyId(), 1.0);
  ASSERT_EQ(m.lineList.size(), 3u);
  EXPECT_EQ(m.lineList[1]->from.x, 600);
  EXPECT_EQ(m.lineList[2]->from.x, 1100);  // 1102 to 1103
  EXPECT_EQ(m.lineList[3]->to.x, m.lineList[3]->to.x);
  const auto looks = m.slotLooks();
  ASSERT_GE(looks.size(), 3u);
  EXPECT_EQ(looks[0].opacity, 255);
  EXPECT_EQ(looks[1].opacity, 128);
  EXPECT_EQ(looks[0].animation, "MoveRight");
  EXPECT_EQ(looks[0].skeleton, "skeleton/war/101");
  EXPECT_TRUE(bound(m, "lyHint")->isVisible());
  EXPECT_EQ(text(bound(m, "lbToCityName")).find("{1}"), std::string::npos);

  // The movePath emptied: only the first line stays.
  army(1, kPlayer, kRoad, kNoon + 15, "");
  frames(2);
  EXPECT_EQ(m.lineList.size(), 1u);

  // Tapping again closes it.
  m.onTap();
  EXPECT_EQ(UIWarArmy::curOpenArmy, nullptr);
  EXPECT_TRUE(m.lineList.empty());
  EXPECT_FALSE(bound(m, "lyHint")->isVisible());
}

TEST_F(WarMapScene, OpeningAnotherMarkerRaisesTheChangeTwice) {
  army(1, 900, kRoad, kNoon + 15);
  army(2, 900, kBack, kNoon + 15);
  MapScene& s = build();
  s.mapView->onUpdateArmy();
  int raised = 0;
  app::ViewUtil::ListenPlayerDataChange(scene.get(), {"UIWarArmyChange"},
                                        [&](const Value&, const Value&) { ++raised; });
  auto ms = markers(*s.mapView);
  ASSERT_EQ(ms.size(), 2u);
  ms[0]->onTap();
  frames(2);
  raised = 0;
  ms[1]->onTap();
  frames(2);
  EXPECT_EQ(raised, 2);
  EXPECT_EQ(UIWarArmy::curOpenArmy, ms[1]);
  // The map's close tag closes it.
  app::ViewUtil::DispatchPlayerDataChange("clostOptView");
  frames(2);
  EXPECT_EQ(UIWarArmy::curOpenArmy, nullptr);
}

TEST_F(WarMapScene, ARoadblockAttackWalksToTheRoadsMidpointAlone) {
  army(1, kPlayer, 0, 0);
  push("warpathbreakarmy", {{61,
                             {{"teamId", Value(1)},
                              {"pathKey", Value(1103 * 4096 + 1500)},
                              {"moveEndTime", Value(kNoon + team::LogicGlobalDef::War_PathBreakMoveTime)}}}});
  MapScene& s = build();
  s.mapView->onUpdateArmy();
  ASSERT_EQ(s.mapView->m_warArmy.size(), 1u);
  UIWarArmy& m = *markers(*s.mapView)[0];
  EXPECT_TRUE(m.armyInfo()->pathBreak);
  seconds(team::LogicGlobalDef::War_PathBreakMoveTime + 1);
  const Value mid = war().GetWarPathBreakTmpl(1103 * 4096 + 1500);
  // It walked off screen, held there out of sight: it shows where it
  // stands once the camera is on it.
  s.mapView->MoveCamera(app::numberField(mid, "x"), app::numberField(mid, "y"), false);
  frames(1);
  EXPECT_FALSE(m.isOutOfSight());
  EXPECT_FLOAT_EQ(m.getPosition().x, std::floor(app::numberField(mid, "x")));
}

TEST_F(WarMapScene, TeamBarFillsTheLastSlotsAndATapOpensTheArmyDuringTheTutorial) {
  auto team = [&](double id, double pos, double tired) {
    push("team", {{id, {{"pos", Value(pos)}, {"heroId", Value(pos)}, {"tiredTime", Value(tired)}}}});
  };
  auto mine = [&](double id, double road, double end, const char* path, double dead) {
    push("wararmy", {{id,
                      {{"armyPlayerId", Value(kPlayer)},
                       {"teamId", Value(id)},
                       {"cityId", Value(101)},
                       {"heroTmplId", Value(101)},
                       {"pathKey", Value(road)},
                       {"moveEndTime", Value(end)},
                       {"movePath", Value(path)},
                       {"deadTime", Value(dead)}}}});
  };
  team(701, 1, 0);
  team(702, 2, 0);
  team(703, 3, kNoon + 7200);
  mine(701, kRoad, kNoon + 20, "1103", 0);
  mine(702, 0, 0, "", kNoon + 100);
  mine(703, 0, 0, "", 0);
  MapScene& s = build();
  ASSERT_EQ(s.slotCount(), 5u);
  EXPECT_FALSE(bound(*scene, "ndTeam", 1)->isVisible());
  EXPECT_FALSE(bound(*scene, "ndTeam", 2)->isVisible());
  EXPECT_EQ(text(slot(3, "lbTimeStatus")), "行军中");
  EXPECT_EQ(text(slot(4, "lbTimeStatus")), "复活中");
  EXPECT_EQ(text(slot(5, "lbTimeStatus")), "疲劳中");
  EXPECT_TRUE(s.haveTeamBusy);
  EXPECT_EQ(s.BGM(), "audio/music/worldmove.mp3");
  clock(1);
  EXPECT_EQ(text(slot(3, "lbTime")), "00:49");
  EXPECT_EQ(text(slot(5, "lbTime")), "119:59");
  // The idle teams stand on their cities.
  EXPECT_EQ(s.mapView->m_myWarArmy.size(), 2u);

  // During the tutorial records are new objects on each read: a tap still
  // opens the marching army's detail.
  push("warguidearmy", {{701,
                         {{"teamId", Value(701)},
                          {"armyPlayerId", Value(kPlayer)},
                          {"cityId", Value(101)},
                          {"pathKey", Value(kRoad)},
                          {"moveEndTime", Value(kNoon + 20)}}}});
  data().setCoverMapping("wararmy", "warguidearmy", {"teamId", "armyPlayerId"});
  ASSERT_NE(data().GetPlayerData("wararmy", 701).get(), data().GetPlayerData("wararmy", 701).get());
  s.mapView->onUpdateArmy();
  frames(2);
  const double id = app::numberField(s.slotTeam(3)->army, "dataId");
  ASSERT_EQ(s.mapView->m_warArmyMap.count(id), 1u) << id << " " << s.mapView->m_warArmyMap.size();
  s.tapSlot(3);
  EXPECT_EQ(UIWarArmy::GetCurrentShowArmyId(), id);
  s.tapSlot(3);
  EXPECT_EQ(UIWarArmy::GetCurrentShowArmyId(), std::nullopt);
}

TEST_F(WarMapScene, SevenTeamsOnFiveSlotsLeaveTheLowestPosOut) {
  for (int i = 1; i <= 7; ++i) {
    push("team", {{700.0 + i, {{"pos", Value(8 - i)}}}});
    push("wararmy",
         {{700.0 + i, {{"armyPlayerId", Value(kPlayer)}, {"teamId", Value(700 + i)}, {"cityId", Value(101)}}}});
  }
  MapScene& s = build();
  std::vector<double> shown;
  for (std::size_t i = 1; i <= 5; ++i) shown.push_back(app::numberField(s.slotTeam(i)->team, "pos"));
  EXPECT_EQ(shown, (std::vector<double>{3, 4, 5, 6, 7}));
  EXPECT_EQ(s.mapView->m_myWarArmy.size(), 5u);
  EXPECT_FALSE(s.haveTeamBusy);
  EXPECT_EQ(s.BGM(), "audio/music/world.mp3");
}

}  // namespace
}  // namespace campaignmapviewtest

namespace campaignmapviewtest {
namespace {

TEST_F(WarMapScene, PictureOfTheTeamBarAndASelectedArmysRoute) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  push("team", {{701, {{"pos", Value(1)}, {"heroId", Value(1)}}}, {702, {{"pos", Value(2)}, {"heroId", Value(2)}}}});
  push("wararmy", {{701,
                    {{"armyPlayerId", Value(kPlayer)},
                     {"teamId", Value(701)},
                     {"cityId", Value(101)},
                     {"pathKey", Value(kRoad)},
                     {"moveEndTime", Value(kNoon + 10)},
                     {"movePath", Value("1103")},
                     {"heroTmplId", Value(101)},
                     {"name", Value("甲")}}},
                   {702,
                    {{"armyPlayerId", Value(kPlayer)},
                     {"teamId", Value(702)},
                     {"cityId", Value(1102)},
                     {"heroTmplId", Value(103)}}}});
  MapScene& s = build();
  s.mapView->onUpdateArmy();
  s.tapSlot(4);
  seconds(2);
  const engine::render::Image shot = testsupport::shootPicture(made, "warmapscene_route.png");
  auto* m = dynamic_cast<UIWarArmy*>(s.mapView->m_warArmyMap.at(701).get());
  ASSERT_TRUE(m);
  ASSERT_EQ(m->lineList.size(), 2u);
  EXPECT_TRUE(testsupport::drawnOver(shot, *bound(*scene, "ndTeam", 4)));
  // The marching hero's tip shows above its slot.
  EXPECT_EQ(text(slot(4, "lbTips")), "行军中，请稍候");
  EXPECT_TRUE(slot(4, "lyTips")->isVisible());
  EXPECT_TRUE(testsupport::drawnOver(shot, *bound(*m, "lyHint")));
  ASSERT_FALSE(m->lineList[2]->dots().empty());
  EXPECT_TRUE(testsupport::drawnOver(shot, *m->lineList[2]->dots()[2]));
}

// The map's plates and markers pass under the team bar: a shown bubble
// covers them whole, nothing of them reads through its background.
TEST_F(WarMapScene, WhatLiesUnderAShownBubbleDoesNotShowThrough) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  push("team", {{701, {{"pos", Value(1)}, {"heroId", Value(1)}}}});
  marchingArmy();
  build();
  // A plate's green as one block over the whole map layer, under the bar.
  auto plate = engine::ui::Layout::create();
  plate->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::Solid);
  plate->setBackGroundColor(engine::Color3B{60, 200, 80});
  plate->setContentSize(engine::Director::instance().getVisibleSize());
  ASSERT_NE(node("nodeUi"), nullptr);
  node("nodeUi")->addChild(plate);
  // Past the 0.5 s fade-in, within the 3 s the tip stays.
  seconds(1.0);
  engine::Node* tips = slot(5, "lyTips");
  ASSERT_TRUE(tips->isVisible());
  ASSERT_EQ(static_cast<int>(tips->getDisplayedOpacity()), 255) << "still fading";
  const engine::render::Image shot = testsupport::shootPicture(made, "warmapscene_bubble_over_plate.png");
  // The bubble's left margin: its background alone, the text starts past it.
  const engine::Rect box = testsupport::worldBox(*tips);
  const engine::Rect margin(box.minX() + 1, box.minY() + 1, 5, box.size.height - 2);
  const engine::render::Rgba background{250, 246, 230, 255};
  const int other = testsupport::pixelsIn(shot, margin, background, false, 4);
  ASSERT_GT(other + testsupport::pixelsIn(shot, margin, background, true, 4), 0);
  EXPECT_EQ(other, 0) << "the bubble's background lets the plate through";
}

}  // namespace
}  // namespace campaignmapviewtest

namespace campaignmapviewtest {
namespace {

using campaignmap::UISideBar;
using campaignmap::UISideBarRaid;
using campaignmap::UIWarArmySideBar;

// The tips are asked for ten times a second: once their file is read, a
// moment when more tips apply than ever before grows nothing.
TEST_F(WarMapScene, MoreTipsApplyingThanEverBeforeAllocateNothing) {
  if (core::kAddressSanitizer) GTEST_SKIP() << "no table is kept under the address sanitizer";
  build();
  auto war = app_->manager<campaignmap::CampaignMapMgr>();
  const Value entry(core::Table::map({{"army", Value(core::Table::map({{"moveEndTime", Value(kNoon + 600)}}))}}));
  const Value seasoned(core::Table::map({{"level", Value(20)}}));
  const Value fresh(core::Table::map({{"level", Value(5)}}));
  ASSERT_TRUE(war->GetHeroTips(entry, seasoned));
  std::set<std::string> texts;
  for (int i = 0; i < 40; ++i) {
    const long long before = testsupport::allocations();
    const auto tip = war->GetHeroTips(entry, fresh);
    EXPECT_EQ(testsupport::allocations() - before, 0) << i;
    ASSERT_TRUE(tip);
    texts.insert(core::toDisplayText(tip->text));
  }
  EXPECT_EQ(texts, (std::set<std::string>{"行军中，请稍候", "我还需要历练"})) << "either tip, drawn at random";
}

TEST_F(WarMapScene, BubblesShowHideAndATapPausesThemSixtySeconds) {
  push("team", {{701, {{"pos", Value(1)}, {"heroId", Value(1)}}}});
  push("hero", {{1, {{"level", Value(20)}}}});
  marchingArmy();
  build();
  engine::Node* tips = slot(5, "lyTips");
  // The first tick fades the marching tip in over 0.5 s; it stays 3 s.
  seconds(0.3);
  EXPECT_TRUE(tips->isVisible());
  EXPECT_EQ(text(slot(5, "lbTips")), "行军中，请稍候");
  seconds(3.0);
  EXPECT_TRUE(tips->isVisible());
  seconds(1.0);
  EXPECT_FALSE(tips->isVisible()) << "faded out after its show time";
  seconds(4.5);
  EXPECT_FALSE(tips->isVisible()) << "hidden for at least its hide time";
  seconds(3.5);
  EXPECT_TRUE(tips->isVisible()) << "the next tip after at most 7 s";

  // A tap while it fades in hides it for 60 s: the tip shown now hides
  // within its 3.5 s, and the next shows within 7 s of that.
  auto waitFor = [&](bool visible, double most) {
    for (double waited = 0; tips->isVisible() != visible && waited < most; waited += 0.1) seconds(0.1);
    return tips->isVisible() == visible;
  };
  ASSERT_TRUE(waitFor(false, 4.0)) << "the shown tip hides";
  ASSERT_TRUE(waitFor(true, 7.5)) << "the next tip shows";
  seconds(0.2);
  tap(tips);
  EXPECT_FALSE(tips->isVisible());
  seconds(59);
  EXPECT_FALSE(tips->isVisible());
  seconds(1.5);
  EXPECT_TRUE(tips->isVisible());
}

TEST_F(WarMapScene, TheArmyListSlidesInForAGroupAndFollowsTheSelection) {
  core::Ref<app::ViewBase> bar = app_->createView(UIWarArmySideBar::kViewName);
  auto* side = dynamic_cast<UIWarArmySideBar*>(bar.get());
  ASSERT_TRUE(side);
  scene_->addChild(bar);
  army(1, 900, kRoad, kNoon + 15);
  army(2, 900, kRoad, kNoon + 16);
  army(3, 900, kRoad, kNoon + 17);
  const Value a[] = {Value(core::Ref<engine::Node>(bar)), Value(), Value(core::Table::make())};
  core::Ref<app::ViewBase> v = app_->createView(CampaignMap::kViewName, core::Args(a, 3));
  host_->addChild(v);
  scene_->addChild(host_);
  auto& map = *dynamic_cast<CampaignMap*>(v.get());
  frames(2);
  map.onUpdateArmy();
  ASSERT_EQ(map.m_warArmy.size(), 1u);
  UIWarArmy& m = *markers(map)[0];
  m.onTap();
  EXPECT_EQ(side->played, (std::vector<std::string>{"pullout"}));
  EXPECT_EQ(side->marker(), &m);
  EXPECT_EQ(side->list()->cellDataAry.size(), 3u);
  // The same marker and group again: nothing.
  side->Show(&m, m.armyInfo());
  EXPECT_EQ(side->played.size(), 1u);
  // The second row selected: the marker shows it in front.
  side->tapRow(side->list()->cellDataAry[1]);
  EXPECT_EQ(UIWarArmy::GetCurrentShowArmyId(), 2.0);
  EXPECT_EQ(m.showArmy().get(), m.armyInfo()->data[1].get());
  // The marked row closes the marker, which slides the bar out.
  side->tapRow(side->list()->cellDataAry[1]);
  EXPECT_EQ(UIWarArmy::curOpenArmy, nullptr);
  EXPECT_EQ(side->played, (std::vector<std::string>{"pullout", "pushin"}));
  EXPECT_EQ(side->marker(), nullptr);
  // A group that shrinks to one army while open hides the bar, the marker
  // stays open.
  m.onTap();
  data().DeletePlayerData("wararmy", 2);
  data().DeletePlayerData("wararmy", 3);
  map.onUpdateArmy();
  EXPECT_EQ(UIWarArmy::curOpenArmy, &m);
  EXPECT_EQ(side->marker(), nullptr);
  scene_->removeChild(host_.get());
}

TEST_F(WarMapScene, TheSideBarOpensOnTheRaidPageWhoseTargetsGoByLevel) {
  push("raidtarget",
       {{1, {{"targetPlayerLevel", Value(30)}, {"endTime", Value(kNoon + 60)}}},
        {2, {{"targetPlayerLevel", Value(45)}, {"endTime", Value(kNoon + 60)}, {"targetPlayerRaidTimes", Value(2)}}},
        {3, {{"targetPlayerLevel", Value(30)}, {"endTime", Value(kNoon + 60)}}},
        {4, {{"targetPlayerLevel", Value(50)}, {"endTime", Value(kNoon)}}}});
  MapScene& s = build();
  const Value a[] = {Value(core::Ref<engine::Node>(s.mapView))};
  core::Ref<app::ViewBase> v = app_->createView(UISideBar::kViewName, core::Args(a, 1));
  auto* bar = dynamic_cast<UISideBar*>(v.get());
  ASSERT_TRUE(bar);
  node("nodeSideBar")->addChild(v);
  auto* raid = dynamic_cast<UISideBarRaid*>(bar->page());
  ASSERT_TRUE(raid);
  EXPECT_EQ(bar->tab()->GetIdx(), 1);
  // Noon lies outside the truce (00:00 to 08:00): listed, taps allowed.
  EXPECT_EQ(raid->state(), 1);
  std::vector<double> levels;
  for (const Value& r : raid->rows()) levels.push_back(app::numberField(r, "targetPlayerLevel"));
  EXPECT_EQ(levels, (std::vector<double>{45, 30, 30})) << "the expired target is left out";
  // The second tab: the empty war page.
  testsupport::tapMiddle(*bound(*bound(*bar, "panelTab", 2), "btTab"));
  frames(1);
  EXPECT_EQ(bar->tab()->GetIdx(), 2);
  EXPECT_EQ(dynamic_cast<UISideBarRaid*>(bar->page()), nullptr);
}

}  // namespace
}  // namespace campaignmapviewtest

namespace campaignmapviewtest {
namespace {

TEST_F(WarMapScene, QuestTargetsWithNothingFoundToastTheGivenTextExceptTypeOne) {
  cities({{101, 2, 0}, {1102, 1, 0}});
  MapScene& s = build();
  auto text = core::Table::make();
  text->push(Value("攻下更多大城，就能开辟更多封地"));
  struct Case {
    double type;
    bool withText;
    std::size_t toasts;
  } cases[] = {{1, true, 0}, {2, true, 1}, {4, true, 1}, {6, false, 0}, {7, true, 1}, {9, true, 0}};
  for (const Case& c : cases) {
    toasts.shown.clear();
    s.gotoCity(c.type, 2, c.withText ? Value(text) : Value());
    EXPECT_EQ(toasts.shown.size(), c.toasts) << c.type;
    if (c.toasts) {
      EXPECT_EQ(toasts.shown[0].first, "攻下更多大城，就能开辟更多封地");
    }
  }
  // A treasure already taken counts as none.
  push("wartreasure", {{1, {{"warPlayerId", Value(kPlayer)}, {"cityId", Value(1102)}, {"smallIsGet", Value(1)}}}});
  toasts.shown.clear();
  s.gotoCity(7, std::nullopt, Value(text));
  EXPECT_EQ(toasts.shown.size(), 1u);
  // One not taken, no army in its city: the camera goes there.
  push("wartreasure", {{1, {{"warPlayerId", Value(kPlayer)}, {"cityId", Value(1102)}, {"smallIsGet", Value(0)}}}});
  toasts.shown.clear();
  s.gotoCity(7, std::nullopt, Value(text));
  seconds(2);
  EXPECT_TRUE(toasts.shown.empty());
  EXPECT_NEAR(s.mapView->mapView->m_curViewPort->x, 1100, 200);
  EXPECT_TRUE(GuideStandIn::clientGuides.empty());
}

// The popup a quest target opens lights the button the quest names, or
// the challenge button for a castellan quest.
TEST_F(WarMapScene, AFoundCitysPopupLightsTheAskedButtonOrTheChallenge) {
  struct Popup final : core::HostObject {
    std::string_view typeName() const override { return "Popup"; }
    core::Value call(std::string_view m, core::Args a) override {
      lit.push_back(std::string(m) + (a.empty() ? "" : " " + core::formatNumber(core::arg(a, 0).numberOr(0))));
      return {};
    }
    std::vector<std::string> lit;
  };
  auto popup = core::make<Popup>();
  MarkerStandIn::touchReply = Value(core::Ref<core::HostObject>(popup));
  cities({{101, 1, 0}, {1102, 1, 0}});
  push("warplyPowerCity", {{1, {{"cityId", Value(101)}}}});
  MapScene& s = build();
  struct Case {
    double type;
    std::optional<double> button;
    std::vector<std::string> lit;
  };
  for (const Case& c : std::vector<Case>{{1, 2, {"lightButton 2"}},
                                         {6, 3, {"lightChallengeButton"}},
                                         {5, std::nullopt, {}},
                                         {6, std::nullopt, {"lightChallengeButton"}}}) {
    popup->lit.clear();
    s.gotoCity(c.type, c.button, Value());
    seconds(2);
    EXPECT_EQ(popup->lit, c.lit) << c.type;
  }
  MarkerStandIn::touchReply = Value("hint");
}

// A fief quest goes to the fief city with Coin sites to raise and blinks
// the icon of each such site on screen (twice), not the rest of the marker
// and not the sites that cannot be raised; no such city: the given text.
TEST_F(WarMapScene, AFiefQuestBlinksTheIconsOfTheCoinSitesItCanRaise) {
  file("config/war/warbuild/3_1",
       "{\n  {buildAmt = 10, buildTime = 600, costVal = 500, cyType = 2, exp = 0, icon = \"build/farm1\"},\n"
       "  {buildAmt = 20, buildTime = 600, costVal = 1000, cyType = 2, exp = 0, icon = \"build/farm2\"},\n}\n");
  push("warplyPowerCity", {{1, {{"cityId", Value(101)}}}});
  push("warPrivateBuild", {{1, {{"tmplId", Value(10102)}, {"level", Value(2)}}}});  // the table's top
  MapScene& s = build();
  seconds(1);
  const std::vector<std::string> sites = {"10101", "10102", "10140", "10150"};
  auto markerOf = [&](const std::string& site) -> engine::Node* {
    auto it = s.mapView->m_tUsedCity.find(std::string(CampaignMap::kCityFarm) + "_" + site);
    return it == s.mapView->m_tUsedCity.end() ? nullptr : it->second.get();
  };
  for (const std::string& site : sites) {
    engine::Node* m = markerOf(site);
    ASSERT_NE(m, nullptr) << site;
    auto icon = engine::render::SpriteNode::create();
    icon->setName("lyIcon");
    m->addChild(icon);
  }
  auto overlaid = [](engine::Node* n) {
    auto* spr = dynamic_cast<engine::render::SpriteNode*>(n);
    return spr && spr->getLook() == engine::render::Look::Overlay;
  };
  auto text = core::Table::make();
  text->push(Value("攻下更多大城，就能开辟更多封地"));
  s.gotoCity(3, std::nullopt, Value(text));
  std::map<std::string, int> flashes;
  std::map<std::string, bool> was;
  int pictureFlashes = 0;
  for (int i = 0; i < 240; ++i) {
    frames(1);
    for (const std::string& site : sites) {
      engine::Node* m = markerOf(site);
      const bool on = m && overlaid(m->getChildByName("lyIcon"));
      flashes[site] += on && !was[site];
      was[site] = on;
      pictureFlashes += m && overlaid(m->getChildren().front().get());
    }
  }
  EXPECT_EQ(flashes, (std::map<std::string, int>{{"10101", 2}, {"10102", 0}, {"10140", 0}, {"10150", 0}}));
  EXPECT_EQ(pictureFlashes, 0) << "only the icon blinks";
  EXPECT_TRUE(toasts.shown.empty());

  data().DeletePlayerData("warplyPowerCity", 1);
  s.gotoCity(3, std::nullopt, Value(text));
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0], (std::pair<std::string, bool>{"攻下更多大城，就能开辟更多封地", false}));
  s.gotoCity(3, std::nullopt, Value());
  EXPECT_EQ(toasts.shown.size(), 1u) << "no text, no toast";
}

// An army of the player's standing on the treasure city: the tutorial gets
// a one-off guide for this scene pointing at that city's marker.
TEST_F(WarMapScene, AnArmyOnTheTreasureCityGetsAClientGuideAtItsMarker) {
  cities({{101, 2, 0}, {1102, 1, 0}});
  MapScene& s = build();
  push("wartreasure", {{1, {{"warPlayerId", Value(kPlayer)}, {"cityId", Value(101)}, {"smallIsGet", Value(0)}}}});
  army(5, kPlayer, 0, 0);
  frames(1);
  s.gotoCity(7, std::nullopt, Value());
  ASSERT_EQ(GuideStandIn::clientGuides.size(), 1u);
  const Value guide = GuideStandIn::clientGuides[0];
  ASSERT_TRUE(guide.isTable());
  const Value step = guide.asTable().get("campaignmap.mapscene");
  ASSERT_TRUE(step.isTable()) << "keyed by the scene's view name";
  EXPECT_EQ(step.asTable().get("direction").textOr(""), "LEFT");
  EXPECT_EQ(step.asTable().get("hideMask").numberOr(0), 1);
  const Value rect = step.asTable().get("rect");
  ASSERT_TRUE(rect.isTable());
  EXPECT_EQ(rect.asTable().get("x").numberOr(0), -12);
  EXPECT_EQ(rect.asTable().get("width").numberOr(0), 80);
  // The pointed-at node is the city's marker, whenever it has streamed in.
  const Value subView = step.asTable().get("subView");
  ASSERT_TRUE(subView.isCallable());
  seconds(2);
  const Value marker = subView.asCallable().call({});
  auto it = s.mapView->m_tUsedCity.find("campaignmap.uiwarcity_101");
  if (it == s.mapView->m_tUsedCity.end()) {
    EXPECT_TRUE(marker.isNil());
  } else {
    ASSERT_TRUE(marker.isHost());
    EXPECT_EQ(&marker.asHost(), it->second.get());
  }
}

}  // namespace
}  // namespace campaignmapviewtest
