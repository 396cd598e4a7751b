// The watch battle scene: battles bound one after another, the map drawn
// per map, the music per battle, the HUD hidden between battles and the
// sprites of the last battle kept until the next one loads.

#include "app/models/combat/combatmap.hpp"
#include "tests/app/views/combat/watch/warscene_fixture.hpp"

namespace warscenetest {
namespace {

using combatview::CombatWatchScene;

// A test calls watch() once for the scene, then binds battles made by onMap(). The held load
// stands between a binding and the fight, so each stage can be looked at before the next one
// begins.
class CombatWatchSceneTest : public WarSceneFixture {
 protected:
  // The view is kept in scene_ so that TearDown() takes it off the host. The held load has to be
  // installed before the first SetCombatInfo(), or the scene would start its own team load and the
  // test could not choose when it ends.
  CombatWatchScene& watch() {
    core::Ref<app::ViewBase> v = app_->createView(CombatWatchScene::kViewName);
    host_->addChild(v);
    scene_ = v;
    auto& s = dynamic_cast<CombatWatchScene&>(*v);
    load_.install(s);
    return s;
  }
  // The battle stays owned by battles_, which holds it by pointer, so the returned reference
  // survives later onMap() calls that grow the vector.
  Battle& onMap(int map) {
    Battle& b = war({kind(7, 1)}, {kind(7, 1)});
    b.field.SetMap(std::make_shared<CombatMap>(map, readSource("config/combatmap/" + std::to_string(map))));
    return b;
  }
};

TEST_F(CombatWatchSceneTest, TwoBattlesInTurn) {
  auto& s = watch();
  EXPECT_FALSE(s.statusSet());
  EXPECT_FALSE(s.BGM.has_value());
  Battle& first = onMap(1001);
  // shared() wraps the field without owning it; the fixture keeps the battle alive.
  ASSERT_TRUE(s.SetCombatInfo(shared(first.field)));
  EXPECT_EQ(s.sceneStatus(), CombatWatchScene::LOAD) << "a poll never sees 0";
  EXPECT_EQ(s.BGM, std::optional<std::string>("audio/music/combat/combat.mp3"));
  EXPECT_EQ(s.drawnMap(), std::optional<double>(1001));
  EXPECT_TRUE(s.initComplete);
  EXPECT_EQ(s.hud(), nullptr);
  // This leaves a count in resLoaded, without which the later check that a new binding empties it
  // would prove nothing.
  load_.progress(2, 3);
  load_.finish();
  ASSERT_NE(s.hud(), nullptr);
  EXPECT_EQ(s.hud()->getName(), "combat.uicombattiny");
  EXPECT_EQ(s.sprites().size(), 2u);
  EXPECT_EQ(s.sceneStatus(), CombatWatchScene::COMBAT);
  // Hero and weapon missiles start at the HUD's points, in the field's space.
  for (const bool d : {false, true}) {
    const auto hero = s.hud()->GetHeroSkillInitPos(d, 1);
    const auto from = s.HeroSkillInitPos(d, 1);
    ASSERT_TRUE(hero && from);
    const engine::Vec2 expected = s.fieldNode()->convertToNodeSpace(*hero);
    EXPECT_FLOAT_EQ(static_cast<float>(from->x), expected.x);
    EXPECT_FLOAT_EQ(static_cast<float>(from->y), expected.y);
    // This guards the comparisons above: with the layer at the origin the conversion would change
    // nothing, and unconverted points would pass too.
    EXPECT_NE(expected, *hero) << "the field layer is moved";
    const auto weapon = s.hud()->GetWeaponSkillInitPos(d, 1);
    const auto weaponFrom = s.WeaponSkillInitPos(d, 1);
    ASSERT_TRUE(weapon && weaponFrom);
    EXPECT_FLOAT_EQ(static_cast<float>(weaponFrom->x), s.fieldNode()->convertToNodeSpace(*weapon).x);
  }
  // 55 frames of 1/60 s are about 0.92 s, just short of the 1 s wait; the 8 frames after them
  // bring it to 63 frames, or 1.05 s.
  step(55);
  EXPECT_EQ(first.field.m_fCombatUseTime, 0) << "the new sprites reveal first";
  step(8);
  EXPECT_GT(first.field.m_fCombatUseTime, 0) << "the round starts 1 s after the load end";

  // A binding mid-fight is refused and the running battle keeps its sprites.
  Battle& second = onMap(1002);
  EXPECT_FALSE(s.SetCombatInfo(shared(second.field)));
  EXPECT_EQ(s.shownField().get(), &first.field);
  EXPECT_EQ(testsupport::takeErrors(),
            std::vector<std::string>{"combatwatchscene: a battle bound in state 2 is refused"});

  // The result is set on the field before the switch, and half a second of frames then brings the
  // scene to RESULT, where a new binding is accepted.
  first.field.m_nResult = combat::RESULT_WIN;
  s.SwitchToResult();
  step(30);
  EXPECT_EQ(s.sceneStatus(), CombatWatchScene::RESULT);
  EXPECT_FALSE(s.hud()->isVisible());
  // A copy of the references, so the sprites outlive the scene's own list and can still be asked
  // for their parent after the next binding drops them.
  const std::vector<core::Ref<combatview::SoldierSprite>> kept = s.sprites();
  for (const auto& sprite : kept) EXPECT_EQ(sprite->getParent(), s.fieldNode()) << "kept until the next load";

  combatview::UICombat* hud = s.hud();
  ASSERT_TRUE(s.SetCombatInfo(shared(second.field)));
  EXPECT_EQ(s.drawnMap(), std::optional<double>(1002)) << "another map is drawn anew";
  EXPECT_FALSE(s.resLoaded.has_value()) << "the bar starts empty for the next battle";
  for (const auto& sprite : kept) EXPECT_EQ(sprite->getParent(), nullptr);
  EXPECT_TRUE(s.sprites().empty());
  EXPECT_FALSE(hud->isVisible()) << "hidden until the next battle has loaded";
  // This runs the callback handed over by the second binding, which replaced the first one in
  // load_.
  load_.finish();
  EXPECT_EQ(s.hud(), hud) << "one HUD for all battles";
  EXPECT_TRUE(hud->isVisible());
  EXPECT_EQ(s.sprites().size(), 2u);
  // The first battle still lives in the fixture, so its stack can be checked for a leftover sprite
  // pointer.
  EXPECT_EQ(first.stack(false, 0).m_sprSoldier, nullptr) << "the last battle's stacks let go";
}

TEST_F(CombatWatchSceneTest, ABattleHeldOnlyByTheSceneGoesWhenTheNextIsBound) {
  auto& s = watch();
  // Built here and not through war(), because battles_ would hold a second reference and the
  // battle could never expire during the test.
  auto owned = std::make_shared<Battle>(true);
  owned->armies({teamInfo({kind(7, 1)}, hero())}, {teamInfo({kind(7, 1)}, hero())});
  owned->field.m_fMaxTime = 90;
  owned->field.SetMap(std::make_shared<CombatMap>(1001, readSource("config/combatmap/1001")));
  const std::weak_ptr<Battle> first = owned;
  // The pointer aims at the field but shares ownership of the whole Battle. Once owned is reset
  // and field is moved into the call, the scene is the one left holding it.
  std::shared_ptr<CombatField> field(owned, &owned->field);
  owned.reset();
  ASSERT_TRUE(s.SetCombatInfo(std::move(field)));
  load_.finish();
  // The locked pointer is a temporary that ends with the statement, so it adds no lasting owner.
  first.lock()->field.m_nResult = combat::RESULT_WIN;
  s.SwitchToResult();
  step(30);
  ASSERT_EQ(s.sceneStatus(), CombatWatchScene::RESULT);

  Battle& second = onMap(1001);
  ASSERT_TRUE(s.SetCombatInfo(shared(second.field)));
  // Checked before the load finishes: the binding itself lets the old battle go.
  EXPECT_TRUE(first.expired()) << "the scene held the last battle alone";
  EXPECT_EQ(s.shownField().get(), &second.field);
  load_.finish();
  EXPECT_EQ(s.sprites().size(), 2u);
}

TEST_F(CombatWatchSceneTest, TheWatchViewReadsAndBindsByName) {
  auto& s = watch();
  EXPECT_TRUE(s.member("m_nSceneStatus").isNil()) << "unset before the first binding";
  EXPECT_TRUE(s.member("BGM").isNil());
  const core::Value states = s.member("SceneStatus");
  ASSERT_TRUE(states.isTable());
  EXPECT_EQ(states.asTable().get(core::Value("RESULT")).numberOr(0), CombatWatchScene::RESULT);
  Battle& first = onMap(1001);
  // By name the field travels as a host object inside a Value, not as a shared pointer.
  const core::Value bound = handle(first.field);
  EXPECT_TRUE(s.call("SetCombatInfo", core::Args(&bound, 1)).truthy());
  EXPECT_EQ(s.member("m_nSceneStatus").numberOr(0), CombatWatchScene::LOAD);
  EXPECT_EQ(s.member("BGM").asText(), "audio/music/combat/combat.mp3");
  EXPECT_TRUE(s.member("initComplete").truthy());
  // The HUD reads as nil while the load is held and becomes a host object after finish().
  EXPECT_TRUE(s.member("m_uiCombat").isNil());
  load_.progress(2, 3);
  EXPECT_EQ(s.member("resLoaded").numberOr(0), 2);
  EXPECT_EQ(s.member("resTotal").numberOr(0), 3);
  load_.finish();
  EXPECT_TRUE(s.member("m_uiCombat").isHost());
  const core::Value none;
  EXPECT_FALSE(s.call("SetCombatInfo", core::Args(&none, 1)).truthy()) << "a binding needs a field";
}

TEST_F(CombatWatchSceneTest, AFieldWithoutItsMapIsRefusedAndTheShownBattleStays) {
  auto& s = watch();
  Battle& unknown = onMap(1001);
  // Only the map is taken away; the armies made by onMap() stay, so the refusal can come from
  // nothing else.
  unknown.field.m_tMap = nullptr;
  EXPECT_FALSE(s.SetCombatInfo(shared(unknown.field)));
  EXPECT_FALSE(s.statusSet());
  EXPECT_FALSE(s.initComplete) << "no map was drawn";
  Battle& first = onMap(1001);
  ASSERT_TRUE(s.SetCombatInfo(shared(first.field)));
  load_.finish();
  first.field.m_nResult = combat::RESULT_LOSE;
  // The scene must have left the fight first, since a binding during combat is refused for a
  // different reason and with a different message.
  s.SwitchToResult();
  step(30);
  // This battle has a map of its own, 1002, so drawnMap() still reading 1001 shows that the
  // refusal comes before any drawing.
  Battle& noArmy = onMap(1002);
  noArmy.field.m_tDefArmy = nullptr;
  EXPECT_FALSE(s.SetCombatInfo(shared(noArmy.field)));
  EXPECT_EQ(s.shownField().get(), &first.field);
  EXPECT_EQ(s.drawnMap(), std::optional<double>(1001));
  EXPECT_EQ(testsupport::takeErrors(),
            (std::vector<std::string>{"combatwatchscene given a field without its map or armies",
                                      "combatwatchscene given a field without its map or armies"}));
}

TEST_F(CombatWatchSceneTest, TheSameMapIsNotDrawnAgain) {
  auto& s = watch();
  Battle& first = onMap(1001);
  s.SetCombatInfo(shared(first.field));
  // Counted while the load is held, when the field layer has no soldier sprites yet. The second
  // count is taken at the same point of the next binding, so a redrawn map or a leftover sprite
  // would make the two differ.
  const std::size_t drawn = s.fieldNode()->getChildrenCount();
  load_.finish();
  first.field.m_nResult = combat::RESULT_LOSE;
  s.SwitchToResult();
  step(30);
  Battle& second = onMap(1001);
  s.SetCombatInfo(shared(second.field));
  EXPECT_EQ(s.fieldNode()->getChildrenCount(), drawn) << "the old sprites went, the map stayed";
}

}  // namespace
}  // namespace warscenetest
