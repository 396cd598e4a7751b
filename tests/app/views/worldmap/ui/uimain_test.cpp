// The bottom bar over the shipped city and action-point tables.

#include "app/views/worldmap/ui/uimain.hpp"

#include "app/views/worldmap/ui/noticeticker.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/actpoint/actpointmgr.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/hero/registration.hpp"
#include "app/models/item/registration.hpp"
#include "app/models/skill/registration.hpp"
#include "app/models/soldier/registration.hpp"
#include "app/models/tavern/tavernmgr.hpp"
#include "app/models/team/teammgr.hpp"
#include "app/models/worldmap/mapmanager.hpp"
#include "app/models/worldmap/registration.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "core/table.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/managerbase.hpp"
#include "packages/mvc/viewresloader.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/app/models/currency/economy_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/funcopen_guide.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/stand_ins.hpp"
#include "tests/support/touches.hpp"

namespace {

using worldmap::UIMain;
namespace notice = worldmap::notice;

// Runs the bottom bar against player data, a server clock and frames that the tests control.
// BottomBar installs the schema below, whose field order fixes the order of values in each sync
// call, then sets the clock to noon; open() creates the bar, and records are pushed before or
// after it. Some figures change on a push, others on onUpdate, on tick or after a number of
// frames, so each test moves the clock, the data and the frames separately. Pure rules such as the
// percentages, the switches and the shaking chest are checked without a bar.
constexpr const char* kSchema = R"({
  "player": {"fields": [
    {"name": "gold", "type": "number"}, {"name": "coin", "type": "number"}, {"name": "wood", "type": "number"},
    {"name": "stone", "type": "number"}, {"name": "iron", "type": "number"}, {"name": "crystal", "type": "number"},
    {"name": "skillExp", "type": "number"}, {"name": "actionpt", "type": "number"}, {"name": "token", "type": "number"},
    {"name": "soldierium", "type": "number"}, {"name": "honor", "type": "number"},
    {"name": "achieve", "type": "number"}, {"name": "silver", "type": "number"},
    {"name": "name", "type": "string"}, {"name": "level", "type": "number"}, {"name": "warGuide", "type": "number"}]},
  "dsplayerinfo": {"fields": [{"name": "infoPlayerId", "type": "number"}, {"name": "countryId", "type": "number"}]},
  "warcountry": {"fields": [{"name": "countryId", "type": "number"}, {"name": "assembleCityId", "type": "number"},
                            {"name": "assembleEndTime", "type": "number"}]},
  "actPoint": {"fields": [{"name": "currencyType", "type": "number"}, {"name": "buyAmt", "type": "number"},
                          {"name": "freshTime", "type": "number"}]},
  "homebuilding": {"fields": [
    {"name": "tmplId", "type": "number"}, {"name": "level", "type": "number"},
    {"name": "upgradeTime", "type": "number"}, {"name": "refreshTime", "type": "number"},
    {"name": "posId", "type": "number"}, {"name": "upgradeCsKey", "type": "string"}]},
  "item": {"fields": [{"name": "tmplId", "type": "number"}, {"name": "stack", "type": "number"}]},
  "notice": {"fields": [{"name": "startTime", "type": "number"}, {"name": "endTime", "type": "number"},
                        {"name": "intervalTime", "type": "number"}, {"name": "content", "type": "string"}]},
  "map": {"fields": [{"name": "mapId", "type": "number"}, {"name": "posX", "type": "number"},
                     {"name": "posY", "type": "number"}]},
  "mapOpen": {"fields": [{"name": "mapId", "type": "number"}, {"name": "bonus", "type": "number"}]},
  "building": {"fields": [{"name": "tmplId", "type": "number"}, {"name": "status", "type": "number"}]},
  "tavern": {"fields": [{"name": "goldFreeTime", "type": "number"}, {"name": "refreshTime", "type": "number"},
                        {"name": "amount", "type": "number"}]},
  "hero": {"fields": [{"name": "tmplId", "type": "number"}, {"name": "level", "type": "number"},
                      {"name": "star", "type": "number"}]},
  "herotrain": {"fields": [{"name": "heroId", "type": "number"}, {"name": "endTime", "type": "number"}]},
  "soldier": {"fields": [{"name": "tmplId", "type": "number"}, {"name": "level", "type": "number"},
                         {"name": "star", "type": "number"}]},
  "homesoldier": {"fields": [{"name": "tmplId", "type": "number"}, {"name": "level", "type": "number"},
                             {"name": "amount", "type": "number"}]},
  "team": {"fields": [{"name": "pos", "type": "number"}, {"name": "heroId", "type": "number"},
                      {"name": "status", "type": "number"}]},
  "teamsoldier": {"fields": [{"name": "teamId", "type": "number"}, {"name": "pos", "type": "number"},
                             {"name": "tmplId", "type": "number"}, {"name": "level", "type": "number"},
                             {"name": "amount", "type": "number"}]}
})";

// The world map as the bar follows it: a ground layer whose marker may be
// missing, and the camera the pointer's tap moves.
class StubGround final : public engine::Node {
 public:
  // Left null until a test places the player; the bar then gets nil for sprPlayer and has no
  // target to point at.
  core::Ref<engine::Node> marker;
  core::Value member(std::string_view name) override {
    // A null reference is turned into nil here, so the bar meets a missing marker and not a host
    // value without an object.
    if (name == "sprPlayer") return marker ? core::Value(marker) : core::Value();
    return Node::member(name);
  }
};

