// The city scene as tutorial and quest data reach it: its members by name
// from a script, the random focus on a building kind below a level, the
// tutorial's pause and triggers around the entry glide, and the one call
// of the quest and war-tutorial managers once the doors have opened.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/registration.hpp"
#include "app/models/guide/registration.hpp"
#include "core/random.hpp"
#include "core/script/script.hpp"
#include "tests/app/views/city/cityscene_fixture.hpp"
#include "tests/app/views/city/guide_stand_ins.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace {

namespace camera = city::camera;
using citytest::GuideMgrStandIn;
using citytest::QuestResumeStandIn;
using citytest::WarTutorialStandIn;

// The scene's buildings plus an ornament on the castle's level 1 and three
// barracks of one kind (130) in the middle of the map.
std::string buildings() {
  // Builds the table text by editing the shared one. If the castle's upgrade text is not found,
  // find gives npos and replace throws, so a change in the shared text is noticed at once.
  std::string b = citytest::kSceneBuildings;
  b.replace(b.find("upgrade = {[1] = {buildTime = 240}"), 0,
            "ornament = {[1] = {{pos = {x = 1230, y = 880}, icon = \"b108_1\"}}}, ");
  // Inserted before the last closing brace, so the new rows land inside the outer table; the
  // leading comma ends the row before them. All three share tmplId 130, the kind by which the
  // random focus picks.
  b.insert(b.rfind('}'), R"(,
  [131] = {id = 131, tmplId = 130, name = "兵营", type = 0, pos = {x = 1500, y = 1300},
           optoffset = {x = 0, y = 0, top = 80, bottom = 0}, icon = {"b125_1"}, upgrade = {[1] = {buildTime = 60}}},
  [132] = {id = 132, tmplId = 130, name = "兵营", type = 0, pos = {x = 1800, y = 1300},
           optoffset = {x = 0, y = 0, top = 80, bottom = 0}, icon = {"b125_1"}, upgrade = {[1] = {buildTime = 60}}},
  [133] = {id = 133, tmplId = 130, name = "兵营", type = 0, pos = {x = 2100, y = 1300},
           optoffset = {x = 0, y = 0, top = 80, bottom = 0}, icon = {"b125_1"}, upgrade = {[1] = {buildTime = 60}}}
)");
  return b;
}

std::string schema() {
  // Appends warGuide behind the first level field that closes a field list, and adds the plot
  // record right after that structure. The replaced text includes the closing brackets, so the
  // result has to close them again.
  std::string s = citytest::kSceneSchema;
  const std::string level = R"({"name": "level", "type": "number"}]})";
  s.replace(s.find(level), level.size(),
            R"({"name": "level", "type": "number"}, {"name": "warGuide", "type": "number"}]},
  "plot": {"fields": [{"name": "plotId", "type": "number"}]})");
  return s;
}

