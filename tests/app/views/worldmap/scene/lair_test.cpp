// The older monster lair on the sample map: which taps it claims, the walk
// with "TapObj", and the battle built from its template alone on arrival,
// handed to the battle scene over the world map with the scene entry, also
// when the scene stack defers that entry.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/controls/common/viewstack.hpp"
#include "app/models/combat/control/combatmapmanager.hpp"
#include "app/models/combat/field/fieldhandle.hpp"
#include "app/models/combatteam/registration.hpp"
#include "app/models/hero/registration.hpp"
#include "app/models/skill/registration.hpp"
#include "app/models/soldier/registration.hpp"
#include "app/models/worldmap/minemanager.hpp"
#include "app/models/worldmap/registration.hpp"
#include "app/views/worldmap/scene/groundlayer.hpp"
#include "app/views/worldmap/scene/lairobstacle.hpp"
#include "packages/mvc/scenestack.hpp"
#include "packages/mvc/transitionutil.hpp"
#include "tests/app/models/combat/field/field_fixture.hpp"
#include "tests/app/views/worldmap/model_files.hpp"
#include "tests/app/views/worldmap/scene/mapscene_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/source_files.hpp"
#include "tests/support/stand_ins.hpp"
#include "tests/support/tutorial_stand_in.hpp"