// Offers the bar just what it asks of a map scene: the ground layer, the present view port with
// scale 0.5, and the camera move, whose first argument is recorded.
class StubMapScene final : public core::HostObject {
 public:
  core::Ref<StubGround> ground = core::make<StubGround>();
  std::vector<core::Value> moves;
  std::string_view typeName() const override { return "StubMapScene"; }
  core::Value member(std::string_view name) override {
    if (name == "m_groundLayer") return core::Value(core::Ref<engine::Node>(ground.get()));
    if (name == "m_curViewPort") return core::Value(core::Table::map({{core::Value("scale"), core::Value(0.5)}}));
    return {};
  }
  core::Value call(std::string_view method, core::Args args) override {
    // Only the camera move is kept; other calls are ignored and answer nil like this one.
    if (method == "MoveCameraViewPort") moves.push_back(core::arg(args, 0));
    return {};
  }
};

// Both figures cap at 100, and they part at the ends: 0 of 300 gives 0 for the action points but 1
// for the ring, and a limit of 0 or below gives 0 for the points but 100 for the ring.
TEST(BottomBarFigures, ActionPointsAndTheExperienceRingNeverNaN) {
  struct Case {
    double value, limit, act, ring;
  } cases[] = {
      {320, 300, 100, 100}, {300, 300, 100, 100}, {150, 300, 50, 50}, {0, 300, 0, 1}, {10, 0, 0, 100}, {10, -1, 0, 100},
  };
  for (const Case& c : cases) {
    const double act = worldmap::ActPointPercent(c.value, c.limit);
    const double ring = worldmap::ExpRingPercent(c.value, c.limit);
    EXPECT_FALSE(std::isnan(act) || std::isnan(ring));
    EXPECT_DOUBLE_EQ(act, c.act) << c.value << "/" << c.limit;
    EXPECT_DOUBLE_EQ(ring, c.ring) << c.value << "/" << c.limit;
  }
}

// The world map offers the war and city switches, the city the war switch and the way out, a
// campaign none of them.
TEST(BottomBarFigures, SwitchesByMapKind) {
  struct Case {
    int uiType;
    bool toWar, toCity, outCity;
  } cases[] = {
      {UIMain::MAP, true, true, false}, {UIMain::CITY, true, false, true}, {UIMain::CAMPAIGN, false, false, false}};
  for (const Case& c : cases) {
    const UIMain::Switches s = UIMain::SwitchesFor(c.uiType);
    EXPECT_EQ(s.toWar, c.toWar) << c.uiType;
    EXPECT_EQ(s.toCity, c.toCity) << c.uiType;
    EXPECT_EQ(s.outCity, c.outCity) << c.uiType;
  }
}

class BottomBar : public economytest::EconomyFixture {
 protected:
  void SetUp() override {
    EconomyFixture::SetUp();
    // The schema replaces the one the economy fixture works with, and resetData follows so that no
    // record laid out by the old field order remains.
    data().setDataStruct(native::playerdata::parseSchema(kSchema, "bottom bar schema"));
    data().resetData();
    // The real sheets, so that no test leaves placeholder frames cached.
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR, std::string(GAME_SOURCE_DIR) + "/res"});
    worldmap::registerUIMain();
    app::registerUIEmptyView();
    root_ = engine::Node::create();
    engine::Director::instance().runWithScene(root_);
    clockAt(economytest::kNoon);
    // Cleared last, so that a test reading the log finds its own lines and not those of the
    // set-up.
    testsupport::clearLog();
  }
  // The bar leaves the scene and both references are dropped while the services it uses still
  // exist; the timer's state is reset after the base has finished.
  void TearDown() override {
    if (bar_) bar_->removeFromParent();
    bar_ = nullptr;
    root_ = nullptr;
    EconomyFixture::TearDown();
    app::SyncTimer::resetState();
  }
  void registerMore() override {
    app::SyncTimer::resetState();
    cost::registerCostMgr();
    actpoint::registerActPointMgr();
    city::registerCityMgr();
  }
  // Sets the server time by building the timer anew and feeding it a time-sync message. The two
  // long values must be written in this order, the time first. Frames stepped afterwards do not
  // replace this call when a test needs a later date.
  void clockAt(std::int64_t time) {
    app::SyncTimer::resetState();
    app::SyncTimer::Install();
    app::SyncTimer::Init();
    auto m = native::QelNetMsg::create();
    m->WriteType(native::MSG_TAG::Base_TimeSync);
    m->WriteLLong(time);
    m->WriteLLong(0);
    wire.serverSends(m);
  }
  void player(double actionPoints, const char* name = "开发者", double warGuide = 0) {
    // The first 13 values are the number fields from gold to silver, and index 7 among them is
    // actionpt. Name, level and warGuide are appended after them, as the schema orders them.
    std::vector<core::Value> v(13, core::Value(0));
    v[7] = core::Value(actionPoints);
    v.push_back(core::Value(name));
    v.push_back(core::Value(3));
    v.push_back(core::Value(warGuide));
    sync("player", {{1, std::move(v)}});
    // The action-point record goes with the player's: currency type 8, nothing bought, refreshed
    // at noon.
    sync("actPoint", {{8, {core::Value(8), core::Value(0), core::Value(static_cast<double>(economytest::kNoon))}}});
  }
  // The building's template id doubles as the record's key, so a second call for the same id
  // changes its level instead of adding a building.
  void record(double id, double level) {
    sync(
        "homebuilding",
        {{id, {core::Value(id), core::Value(level), core::Value(0), core::Value(0), core::Value(0), core::Value("")}}});
  }
  // The id is only the record's key and is not among the values; the ticker uses it to remember
  // when a notice was last queued.
  void notice(double id, double start, double end, double interval, const char* text) {
    sync("notice", {{id, {core::Value(start), core::Value(end), core::Value(interval), core::Value(text)}}});
  }
  // Moves animations and scheduled updates in steps of 1/60 s, to within a frame of the wanted
  // time. Server time is set by clockAt.
  void frames(float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) engine::Director::instance().step(1.0f / 60);
  }
  // Looks inside bar_, so open() has to come first.
  engine::Node* bound(const char* name) { return app::ViewUtil::BoundNode(*bar_, name); }
  // Without a scene of its own the bar gets root_, which is enough for the city. A world-map test
  // passes a StubMapScene so that the bar has a ground layer to follow.
  UIMain& open(int uiType = UIMain::CITY, core::Value scene = {}) {
    const core::Value args[] = {core::Value(uiType), scene.isNil() ? core::Value(root_) : scene};
    auto v = app_->createView(UIMain::kViewName, core::Args(args, 2));
    // Keeps the view alive for the test and lets bound() and TearDown reach it.
    bar_ = v;
    root_->addChild(v);
    return *dynamic_cast<UIMain*>(v.get());
  }

  testsupport::Wire wire;
  core::Ref<engine::Node> root_;
  core::Ref<app::ViewBase> bar_;
};