class CitySceneByName : public citytest::CitySceneFixture {
 protected:
  void registerMore() override {
    CitySceneFixture::registerMore();
    GuideMgrStandIn::reset();
    QuestResumeStandIn::reset();
    WarTutorialStandIn::reset();
    // The war map's managers themselves; the stand-ins below, registered
    // after, take the tutorial's and the war tutorial's services.
    guide::registerGuideModels();
    campaignmap::registerCampaignMapModels();
    more_.service<app::Tutorial>(GuideMgrStandIn::instance())
        .service<app::QuestResume>(QuestResumeStandIn::instance())
        .service<app::WarTutorial>(WarTutorialStandIn::instance());
  }
  void SetUp() override {
    CitySceneFixture::SetUp();
    // The wider schema must be in place before the first sync, because player() sends a warGuide
    // value and plot() a record that the shared schema does not know.
    data().setDataStruct(native::playerdata::parseSchema(schema(), "city data schema"));
    data().resetData();
    player(1);
    auto files = std::map<std::string, std::string>{{city::CityMgr::kBuildingFile, buildings()},
                                                    {"config/home/storage", "{{coin = 1000, wood = 1000}}"},
                                                    {"config/home/embassy", "{{help = 5}}"},
                                                    {"config/home/ore", "{[2001] = {{buildTime = 60}}}"}};
    this->files(files);
  }
  // Values go by position, not by name: warGuide is the eighth and must stay the last, just as
  // schema() appends it behind level.
  void player(double warGuide) {
    sync("player", {{501,
                     {core::Value(501), core::Value(2), core::Value(1), core::Value(0), core::Value(0), core::Value(0),
                      core::Value(1), core::Value(warGuide)}}});
  }
  void plot(double id) { sync("plot", {{id, {core::Value(id)}}}); }
  // Leaves a camera as an earlier scene would have. A scene opened afterwards starts there and has
  // no entry glide.
  void remember(float zoom, float x, float y) {
    city().lastBgInfo = core::Value(core::Table::map({{core::Value("scX"), core::Value(zoom)},
                                                      {core::Value("scY"), core::Value(zoom)},
                                                      {core::Value("x"), core::Value(x)},
                                                      {core::Value("y"), core::Value(y)}}));
  }
  // Runs a script function of (scene, results) as data would and gives the results.
  core::Table& run(const char* text) {
    // Each run gets a fresh table, and results_ keeps it alive. The returned reference is
    // therefore good only until the next run. The script's own return value is ignored; what
    // counts is what it writes into the table.
    results_ = core::Table::make();
    const core::Value args[] = {core::Value(core::Ref<core::HostObject>(city_.get())), core::Value(results_)};
    script::compileFunction(text)->call(core::Args(args, 2));
    return *results_;
  }
  // How often the scene asked the tutorial to trigger (passes aside).
  static int triggerCalls() { return GuideMgrStandIn::calls; }
  core::Ref<core::Table> results_;
  testsupport::StandIns more_;
};

// Copies each member into the result table under a name of its own, so the checks can tell a
// missing member from one of the wrong kind.
TEST_F(CitySceneByName, ScriptsReadEveryFieldByName) {
  record(101, 1);
  remember(0.7f, -300, -400);
  open();
  frames(10);  // the building nodes' deferred layouts
  core::Table& got = run(R"(function(scene, got)
    got.BGM = scene.BGM
    got.slot1x = scene.cityResPoint[1].x
    got.slot5y = scene.cityResPoint[5].y
    got.nodeBg = scene.nodeBg
    got.cityMiniBg = scene.cityMiniBg
    got.cityBg = scene.cityBg
    got.nodeWarning = scene.nodeWarning
    got.nodeUiBg = scene.nodeUiBg
    got.nodeUi = scene.nodeUi
    got.nodeUiIcon = scene.nodeUiIcon
    got.nodeUiOpt = scene.nodeUiOpt
    got.nodeSurface = scene.nodeSurface
    got.nodeCloud = scene.nodeCloud
    local castle = scene.buildUi[101]
    got.view = castle.view
    got.node = castle.node
    got.nodeOpt = castle.nodeOpt
    got.nodeBgOf = castle.nodeBg
    got.nodeIcon = castle.nodeIcon
    got.tmplId = castle.tmpl.id
    got.mineStyle = scene.buildUi[201].view.collectStyle
    got.mineBubble = scene.buildUi[201].view.collectView
    got.ornament = scene.buildOrnament[0]
    got.first = scene.buildingTmplAry[1].tp
    got.firstIdx = scene.buildingTmplAry[1].idx
    got.resPoints = type(scene.resPointUi)
    got.hook = type(scene.initFunc)
    return got
  end)");
  EXPECT_EQ(got.get("BGM").asText(), city::CityScene::kBgm);
  // Scripts count the slots from 1, so these are the first and the fifth.
  EXPECT_EQ(got.get("slot1x").numberOr(0), 1126);
  EXPECT_EQ(got.get("slot5y").numberOr(0), 685);
  for (const char* name :
       {"nodeBg", "cityMiniBg", "cityBg", "nodeWarning", "nodeUiBg", "nodeUi", "nodeUiIcon", "nodeUiOpt", "nodeSurface",
        "nodeCloud", "view", "node", "nodeOpt", "nodeBgOf", "nodeIcon", "mineBubble", "ornament"})
    EXPECT_TRUE(got.get(name).isHost()) << name;
  // Addresses are compared, not contents: the script must receive the very node that the scene
  // uses.
  EXPECT_EQ(&got.get("view").asHost(), city_->buildingView(101));
  EXPECT_EQ(&got.get("nodeBgOf").asHost(), city_->buildingImageHolder(101));
  EXPECT_EQ(&got.get("nodeSurface").asHost(), city_->nodeSurface());
  EXPECT_EQ(dynamic_cast<engine::Node&>(got.get("nodeWarning").asHost()).getPosition(),
            engine::Vec2(screen().width / 2, screen().height / 2))
      << "the under-attack anchor is fixed at the screen centre";
  EXPECT_EQ(got.get("tmplId").numberOr(0), 101);
  // The style reaches a script as the plain number of its enum value.
  EXPECT_EQ(got.get("mineStyle").numberOr(-1), static_cast<double>(*city_->buildingView(201)->collectStyle()));
  EXPECT_EQ(got.get("first").numberOr(-1), 1) << "the highest building comes first";
  EXPECT_TRUE(got.get("firstIdx").isNumber());
  EXPECT_EQ(got.get("resPoints").asText(), "table");
  // No start hook has been set, so the member reads as nil; a function set there is covered
  // further down.
  EXPECT_EQ(got.get("hook").asText(), "nil");
}