namespace {

using worldmap::lair::MonsterLair;
namespace fieldtest = combat::fieldtest;

// "combat.combatscene": keeps every field its entry hands it.
struct CombatSceneStandIn final : app::ViewBase {
  // Both records are static because the scene stack makes the view itself and a test never holds
  // it. They outlast a test, so SetUp clears them, and a looping test either clears them again or
  // compares against a count taken beforehand.
  static inline int made = 0;
  static inline std::vector<std::shared_ptr<combat::CombatField>> fields;
  CombatSceneStandIn(app::MyApp& app, std::string name, core::Args a) : ViewBase(app, name, a) {
    ++made;
    setName(name);
    // A null handle is not recorded, so a scene entered without a usable field raises made but not
    // fields. The tests therefore check the two counts separately.
    if (auto f = combat::FieldHandle::from(core::arg(a, 0))) fields.push_back(std::move(f));
  }
};

// A door that swaps its scene in and finishes only when told.
struct DoorStandIn final : app::ViewBase {
  // Set by the constructor and read by run(), so a door has to have been made before run() is
  // called. It is a plain pointer that keeps nothing alive.
  static inline DoorStandIn* current = nullptr;
  std::string next;
  std::vector<core::Value> nextArgs;
  DoorStandIn(app::MyApp& app, std::string name, core::Args a) : ViewBase(app, name, a) {
    current = this;
    next = std::string(core::arg(a, 0).textOr(""));
    // Argument 0 is the name of the scene behind the door and the rest belong to that scene. With
    // no arguments the offset is 0, since begin() + 1 would pass the end.
    nextArgs.assign(a.begin() + (a.empty() ? 0 : 1), a.end());
  }
  // The steps go in a fixed order: the old scene leaves, the new one is made from the stored name
  // and arguments, and only then is the transition finished. current is cleared after its last
  // use, so a second run() needs a new door.
  static void run() {
    app::TransitionUtil::exitOutScene();
    app::TransitionUtil::setInScene(current->next, core::Args(current->nextArgs));
    current = nullptr;
    app::TransitionUtil::finish();
  }
};

constexpr const char* kDoor = "lairtest.door";
constexpr const char* kUpper = "lairtest.upper";

class LairTest : public worldmaptest::MapSceneFixture {
 protected:
  void SetUp() override {
    MapSceneFixture::SetUp();
    CombatSceneStandIn::made = 0;
    CombatSceneStandIn::fields.clear();
    // The lair model: lair 7 fights on map 1001 (the shipped battle map),
    // team 11 against 12; lair 8 names a defending team nobody has.
    file(std::string(worldmap::MonsterLair::kDir) + "7", "{mapid = 1001, playerteamid = 11, teamid = 12}");
    file(std::string(worldmap::MonsterLair::kDir) + "8", "{mapid = 1001, playerteamid = 11, teamid = 99}");
    file("config/combatmap/1001", testsupport::sourceText("config/combatmap/1001"));
    app::registerManager<combat::CombatMapManager>(combat::CombatMapManager::kKey);
    worldmap::registerWorldMapOlderModels();
    // The battle team model over teams 11 and 12: a hero 101 and a
    // stack of soldier kind 7, 11 or 12 strong, so a side shows which team
    // it came from.
    for (double team : {11, 12})
      file("config/combatteam/" + core::formatNumber(team),
           "{tmplid = " + core::formatNumber(team) +
               ", hero = {tmplId = 101, level = 1, star = 1}, soldiers = {{tmplId = 7, level = 1, star = 0, count = " +
               core::formatNumber(team) + ", initpos = 1}}}");
    for (const auto& [name, text] : worldmaptest::heroStartFiles()) file(name, text);
    file("config/heros/101",
         "{tmplid = 101, resid = 101, name = \"hero\", quality = 2, attack = 60, defence = 46, magic = 32, "
         "soldiers = 200, strength = 300, constitution = 230, intelligence = 180, leadership = 7}");
    for (const auto& [name, text] : worldmaptest::soldierStartFiles()) file(name, text);
    file("config/soldiers/7", worldmaptest::soldierSeven("resid = \"knight\""));
    file("config/soldierattrs/1", "{[1] = {hp = 100, attack = 10, defence = 5, speed = 3, dmgMin = 1, dmgMax = 2}}");
    file("config/soldier/fightpower", "{[1] = {[0] = 10}}");
    file("config/soldier/starpower", "{[0] = 1}");
    skill::registerSkillModels();
    hero::registerHeroModels();
    soldier::registerSoldierModels();
    combatteam::registerCombatTeamModels();
    lairStandIns_.view<CombatSceneStandIn>(MonsterLair::kCombatScene)
        .service<app::Tutorial>(tutorial_)
        .view<DoorStandIn>(kDoor)
        .view<app::ViewBase>(kUpper);
    file("worldmap/building/monster.png", worldmaptest::shippedText("worldmap/building/monster.png"));
    // The world map is the root scene the battle scene is pushed over.
    app::SceneStack::setRootScene(worldmap::MapScene::kViewName);
    mapRecord(1, 2000, 1000);
    enter();
    // 31 frames of 1/30 s are about 1.03 s, just past the opening zoom. Touch events are disabled
    // until the zoom ends, so a tap sent earlier would reach nothing.
    frames(31);
  }
  void TearDown() override {
    // The lair was built with a reference to the ground layer, so it goes before the base class
    // drops the scene. It is already null after the tests that remove their lair themselves.
    if (lair_) lair_->removeFromParent();
    lair_ = nullptr;
    MapSceneFixture::TearDown();
  }
  worldmap::GroundLayer& layer() { return *scene_->m_groundLayer(); }
  // A lair of template obsid on an open tile 200 px east of the avatar.
  MonsterLair& place(double obsid) {
    const auto p = layer().sprPlayer()->position();
    worldmap::pathgrid::Vector2f at{p.x + 200, p.y};
    // The search starts 200 px east of where the avatar stands now and moves on by one 32-pixel
    // tile while the spot is blocked: 200, 232, 264 and so on. It gives up after 40 steps, at 1480
    // px, and uses that last spot unchecked. In a loop the avatar may have walked already, so each
    // case gets its own spot.
    for (int i = 0; i < 40 && !layer().pathfinder()->IsPosOpen(at, std::nullopt); ++i) at.x += 32;
    // lair_ is replaced without taking an earlier lair off the layer, so a caller that places
    // several removes each one first. The returned reference is good only as long as the lair
    // lives.
    lair_ = core::make<MonsterLair>(
        *app_,
        fieldtest::parse("{image = \"worldmap/building/monster.png\", obsid = " + core::formatNumber(obsid) + "}"),
        layer());
    // The lambda reads the fixture's member when it is called, so the lair must not be used after
    // the fixture is gone.
    lair_->templatesSource = [this] { return templates_; };
    // The world map keeps an entry of its own on the view stack. Emptying the stack here makes its
    // size count only what a battle start adds: 0 before, 1 after.
    app::ViewStack::Reset();
    lair_->setPosition(static_cast<float>(at.x), static_cast<float>(at.y));
    layer().addChild(lair_, 100000);
    return *lair_;
  }
  engine::Vec2 screenOf(engine::Node& n, engine::Vec2 local) { return n.convertToWorldSpace(local); }
  // Sends a whole one-finger touch at once, with no frame in between. With moved set, one move
  // event goes out that many pixels to the right, yet the touch still ends at its starting point,
  // so the move event alone tells a drag from a tap.
  void tap(engine::Vec2 at, float moved = 0) {
    auto& events = engine::Director::instance().eventDispatcher();
    events.touchesBegan({{0, at}});
    if (moved != 0) events.touchesMoved({{0, {at.x + moved, at.y}}});
    events.touchesEnded({{0, at}});
  }
  // Runs the walk out, one frame at a time.
  void walkOut() {
    // The limit of 300 frames, 10 s at the default step, turns a walk that never arrives into
    // failed checks instead of an endless loop.
    for (int i = 0; i < 300 && layer().playerMoving; ++i) frames(1);
  }