TEST_F(BottomBar, ActionPointsDrawAgainstTheirMaximum) {
  struct Case {
    double points;
    const char* text;
    double percent;
  } cases[] = {{320, "320/300", 100}, {300, "300/300", 100}, {0, "0/300", 0}};
  // Opened before a player record exists, so the bar has to come up without one; the rows then
  // push theirs.
  UIMain& bar = open();
  for (const Case& c : cases) {
    player(c.points);
    bar.onUpdate();
    EXPECT_EQ(bar.actPointText(), c.text);
    // A bar that draws no percentage would give -1 here and match none of the rows.
    EXPECT_DOUBLE_EQ(bar.actPointPercent().value_or(-1), c.percent) << c.text;
  }
}

TEST_F(BottomBar, TheQuickBarGreysByFunctionAndBuilding) {
  player(100);
  // The only building record there is, and at level 0. Functions that need a building which has no
  // record stay grey.
  record(108, 0);
  UIMain& bar = open();
  EXPECT_EQ(bar.typeUI(), UIMain::CITY);
  struct Case {
    int func;
    bool grey;
  } cases[] = {
      {UIMain::Func_Country, true},  // no tutorial in this build: closed
      {city::CityMgr::BuildingFunc_Tavern, true},
      {city::CityMgr::BuildingFunc_Barrack, true},
      {city::CityMgr::BuildingFunc_Hero, false},  // opens at level 0
      {city::CityMgr::BuildingFunc_Soldier, false},
      {city::CityMgr::BuildingFunc_Blacksmith, true},
      {city::CityMgr::BuildingFunc_Team, false},
      {city::CityMgr::BuildingFunc_Storage, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bar.quickGrey(c.func), c.grey) << c.func;
    EXPECT_FALSE(bar.quickDot(c.func)) << c.func;
  }
  // A grey button still takes taps and answers with the reason: an unbuilt building for the
  // storage, a closed function for the country.
  bar.tapQuick(city::CityMgr::BuildingFunc_Storage);
  ASSERT_FALSE(toasts.shown.empty());
  EXPECT_EQ(toasts.shown.back(), std::make_pair(std::string("仓库尚未建造"), false));
  bar.tapQuick(UIMain::Func_Country);
  EXPECT_EQ(toasts.shown.back(), std::make_pair(std::string("需要开启世界地图"), false));
}

TEST_F(BottomBar, CreatedAgainItIsTheSameViewWithTheNewKind) {
  player(100);
  UIMain& first = open();
  // Only taken off the scene: bar_ still holds the view, and creating it again must hand back this
  // object with the new kind and not a second bar.
  bar_->removeFromParent();
  const core::Value args[] = {core::Value(static_cast<int>(UIMain::MAP)), core::Value(root_)};
  auto again = app_->createView(UIMain::kViewName, core::Args(args, 2));
  EXPECT_EQ(again.get(), &first);
  EXPECT_EQ(first.typeUI(), UIMain::MAP);
  // bar_ refers to the same object, so TearDown takes it off the root again.
  root_->addChild(again);
}

TEST_F(BottomBar, TheTickerOpensScrollsEachTextOnceAndCloses) {
  player(100);
  UIMain& bar = open();
  engine::Node* panel = bound("ndNotice");
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->isVisible()) << "nothing queued";
  ASSERT_EQ(bar.noticeLines().size(), 2u);
  const double noon = static_cast<double>(economytest::kNoon);
  // Already running and with interval 0, so it is due at once and only once. The second notice
  // starts 5000 s later and must not hold up or join the first.
  notice(1, noon - 60, noon + 600, 0, "第一条公告");
  notice(2, noon + 5000, noon + 6000, 0, "还没开始");
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(bar.noticeAnima(), 2) << "the panel's fade and the first line's first leg";
  // Two line nodes exist so that a new text can enter while the old one is still leaving; the
  // visible one is the line now moving.
  engine::Node* first = nullptr;
  for (const auto& l : bar.noticeLines())
    if (l->isVisible()) first = l.get();
  ASSERT_NE(first, nullptr);
  const float W = bound("lyNotice")->getContentSize().width;
  EXPECT_FLOAT_EQ(first->getPosition().x, W) << "enters at the strip's right end";
  const float w = first->getContentSize().width;
  EXPECT_GT(w, 0);
  // The first leg brings the line's right end to a quarter of the strip at 120 units per second.
  // For a text of 200 on a strip of 600 that is from 600 to -50, 650 / 120 or about 5.4 s.
  const notice::Legs legs = notice::LegsFor(w, W);
  // The panel's fade ends first, which takes the count of running animations from 2 to 1; the
  // line's first leg is the one left.
  frames(notice::kFadeSeconds + 0.05f);
  EXPECT_TRUE(bar.noticeOpen());
  EXPECT_EQ(bar.noticeAnima(), 1);
  frames(legs.firstSeconds - notice::kFadeSeconds);
  EXPECT_EQ(bar.noticeAnima(), 1) << "the first leg has a frame or two to go";
  frames(0.1f);
  // Nothing more was due: the panel closes while the line goes on.
  EXPECT_EQ(bar.noticeAnima(), 1) << "the closing fade";
  EXPECT_TRUE(first->isVisible());
  // Only the panel's closing fade is still counted; when it ends the count reaches 0 and the
  // ticker is closed, whatever the line's second leg is doing.
  frames(notice::kFadeSeconds + 0.05f);
  EXPECT_FALSE(panel->isVisible());
  EXPECT_FALSE(bar.noticeOpen());
  EXPECT_EQ(bar.noticeAnima(), 0);
  // With interval 0 the notice never comes back, not even after ten seconds.
  frames(notice::kRefreshSeconds + 0.5f);
  EXPECT_FALSE(panel->isVisible());
  // The polls with nothing due pass over the second notice until it starts.
  clockAt(economytest::kNoon + 5000);
  bool shown = false;
  // The start is noticed at the next poll, somewhere within the refresh time. Looking every
  // quarter second and keeping the result catches the panel whenever it opens.
  for (float t = 0; t < notice::kRefreshSeconds + 0.5f; t += 0.25f) {
    frames(0.25f);
    shown = shown || panel->isVisible();
  }
  EXPECT_TRUE(shown) << "the second notice at its start";
}