// Calls each operation with full and with shortened arguments. Some calls have no result to check
// and only have to be accepted.
TEST_F(CitySceneByName, ScriptsCallEveryOperationByName) {
  remember(0.7f, -300, -400);
  open();
  // The order inside the script matters. SetScaleTo first puts the camera on the point at zoom
  // 0.5, so the ScaleTo to the same point and zoom has no way to go and can call back before the
  // script ends.
  core::Table& got = run(R"(function(scene, got)
    got.before = scene:IsFocusToBuilding(108, false)
    scene:FocusToBuilding(108, false, function() got.arrived = true end, true)
    got.after = scene:IsFocusToBuilding(108)
    scene:SetScaleTo({x = 1170, y = 967}, 0.5)
    scene:ScaleTo({x = 1170, y = 967}, 0.5, function() got.scaled = true end)
    scene:onUpdate()
    scene:onScaleUpdate(0)
    scene:onScaleUpdate()
    got.none = scene:FocusToBuildingTmplUnderLevel(999, 5)
    got.fallback = scene:FocusToBuildingTmplUnderLevel(999, 5, 125, false, function() got.fell = true end, true)
    return got
  end)");
  EXPECT_FALSE(got.get("before").truthy());
  EXPECT_TRUE(got.get("arrived").truthy()) << "a jump calls back at once";
  EXPECT_TRUE(got.get("after").truthy());
  EXPECT_TRUE(got.get("scaled").truthy()) << "a glide to where the camera stands calls back at once";
  EXPECT_TRUE(got.get("none").isBool() && !got.get("none").asBool()) << "no building and no fallback: false";
  // Success gives a script nil and failure gives false. Both count as false in a condition, so a
  // script has to compare with false to tell them apart.
  EXPECT_TRUE(got.get("fallback").isNil());
  EXPECT_TRUE(got.get("fell").truthy());
  // The fallback building lies so near the corner that the camera cannot centre it, and the edges
  // hold the root at the origin.
  EXPECT_NEAR(city_->bgRoot()->getPosition().x, 0, 0.01) << "at the fallback in the bottom-left corner";
  EXPECT_NEAR(city_->bgRoot()->getPosition().y, 0, 0.01);
}

