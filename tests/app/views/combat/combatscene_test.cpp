// The battle scene: its states from deploying to the result, the map drawn
// once with its deploy markers, the drag of an attacking stack between the
// slots, the wait that clears the field, the music answer, the tutorial
// pause it lifts once it runs, the drawing order, and the resource walk.

#include <gtest/gtest.h>

#include "app/views/combat/combatres.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "tests/app/views/combat/combatscene_fixture.hpp"
#include "tests/app/views/combat/sounding_effect.hpp"
#include "tests/support/touches.hpp"

namespace combatviewtest {
namespace {

using combatview::CombatScene;

class CombatSceneTest : public CombatSceneFixture {};

engine::Color3B colourOf(const engine::Node* n) { return n->getColor(); }

TEST_F(CombatSceneTest, OpeningStates) {
  struct Case {
    const char* name;
    Options options;
    int status;  // after the resources load
    bool touch;
    // Also selects the branch that taps the play button, so it is true for the replay alone.
    bool continueShown;
  } cases[] = {
      {"a server battle waits in deploy", {}, CombatScene::DEPLOY, true, false},
      {"an editor battle starts by itself", {.sync = false}, CombatScene::COMBAT, false, false},
      {"a replay waits for its play button", {.sync = false, .camera = true}, CombatScene::DEPLOY, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    battle(c.options);
    CombatScene& s = open();
    // No frame has run yet, so even the editor battle, which starts by itself, is still in DEPLOY
    // here.
    EXPECT_EQ(s.m_nSceneStatus, CombatScene::DEPLOY);
    EXPECT_TRUE(s.sprites().empty());  // the team resources still load
    frames(2);
    EXPECT_EQ(s.m_nSceneStatus, c.status);
    // Two attacking stacks and one defending stack, one sprite each.
    EXPECT_EQ(s.sprites().size(), 3u);
    EXPECT_EQ(s.touchEnabled(), c.touch);
    EXPECT_EQ(s.hud()->findChild("lyDeployDown")->isVisible(), c.continueShown);
    if (c.continueShown) {
      EXPECT_FALSE(s.hud()->findChild("startright")->isVisible());
      engine::Node* play = s.hud()->findChild("btnContinue");
      testsupport::tapMiddle(*play);
      EXPECT_EQ(s.m_nSceneStatus, CombatScene::COMBAT);
      EXPECT_FALSE(s.hud()->findChild("lyDeployDown")->isVisible());
    }
    // The reference s belongs to this case's scene and must not be used after these two lines.
    scene_->removeFromParent();
    scene_ = nullptr;
  }
}

TEST_F(CombatSceneTest, TheRoundStartsWhenTheLastStackIsRevealed) {
  combat::CombatField& f = battle();
  CombatScene& s = open();
  frames(2);
  s.SwitchSceneStatus(CombatScene::COMBAT);
  EXPECT_EQ(s.m_nSceneStatus, CombatScene::COMBAT);
  // Checked without stepping a frame: the markers have to be hidden by the switch itself, not by
  // the reveal that follows. A slot without a marker is skipped.
  for (int slot = 1; slot <= 17; ++slot)
    if (auto* m = s.marker(slot)) {
      EXPECT_FALSE(m->isVisible()) << slot;
    }
  frames(55);  // under a second of reveal
  EXPECT_EQ(f.m_nFieldStatus, combat::IDLE);
  // 55 frames are about 0.92 s at 60 a second and 65 are about 1.08 s, so the field must leave
  // IDLE between those two moments, although the scene itself has been in COMBAT since the switch.
  frames(10);
  EXPECT_EQ(f.m_nFieldStatus, combat::COMBAT);
}

TEST_F(CombatSceneTest, StartIsRefusedOnlyWhileTheTeamLoads) {
  battle();
  CombatScene& s = open();
  // Set before any frame is stepped, so the fixture's per-frame completion no longer fires and
  // every queued load waits for completeAll().
  resources_->completes = FakeResources::Completes::Held;
  s.SwitchSceneStatus(CombatScene::DEPLOY);  // a new deploy with the held loader
  frames(3);
  s.SwitchSceneStatus(CombatScene::COMBAT);
  EXPECT_EQ(s.m_nSceneStatus, CombatScene::DEPLOY);
  // Shows that the refusal above happened with a load outstanding; with an empty queue the check
  // would say nothing about loading.
  ASSERT_FALSE(resources_->pending.empty());
  // Runs the waiting callbacks on the spot, which is why the next switch is accepted without
  // another frame.
  resources_->completeAll();
  s.SwitchSceneStatus(CombatScene::COMBAT);
  EXPECT_EQ(s.m_nSceneStatus, CombatScene::COMBAT);
}

TEST_F(CombatSceneTest, MarkersAreRedOnImpassableSlots) {
  for (int map : {1001, 1006}) {
    SCOPED_TRACE(map);
    combat::CombatField& f = battle({.map = map, .atk = {{.count = 10, .sort = 1, .initpos = 1}}});
    CombatScene& s = open();
    int red = 0;
    for (int slot = 1; slot <= 17; ++slot) {
      const engine::Node* m = s.marker(slot);
      ASSERT_NE(m, nullptr) << slot;
      EXPECT_TRUE(m->isVisible());
      // The expected colour is worked out from the field's own map, for the attacking side
      // (false), so the test needs no list of blocked slots.
      const combat::HexTile* tile = f.m_tMap->tileAt(f.m_tMap->GetStartPosCoord(false, slot));
      // A negative cost means that the tile cannot be entered.
      const bool blocked = combat::CombatMap::cost(*tile, false) < 0;
      const engine::Color3B want = blocked ? CombatScene::kRed : CombatScene::kGreen;
      const engine::Color3B got = colourOf(m);
      EXPECT_EQ(std::tuple(got.r, got.g, got.b), std::tuple(want.r, want.g, want.b)) << slot;
      red += blocked;
    }
    // Map 1001 must give no red marker and map 1006 at least one. Without this, the loop would
    // also pass on two maps that never use the second colour.
    EXPECT_EQ(red > 0, map == 1006);
    scene_->removeFromParent();
    scene_ = nullptr;
  }
}

TEST_F(CombatSceneTest, Drags) {
  struct Case {
    const char* name;
    engine::Vec2 offset;  // from slot 1's centre, or to a slot
    int dropSlot;         // 0: the offset from slot 1
    bool cancel;
    // The initPos expected of the two attacking stacks after the drag. They start in slots 1 and
    // 2, so {2, 1} is a swap and {3, 2} moves the first alone.
    int slotOfFirst, slotOfSecond;
  } cases[] = {
      {"4.9 points changes nothing", {4.9f, 0}, 0, false, 1, 2},
      {"5 points off the own slot glides back", {5, 0}, 0, false, 1, 2},
      {"onto the other stack's slot swaps", {}, 2, false, 2, 1},
      {"onto an empty slot moves", {}, 3, false, 3, 2},
      {"outside every slot glides back", {0, 300}, 0, false, 1, 2},
      {"a cancelled drag glides back", {}, 3, true, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    battle();
    CombatScene& s = open();
    frames(2);
    const engine::Vec2 start = slotPoint(1);
    // A drop slot takes precedence over the offset; slot numbers start at 1, which leaves 0 free
    // to mean none.
    const engine::Vec2 end = c.dropSlot ? slotPoint(c.dropSlot) : start + c.offset;
    ASSERT_TRUE(s.onTouchBegan(start));
    EXPECT_EQ(s.held(), &atkStack(0));
    EXPECT_FALSE(s.onTouchBegan(slotPoint(2)));  // a second finger does not take over
    EXPECT_EQ(s.held(), &atkStack(0));
    s.onTouchMoved(end);
    if (c.cancel)
      s.onTouchCancel();
    else
      s.onTouchEnded(end);
    EXPECT_EQ(s.held(), nullptr);
    EXPECT_EQ(s.highlight(), nullptr);
    // Read before any frame is stepped: the slots are settled on release, and only the sprite
    // still has to travel.
    EXPECT_EQ(atkStack(0).initPos, c.slotOfFirst);
    EXPECT_EQ(atkStack(1).initPos, c.slotOfSecond);
    // Lets a glide finish, so that the position checked below is the resting place and not a point
    // on the way.
    frames(60);
    // The stack knows its sprite only through a view pointer, hence the cast to reach the node's
    // position. A stack without a sprite yields {} instead of a null dereference.
    const engine::Vec2 at = atkStack(0).m_sprSoldier
                                ? dynamic_cast<engine::Node*>(atkStack(0).m_sprSoldier)->getPosition()
                                : engine::Vec2{};
    EXPECT_NEAR(at.x, slotPoint(c.slotOfFirst).x, 0.5);
    EXPECT_NEAR(at.y, slotPoint(c.slotOfFirst).y, 0.5);
    // However the drag ended, no marker may be left partly transparent.
    for (int slot = 1; slot <= 17; ++slot) EXPECT_EQ(s.marker(slot)->getOpacity(), 255) << slot;
    scene_->removeFromParent();
    scene_ = nullptr;
  }
}

TEST_F(CombatSceneTest, ADropOnAnImpassableSlotGlidesBack) {
  battle({.map = 1006});
  CombatScene& s = open();
  frames(2);
  int blocked = 0;
  // Stops at the first impassable slot and leaves its number in blocked; 0 afterwards means that
  // the map has none, which the assertion rejects.
  for (int slot = 1; slot <= 17 && !blocked; ++slot)
    if (combat::CombatMap::cost(
            *manager_->field->m_tMap->tileAt(manager_->field->m_tMap->GetStartPosCoord(false, slot)), false) < 0)
      blocked = slot;
  ASSERT_GT(blocked, 0);
  ASSERT_TRUE(s.onTouchBegan(slotPoint(1)));
  s.onTouchMoved(slotPoint(blocked));
  // While a stack is held the highlight exists but is hidden over a slot that cannot take it.
  // After a drop it is gone altogether, as Drags checks with a null.
  EXPECT_FALSE(s.highlight()->isVisible());
  s.onTouchEnded(slotPoint(blocked));
  EXPECT_EQ(atkStack(0).initPos, 1);
}

TEST_F(CombatSceneTest, TouchesThatPickNothing) {
  battle();
  CombatScene& s = open();
  frames(2);
  EXPECT_FALSE(s.onTouchBegan({-500, -500}));  // off the grid
  EXPECT_FALSE(s.onTouchBegan(slotPoint(5)));  // an empty slot
  // Accepted because two frames have already let the team load. Slot 1 does hold a stack, so the
  // refusal below can come only from the state.
  s.SwitchSceneStatus(CombatScene::COMBAT);
  EXPECT_FALSE(s.onTouchBegan(slotPoint(1)));  // not deploying
}

TEST_F(CombatSceneTest, ChangingStateWhileHeldPutsTheStackBack) {
  // DEPLOY is entered again from DEPLOY, so a switch to the same state must also let go of the
  // stack.
  for (int status : {CombatScene::DEPLOY, CombatScene::COMBAT}) {
    SCOPED_TRACE(status);
    battle();
    CombatScene& s = open();
    frames(2);
    ASSERT_TRUE(s.onTouchBegan(slotPoint(1)));
    // Slot 3 is empty, and a normal release there would move the stack to it. Finding initPos
    // still 1 shows that the switch cancels the drag instead of dropping the stack.
    s.onTouchMoved(slotPoint(3));
    s.SwitchSceneStatus(status);
    EXPECT_EQ(s.held(), nullptr);
    EXPECT_EQ(atkStack(0).initPos, 1);
    // Long enough for the return, yet shorter than the reveal, which still runs at 55 frames. In
    // the COMBAT case the round has therefore not begun and cannot have moved the stack.
    frames(40);
    const engine::Vec2 at = dynamic_cast<engine::Node*>(atkStack(0).m_sprSoldier)->getPosition();
    EXPECT_NEAR(at.x, slotPoint(1).x, 0.5);
    scene_->removeFromParent();
    scene_ = nullptr;
  }
}

TEST_F(CombatSceneTest, ARoundEndsInAClearedFieldAndTheBattleInTheResult) {
  combat::CombatField& f = battle({.sync = false, .maxTime = 3});
  CombatScene& s = open();
  int frame = 0;
  // Steps one frame at a time to stop on the very frame that sets RESULT, since the wait below is
  // counted from it. The cap of 2000 turns a battle that never ends into a failure instead of a
  // hang.
  for (; frame < 2000 && s.m_nSceneStatus != CombatScene::RESULT; ++frame) frames(1);
  ASSERT_EQ(s.m_nSceneStatus, CombatScene::RESULT);
  EXPECT_TRUE(f.m_bBattleEnd);
  // The result screen waits for the field to be cleared: more than 0.3 s.
  frames(17);
  EXPECT_EQ(ResultStandIn::opened, 0);
  // 17 frames are about 0.28 s and 20 are about 0.33 s, one on each side of the 0.3 s wait.
  frames(3);
  EXPECT_EQ(ResultStandIn::opened, 1);
  EXPECT_FALSE(s.hud()->isVisible());
  EXPECT_EQ(s.BGM(), "audio/music/combat/win.mp3");
}

// The sounds go to the client's music service, the one start-up installs.
TEST_F(CombatSceneTest, AFullFieldAnimationPlaysOnceAtTheBattlesSpeedMirroredForTheDefenderWithItsSounds) {
  RealMusic music;
  writeSoundingEffect([this](const std::string& name, const std::string& bytes) { write(name, bytes); });
  combat::CombatField& f = battle();
  f.SetTimeScale(2);
  CombatScene& s = open();
  engine::Node& layer = *s.fieldAnimaLayer();
  struct Case {
    int effect;
    const char* name;
    bool isDefend;
    bool shown;
  } cases[] = {
      {990, "", true, true}, {990, "Effect", false, true}, {991, "", false, false}, {990, "nosuch", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.effect) + c.name);
    // Children and recorded sounds are cleared for each case, so the counts below belong to this
    // case alone.
    layer.removeAllChildren();
    music.forget();
    s.CreateFieldAnima(c.effect, c.name, c.isDefend);
    if (!c.shown) {
      EXPECT_EQ(layer.getChildrenCount(), 0u);
      if (std::string(c.name) == "nosuch") {
        // An unknown animation name adds no node and reports exactly one error; taking the errors
        // here also checks its text.
        EXPECT_EQ(testsupport::takeErrors(),
                  std::vector<std::string>{"skeleton skeleton/effect/990/skeleton.json: no animation \"nosuch\""});
      }
      continue;
    }
    ASSERT_EQ(layer.getChildrenCount(), 1u);
    auto* anima = dynamic_cast<engine::skeleton::SkeletonNode*>(layer.getChildren()[0].get());
    ASSERT_NE(anima, nullptr);
    EXPECT_FLOAT_EQ(anima->getTimeScale(), 2);
    EXPECT_FLOAT_EQ(anima->getScaleX(), c.isDefend ? -1 : 1);
    frames(6);  // 0.2 s of the animation at twice its pace
    // Comparing the whole list also proves that the sound was played once and not on every frame.
    EXPECT_EQ(music.played(), std::vector<std::string>{kSoundingEffectSound});
    // 36 frames in all are 0.6 s, or 1.2 s of animation at scale 2.
    frames(30);
    EXPECT_EQ(layer.getChildrenCount(), 0u) << "gone once it has played";
  }
}

// The map's music is made once per map: a map set in its place is heard.
TEST_F(CombatSceneTest, TheMusicFollowsAMapSetInThePlaceOfTheShownOne) {
  combat::CombatField& f = battle();
  CombatScene& s = open();
  ASSERT_EQ(s.member("BGM").asText(), "audio/music/combat/combat.mp3");
  struct Case {
    const char* bgm;  // none: the map's picture names it
    const char* music;
  } cases[] = {{"siege", "audio/music/combat/siege.mp3"},
               {nullptr, "audio/music/combat/1001.mp3"},
               {"combat", "audio/music/combat/combat.mp3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.music);
    core::Value config = combat::fieldtest::readSource("config/combatmap/1001");
    // An empty Value clears the key, so the name comes from the map's picture instead, giving
    // 1001.mp3.
    config.asTable().set("bgm", c.bgm ? core::Value(c.bgm) : core::Value());
    // The replacement has the same id, 1001, as the map shown. Music remembered by id would stay
    // stale, so it has to follow the map object.
    f.SetMap(std::make_shared<combat::CombatMap>(1001, config));
    EXPECT_EQ(s.member("BGM").asText(), c.music);
    EXPECT_EQ(s.BGM(), c.music);
  }
}

TEST_F(CombatSceneTest, MusicAndTutorialPause) {
  battle();
  CombatScene& s = open();
  EXPECT_EQ(s.BGM(), "audio/music/combat/combat.mp3");
  EXPECT_EQ(s.member("BGM").asText(), "audio/music/combat/combat.mp3");
  EXPECT_EQ(s.member("m_nSceneStatus").asNumber(), CombatScene::DEPLOY);
  // The pause is requested while the scene opens, before any frame, and only once.
  ASSERT_EQ(GuideStandIn::pauses, std::vector<std::string>{"pause combatscene"});
  frames(8);  // the poll finds the scene a child of the running scene
  ASSERT_FALSE(GuideStandIn::pauses.empty());
  EXPECT_EQ(GuideStandIn::pauses.back(), "resume combatscene");
  scene_->removeFromParent();
  // The scene must stop polling when it leaves. scene_ is not cleared here because s is still read
  // after the removal.
  EXPECT_FALSE(s.guidePolling());
}

TEST_F(CombatSceneTest, DrawingOrder) {
  battle();
  CombatScene& s = open();
  frames(2);
  // Same row: the right stack first; equal spots: the earlier arrival, then the lower id.
  auto& sprites = s.sprites();
  ASSERT_EQ(sprites.size(), 3u);
  struct Place {
    engine::Vec2 at;
    double moveEnd, id;
  } places[] = {{{100, 50}, 0, 1}, {{100, 50}, 0, 2}, {{100, 80}, 500, 3}};
  for (std::size_t i = 0; i < 3; ++i) {
    sprites[i]->setPosition(places[i].at);
    sprites[i]->m_tSoldier->moveEndTime = places[i].moveEnd;
    sprites[i]->m_tSoldier->id = places[i].id;
  }
  s.ResortZOrder();
  std::vector<double> order;
  for (auto& sp : s.sprites()) order.push_back(sp->m_tSoldier->id);
  // Id 3 stands at y 80, above the others, and is drawn first, behind them. Ids 1 and 2 tie on
  // position and on arrival (0), so the lower id goes first.
  EXPECT_EQ(order, (std::vector<double>{3, 1, 2}));
  places[0].moveEnd = 900;
  // The list is now in drawing order {3, 1, 2}, so index 1 is id 1. Arriving at 900 against 0 puts
  // it after id 2.
  s.sprites()[1]->m_tSoldier->moveEndTime = 900;  // id 1 arrives later than id 2
  s.ResortZOrder();
  order.clear();
  for (auto& sp : s.sprites()) {
    order.push_back(sp->m_tSoldier->id);
    // Z orders count from 1: the id has just been pushed, so the size equals the sprite's place in
    // the list.
    EXPECT_EQ(sp->getLocalZOrder(), static_cast<int>(order.size()));
  }
  EXPECT_EQ(order, (std::vector<double>{3, 2, 1}));
}

TEST(CombatResources, TheBuffWalkEndsOnATriggerCycle) {
  // Effect 1 fires trigger 7 whose effects are 2 and 1 again; 2 fires 7.
  const auto effect = [](double id) {
    return combat::fieldtest::parse("{type = 2, params = {triganima = " + core::formatNumber(100 + id) +
                                    ", exitanima = " + core::formatNumber(200 + id) + ", triggerid = 7}}");
  };
  const auto trigger = [](double) { return combat::fieldtest::parse("{effectlist = {2, 1, 3}}"); };
  std::vector<std::string> items;
  // Effect 1 is passed twice and comes back through the trigger, yet is listed once. It gives 101
  // and 201; trigger 7 then leads to 2 (102, 202), skips 1, and reaches 3 (103, 203).
  combatview::WalkBuffEffects({1, 1}, {effect, trigger}, items);
  EXPECT_EQ(items, (std::vector<std::string>{"skeleton/effect/101", "skeleton/effect/201", "skeleton/effect/102",
                                             "skeleton/effect/202", "skeleton/effect/103", "skeleton/effect/203"}));
}

}  // namespace
}  // namespace combatviewtest

namespace combatviewtest {
namespace {

TEST_F(CombatSceneTest, ASceneLeftMidRoundGetsNoSinkCall) {
  struct Case {
    const char* name;
    bool fromManager;  // else bound as the editor binds it, and not reset
  } cases[] = {{"taken from the manager", true}, {"bound by the editor", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    combat::CombatField& f = battle({.sync = false, .maxTime = 20});
    // Keeps the field alive for the checks below, whatever the manager or the scene lets go of.
    const std::shared_ptr<combat::CombatField> keep = manager_->field;
    if (!c.fromManager) manager_->field = nullptr;
    CombatScene& s = open();
    if (!c.fromManager) s.SetCombatInfo(&f);
    // Well past the reveal of about 65 frames, so the scene is removed while a round is really
    // running.
    frames(200);
    ASSERT_EQ(f.m_nFieldStatus, combat::COMBAT);
    scene_->removeFromParent();
    scene_ = nullptr;
    EXPECT_EQ(f.m_sceneCombat, nullptr);
    for (bool d : {false, true})
      for (const auto& stack : f.GetTeam(d)->m_tSoldiers) EXPECT_EQ(stack->m_sprSoldier, nullptr);
    if (c.fromManager) {
      EXPECT_EQ(f.m_nFieldStatus, combat::IDLE);  // the round it showed was ended
    } else {
      // The battle plays on without views; a sink call would reach freed memory.
      for (int i = 0; i < 1200 && f.m_nFieldStatus == combat::COMBAT; ++i) f.Update(combat::FIELD_CONFIG::UPDATE_DT);
      EXPECT_NE(f.m_nFieldStatus, combat::COMBAT);
    }
    // Gives anything still scheduled by the departed scene a chance to run and show itself.
    frames(2);
  }
}

}  // namespace
}  // namespace combatviewtest

namespace combatviewtest {
namespace {

TEST_F(CombatSceneTest, GivingUp) {
  struct Case {
    const char* name;
    bool afterARound;
    int status;
    int results;
  } cases[] = {{"before the first round: no result screen", false, CombatScene::DEPLOY, 0},
               {"after a round: the result screen", true, CombatScene::RESULT, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Resets the count of opened result screens, so each case is measured from zero.
    resetStandIns();
    combat::CombatField& f = battle();
    CombatScene& s = open();
    frames(2);
    if (c.afterARound) f.m_nCurRound = 2;  // as a fought round leaves it
    f.BattleEnd(true);
    // Half a second, longer than the 0.3 s wait before a result screen opens, so a count of 0
    // means that none is coming.
    frames(30);
    EXPECT_EQ(s.m_nSceneStatus, c.status);
    EXPECT_EQ(ResultStandIn::opened, c.results);
    scene_->removeFromParent();
    scene_ = nullptr;
  }
}

TEST_F(CombatSceneTest, ASecondBattleKeepsTheDrawnMap) {
  combat::CombatField& first = battle();
  // The second battle takes the first one's place in the manager, but the first is still inspected
  // at the end.
  const std::shared_ptr<combat::CombatField> keep = manager_->field;
  CombatScene& s = open();
  frames(2);
  const engine::Node* marker = s.marker(1);
  const std::size_t drawn = s.fieldNode()->getChildrenCount();
  combat::CombatField& second = battle({.sync = true, .atk = {{.count = 3, .sort = 1, .initpos = 5}}});
  s.SetCombatInfo(&second);
  frames(2);
  EXPECT_EQ(s.marker(1), marker);
  // Only the sprites change: three leave and two arrive, one for the single attacker in slot 5 and
  // one for the defender. The map's own nodes stay, as the unchanged marker pointer also shows.
  EXPECT_EQ(s.fieldNode()->getChildrenCount(), drawn - 3 + 2);  // the new round's two sprites
  EXPECT_EQ(s.m_nSceneStatus, CombatScene::DEPLOY);
  EXPECT_EQ(first.m_sceneCombat, nullptr);
  for (const auto& stack : first.GetTeam(false)->m_tSoldiers) EXPECT_EQ(stack->m_sprSoldier, nullptr);
  EXPECT_EQ(second.m_sceneCombat, &s);
  EXPECT_EQ(second.GetTeam(false)->m_tSoldiers.at(0)->initPos, 5);
}

}  // namespace
}  // namespace combatviewtest

namespace combatviewtest {
namespace {

TEST_F(CombatSceneTest, ABuildWithoutTheHudPlaysOn) {
  // Empties the catalogue and puts back only the scene and the battle manager, so there is no HUD
  // or result screen to create.
  app::ModuleCatalog::instance().clear();
  combatview::registerCombatScene();
  app::registerManager<combat::CombatManager>(combat::CombatManager::kKey);
  battle({.sync = false, .maxTime = 3});
  CombatScene& s = open();
  for (int i = 0; i < 2000 && s.m_nSceneStatus != CombatScene::RESULT; ++i) frames(1);
  // Runs past the moment when the result screen would open, so its absence has to be tolerated as
  // well as the HUD's.
  frames(30);
  EXPECT_EQ(s.m_nSceneStatus, CombatScene::RESULT);
  EXPECT_EQ(s.hud(), nullptr);
  EXPECT_EQ(s.resultView(), nullptr);
}

}  // namespace
}  // namespace combatviewtest

namespace combatviewtest {
namespace {

// The HUD reads the scene it is made with; the field's displays reach the
// HUD through the scene, missile starts in the field's space; the result
// screen is handed the battle it shows. A battle bound by the editor is
// shared only while the scene shows it.
TEST_F(CombatSceneTest, TheHudAndTheResultAreJoinedToTheScene) {
  struct Case {
    const char* name;
    bool fromManager;
  } cases[] = {{"taken from the manager", true}, {"bound by the editor", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetStandIns();
    combat::CombatField& f = battle({.sync = false, .maxTime = 3});
    const std::shared_ptr<combat::CombatField> keep = manager_->field;
    if (!c.fromManager) manager_->field = nullptr;
    CombatScene& s = open();
    if (!c.fromManager) s.SetCombatInfo(&f);
    ASSERT_EQ(HudStandIn::scene, static_cast<combatview::HudScene*>(&s));
    EXPECT_EQ(HudStandIn::scene->shownField().get(), &f);
    EXPECT_EQ(HudStandIn::scene->sceneStatus(), CombatScene::DEPLOY);

    HudStandIn::calls.clear();
    // The calls go through the interface the field uses, so the forwarding from scene to HUD is
    // what gets tested.
    combat::CombatSceneView& view = s;
    view.PushCombatEffect({}, true);
    view.PlayHeroSkillUseEffect(7, false, 2);
    view.FloatWeaponMsg("x", true, 3);
    view.PlayWeaponSkillUseEffect(9, "hit", true, 3);
    EXPECT_EQ(HudStandIn::calls, (std::vector<std::string>{"PushCombatEffect def", "PlayHeroSkillUseEffect 7 2",
                                                           "FloatWeaponMsg x 3", "PlayWeaponSkillUseEffect 9 3"}));
    const engine::Vec2 hero = s.fieldNode()->convertToNodeSpace({0, 640});
    const auto from = view.HeroSkillInitPos(false, 1);
    ASSERT_TRUE(from.has_value());
    EXPECT_FLOAT_EQ(static_cast<float>(from->x), hero.x);
    EXPECT_FLOAT_EQ(static_cast<float>(from->y), hero.y);
    // Keeps the two checks above meaningful: with the layer at the origin, an unconverted point
    // would pass too.
    EXPECT_NE(hero, (engine::Vec2{0, 640}));  // the field layer is not at the screen's origin

    // A weak pointer watches the scene's shared handle without prolonging its life.
    std::weak_ptr<combat::CombatField> held = HudStandIn::scene->shownField();
    for (int i = 0; i < 2000 && !ResultStandIn::opened; ++i) frames(1);
    ASSERT_EQ(ResultStandIn::opened, 1);
    EXPECT_EQ(ResultStandIn::handed.get(), &f);
    ResultStandIn::handed = nullptr;
    scene_->removeFromParent();
    scene_ = nullptr;
    // With the editor's battle the handle dies with the scene, although keep still owns the field
    // itself. With the manager's battle the handle shares that ownership and lives on.
    EXPECT_EQ(held.expired(), !c.fromManager);
  }
}

}  // namespace
}  // namespace combatviewtest