TEST_F(BottomBar, InTheCityThePointerNeverShows) {
  player(100);
  open(UIMain::CITY);
  // A full second gives the pointer's periodic check time to run, so staying hidden is its answer
  // and not just the starting state.
  frames(1);
  EXPECT_FALSE(bound("playerPointer")->isVisible());
  engine::Node* bt = bound("btnPointer");
  for (const char* name : {"img0", "img1", "img3"})
    EXPECT_EQ(bt->getChildByName(name)->isVisible(), std::string(name) == "img0") << "no img2: the default face";
}

TEST_F(BottomBar, HoldsTheMainSheetAfterTheMapHasGivenItsPreloadBack) {
  // A map's preload holds the sheet while the scene is made and gives it
  // back after; the currency bar beside this bar draws its glyphs from it
  // at every later change.
  auto& sheet = engine::assets::SpriteFrameCache::instance();
  const std::optional<std::string> preload = app::ViewResLoader::Load({"spritesheets/mainmenu.spritesheet"});
  ASSERT_TRUE(preload);
  // Loading ends in two parts: waitForLoads waits for the textures and a frame lets the result
  // arrive. The loop stops at the sheet's frame or after 100 rounds, and the assertion below tells
  // which.
  for (int i = 0; i < 100 && !sheet.findSpriteFrame("mainmenu/fnt48.png"); ++i) {
    engine::assets::TextureCache::instance().waitForLoads();
    frames(1.0f / 60);
  }
  ASSERT_NE(sheet.findSpriteFrame("mainmenu/fnt48.png"), nullptr);
  player(100);
  open(UIMain::MAP);
  // The bar was opened while the preload still held the sheet, so from here on the bar's own hold
  // is all that can keep it cached.
  app::ViewResLoader::Unload(preload);
  frames(0.1f);
  EXPECT_NE(sheet.findSpriteFrame("mainmenu/fnt48.png"), nullptr);
}

TEST_F(BottomBar, WithoutAChannelTheFacebookButtonStaysHidden) {
  player(100);
  open(UIMain::CITY);
  frames(1);
  ASSERT_NE(bound("btnFacebook"), nullptr);
  EXPECT_FALSE(bound("btnFacebook")->isVisible());
}

TEST_F(BottomBar, OnTheWorldMapThePointerFollowsTheMarkerOffScreen) {
  player(100);
  auto scene = core::make<StubMapScene>();
  // The ground has to be in the running scene, since the marker's place on screen is worked out
  // from its position in the node tree.
  root_->addChild(scene->ground);
  UIMain& bar = open(UIMain::MAP, core::Value(core::Ref<core::HostObject>(scene.get())));
  engine::Node* pointerNode = bound("playerPointer");
  engine::Node* bt = bound("btnPointer");
  // The face follows the kind of map: img1 for the world map, where the city falls back to img0.
  EXPECT_TRUE(bt->getChildByName("img1")->isVisible());
  EXPECT_FALSE(bt->getChildByName("img0")->isVisible());
  ASSERT_EQ(bar.pointerOutline().vertexs.size(), 4u);
  frames(1);
  EXPECT_FALSE(pointerNode->isVisible()) << "no marker: as it was after init";
  // With no marker there is nowhere to move the camera, so the tap must not reach the scene.
  bar.onPointerTap();
  EXPECT_TRUE(scene->moves.empty());

  const engine::Size screen = engine::Director::instance().getVisibleSize();
  scene->ground->marker = engine::Node::create();
  scene->ground->addChild(scene->ground->marker);
  scene->ground->marker->setPosition(screen.width / 2, -2000);  // far below the centre
  frames(0.35f);
  EXPECT_TRUE(pointerNode->isVisible());
  // Rotation 0 means the arrow points down, which is why a marker straight below the centre needs
  // no turn.
  EXPECT_NEAR(bound("pointerAnchor")->getRotation(), 0, 1e-3) << "straight below";
  EXPECT_NEAR(pointerNode->getPosition().x, screen.width / 2, 1e-3);
  // The pointer sits where the line from the centre to the marker leaves the outline; for a marker
  // right below that is the lower edge, at the x of the centre.
  EXPECT_NEAR(pointerNode->getPosition().y, bar.pointerOutline().vertexs[0].y, 1e-3) << "on the outline's lower edge";
  // The pointer fades in and is visible before it is opaque, so full opacity is asked for only
  // after another half second.
  frames(0.5f);
  EXPECT_EQ(pointerNode->getOpacity(), 255);

  scene->ground->marker->setPosition(screen.width, screen.height);  // the corner counts as on screen
  // Covers the wait for the next check of the marker and the fade after it; visibility goes only
  // when the fade has ended.
  frames(0.65f);
  EXPECT_FALSE(pointerNode->isVisible()) << "faded out within 0.3 s to 0.6 s";

  bar.onPointerTap();
  ASSERT_EQ(scene->moves.size(), 1u);
  const core::Table& view = scene->moves[0].asTable();
  // The view port handed to the camera repeats the scene's own scale, 0.5, and changes only the
  // position, here to the marker's.
  EXPECT_EQ(view.get("scale").numberOr(0), 0.5) << "the scale stays";
  EXPECT_EQ(view.get("pos").asTable().get("x").numberOr(0), screen.width);
  scene->ground->removeFromParent();
}

