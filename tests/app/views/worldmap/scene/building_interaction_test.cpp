// What a tap on a building does: which taps are refused, the least camera
// slide, when the avatar walks first, the hint of each type and its side,
// reviving monsters, arrival conditions, secret doors, the environment
// sound and the scene's building services.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/views/base/hint/hintbase.hpp"
#include "tests/app/views/worldmap/scene/building_fixture.hpp"

namespace {

using worldmap::Building;

// At scale 1 a view centred on (500, 500) covers x 0 to 1000 and y 200 to 800. A rectangle
// reaching x 1100 sticks out by 100, so the centre moves to 600 and no further; one starting at y
// 150 sticks out by 50 and moves it to 450. When both sides stick out, only the right one is
// brought to the edge: 1300 - 500 = 800.
TEST(BuildingCamera, TheLeastSlideShowsTheHintRectangle) {
  const engine::Size screen{1000, 600};
  struct Case {
    const char* what;
    double left, right, bottom, top;
    double x, y;
  } cases[] = {
      {"inside: no move", 400, 600, 400, 500, 500, 500},
      {"past the right edge", 900, 1100, 400, 500, 600, 500},
      {"past the left edge", -100, 50, 400, 500, 400, 500},
      {"below and above", 400, 600, 150, 250, 500, 450},
      {"wider than the screen: the right edge wins", -200, 1300, 400, 500, 800, 500},
  };
  for (const Case& c : cases) {
    const worldmap::ViewPort v = worldmap::fitViewPort({500, 500, 1}, c.left, c.right, c.bottom, c.top, screen);
    EXPECT_EQ(v.x, c.x) << c.what;
    EXPECT_EQ(v.y, c.y) << c.what;
  }
  // Scale 2 halves what the screen covers to x 250 to 750, so a right edge at 1100 needs 1100 -
  // 250 = 850.
  EXPECT_EQ(worldmap::fitViewPort({500, 500, 2}, 900, 1100, 400, 500, screen).x, 850) << "at scale 2";
}

TEST(BuildingHints, EachTypeNamesItsHint) {
  struct Case {
    const char* type;
    const char* view;
  } cases[] = {{"outpost", "worldmap.ui.hintoutpost"},
               {"playerfort", "worldmap.ui.hintcity"},
               {"transfer", "worldmap.ui.hinttransfer"},
               {"attrschool", "worldmap.ui.hintattrschool"},
               {"bootcamp", "worldmap.ui.hintbootcamp"},
               {"brush", "worldmap.ui.hintbrush"},
               {"monster", "worldmap.ui.hintmonster"},
               {"secretdoor", nullptr},
               {"simple", nullptr},
               {"", nullptr}};
  for (const Case& c : cases) {
    // A type without a hint gives null, which must not go into a std::string; both sides turn it
    // into an empty text before they are compared.
    const char* v = worldmap::hintViewOf(c.type);
    EXPECT_EQ(v ? std::string(v) : "", c.view ? std::string(c.view) : "") << c.type;
  }
}

// 1: an outpost with opened looks; 2: a transfer point with opened looks;
// 3: a transfer point without; 4: a "simple" building.
constexpr const char* kTaps = R"({
  "1051001": {"x": 400, "y": 300, "image": [{"image": "b/n.png", "alterimage": "b/n.png"}],
              "hintposL": "-48,0", "hintposR": "48,0", "hintposT": "0,96", "hintposB": "0,0"},
  "1060001": {"x": 600, "y": 300, "image": [{"image": "b/n.png", "alterimage": "b/n.png"}],
              "hintposL": "-48,0", "hintposR": "48,0", "hintposT": "0,96", "hintposB": "0,0"},
  "1060002": {"x": 800, "y": 300, "image": [{"image": "b/n.png"}],
              "hintposL": "-48,0", "hintposR": "48,0", "hintposT": "0,96", "hintposB": "0,0"},
  "1100001": {"x": 1000, "y": 300, "image": [{"image": "b/n.png"}],
              "hintposL": "-48,0", "hintposR": "48,0", "hintposT": "0,96", "hintposB": "0,0"}
})";

// Bare building nodes without a map scene, for what a building decides by itself from its type,
// its record and its drawn state. The four ids exist both as building templates and in the
// description, since a node is made from the description while its type comes from the template.
class BuildingTapTest : public worldmaptest::BuildingFixture {
 protected:
  void SetUp() override {
    BuildingFixture::SetUp();
    picture("b/n.png");
    building(1051001, "outpost");
    building(1060001, "transfer");
    building(1060002, "transfer");
    building(1100001, "simple");
    describe(kTaps);
    // The first call makes the map manager, which reads its tables at that moment, so it comes
    // after the files are written.
    maps();
  }
};