// The hook is set through one scene but belongs to the class, so it outlives that scene and is
// handed to the next one.
TEST_F(CitySceneByName, TheStartHookSetByDataRunsOnceWithTheNextScene) {
  remember(0.7f, -300, -400);
  open();
  core::Table& got = run(R"(function(scene, got)
    scene.initFunc = function(next) got.music = next.BGM end
    got.set = type(scene.initFunc)
    return got
  end)");
  EXPECT_EQ(got.get("set").asText(), "function");
  EXPECT_TRUE(got.get("music").isNil()) << "not before a scene is made";
  // The script's function still holds the result table, and no other run comes in between. What it
  // writes while the second scene opens can therefore be read through got.
  city_->removeFromParent();
  open();
  EXPECT_EQ(got.get("music").asText(), city::CityScene::kBgm) << "called with the new scene";
  EXPECT_FALSE(static_cast<bool>(city::CityScene::initFunc)) << "taken and cleared";
}

// The three cases are a wrong type for a number, a wrong type for a table, and a number that is
// not whole where an integer is needed.
TEST_F(CitySceneByName, ABadArgumentIsNamed) {
  open();
  struct Case {
    const char* script;
    const char* error;
  } cases[] = {
      {R"(function(scene, got) scene:FocusToBuilding("castle") return got end)",
       "bad argument #1 to 'FocusToBuilding' (number expected, got string)"},
      {R"(function(scene, got) scene:ScaleTo(3, 0.5) return got end)",
       "bad argument #1 to 'ScaleTo' (table expected, got number)"},
      {R"(function(scene, got) scene:onScaleUpdate(1.5) return got end)",
       "bad argument #1 to 'onScaleUpdate' (number has no integer representation)"},
  };
  for (const Case& c : cases) {
    try {
      run(c.script);
      // Reached only if the script did not throw, in which case the catch below would have nothing
      // to check.
      ADD_FAILURE() << c.error;
    } catch (const core::ScriptError& e) {
      // Searches within the message instead of comparing it whole, so text added around it, such
      // as a position, does not matter.
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
  }
}

TEST_F(CitySceneByName, AFocusOnAKindBelowALevelPicksAnyOfThemAtRandom) {
  record(131, 1);
  record(132, 3);
  // An end of 1e12 lies far ahead, so the upgrade is still running whenever the focus looks at it.
  record(133, 2, 1e12);  // upgrading to 3: shown at level 3
  record(101, 1);
  remember(0.7f, -300, -400);
  city::CityScene& s = open();
  // A fixed seed makes the picks the same on every run. With even odds, 40 draws would miss one
  // given building of three with a chance of about (2/3)^40, or one in ten million.
  core::scriptRandom().seed(7);
  std::set<double> picked;
  for (int i = 0; i < 40; ++i) {
    // The nil stands for no fallback building, and the last true asks for a jump, so the camera is
    // already there when the pick is read.
    const core::Table& got = run(R"(function(scene, got)
      got.result = scene:FocusToBuildingTmplUnderLevel(130, 3, nil, false, function() got.done = true end, true)
      return got
    end)");
    EXPECT_TRUE(got.get("result").isNil());
    EXPECT_TRUE(got.get("done").truthy());
    for (double id : {131.0, 132.0, 133.0})
      if (s.IsFocusToBuilding(id, false)) picked.insert(id);
  }
  // Below means strictly below: with a limit of 3 only building 131, at level 1, qualifies.
  EXPECT_EQ(picked, std::set<double>({131})) << "132 is at level 3 and 133 shows level 3 while upgrading";
  for (int i = 0; i < 40; ++i) {
    // Raising the limit to 4 admits all three, whose shown levels are 1, 3 and 3. Called directly,
    // the operation answers true on success.
    ASSERT_TRUE(s.FocusToBuildingTmplUnderLevel(130, 4, std::nullopt, false, {}, true));
    for (double id : {131.0, 132.0, 133.0})
      if (s.IsFocusToBuilding(id, false)) picked.insert(id);
  }
  EXPECT_EQ(picked, std::set<double>({131, 132, 133})) << "all three are below 4; each is picked";
}

// Follows the pause through one entry glide. The scene takes it under the name city when it opens,
// and it must be gone once the camera has arrived.
TEST_F(CitySceneByName, TheTutorialWaitsForTheEntryGlide) {
  open();
  EXPECT_EQ(GuideMgrStandIn::paused, std::set<std::string>({"city"}));
  plot(1);
  frames(5);
  EXPECT_EQ(triggerCalls(), 0) << "a plot during the entry glide triggers nothing";
  glideOut();
  frames(1);
  EXPECT_TRUE(GuideMgrStandIn::paused.empty()) << "the glide's end releases the pause";
  EXPECT_EQ(GuideMgrStandIn::passes, 1) << "which triggers the tutorial";
  frames(10);
  // The glide's end counts as a pass and not as a call, so this stays at 0 although the tutorial
  // was triggered.
  EXPECT_EQ(triggerCalls(), 0) << "the delayed call ran during the glide and was dropped";
  plot(2);
  frames(1);
  EXPECT_EQ(triggerCalls(), 1);
  // A plot change after the glide adds one to both counts, whereas the glide's end added to the
  // passes alone.
  EXPECT_EQ(GuideMgrStandIn::passes, 2);
}

// With no glide to wait for, the pause has already been released when open() returns, but the
// trigger itself still comes some frames later.
TEST_F(CitySceneByName, WithTheCameraRememberedThePauseEndsAtOnceAndTheQueueTriggers) {
  remember(0.7f, -300, -400);
  open();
  EXPECT_TRUE(GuideMgrStandIn::paused.empty());
  EXPECT_EQ(triggerCalls(), 0) << "the trigger waits for the building nodes' deferred layouts";
  frames(10);
  EXPECT_EQ(triggerCalls(), 1);
  city_->removeFromParent();
  // Lets go of the fixture's reference too, so the scene is really gone when the next plot
  // arrives.
  city_ = nullptr;
  plot(3);
  frames(2);
  EXPECT_EQ(triggerCalls(), 1) << "a scene gone listens no more";
}

// The war map's manager keeps the node on which it shows the warning. The scene hands it over only
// at the end of the entry glide, and the manager must let go of it together with the scene.
TEST_F(CitySceneByName, TheUnderAttackWarningIsAttachedWhenTheEntryGlideEnds) {
  city::CityScene& s = open();
  frames(2);
  campaignmap::CampaignMapMgr& war = *app_->manager<campaignmap::CampaignMapMgr>();
  EXPECT_EQ(war.underAttackNode(), nullptr) << "not while the glide runs";
  glideOut();
  EXPECT_EQ(war.underAttackNode(), s.layer("nodeWarning"));
  s.removeFromParent();
  // While city_ held the scene, its nodes would live on and the manager would still find the
  // anchor.
  city_ = nullptr;
  EXPECT_EQ(war.underAttackNode(), nullptr) << "its node went";
  // No remember() is needed here, because the first scene has left its camera behind and this one
  // opens without a glide.
  open();
  frames(2);
  EXPECT_EQ(war.underAttackNode(), nullptr) << "a remembered camera does not attach it";
}

// While attacked the warning frames the screen: red bars along its edges,
// the middle left to the city.
TEST_F(CitySceneByName, TheUnderAttackWarningFramesTheScreen) {
  // The picture is made before the scene opens, and the test is skipped on a machine that cannot
  // give it a GL context.
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  city::CityScene& s = open();
  glideOut();
  campaignmap::CampaignMapMgr& war = *app_->manager<campaignmap::CampaignMapMgr>();
  // Two attacks on the way: the scene's schema has no such field, so the
  // count is written beside the record's fields.
  sync("dsplayerinfo", {{501, {core::Value(501), core::Value(1)}}});
  data().GetPlayerDataOne("dsplayerinfo")->setMember("underAttack", core::Value(2));
  frames(1);
  // Makes sure the count written by hand has reached the manager; without it the picture would be
  // judged with no attack going on.
  ASSERT_EQ(war.underAttackCount(), 2);
  war.SetUnderAttackWarning(s.layer("nodeWarning"));
  frames(20);  // half way into the pulse
  const engine::render::Image shot = testsupport::shootPicture(made, "city_underattack.png");
  const engine::Size visible = screen();
  // Turns a point of the visible area into a pixel. The scene counts y from the bottom and the
  // picture from the top, hence the flip: with both 640 high, y = 620 is row 19.
  auto px = [&](float x, float y) {
    return shot.at(static_cast<int>(x * shot.width / visible.width),
                   shot.height - 1 - static_cast<int>(y * shot.height / visible.height));
  };
  // 300 above the centre lies 20 below the upper edge on a 640 high screen, which is inside the
  // bar.
  const auto top = px(visible.width / 2, visible.height / 2 + 300);
  EXPECT_GT(top.r, 150) << "the top bar is red";
  EXPECT_LT(top.g, 120);
  const auto middle = px(visible.width / 2, visible.height / 2);
  // The city's own colour at this point is not fixed, so the check only rules out the bar's red.
  EXPECT_FALSE(middle.r > 150 && middle.g < 120 && middle.b < 120) << "the middle is the city's";
}

TEST_F(CitySceneByName, ACleanupMidGlideReleasesTheTutorialPause) {
  open();
  frames(2);
  // Proves that the glide is still running and the pause held, so the empty set below can only be
  // the removal's doing.
  ASSERT_EQ(GuideMgrStandIn::paused.count("city"), 1u);
  city_->removeFromParent();
  city_ = nullptr;
  EXPECT_TRUE(GuideMgrStandIn::paused.empty());
}

// Runs the same entry with two values of warGuide: with 2 the war tutorial is finished once, with
// 1 it is asked but not finished.
TEST_F(CitySceneByName, AfterEnterResumesTheQuestAndTheWarTutorialOnce) {
  struct Case {
    double warGuide;
    int finished;
  } cases[] = {{2, 1}, {1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warGuide);
    // The scene of the previous round goes first, so its delayed call cannot add to the counters
    // reset below.
    if (city_) city_->removeFromParent();
    QuestResumeStandIn::reset();
    WarTutorialStandIn::reset();
    player(c.warGuide);
    int steps = 0;
    // Stands for the actions a quest has left to do; each adds one to steps, so 2 means both ran.
    QuestResumeStandIn::kept = {[&] { ++steps; }, [&] { ++steps; }};
    city::CityScene& s = open();
    // 0.25 s stays under the delay of 0.3 s, and the 0.1 s further down brings the total to 0.35
    // s, just past it.
    frames(1, 0.25f);
    EXPECT_FALSE(s.afterEnterFired());
    EXPECT_EQ(QuestResumeStandIn::resumed, 0);
    frames(1, 0.1f);
    EXPECT_TRUE(s.afterEnterFired()) << "more than 0.3 s";
    EXPECT_EQ(QuestResumeStandIn::resumed, 1);
    EXPECT_EQ(steps, 2) << "the rest of the quest's actions ran";
    EXPECT_EQ(WarTutorialStandIn::asked, 1);
    EXPECT_EQ(WarTutorialStandIn::finished, c.finished);
    // A fresh action is laid out as a probe: a second resume would run it and raise steps to 3.
    QuestResumeStandIn::kept = {[&] { ++steps; }};
    frames(10);
    EXPECT_EQ(WarTutorialStandIn::asked, 1) << "once";
    EXPECT_EQ(steps, 2);
  }
}

TEST_F(CitySceneByName, AfterEnterWaitsForTheDoors) {
  // Plays the part of the transition. Under this node the scene is a grandchild of the root, so
  // even 20 frames must not set off the call.
  auto holder = engine::Node::create();
  root_->addChild(holder);
  auto v = app_->createView(city::CityScene::kViewName);
  holder->addChild(v);
  auto& s = dynamic_cast<city::CityScene&>(*v);
  frames(20);
  EXPECT_FALSE(s.afterEnterFired()) << "inside the transition, not yet a child of the running scene";
  EXPECT_EQ(WarTutorialStandIn::asked, 0);
  // The reference v keeps the scene alive while it has no parent.
  v->removeFromParent(false);
  root_->addChild(v);
  // One frame is enough after the move, since only the place in the tree was still missing.
  frames(1);
  EXPECT_TRUE(s.afterEnterFired());
  EXPECT_EQ(WarTutorialStandIn::asked, 1);
  // This scene was not made by open(), so the test takes it down itself.
  v->removeFromParent();
}

}  // namespace