TEST_F(BottomBar, TheActionPointLockKeepsTheLaterExpiryAndHoldsWhileItIsLater) {
  const std::int64_t T = economytest::kNoon;
  player(100);
  UIMain& bar = open();
  EXPECT_EQ(bar.actPointText(), "100/300");
  // While a lock runs, the bar shows the old figure although the store already has the new one, so
  // that icons in flight can arrive first. This lock ends at T + 3.
  bar.LockActionPoint("AnimationUtil", 3);
  bar.LockActionPoint("AnimationUtil", 1);  // shorter: the first expiry stays
  // The store changes under the lock; the bar must go on showing 100 until the lock ends and then
  // jump to 150.
  player(150);
  struct Step {
    std::int64_t at;
    bool held;
    // The lock holds while its end is later than the present: at T + 2 it does, and at T + 3, the
    // end itself, it no longer does.
    const char* shown;
  } steps[] = {{T, true, "100/300"}, {T + 2, true, "100/300"}, {T + 3, false, "150/300"}, {T + 9, false, "150/300"}};
  for (const Step& s : steps) {
    clockAt(s.at);
    bar.onUpdate();
    EXPECT_EQ(bar.IsLockActionPoint(), s.held) << s.at - T;
    EXPECT_EQ(bar.actPointText(), s.shown) << s.at - T;
  }
}

TEST_F(BottomBar, TagsReleaseOneByOneAndFlyInsFeedTheFigures) {
  player(100);
  UIMain& bar = open();
  // Releasing a tag that was never locked must change nothing.
  bar.UnlockActionPoint("never held");
  EXPECT_FALSE(bar.IsLockActionPoint());
  bar.LockActionPoint("AnimationUtil", 3);
  bar.LockActionPoint("other", 10);
  player(120);  // the reward has landed in the store; the icons still fly
  // Adds to the shown figure, not to the store: 100 + 5 is 105 and 15 more make 120, which is
  // where the store already stands when the lock goes.
  bar.AddActionPoint(5);
  EXPECT_EQ(bar.actPointText(), "105/300");
  // Emptied between the two additions, so the line looked for below can only come from the second
  // one, made while the first grow still runs.
  testsupport::clearLog();
  bar.AddActionPoint(15);
  EXPECT_EQ(bar.actPointText(), "120/300") << "the figures follow during a running grow";
  EXPECT_TRUE(testsupport::loggedInfo("scale up action is not done"));
  bar.UnlockActionPoint("AnimationUtil");
  EXPECT_TRUE(bar.IsLockActionPoint()) << "the other tag still holds";
  bar.UnlockActionPoint("other");
  EXPECT_FALSE(bar.IsLockActionPoint());
  // Lets the grow and the shrink after it finish; a second grow started on top of the first could
  // leave the icon at another size.
  frames(0.5f);
  engine::Node* icon = bound("iconActPt");
  EXPECT_FLOAT_EQ(icon->getScaleX(), 1) << "grown and shrunk back";
  // The places where flying rewards land; each is empty if its target is not there, so having a
  // value is checked before two are compared.
  for (auto pos : {bar.GetXPDestPos(), bar.GetHeroXPDestPos(), bar.GetItemDestPos()}) EXPECT_TRUE(pos.has_value());
  EXPECT_LT(bar.GetHeroXPDestPos()->x, bar.GetItemDestPos()->x) << "the hero button stands left of the storage";
}

