// The battle scene's art: its own group loaded at once when a battle is
// bound, each round's team group loaded in the background, the round
// refused only while that load runs, loads that complete at once, a frame
// later or out of order, and a load that outlives the scene, with a loader
// that keeps books and with the resource package.

#include <gtest/gtest.h>

#include "app/models/combat/field/combathero.hpp"
#include "app/views/combat/combatres.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/skeleton/skeleton_cache.hpp"
#include "packages/resource/res.hpp"
#include "tests/app/views/combat/combatscene_fixture.hpp"

namespace combatviewtest {
namespace {

using combatview::CombatScene;
using combatview::kBaseGroup;
using combatview::kTeamGroup;
using Names = std::vector<std::string>;

class CombatResTest : public CombatSceneFixture {};

TEST(CombatResEntries, FoldersAreSkeletonsAndTheRestPictures) {
  const combatview::ResEntry skeleton = combatview::TeamResEntry("skeleton/soldier/1401");
  EXPECT_EQ(skeleton,
            (combatview::ResEntry{"skeleton/soldier/1401", "skeleton", "skeleton/soldier/1401/skeleton.json",
                                  "skeleton/soldier/1401/skeleton.png", "skeleton/soldier/1401/skeleton.atlas"}));
  const combatview::ResEntry head = combatview::TeamResEntry("icon/head/1401");
  EXPECT_EQ(head, (combatview::ResEntry{"icon/head/1401", "image", "icon/head/1401.png", {}, {}}));
}

TEST_F(CombatResTest, TheScenesOwnArtListsTheMapAndTheHeroHeads) {
  for (int map : {1001, 1006}) {  // 1006's obstacles have no picture (icon 0)
    for (bool effectShipped : {false, true}) {
      SCOPED_TRACE(std::to_string(map) + (effectShipped ? " with" : " without") + " the map effect");
      combat::CombatField& f = battle({.map = map});
      for (auto [army, icon] : {std::pair(f.m_tAtkArmy.get(), 102), std::pair(f.m_tDefArmy.get(), 101)}) {
        const auto& hero = army->m_tTeamList.at(0)->m_tHero;
        ASSERT_TRUE(hero && hero->tmpl.isTable());
        hero->tmpl.asTable().set("icon", core::Value(icon));
      }
      const std::string bg = core::formatNumber(combat::records::number(f.m_tMap->m_tConfig, "bgimage"));
      const std::string effect = "combat/map/effect/" + bg;
      Names got;
      for (const auto& e : combatview::BaseResourceItems(
               f, [&](const std::string& path) { return effectShipped || path != effect + "/skeleton.json"; }))
        got.push_back(e.name);
      Names want = {"spritesheets/uicombat", "spritesheets/common",   "font/combat_crit_dmg",
                    "font/combat_norm_dmg",  "font/combat_norm_heal", "combat/map/background/" + bg};
      if (effectShipped) want.push_back(effect);
      want.insert(want.end(), {"icon/head/102", "icon/head/101"});  // attackers first
      EXPECT_EQ(got, want);
    }
  }
}

TEST_F(CombatResTest, TheScenesOwnArtComesFirstAndAtOnce) {
  combat::CombatField& f = battle();
  resources_->missing = {"spritesheets/common.plist", "font/combat_norm_heal.png"};
  resources_->completes = FakeResources::Completes::Held;
  CombatScene& s = open();
  const Names base = resources_->names(kBaseGroup);
  ASSERT_GE(base.size(), 4u);
  // Missing files are left out; the rest keep their order.
  EXPECT_EQ(Names(base.begin(), base.begin() + 3),
            (Names{"spritesheets/uicombat", "font/combat_crit_dmg", "font/combat_norm_dmg"}));
  const std::string bg =
      "combat/map/background/" + core::formatNumber(combat::records::number(f.m_tMap->m_tConfig, "bgimage"));
  EXPECT_EQ(base[3], bg);
  EXPECT_TRUE(s.initComplete);
  // The team's load is under way, in the background.
  EXPECT_EQ(resources_->asyncLoads, 1);
  EXPECT_FALSE(resources_->names(kTeamGroup).empty());
  EXPECT_TRUE(resources_->heldOncePerGroup());
  EXPECT_TRUE(s.sprites().empty());
}

TEST_F(CombatResTest, EachRoundReplacesTheTeamGroupAndTheSceneLetsGoOfAll) {
  battle();
  CombatScene& s = open();
  frames(2);
  const Names team = resources_->names(kTeamGroup);
  ASSERT_FALSE(team.empty());
  const int afterFirst = resources_->held();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    s.SwitchSceneStatus(CombatScene::DEPLOY);
    frames(2);
    EXPECT_EQ(resources_->held(), afterFirst);  // the old group dropped its references first
    EXPECT_TRUE(resources_->heldOncePerGroup());
  }
  EXPECT_EQ(resources_->asyncLoads, 4);
  scene_->removeFromParent();
  scene_ = nullptr;
  EXPECT_EQ(resources_->held(), 0);
  EXPECT_FALSE(resources_->groups.contains(kTeamGroup));
}

TEST_F(CombatResTest, LoadsCompletingInAnyOrder) {
  struct Case {
    const char* name;
    FakeResources::Completes completes;
    int deploys;  // extra deploys asked for while the first load runs
    bool newestFirst;
  } cases[] = {
      {"completing inside the load", FakeResources::Completes::AtOnce, 0, false},
      {"completing a frame later", FakeResources::Completes::NextFrame, 0, false},
      {"two loads, the old one first", FakeResources::Completes::Held, 1, false},
      {"two loads, the new one first", FakeResources::Completes::Held, 1, true},
      {"three loads, the new one first", FakeResources::Completes::Held, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resources_ = std::make_shared<FakeResources>();
    resources_->completes = c.completes;
    combatview::ScopedSceneResources scoped(resources_);
    battle({.sync = false});  // an editor battle starts once its team is in
    CombatScene& s = open();
    for (int i = 0; i < c.deploys; ++i) s.SwitchSceneStatus(CombatScene::DEPLOY);
    EXPECT_EQ(resources_->asyncLoads, 1 + c.deploys);
    if (c.completes == FakeResources::Completes::Held) {
      frames(2);
      EXPECT_EQ(s.m_nSceneStatus, CombatScene::DEPLOY);  // refused while loading
      EXPECT_TRUE(s.sprites().empty());
      resources_->completeAll(c.newestFirst);
    }
    frames(2);
    EXPECT_EQ(s.m_nSceneStatus, CombatScene::COMBAT);
    EXPECT_EQ(s.sprites().size(), 3u);  // the stale loads made none
    EXPECT_TRUE(resources_->heldOncePerGroup());
    scene_->removeFromParent();
    scene_ = nullptr;
    EXPECT_EQ(resources_->held(), 0);
  }
}

TEST_F(CombatResTest, ALoadOutlivingTheSceneCallsNothing) {
  combat::CombatField& f = battle({.sync = false});
  resources_->completes = FakeResources::Completes::Held;
  open();
  ASSERT_EQ(resources_->pending.size(), 1u);
  scene_->removeFromParent();
  scene_ = nullptr;
  EXPECT_EQ(resources_->held(), 0);
  resources_->completeAll();  // into a freed scene it would be a use after free
  frames(2);
  EXPECT_EQ(f.m_sceneCombat, nullptr);
  for (bool d : {false, true})
    for (const auto& stack : f.GetTeam(d)->m_tSoldiers) EXPECT_EQ(stack->m_sprSoldier, nullptr);
}

TEST_F(CombatResTest, ThePackageHoldsTheArtWhileTheSceneLives) {
  combatview::ScopedSceneResources package(combatview::packageResources());
  const std::string walker = "{tmplid = 101, type = 1, baseRange = 1, resid = 1}";
  combat::CombatField& f = battle({.sync = false,
                                   .atk = {{.count = 10, .sort = 1, .initpos = 1, .tmpl = walker}},
                                   .def = {{.count = 5, .sort = 1, .initpos = 1, .tmpl = walker}}});
  const app::ResLoader& loader = app::RES().ResLoader;
  const std::string sheet = "spritesheets/uicombat.plist", skeleton = "skeleton/soldier/1/skeleton.json";
  const int sheetBefore = loader.refCount(sheet), skeletonBefore = loader.refCount(skeleton);
  open();
  EXPECT_EQ(loader.refCount(sheet), sheetBefore + 1);
  // Counted when asked for: the skeleton is still on its way.
  EXPECT_EQ(loader.refCount(skeleton), skeletonBefore + 1);
  ASSERT_NE(app::RES().getGroupByName(kTeamGroup), nullptr);
  scene_->removeFromParent();
  scene_ = nullptr;
  EXPECT_EQ(loader.refCount(sheet), sheetBefore);
  EXPECT_EQ(loader.refCount(skeleton), skeletonBefore);
  EXPECT_EQ(app::RES().getGroupByName(kTeamGroup), nullptr);
  // The skeleton arrives after the scene has gone.
  engine::assets::TextureCache::instance().waitForLoads();
  engine::skeleton::SkeletonDataCache::instance().waitForLoads();
  frames(3);
  engine::skeleton::SkeletonDataCache::instance().waitForLoads();
  frames(3);
  EXPECT_EQ(f.m_sceneCombat, nullptr);
  EXPECT_EQ(f.GetTeam(false)->m_tSoldiers.at(0)->m_sprSoldier, nullptr);
}

}  // namespace
}  // namespace combatviewtest