  static inline testsupport::TutorialStandIn tutorial_;
  testsupport::StandIns lairStandIns_;
  core::Ref<MonsterLair> lair_;
  std::shared_ptr<fieldtest::FakeTemplates> templates_ = std::make_shared<fieldtest::FakeTemplates>();
};

TEST_F(LairTest, TapsOnTheImageWalkThereAndStartTheBattle) {
  struct Case {
    const char* what;
    double obsid;
    engine::Vec2 local;  // in the image, from its lower-left corner
    // Zero sends no move event at all, and a single pixel is already enough to cancel the tap.
    float moved;
    const char* cursor;  // nullptr: no walk
    // False does not mean that nobody walks: the last two cases walk to the lair, arrive and start
    // nothing. SetUp writes lair files for 7 and 8 only, which leaves 5 without a template, and 8
    // names team 99, which has no file.
    bool battle;
  } cases[] = {
      {"a tap on the image", 7, {40, 32}, 0, "TapObj", true},
      {"just inside its lower-left corner", 7, {1, 1}, 0, "TapObj", true},
      {"a tap that moves before it ends", 7, {40, 32}, 1, nullptr, false},
      {"outside the image: the ground's walk", 7, {-40, 32}, 0, "TapNor", false},
      {"no template: the walk, no battle", 5, {40, 32}, 0, "TapObj", false},
      {"a side without its team: no battle", 8, {40, 32}, 0, "TapObj", false},
  };
  for (const Case& c : cases) {
    MonsterLair& lair = place(c.obsid);
    CombatSceneStandIn::made = 0;
    CombatSceneStandIn::fields.clear();
    // The point is given in the sprite's own space and converted from there, so the cases stay
    // valid wherever place() found an open tile.
    tap(screenOf(*lair.m_sprite(), c.local), c.moved);
    EXPECT_FALSE(lair.selected()) << c.what;
    EXPECT_EQ(layer().playerMoving, c.cursor != nullptr) << c.what;
    if (c.cursor) {
      ASSERT_TRUE(scene_->cursorShown()) << c.what;
      EXPECT_EQ(scene_->cursorShown()->animation, c.cursor) << c.what;
    }
    // Checked before any frame has run, so a battle started by the tap itself, and not by the
    // arrival, would show here.
    EXPECT_EQ(CombatSceneStandIn::made, 0) << c.what << ": nothing before the arrival";
    walkOut();
    EXPECT_EQ(CombatSceneStandIn::made, c.battle ? 1 : 0) << c.what;
    EXPECT_EQ(app::ViewStack::size(), c.battle ? 1u : 0u) << c.what << ": the way back";
    if (c.battle) {
      // The lair's origin is brought into the ground layer's space, because the avatar's position
      // is measured there.
      const auto lairOrigin = layer().convertToNodeSpace(screenOf(lair, {0, 0}));
      EXPECT_NEAR(layer().sprPlayer()->position().x, lairOrigin.x, 1) << c.what << ": walked to the image's corner";
      EXPECT_NEAR(layer().sprPlayer()->position().y, lairOrigin.y, 1) << c.what;
      ASSERT_EQ(CombatSceneStandIn::fields.size(), 1u) << c.what;
      auto& f = *CombatSceneStandIn::fields[0];
      EXPECT_TRUE(f.CheckValid()) << c.what;
      EXPECT_FALSE(f.GetLogFunc()) << c.what << ": no log gathering";
      // These stop the test on an empty or doubled team list, as the next lines index entry 0.
      ASSERT_EQ(f.m_tAtkArmy->m_tTeamList.size(), 1u);
      ASSERT_EQ(f.m_tDefArmy->m_tTeamList.size(), 1u);
      EXPECT_EQ(f.m_tAtkArmy->m_tTeamList[0]->m_tSoldiers.at(0)->count, 11) << c.what << ": playerteamid attacks";
      EXPECT_EQ(f.m_tDefArmy->m_tTeamList[0]->m_tSoldiers.at(0)->count, 12) << c.what << ": teamid defends";
    }
    // The frames let the scene change settle before the stack is popped, and again afterwards, so
    // that the next case's tap meets the world map and not a battle scene still on top.
    frames(2);
    app::SceneStack::PopToRoot();
    frames(2);
    lair_->removeFromParent();
    lair_ = nullptr;
  }
}

TEST_F(LairTest, TheWayBackEntersASceneByName) {
  // StartCombat is called directly, without tap or walk. With no other scene change under way it
  // makes the scene within the call, so made is 1 before any frame.
  place(7).StartCombat();
  ASSERT_EQ(CombatSceneStandIn::made, 1);
  core::Ref<core::Callable> back = app::ViewStack::popView();
  ASSERT_TRUE(back);
  // Still changing: the entry is queued, so it is seen without a second scene.
  back->call({});
  EXPECT_EQ(app::SceneStack::queuedCount(), 1u);
}

TEST_F(LairTest, AStartTheSceneStackDefersReachesTheSceneAfterIt) {
  struct Case {
    const char* what;
    std::function<void(MonsterLair&)> before;  // leaves the entry to be deferred
    std::function<void()> runOut;              // ends what defers it
  } cases[] = {
      {"a plain entry under way", [](MonsterLair& l) { l.StartCombat(); }, [this] { frames(2); }},
      {"another scene's doors under way",
       [](MonsterLair&) {
         // kUpper is put behind the door and entered, which leaves the transition open until
         // DoorStandIn::run(). The battle asked for meanwhile has to wait for it.
         app::SceneStack::RegisterUpScene(kUpper, kDoor);
         app::SceneStack::EnterScene(kUpper);
       },
       [this] {
         // Finishing the door ends the other scene's entry, and the two frames then let the
         // waiting battle entry go ahead. The third case needs no frames, because there run()
         // itself makes the battle scene from the arguments the door kept.
         DoorStandIn::run();
         frames(2);
       }},
      {"the battle scene behind its doors",
       [](MonsterLair&) { app::SceneStack::RegisterUpScene(MonsterLair::kCombatScene, kDoor); },
       [] { DoorStandIn::run(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MonsterLair& lair = place(7);
    c.before(lair);
    // The baselines are taken after before(), since the first case starts a battle there. Traced
    // for that case: made is 1, fields 1 and back 1; the second start lifts only back to 2, and
    // runOut brings made and fields to 2.
    const int made = CombatSceneStandIn::made;
    const std::size_t fields = CombatSceneStandIn::fields.size(), back = app::ViewStack::size();
    lair.StartCombat();
    EXPECT_EQ(CombatSceneStandIn::made, made) << "no scene yet";
    // The entry for the way back is added at the call, not when the deferred scene appears, and
    // the deferral must not add it twice.
    EXPECT_EQ(app::ViewStack::size(), back + 1) << "the way back, once";
    c.runOut();
    EXPECT_EQ(CombatSceneStandIn::made, made + 1);
    ASSERT_EQ(CombatSceneStandIn::fields.size(), fields + 1);
    const auto& f = CombatSceneStandIn::fields.back();
    EXPECT_TRUE(f->CheckValid());
    EXPECT_EQ(f->m_tAtkArmy->m_tTeamList[0]->m_tSoldiers.at(0)->count, 11);
    EXPECT_EQ(f->m_tDefArmy->m_tTeamList[0]->m_tSoldiers.at(0)->count, 12);
    // Either half alone is accepted: the battle's own entry may still be changing as long as
    // nothing waits behind it.
    EXPECT_FALSE(app::SceneStack::isChanging() && app::SceneStack::queuedCount() > 0) << "nothing left queued";
    frames(2);
    app::SceneStack::PopToRoot();
    // The later cases register doors, so the stack and the transition are reset between cases, and
    // the root scene is then named again as in SetUp.
    app::SceneStack::Reset();
    app::TransitionUtil::Reset();
    app::SceneStack::setRootScene(worldmap::MapScene::kViewName);
    frames(2);
    lair_->removeFromParent();
    lair_ = nullptr;
  }
}

}  // namespace
