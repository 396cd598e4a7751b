// The level-up watch: which announcement views open, with what, and when.

#include <gtest/gtest.h>

#include "app/controls/component/viewutil_calls.hpp"
#include "engine/director.hpp"
#include "engine/node.hpp"
#include "tests/app/models/hero/hero_fixture.hpp"

namespace herotest {
namespace {

// Drives the hero manager with player and hero records and checks the views it asks for, which are
// recorded rather than shown. The first levels seen are a baseline, and only a later rise opens or
// queues an announcement. A lord's rise comes first and holds hero rises until the callback in its
// third argument runs. During a battle, marked by a named child of the running scene, hero rises
// wait for TriggerHeroUpgrade.
class HeroWatch : public HeroFixture {
 protected:
  void SetUp() override {
    HeroFixture::SetUp();
    scene_ = engine::Node::create();
    engine::Director::instance().runWithScene(scene_);
    engine::Director::instance().step(0);
  }
  void lord(double level) { put("player", 1, {{"level", Value(level)}}); }
  void level(double id, double lv) { hero(id, 300, 0, lv); }
  static Fields heroFields(double tmplId, double lv) { return {{"tmplId", Value(tmplId)}, {"level", Value(lv)}}; }
  // The names of the views opened so far, with their first argument.
  std::vector<std::pair<std::string, Value>> opened() {
    std::vector<std::pair<std::string, Value>> out;
    for (const auto& o : views.opened) out.emplace_back(o.name, o.args.empty() ? Value() : o.args[0]);
    return out;
  }
  std::vector<double> announced(std::size_t i) {
    std::vector<double> out;
    // The hero ids arrive as a table counted from 1, so reading stops at the first nil. The at()
    // calls throw if the view or its argument is absent, which fails the test instead of reading
    // past the end.
    const core::Table& ids = views.opened.at(i).args.at(0).asTable();
    for (double k = 1; !ids.get(k).isNil(); ++k) out.push_back(ids.get(k).numberOr(0));
    return out;
  }
  void closeLordView() {
    for (const auto& o : views.opened)
      if (o.name == hero::HeroManager::kOwnerUpgradeView) o.args.at(2).asCallable().invoke();
  }
  // battle(false) needs an earlier battle(true), because combat_ is null until then.
  void battle(bool on) {
    if (on) {
      combat_ = engine::Node::create();
      combat_->setName(hero::HeroManager::kCombatScene);
      scene_->addChild(combat_);
    } else {
      combat_->removeFromParent();
    }
  }

  core::Ref<engine::Node> scene_, combat_;
};

TEST_F(HeroWatch, TheLordsViewOpensWithTheOldLevelAndHeroesFollowItsClose) {
  lord(9);
  level(1, 3);
  heroes();  // the first run remembers
  EXPECT_TRUE(views.opened.empty());
  // Both rises travel in one send, the lord from 9 to 10 and hero 1 from 3 to 4, yet only the
  // lord's view may open at first.
  send({table("player", {{1, {{"level", Value(10)}}}}), table("hero", {{1, heroFields(300, 4)}})});
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, hero::HeroManager::kOwnerUpgradeView);
  EXPECT_EQ(views.opened[0].args.at(0), Value(9)) << "the level before the rise";
  EXPECT_TRUE(views.opened[0].args.at(1).isNil());
  EXPECT_TRUE(testsupport::loggedInfo("have player haveUpgrade level"));
  heroes().TriggerHeroUpgrade();
  EXPECT_EQ(views.opened.size(), 1u) << "held while the lord's view is open";
  closeLordView();
  ASSERT_EQ(views.opened.size(), 2u);
  EXPECT_EQ(views.opened[1].name, hero::HeroManager::kHeroUpgradeView);
  EXPECT_EQ(announced(1), (std::vector<double>{1}));
}

TEST_F(HeroWatch, ARiseInBattleWaitsForTheResultScreen) {
  lord(9);
  level(1, 3);
  level(2, 3);
  heroes();
  battle(true);
  // Hero 1 goes from 3 to 4 to 5 and hero 2 from 3 to 4, so the queue holds 1, 1, 2 in the order
  // of the rises.
  level(1, 4);
  level(1, 5);
  level(2, 4);
  EXPECT_TRUE(views.opened.empty());
  heroes().TriggerHeroUpgrade();
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(announced(0), (std::vector<double>{1, 1, 2})) << "a hero rising twice is listed twice";
  heroes().TriggerHeroUpgrade();
  EXPECT_EQ(views.opened.size(), 1u) << "the queue was emptied";
  // The lord's view opens over the battle; its heroes come when it closes.
  send({table("player", {{1, {{"level", Value(10)}}}}), table("hero", {{2, heroFields(300, 5)}})});
  ASSERT_EQ(views.opened.size(), 2u);
  EXPECT_EQ(views.opened[1].name, hero::HeroManager::kOwnerUpgradeView);
  closeLordView();
  ASSERT_EQ(views.opened.size(), 3u);
  EXPECT_EQ(announced(2), (std::vector<double>{2}));
  battle(false);
  level(1, 6);
  EXPECT_EQ(views.opened.size(), 4u) << "out of battle: at once";
}

TEST_F(HeroWatch, NewHeroesAndANewPlayerAreOnlyRemembered) {
  heroes();  // no lord yet: nothing is known
  lord(5);
  level(1, 3);  // first seen
  level(1, 3);
  EXPECT_TRUE(views.opened.empty());
  // Notifications are paused so that the three changes are in place before the reset is
  // dispatched, and the reset is what the watch sees first.
  data().PauseNotify();
  lord(20);
  level(1, 30);
  level(2, 9);
  app::ViewUtil::DispatchPlayerDataChangeImmediately("playerReset");
  data().ResumeNotify();
  EXPECT_TRUE(views.opened.empty()) << "the reset run remembers";
  EXPECT_EQ(heroes().oldLevel, 20);
  // Hero 2 was first seen at 9 during the reset, so 10 is a rise by one and opens the only view of
  // this test.
  level(2, 10);
  EXPECT_EQ(opened().size(), 1u);
}

}  // namespace
}  // namespace herotest