// The hint positions span a rectangle from -48 to 48 across and from 0 to 96 up, in the building's
// own coordinates. Its border belongs to it: (48, 96) is taken and (49, 40) is not.
TEST_F(BuildingTapTest, RefusedTapsFollowTheDrawnState) {
  struct Case {
    std::int64_t id;
    int status;
    float x, y;  // building-local
    bool takes;
  } cases[] = {
      {1051001, 0, 0, 40, true},   {1051001, 0, 48, 96, true},  // the rectangle's corner counts
      {1051001, 0, 49, 40, false}, {1051001, 2, 0, 40, false},  // opened: no taps
      {1060001, 2, 0, 40, true},                                // an opened transfer point with looks
      {1060002, 0, 0, 40, true},   {1060002, 2, 0, 40, false},  // opened without looks
      {1100001, 0, 0, 40, false},                               // "simple" never
  };
  for (const Case& c : cases) {
    // The record number is the id's last three digits, so 1051001, 1060001 and 1100001 all use
    // record 1 and each case rewrites it. The record has to stand before the node is made, as the
    // node is drawn from it.
    occupation(static_cast<double>(c.id % 1000), static_cast<double>(c.id), c.status);
    maps().PopBuildingOpen(static_cast<double>(c.id));
    Building& b = drawn(c.id);
    EXPECT_EQ(b.takesTouch(b.convertToWorldSpace({c.x, c.y})), c.takes) << c.id << " status " << c.status;
    // The node is destroyed before the next case makes its own, possibly for the same id with
    // another status. b must not be used after the pop.
    b.doDestroy();
    nodes_.pop_back();
  }
}

TEST_F(BuildingTapTest, EnvironmentSoundFadesBetweenTheTwoDistances) {
  describe(R"({"1051001": {"x": 400, "y": 300, "soundid": "7", "hintposL": "-48,0", "hintposR": "48,0",
                            "hintposT": "0,96", "hintposB": "0,0"}})");
  Building& b = drawn(1051001);
  struct Case {
    float d;
    bool playing;
  } cases[] = {{100, true}, {256, true}, {384, true}, {512, false}, {600, false}};
  // The listener is moved along x only, so its offset is the whole distance. The far distance
  // itself, 512, is already silent, while 384, halfway between the two, still plays.
  for (const Case& c : cases)
    EXPECT_EQ(b.UpdateEnvSound({b.centerPos.x + c.d, b.centerPos.y}, 256, 512), c.playing) << c.d;
  occupation(1, 1051001, 2);
  EXPECT_FALSE(b.UpdateEnvSound(b.centerPos, 256, 512)) << "opened without altersoundid: silent";
}

// A hint that records its creation and the side it was shown on.
class HintRecorder final : public app::HintBase {
 public:
  static inline const app::ViewClass<HintRecorder> kViewClass{{.RESOURCE_FILENAME = "ui/base/hint_string"}};
  // Shared by all hints and kept from test to test, so the fixture's SetUp clears it.
  static inline std::vector<std::string> made;
  // Records the view name, the first argument and the argument count, as in
  // "worldmap.ui.hintoutpost 1051001 args 2". The name tells which hint a building chose, the
  // first argument for which building.
  HintRecorder(app::MyApp& app, std::string name, core::Args args) : HintBase(app, name, args) {
    made.push_back(name + " " + core::toDisplayText(core::arg(args, 0)) + " args " + std::to_string(args.size()));
  }
};

// Taps in a full map scene, where the avatar walks, the camera moves and buildings stream in. The
// hint views are replaced by the recorder, so a test reads which hint was made without needing the
// real panels. Records a building depends on are pushed before enterAt(), which then runs the
// scene until its buildings can be used.
class BuildingOpenTest : public worldmaptest::MapSceneFixture {
 protected:
  void SetUp() override {
    MapSceneFixture::SetUp();
    HintRecorder::made.clear();
    for (const char* f : {"ui/base/hint_string.json", "ui/base/hint_arrow.png"})
      file(std::string("res/") + f, worldmaptest::shippedText(f));
    for (const char* v : {"worldmap.ui.hintoutpost", "worldmap.ui.hintrespoint", "worldmap.ui.hintcity",
                          "worldmap.ui.hinttransfer", "worldmap.ui.hintmonster", "worldmap.ui.hintbootcamp"})
      app::registerView<HintRecorder>(v);
  }
  void TearDown() override {
    // The pop-out holds the hint until it ends: a hint left popping out
    // when the director goes would never be let go.
    app::HintBase::CloseHint();
    frames(30);
    MapSceneFixture::TearDown();
  }
  // Enters with the avatar at (x, y) and waits out the entry zoom and the set-up of the buildings.
  worldmap::MapScene& enterAt(double x, double y) {
    mapRecord(1, x, y);
    worldmap::MapScene& s = enter();
    frames(60);
    return s;
  }
  // Buildings are keyed by their id as text, and only those near enough to be streamed in are
  // there. The exception ends the test with a reason when the avatar was placed too far away.
  Building& node(worldmap::MapScene& s, std::int64_t id) {
    auto it = s.m_groundLayer()->m_tBuilding.find(std::to_string(id));
    if (it == s.m_groundLayer()->m_tBuilding.end()) throw std::runtime_error("building not streamed in");
    return dynamic_cast<Building&>(*it->second);
  }
  bool walking(worldmap::MapScene& s) { return s.m_groundLayer()->playerMoving; }
  // Gives the messages of one tag without the leading "sent ", so a match reads "304[1099001]".
  // The bracket in the search text keeps tag 30 from matching 304.
  std::vector<std::string> sent(int tag) {
    std::vector<std::string> out;
    const std::string head = "sent " + std::to_string(tag) + "[";
    for (const std::string& t : wire.trace)
      if (t.rfind(head, 0) == 0) out.push_back(t.substr(5));
    return out;
  }
};

