// A battle field handed to the battle scene with its entry or by data: the
// scene shows it instead of the manager's, shares it while it shows it,
// lets go of it at cleanup and when another takes its place.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/models/combat/field/fieldhandle.hpp"
#include "core/error.hpp"
#include "tests/app/views/combat/combatscene_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace combatviewtest {
namespace {

using combatview::CombatScene;

// Ownership is watched through weak pointers: once the test has dropped its own share, a handed
// field that is still alive is held by the scene, and an expired one has lost its last owner.
class CombatSceneHandedTest : public CombatSceneFixture {
 protected:
  // A battle built like the manager's but kept by nobody else.
  std::shared_ptr<combat::CombatField> handedBattle(const Options& o = {}) {
    const std::shared_ptr<combat::CombatField> kept = manager_->field;
    battle(o);
    // battle() writes into the manager, so its field is set aside and put back here. With A in the
    // manager, battle() replaces it with B, and the exchange returns B and restores A, or null if
    // there was none.
    std::shared_ptr<combat::CombatField> f = std::exchange(manager_->field, kept);
    return f;
  }
  // Checks both links from the field to the view: the sprite of each stack on either side and the
  // field's pointer to its scene.
  static bool letGo(const combat::CombatField& f) {
    for (bool d : {false, true})
      for (const auto& stack : f.GetTeam(d)->m_tSoldiers)
        if (stack->m_sprSoldier) return false;
    return f.m_sceneCombat == nullptr;
  }
};

TEST_F(CombatSceneHandedTest, AFieldEnteredWithIsSharedUntilCleanup) {
  struct Case {
    const char* what;
    bool managerHasOne;
    int frames;  // 200: in the middle of the round when the scene goes
  } cases[] = {{"the manager has none", false, 2},
               {"the manager holds another", true, 2},
               {"left in the middle of a round", false, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::shared_ptr<combat::CombatField> managers;
    if (c.managerHasOne) {
      battle();
      managers = manager_->field;
    }
    std::weak_ptr<combat::CombatField> handed;
    {
      // The handle lives only inside this block, so it cannot be what keeps the field alive in the
      // checks that follow.
      const core::Value handle = combat::FieldHandle::wrap(handedBattle({.sync = false, .maxTime = 20}));
      handed = combat::FieldHandle::from(handle);
      open(core::Args(&handle, 1));
    }
    ASSERT_FALSE(handed.expired()) << "the scene shares it";
    EXPECT_EQ(scene_->m_tField, handed.lock().get());
    EXPECT_EQ(handed.lock()->m_sceneCombat, scene_.get());
    if (managers) {
      EXPECT_EQ(managers->m_sceneCombat, nullptr) << "the manager's is not shown";
    }
    frames(c.frames);
    ASSERT_FALSE(handed.expired());
    // Two frames leave the field idle. 200 frames are about 3.3 seconds of battle against a
    // maxTime of 20, so the round is still being fought.
    EXPECT_EQ(handed.lock()->m_nFieldStatus, c.frames > 2 ? combat::COMBAT : combat::IDLE);
    scene_->removeFromParent();
    scene_ = nullptr;
    EXPECT_TRUE(handed.expired()) << "released at cleanup";
    // Steps on without the scene, so that anything it had left running would show up here.
    frames(2);
    // The next case may need a manager without a field.
    manager_->field = nullptr;
  }
}

TEST_F(CombatSceneHandedTest, AFieldHandedWhileAnotherIsShownReplacesIt) {
  struct Case {
    const char* what;
    bool firstHanded;  // else the manager's
  } cases[] = {{"over the manager's", false}, {"over a handed one", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::weak_ptr<combat::CombatField> first;
    if (c.firstHanded) {
      const core::Value handle = combat::FieldHandle::wrap(handedBattle());
      first = combat::FieldHandle::from(handle);
      open(core::Args(&handle, 1));
    } else {
      battle();
      first = manager_->field;
      open();
    }
    frames(2);
    // Kept for its address alone: the same pointer after the swap means the marker was not
    // rebuilt. Both battles use the default map 1001.
    const engine::Node* marker = scene_->marker(1);
    std::weak_ptr<combat::CombatField> second;
    {
      // One stack on slot 5, where the default attackers stand on 1 and 2, so the initPos check
      // below tells the new field from the old.
      std::shared_ptr<combat::CombatField> f = handedBattle({.atk = {{.count = 3, .sort = 1, .initpos = 5}}});
      second = f;
      // The move gives the handle the block's own share, and the handle itself is gone after this
      // statement.
      scene_->invoke("SetCombatInfo", combat::FieldHandle::wrap(std::move(f)));
    }
    frames(2);
    ASSERT_FALSE(second.expired()) << "the scene shares the new one";
    EXPECT_EQ(scene_->m_tField, second.lock().get());
    EXPECT_EQ(second.lock()->m_sceneCombat, scene_.get());
    EXPECT_EQ(second.lock()->GetTeam(false)->m_tSoldiers.at(0)->initPos, 5);
    EXPECT_EQ(scene_->m_nSceneStatus, CombatScene::DEPLOY);
    EXPECT_EQ(scene_->marker(1), marker) << "the map stays drawn";
    if (c.firstHanded) {
      EXPECT_TRUE(first.expired()) << "the handed one before is released";
    } else {
      // The manager still owns this field, so it can be looked into; a handed one is already
      // destroyed and can only be seen to have expired.
      ASSERT_FALSE(first.expired());
      EXPECT_TRUE(letGo(*first.lock())) << "the one before lets go of the scene";
    }
    scene_->removeFromParent();
    scene_ = nullptr;
    EXPECT_TRUE(second.expired());
    frames(2);
    manager_->field = nullptr;
  }
}

TEST_F(CombatSceneHandedTest, DataMustHandAFieldItCanShow) {
  battle();
  CombatScene& s = open();
  combat::CombatField* shown = s.m_tField;
  const core::Value unfit = combat::FieldHandle::wrap(std::make_shared<combat::CombatField>(false));
  // The first three are no field handles at all, while the last is a real handle whose field was
  // never given a map or armies.
  for (const core::Value& bad : {core::Value(), core::Value(5), core::Value("field"), unfit})
    EXPECT_THROW(s.invoke("SetCombatInfo", bad), core::ScriptError) << bad.kindName();
  // A refused value must leave the present field bound, so the same pointer is expected after all
  // four throws.
  EXPECT_EQ(s.m_tField, shown);
}

TEST_F(CombatSceneHandedTest, AnEntryWithAFieldItCannotShowShowsNone) {
  const core::Value unfit = combat::FieldHandle::wrap(std::make_shared<combat::CombatField>(false));
  CombatScene& s = open(core::Args(&unfit, 1));
  EXPECT_EQ(s.m_tField, nullptr);
  // Where SetCombatInfo throws, a bad entry argument is logged and the scene opens empty. The
  // whole list is compared, so a second error would fail the test too.
  EXPECT_EQ(testsupport::takeErrors(),
            std::vector<std::string>{"battle scene handed a field without its map or armies"});
  frames(2);
}

// The manager's road checks what it shows as the handed road does: a field
// that cannot be drawn is not bound, and touches and frames find nothing.
TEST_F(CombatSceneHandedTest, TheManagersFieldWithoutItsMapOrArmiesIsNotShown) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*spoil)(combat::CombatField&);
  } cases[] = {
      {"no map", [](combat::CombatField& f) { f.m_tMap = nullptr; }},
      {"no attacking army", [](combat::CombatField& f) { f.m_tAtkArmy = nullptr; }},
      {"no defending army", [](combat::CombatField& f) { f.m_tDefArmy = nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // battle() returns the field the manager holds, so this spoils that very field, and does so
    // before open() binds it.
    c.spoil(battle());
    CombatScene& s = open();
    EXPECT_EQ(s.m_tField, nullptr);
    EXPECT_EQ(manager_->field->m_sceneCombat, nullptr);
    // This road says "given" where the handed one says "handed", so the log tells which of them
    // refused the field.
    EXPECT_EQ(testsupport::takeErrors(),
              std::vector<std::string>{"battle scene given a field without its map or armies"});
    // The point lies well inside the 1136 by 640 frame, so the touch is not refused for falling
    // outside the screen.
    EXPECT_FALSE(s.onTouchBegan({300, 300}));
    frames(2);
    // Even after frames have run, a scene with no field bound has no HUD.
    EXPECT_EQ(s.hud(), nullptr);
    scene_->removeFromParent();
    scene_ = nullptr;
    manager_->field = nullptr;
  }
}

}  // namespace
}  // namespace combatviewtest