TEST_F(BottomBar, PictureOfTheTickerAndThePointer) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  player(100);
  auto scene = core::make<StubMapScene>();
  root_->addChild(scene->ground);
  UIMain& bar = open(UIMain::MAP, core::Value(core::Ref<core::HostObject>(scene.get())));
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  scene->ground->marker = engine::Node::create();
  scene->ground->addChild(scene->ground->marker);
  // Off screen on both axes, so the arrow has to turn to a slanted angle that can be told apart
  // from the straight ones.
  scene->ground->marker->setPosition(screen.width + 900, screen.height + 300);  // up and to the right
  notice(1, static_cast<double>(economytest::kNoon) - 5, static_cast<double>(economytest::kNoon) + 600, 0,
         "服务器将于今晚维护");
  frames(1.5f);
  const engine::render::Image shot = testsupport::shootPicture(made, "bottombar.png");
  // The picture may have another size than the visible area, so scene units are scaled to pixels
  // on each axis.
  const float sx = static_cast<float>(shot.width) / screen.width;
  const float sy = static_cast<float>(shot.height) / screen.height;
  auto at = [&](engine::Vec2 p) {
    // Scene y counts from the bottom and picture rows from the top, hence the flip.
    return shot.at(static_cast<int>(p.x * sx), shot.height - 1 - static_cast<int>(p.y * sy));
  };
  // The arrow's head, yellow, lies toward the marker beside the map face.
  const engine::Vec2 p = bound("playerPointer")->getPosition();
  const engine::Vec2 target = scene->ground->convertToWorldSpace(scene->ground->marker->getPosition());
  const float dx = target.x - screen.width / 2, dy = target.y - screen.height / 2;
  const float len = std::sqrt(dx * dx + dy * dy);
  // Dividing by the length leaves a direction of length 1; 18 units along it from the pointer's
  // middle reach the arrow's head.
  const auto head = at({p.x + dx / len * 18, p.y + dy / len * 18});
  EXPECT_GT(head.r, 200) << "the arrow's head near " << p.x << "," << p.y;
  EXPECT_GT(head.g, 150);
  EXPECT_LT(head.b, 120);
  // Down is 0, right is -90 and up is 180 degrees away from down, so a marker to the upper right
  // gives an angle between -180 and -90.
  EXPECT_LT(bound("pointerAnchor")->getRotation(), -90) << "turned toward the upper right";
  EXPECT_GT(bound("pointerAnchor")->getRotation(), -180);
  // The ticker's panel is the dark strip near the top.
  const engine::Node* panel = bound("ndNotice");
  ASSERT_TRUE(panel->isVisible());
  scene->ground->removeFromParent();
  (void)bar;
}

// The guide, not built here: opens the functions the test sets.
using GuideDots = testsupport::FuncOpenGuideStandIn;

TEST_F(BottomBar, TheDotTableAndTheTickThatSetsIt) {
  // The features' real models over the game's files.
  testsupport::StandIns managers;
  // The guide decides which functions count as opened. Each row sets its own list through
  // GuideDots::open.
  managers.service<app::Tutorial>(GuideDots::instance());
  skill::registerSkillModels();
  item::registerItemModels();
  hero::registerHeroModels();
  soldier::registerSoldierModels();
  team::registerTeamMgr();
  tavern::registerTavernMgr();
  player(100);
  // Building 108 at level 1 belongs to the whole table; the rows vary only the records deleted at
  // the start of each case.
  record(108, 1);
  using V = core::Value;
  const double now = static_cast<double>(economytest::kNoon);
  // The first value is goldFreeTime: a time before now means a free draw is ready, a later one
  // that it is still to come.
  auto freeDraw = [&](double at) { sync("tavern", {{1, {V(at), V(0), V(0)}}}); };
  // The rare kind 5101 unlocks for 10 of item 30001.
  auto unlockItems = [&](double held) { sync("item", {{1, {V(30001), V(held)}}}); };
  // A reserve of kind 1101 at level 3 above team 1's stack of it at level 1.
  auto veteran = [&] {
    // The same kind stands at level 3 in the reserve and at level 1 in the team, and that gap is
    // what lights the team's dot.
    sync("soldier", {{1, {V(1101), V(3), V(0)}}});
    sync("team", {{1, {V(1), V(0), V(0)}}});
    sync("teamsoldier", {{1, {V(1), V(1), V(1101), V(1), V(10)}}});
  };
  struct Case {
    const char* what;
    int func;
    std::function<void()> given;
    std::set<double> open;
    bool dot;
  } cases[] = {
      {"a free draw, the tavern closed", city::CityMgr::BuildingFunc_Tavern, [&] { freeDraw(now - 1); }, {}, false},
      {"a free draw", city::CityMgr::BuildingFunc_Tavern, [&] { freeDraw(now - 1); }, {6}, true},
      {"the free draw not yet", city::CityMgr::BuildingFunc_Tavern, [&] { freeDraw(now + 60); }, {6}, false},
      {"a hero's training ended",
       city::CityMgr::BuildingFunc_Hero,
       [&] {
         sync("hero", {{7, {V(1), V(1), V(1)}}});
         sync("herotrain", {{1, {V(7), V(now - 1)}}});
       },
       {hero::HeroManager::kFuncHeroTrain},
       true},
      {"a rare kind's items held", city::CityMgr::BuildingFunc_Soldier, [&] { unlockItems(10); }, {}, true},
      {"one item short", city::CityMgr::BuildingFunc_Soldier, [&] { unlockItems(9); }, {}, false},
      {"a veteran reserve", city::CityMgr::BuildingFunc_Team, veteran, {}, true},
      {"no teams", city::CityMgr::BuildingFunc_Team, [] {}, {}, false},
      {"the bag is never new for the bar", city::CityMgr::BuildingFunc_Storage, [&] { unlockItems(10); }, {}, false},
      {"the nation view is not in this build", UIMain::Func_Country, [] {}, {2}, false},
  };
  UIMain& bar = open();
  // Records go first, then the row's own are pushed and the opened functions set, so a dot can
  // only come from the row itself.
  for (const Case& c : cases) {
    for (const char* tag : {"tavern", "hero", "herotrain", "soldier", "team", "teamsoldier", "item"})
      data().DeletePlayerDataAll(tag);
    c.given();
    GuideDots::open = c.open;
    EXPECT_EQ(bar.IsDotOn(c.func), c.dot) << c.what;
  }
  // The last rows leave a free draw's or an item's record behind only if they pushed one; both
  // kinds are removed so that the refresh below starts from known data.
  for (const char* tag : {"tavern", "item"}) data().DeletePlayerDataAll(tag);
  veteran();
  freeDraw(now - 1);
  GuideDots::open = {6};
  // A full refresh sets the dots of the building functions but leaves the tavern's alone, because
  // a free draw falls due by time passing and is looked at on the tick.
  bar.onUpdate();
  EXPECT_TRUE(bar.quickDot(city::CityMgr::BuildingFunc_Team)) << "building functions: every full refresh";
  EXPECT_FALSE(bar.quickDot(city::CityMgr::BuildingFunc_Tavern)) << "the tavern's dot: the tick only";
  bar.tick();
  EXPECT_TRUE(bar.quickDot(city::CityMgr::BuildingFunc_Tavern));
}