// A walk is needed unless the avatar already stands at the building's move target or the building
// is a resource point that is held, whose hint opens from afar. The callback given to OpenHint
// runs only when no walk came first.
TEST_F(BuildingOpenTest, NearTheBuildingTheHintOpensAtOnceElseAfterTheWalk) {
  struct Case {
    const char* what;
    std::int64_t id;
    double x, y;  // the avatar
    int status;   // of the "building" record
    bool walks;
  } cases[] = {
      {"outpost, at its move target", 1051001, 1400, 1484, 0, false},
      {"outpost, away", 1051001, 1400, 1300, 0, true},
      {"held resource point, away", 1030001, 2600, 1300, 1, false},
      {"resource point not held, away", 1030001, 2600, 1300, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    occupation(1, static_cast<double>(c.id), c.status);
    worldmap::MapScene& s = enterAt(c.x, c.y);
    std::vector<std::string> completed;
    node(s, c.id).OpenHint([&](app::ViewBase* hint, bool goTo) {
      completed.push_back(std::string(hint ? "hint" : "none") + (goTo ? " go" : ""));
    });
    // Long enough for the longest walk here and the hint after it, so an avatar still at its start
    // was never sent off.
    frames(300);
    const auto at = s.m_groundLayer()->sprPlayer()->position();
    EXPECT_EQ(at.x != c.x || at.y != c.y, c.walks);
    ASSERT_EQ(HintRecorder::made.size(), 1u);
    // Cuts off the view name, so the check covers only the building id and the argument count.
    EXPECT_EQ(HintRecorder::made[0].substr(HintRecorder::made[0].find(' ') + 1), std::to_string(c.id) + " args 2");
    EXPECT_EQ(completed, c.walks ? std::vector<std::string>{} : std::vector<std::string>{"hint"})
        << "completion only without a walk";
    HintRecorder::made.clear();
    app::HintBase::CloseHint();
    // The avatar's start comes from the map record read on entry, so each case needs a scene of
    // its own.
    scene_->removeFromParent();
    scene_ = nullptr;
  }
}

TEST_F(BuildingOpenTest, RevivingMonstersArrivalConditionsAndSecretDoors) {
  // The monster died with a deadline 60 s after the test's noon, so it is still reviving when
  // tapped.
  push("mapMonster", {{1, {{"tmplId", core::Value(1010001)}, {"deadTime", core::Value(worldmaptest::kNoon + 60.0)}}}});
  building(1051001, "outpost", "arrivalCondition = 5");
  testsupport::TaskStandIn::fires = {5};
  struct Case {
    const char* what;
    std::int64_t id;
    double x, y;
    std::vector<std::pair<std::string, bool>> toasts;
    std::vector<std::string> occupied;
  } cases[] = {
      {"reviving monster: a toast, no walk", 1010001, 2900, 984, {{Building::kReviving, false}}, {}},
      {"a condition that fires on arrival takes the hint's place", 1051001, 1400, 1300, {}, {}},
      {"a secret door is walked to and occupied", 1099001, 3900, 1700, {}, {"304[1099001]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    toasts.shown.clear();
    worldmap::MapScene& s = enterAt(c.x, c.y);
    node(s, c.id).OpenHint({}, true);
    frames(900);
    EXPECT_EQ(toasts.shown, c.toasts);
    EXPECT_TRUE(HintRecorder::made.empty());
    EXPECT_EQ(sent(304), c.occupied);
    // Holds for the reviving monster too, so the building is noted for battle even when the tap
    // ends in a toast.
    EXPECT_EQ(testsupport::CombatStandIn::cached.back(), c.id) << "the battle belongs to this building";
    scene_->removeFromParent();
    scene_ = nullptr;
  }
  EXPECT_EQ(testsupport::TaskStandIn::tried, std::vector<double>{5});
}

TEST_F(BuildingOpenTest, TheHintOpensOnTheSideTowardsTheScreenCentre) {
  worldmap::MapScene& s = enterAt(1400, 1484);
  for (double dx : {-200.0, 200.0}) {
    // With the view centred on x 1200, the outpost near 1400 lies right of the centre and its hint
    // opens to the left; centred on 1600 it is the other way round. The avatar already stands at
    // the move target, so the hint is there without running a frame.
    s.SetCameraViewPort({1400 + dx, 1500, s.m_curViewPort()->scale}, false);
    node(s, 1051001).OpenHint({}, true);
    auto* hint = dynamic_cast<app::HintBase*>(
        engine::Director::instance().getRunningScene()->getChildByTag(app::HintBase::kHintTag));
    ASSERT_NE(hint, nullptr) << dx;
    EXPECT_EQ(hint->showDirection, dx < 0 ? app::HintBase::LEFT : app::HintBase::RIGHT) << dx;
    app::HintBase::CloseHint();
    frames(30);
  }
}

// A hint that leads on into its building's panel, as it offers that to data.
class EnterableHint final : public app::HintBase {
 public:
  static inline const app::ViewClass<EnterableHint> kViewClass{{.RESOURCE_FILENAME = "ui/base/hint_string"}};
  static inline int entered = 0;
  using HintBase::HintBase;
  // The way into the panel can be asked for as a member or called by name, so both count. The test
  // expects exactly 1, so a caller that went through both would fail it.
  core::Value member(std::string_view name) override {
    if (name == "EnterBuilding") return core::Value(core::function([](core::Args) { ++entered; }));
    return HintBase::member(name);
  }
  core::Value call(std::string_view method, core::Args a) override {
    if (method != "EnterBuilding") return HintBase::call(method, a);
    ++entered;
    return {};
  }
};

// What the occupation queue asks of the scene: the hint of a building with a
// panel goes on into it; one without closes again.
TEST_F(BuildingOpenTest, AnOccupiedBuildingsHintGoesOnIntoItsPanelOrCloses) {
  // Replaces the recorder for resource points alone; the outpost keeps the plain hint, which
  // offers no way on.
  app::registerView<EnterableHint>("worldmap.ui.hintrespoint");
  EnterableHint::entered = 0;
  auto shownHint = [] {
    return dynamic_cast<app::HintBase*>(
        engine::Director::instance().getRunningScene()->getChildByTag(app::HintBase::kHintTag));
  };
  // Status 1 makes the point held, so its hint opens without a walk although the avatar is away
  // from it.
  occupation(1, 1030001, 1);
  enterAt(2600, 1300).OpenOccupiedHint(1030001);
  frames(300);
  EXPECT_EQ(EnterableHint::entered, 1);
  ASSERT_NE(shownHint(), nullptr) << "the panel's way, not a close";
  EXPECT_EQ(shownHint()->state(), app::HintBase::State::Shown);
  app::HintBase::CloseHint();
  frames(30);
  scene_->removeFromParent();
  scene_ = nullptr;

  worldmap::MapScene& s = enterAt(1400, 1484);
  s.OpenOccupiedHint(1051001);
  frames(300);
  // Only the outpost's hint is in this list, as the resource point's was an EnterableHint. It was
  // therefore made first and then closed, not left out.
  EXPECT_EQ(HintRecorder::made.size(), 1u);
  EXPECT_EQ(shownHint(), nullptr) << "without a panel the hint closes";
  EXPECT_EQ(EnterableHint::entered, 1);

  // An id the scene has no node for is only logged.
  s.OpenOccupiedHint(9999999);
  EXPECT_TRUE(testsupport::loggedInfo("[worldmap] building 9999999 not in sight"));
}

TEST_F(BuildingOpenTest, SceneServicesFindTheBuildingOrSayWhy) {
  worldmap::MapScene& s = enterAt(1400, 1484);
  // The failure text is a list of a pattern and its arguments: "找不到{1}" with "建筑" is shown as
  // "找不到建筑".
  const core::Value fail(core::Table::list({core::Value("找不到{1}"), core::Value("建筑")}));
  s.gotoBuilding(9999999, fail);
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0], std::make_pair(std::string("找不到建筑"), false));
  s.gotoBuilding(1051001, fail);
  frames(60);
  EXPECT_EQ(HintRecorder::made.size(), 1u);
  EXPECT_FALSE(s.m_groundLayer()->OpenBuildingHint(1000, {}));
  // The same service reached by name through the data side, with the id as a floating-point
  // number, has to find the building as the direct call does.
  const core::Value ground = s.member("m_groundLayer");
  ASSERT_TRUE(ground.isHost());
  EXPECT_TRUE(ground.asHost().invoke("OpenBuildingHint", 1051001.0).truthy());
}

}  // namespace