struct Counted final : app::ViewBase {
  // Static, so a test can read it without holding the view; it outlives the test and has to be set
  // back to 0 before use.
  static inline int made = 0;
  static inline engine::Node* given = nullptr;
  Counted(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {
    ++made;
    const core::Value& a = core::arg(args, 0);
    // A first argument that is no host object gives null instead of a failed conversion, and the
    // comparison in the test then reports it.
    given = a.isHost() ? dynamic_cast<engine::Node*>(&a.asHost()) : nullptr;
  }
};

TEST_F(BottomBar, APlayerWithoutANameGetsTheDialogOnce) {
  testsupport::StandIns views;
  views.view<Counted>("base.view.uinameplayer");
  Counted::made = 0;
  player(100);
  UIMain& bar = open();
  EXPECT_EQ(Counted::made, 0);
  // A name of "-" stands for a player who has not chosen one yet.
  player(100, "-");
  // Two refreshes with the name still missing: the second must find that the dialog has been made
  // and not open another.
  bar.onUpdate();
  bar.onUpdate();
  EXPECT_EQ(Counted::made, 1);
  ASSERT_NE(bar.namingDialog(), nullptr);
  EXPECT_EQ(bar.namingDialog()->getParent(), &bar) << "opened with the bar as its parent";
  EXPECT_EQ(Counted::given, &bar) << "the dialog is told the node to open on";
  // Closing the dialog without giving a name does not make the bar ask again.
  bar.namingDialog()->removeFromParent();
  bar.onUpdate();
  EXPECT_EQ(Counted::made, 1) << "at most once in the bar's life";
}

TEST_F(BottomBar, TheAssembleButtonShowsWhileTheCountryCallsAndCountsDown) {
  const double noon = static_cast<double>(economytest::kNoon);
  // The player's own id picks the dsplayerinfo record, so it has to equal the key 501 used below.
  data().m_nPlayerID = core::Value(501);
  struct Case {
    int uiType;
    // The button needs all of it: a city or world map, a country other than 0, warGuide of at
    // least 3, a city other than 0, and an end later than now. An end equal to noon is already
    // over.
    double countryId, warGuide, cityId, end;
    bool shown;
  } cases[] = {
      {UIMain::CITY, 3, 3, 77, noon + 100, true},      {UIMain::MAP, 3, 5, 77, noon + 100, true},
      {UIMain::CAMPAIGN, 3, 3, 77, noon + 100, false}, {UIMain::CITY, 0, 3, 77, noon + 100, false},
      {UIMain::CITY, 3, 2, 77, noon + 100, false},     {UIMain::CITY, 3, 3, 0, noon + 100, false},
      {UIMain::CITY, 3, 3, 77, noon, false},
  };
  player(100);
  UIMain& bar = open();
  for (const Case& c : cases) {
    player(100, "开发者", c.warGuide);
    sync("dsplayerinfo", {{501, {core::Value(501), core::Value(c.countryId)}}});
    sync("warcountry", {{c.countryId, {core::Value(c.countryId), core::Value(c.cityId), core::Value(c.end)}}});
    // Runs the bar's set-up again on the same view with this row's kind and records, in place of
    // opening a new bar for each row.
    bar.init(c.uiType, core::Value(root_));
    EXPECT_EQ(bar.assembleShown(), c.shown) << c.uiType << " " << c.countryId << " " << c.warGuide << " " << c.cityId;
    // These records are keyed by country, so one left behind would still call for the next row
    // with the same country.
    data().DeletePlayerDataAll("warcountry");
  }
  // Shown, then the count-down reaches 0 and hides it.
  player(100, "开发者", 3);
  sync("warcountry", {{3, {core::Value(3), core::Value(77), core::Value(noon + 2)}}});
  sync("dsplayerinfo", {{501, {core::Value(501), core::Value(3)}}});
  bar.init(UIMain::CITY, core::Value(root_));
  ASSERT_TRUE(bar.assembleShown());
  // One second past the end at noon + 2. The count-down notices it when it next runs, which the
  // 1.2 s of frames allow for.
  clockAt(economytest::kNoon + 3);
  frames(1.2f);
  EXPECT_FALSE(bar.assembleShown());
}

// Each bit of the bonus is one small chest: 0b011 with three entries misses the third, while the
// extra bit of 0b1111 does no harm. A bonus of -1 means the big chest is taken, and an empty list
// has nothing to shake for.
TEST(BottomBarBox, ShakesWhenEveryEntryIsHeldAndEverySmallBoxClaimed) {
  struct Case {
    double bonus;
    std::vector<bool> held;
    bool shakes;
  } cases[] = {
      {0b111, {true, true, true}, true},
      {0b011, {true, true, true}, false},
      {0b111, {true, false, true}, false},
      {-1, {true, true, true}, false},
      {0, {}, false},
      {0b1111, {true, true, true}, true},
      {0b101, {true, true, true}, false},
      // A bonus beyond 32 bits is no set of chests; row 32 has no chest bit to claim.
      {4294967295.0, {true}, false},
      {2147483647.0, std::vector<bool>(32, true), false},
  };
  for (const Case& c : cases) EXPECT_EQ(UIMain::BoxShakes(c.bonus, c.held), c.shakes) << c.bonus;
}

// A map the world map cannot show is no way out: the city stays. The map
// model shows the player's map when its description reads (the shipped
// map 1 does, map 99 has none).
TEST_F(BottomBar, LeavingTheCityNeedsAMapTheWorldMapCanShow) {
  // Declared before the registration that is given it, so it is destroyed after it.
  testsupport::RecordingSceneEntry scenes;
  testsupport::StandIns more;
  more.service<app::SceneEntry>(scenes);
  worldmap::registerMapManager();
  UIMain& bar = open(UIMain::CITY);
  // The map that cannot be shown comes first; the same bar must still be able to leave once the
  // record names map 1.
  for (bool shown : {false, true}) {
    SCOPED_TRACE(shown);
    testsupport::clearLog();
    sync("map", {{1, {core::Value(shown ? 1 : 99), core::Value(0), core::Value(0)}}});
    scenes.entered.clear();
    bar.onOutCity();
    EXPECT_EQ(scenes.entered, shown ? std::vector<std::string>{"worldmap.mapscene"} : std::vector<std::string>{});
    // A map the client lacks is information, not the error road.
    EXPECT_EQ(testsupport::loggedInfo("can't find map description worldmap/tiledmap/99.json"), !shown);
    // Takes the errors as well as reading them, so each round answers for its own.
    EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{});
  }
}

// The exploration panel opens the exploration map over the running scene:
// a tap with no argument of its own, a newly explored story building with
// that building's id, unless the map's big chest is taken.
TEST_F(BottomBar, TheExplorationPanelOpensTheMapOverTheScene) {
  const std::string dir = testsupport::tempDir();
  auto write = [&](const std::string& name, const std::string& text) {
    // The name holds folders of its own, which have to exist before the file can be opened. The
    // stream is a temporary and is closed at the end of its statement, so the text is on disk when
    // the models read it.
    std::filesystem::create_directories((std::filesystem::path(dir) / name).parent_path());
    std::ofstream(std::filesystem::path(dir) / name) << text;
  };
  for (const char* t : {"transfer", "treasuredesc", "explorepoint", "explorebox"})
    write(std::string("config/worldmap/") + t, "{}");
  write("config/worldmap/explore/1", "{{buildId = 1090001, icon = 1}, {buildId = 1090002, icon = 2}}");
  write("config/worldmap/building/1090001", "{id = 1090001, buildingtype = \"plot\", name = \"古碑\"}");
  write("config/worldmap/building/1090002", "{id = 1090002, buildingtype = \"plot\", name = \"石像\"}");
  // The temporary folder comes first, so its small tables hide the shipped ones, while layouts and
  // pictures are still found behind it.
  engine::FileUtils::instance().setSearchPaths({dir, GAME_SOURCE_DIR, std::string(GAME_SOURCE_DIR) + "/res"});
  testsupport::RecordingSceneViews views;
  testsupport::StandIns more;
  more.service<app::SceneViews>(views);
  // Registered after the search paths are set, so the models read the two-building table and not
  // the shipped map 1.
  worldmap::registerWorldMapModels();
  sync("map", {{1, {core::Value(1), core::Value(0), core::Value(0)}}});
  // Bonus 0: map 1 is open and no chest is claimed yet.
  sync("mapOpen", {{1, {core::Value(1), core::Value(0)}}});
  UIMain& bar = open(UIMain::MAP);
  ASSERT_TRUE(bound("lyDiscovery")->isVisible());
  testsupport::tapMiddle(*bound("lyDiscovery"));
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "worldmap.uiexplore");
  EXPECT_TRUE(views.opened[0].args.empty()) << "the scene goes first, put there by the service";

  // The push itself opens the view, with no tap: building 1090001 is in the exploration table and
  // becomes occupied here.
  sync("building", {{5, {core::Value(1090001), core::Value(1)}}});
  ASSERT_EQ(views.opened.size(), 2u) << "a story building newly explored";
  ASSERT_EQ(views.opened[1].args.size(), 1u);
  EXPECT_EQ(views.opened[1].args[0].numberOr(0), 1090001) << "its id second, as openBuildId";

  // With the big chest taken nothing opens.
  sync("mapOpen", {{1, {core::Value(1), core::Value(-1)}}});
  // The second building is just as new as the first was; the bonus of -1 is the only thing that
  // keeps the view closed.
  sync("building", {{6, {core::Value(1090002), core::Value(1)}}});
  EXPECT_EQ(views.opened.size(), 2u);
  (void)bar;
}

// The own profile window as the player feature makes it: records the
// parent it was given.
struct ProfileWindow final : app::ViewBase {
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "ProfileWindow"; }
  void onCreate(core::Args args) override {
    const core::Value& p = core::arg(args, 0);
    // Only the address is kept and compared, so the window does not hold its parent alive.
    parent = p.isHost() ? dynamic_cast<engine::Node*>(&p.asHost()) : nullptr;
  }
  static inline engine::Node* parent = nullptr;
};

TEST_F(BottomBar, ThePlayerAreaOpensTheProfileOverTheRunningScene) {
  // The parent is static and would keep the value of an earlier window, so it is cleared before
  // the tap.
  ProfileWindow::parent = nullptr;
  testsupport::StandIns more;
  more.view<ProfileWindow>("player.uiplayerinfo");
  player(10);
  open();
  engine::Node* area = bound("playerInfoBg");
  ASSERT_NE(area, nullptr);
  // Its middle, clear of the action points' hint above the bar.
  testsupport::tapMiddle(*area);
  // The window's parent is the running scene and not the bar, whose own node would also have been
  // a possible parent.
  EXPECT_EQ(ProfileWindow::parent, root_.get());
}

}  // namespace
