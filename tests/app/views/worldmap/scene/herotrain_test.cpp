// The hero train: the trail the avatar lays, where each hero stands on it,
// the status text of a team that cannot march, and the skeleton shown.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/models/hero/registration.hpp"
#include "app/models/skill/registration.hpp"
#include "app/models/soldier/registration.hpp"
#include "app/views/worldmap/scene/groundlayer.hpp"
#include "app/views/worldmap/scene/herotrain.hpp"
#include "app/views/worldmap/scene/playernode.hpp"
#include "tests/app/views/worldmap/model_files.hpp"
#include "tests/app/views/worldmap/scene/mapscene_fixture.hpp"

namespace {

using worldmap::TrainQueue;

// Walks the avatar east one trail step at a time and checks how far behind the three heroes stand.
// After 52 px there are 12 points, too few for the first hero's distance, so all three wait at the
// oldest point. The 1000 px walk takes over 200 steps but leaves 74 points: older ones are dropped
// once the third hero no longer needs them.
TEST(HeroTrainTrail, HeroesStandAtTheirDistanceAlongTheTrail) {
  struct Case {
    const char* what;
    double walked;  // east, in steps of one frame
    double x1, x2, x3;
    std::size_t points;
  } cases[] = {
      {"a new trail: all on the avatar", 0, 0, 0, 0, 1},
      {"a short trail: bunched at its oldest point", 52, 0, 0, 0, 12},
      // Point k lies tail + (k - 1) * step behind, floored as laid.
      {"long enough: about 100 i - step behind", 1000, 904, 804, 704, 74},
  };
  for (const Case& c : cases) {
    TrainQueue q = TrainQueue::start(0, 0, {1, 0});
    // Adding the step over and over gathers rounding error, and the small margin keeps a last step
    // that falls exactly on the distance.
    for (double x = worldmap::kTrailStep; x <= c.walked + 1e-9; x += worldmap::kTrailStep) q.record(x, 0, {1, 0});
    EXPECT_EQ(q.points.size(), c.points) << c.what;
    EXPECT_NEAR(q.place(1).x, c.x1, 1) << c.what;
    EXPECT_NEAR(q.place(2).x, c.x2, 1) << c.what;
    EXPECT_NEAR(q.place(3).x, c.x3, 1) << c.what;
  }
}

// A slow frame can cover many steps at once, and the trail must still get a point for each or the
// heroes' spacing would stretch. Ten steps and 1 px add ten points to the first one, and the spare
// pixel stays in tail for the next update.
TEST(HeroTrainTrail, OneLongUpdateLaysAPointPerStepOnTheStraightLine) {
  TrainQueue q = TrainQueue::start(10.5, 20.5, {1, 0});
  q.record(10.5, 20.5 + 10 * worldmap::kTrailStep + 1, {0, 1});
  ASSERT_EQ(q.points.size(), 11u);
  EXPECT_EQ(q.points.front().y, std::floor(20.5 + 10 * worldmap::kTrailStep)) << "newest first, floored";
  EXPECT_EQ(q.points.front().x, 10);
  EXPECT_EQ(q.points.front().dir.y, 1) << "the update's direction";
  EXPECT_EQ(q.points.back().x, 10.5) << "the first point keeps its fractions";
  EXPECT_NEAR(q.tail, 1, 1e-9);
}

// Runs the train in a map scene with just enough soldier, hero and team data for a hero to be
// drawn. Records go in through push and out through drop, and the hero nodes are then read from
// the ground layer's children. The trail is static and outlives a scene, so it is cleared before
// each test.
class HeroTrainTest : public worldmaptest::MapSceneFixture {
 protected:
  void SetUp() override {
    MapSceneFixture::SetUp();
    // The soldier model over soldier template 7: team 11 has a stack of it,
    // team 12 none.
    for (const auto& [name, text] : worldmaptest::soldierStartFiles()) file(name, text);
    file("config/soldiers/7", worldmaptest::soldierSeven("resid = \"knight\""));
    file("config/soldier/fightpower", "{[1] = {[0] = 10}}");
    file("config/soldier/starpower", "{[0] = 1}");
    // The hero's share of a team's power reads the city's tables.
    for (const auto& e : std::filesystem::directory_iterator(std::string(GAME_SOURCE_DIR) + "/config/home"))
      file("config/home/" + e.path().filename().string(),
           worldmaptest::sourceFile("config/home/" + e.path().filename().string()));
    skill::registerSkillModels();
    soldier::registerSoldierModels();
    // The hero model: template 1 walks as "war" (the shipped skeleton),
    // template 2 has only a resid.
    for (const auto& [name, text] : worldmaptest::heroStartFiles()) file(name, text);
    file("config/heros/1", "{walkid = \"\", resid = \"x\"}");
    // Without a walkid the resid names the skeleton: "hero" leads to skeleton/war/hero, the path
    // expected for hero 102.
    file("config/heros/2", "{resid = \"hero\"}");
    hero::registerHeroModels();
    // A trail left by an earlier test would otherwise set where the heroes stand at the start.
    worldmap::HeroTrain::clearTrainQueue();
    // Two walking skeletons: the shipped walker with the eight-direction names.
    nlohmann::json walker = nlohmann::json::parse(worldmaptest::shippedText("skeleton/walker/skeleton.json"));
    // Two prefixes and eight directions give sixteen names, each a copy of "idle", so that an
    // action such as StandRight finds an animation to play.
    for (const char* prefix : {"Move", "Stand"})
      for (const char* d : {"LeftUp", "Up", "Left", "LeftDown", "RightUp", "Right", "Down", "RightDown"})
        walker["animations"][std::string(prefix) + d] = walker["animations"]["idle"];
    for (const char* name : {"skeleton/war/hero", "skeleton/war/x"}) {
      file(std::string(name) + "/skeleton.json", walker.dump());
      for (const char* f : {"skeleton.atlas", "skeleton.png"})
        file(std::string(name) + "/" + f, worldmaptest::shippedText(std::string("skeleton/walker/") + f));
    }
    push("hero", {{101, {{"tmplId", core::Value(1)}}}, {102, {{"tmplId", core::Value(2)}}}});
    push("teamsoldier", {{1,
                          {{"teamId", core::Value(11)},
                           {"tmplId", core::Value(7)},
                           {"level", core::Value(1)},
                           {"amount", core::Value(50)}}}});
  }
  // Sorted by position in the train, so index 0 is the hero right behind the avatar, whatever
  // order the layer keeps its children in. The pointers are good only while the scene lives.
  std::vector<worldmap::HeroNode*> heroes(worldmap::MapScene& s) {
    std::vector<worldmap::HeroNode*> out;
    for (const auto& c : s.m_groundLayer()->getChildren())
      if (auto* h = dynamic_cast<worldmap::HeroNode*>(c.get())) out.push_back(h);
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->pos() < b->pos(); });
    return out;
  }
  // Removes records the way a sync message does, by structure tag and row id; the fields of the
  // rows are not used. An unknown tag makes at() throw.
  void drop(const std::string& tag, const std::vector<std::pair<double, worldmaptest::Fields>>& rows) {
    native::playerdata::SyncDelete d{tag, static_cast<double>(data().m_tDataStruct.at(tag)->structtag), {}};
    for (const auto& r : rows) d.ids.push_back(r.first);
    data().OnSyncData(*native::playerdata::encodeSyncData({}, {d}));
  }
};

// Where several states hold at once, one text must win. Team 12 has an army at war but no
// soldiers, and the lack of soldiers is shown; army 7 is both raiding and on garrison, and the
// raid is shown.
TEST_F(HeroTrainTest, StatusTextsComeInTheirOrder) {
  using Rows = std::vector<std::pair<double, worldmaptest::Fields>>;
  using V = core::Value;
  struct Case {
    const char* what;
    double team;
    std::vector<std::pair<std::string, Rows>> records;
    const char* status;
  } cases[] = {
      {"marching", 11, {}, ""},
      {"no soldiers first",
       12,
       {{"wararmy", {{1, {{"armyPlayerId", V(501)}, {"teamId", V(12)}, {"status", V(-1)}}}}}},
       "无士兵"},
      {"at the national war",
       11,
       {{"wararmy", {{1, {{"armyPlayerId", V(501)}, {"teamId", V(11)}, {"moveEndTime", V(5)}}}}}},
       "国战中"},
      {"raiding before garrison",
       11,
       {{"dsArmy", {{7, {}}}},
        {"dsArmyteam", {{1, {{"armyId", V(7)}, {"teamId", V(11)}}}}},
        {"raidarmy", {{1, {{"raidPlayerId", V(501)}, {"dsArmyId", V(7)}}}}},
        {"raid", {{1, {{"defenceArmyId", V(7)}}}}}},
       "掠夺中"},
      {"on garrison",
       11,
       {{"dsArmy", {{8, {}}}},
        {"dsArmyteam", {{1, {{"armyId", V(8)}, {"teamId", V(11)}}}}},
        {"raid", {{1, {{"defenceArmyId", V(8)}}}}}},
       "驻防中"},
  };
  for (const Case& c : cases) {
    // Names the case in each failure message below, as the loop runs the same checks for all of
    // them.
    SCOPED_TRACE(c.what);
    for (const auto& [tag, rows] : c.records) push(tag, rows);
    // The team's row id is the team id itself, which is how it meets the teamId fields in the army
    // records.
    push("team", {{c.team, {{"pos", V(1)}, {"heroId", V(102)}}}});
    mapRecord(1, 720, 976);
    worldmap::MapScene& s = enter();
    frames(2);
    // There is a node for each of the three positions even though only one team is set.
    ASSERT_EQ(heroes(s).size(), 3u);
    EXPECT_EQ(heroes(s)[0]->status(), c.status);
    scene_->removeFromParent();
    scene_ = nullptr;
    // The records outlive the scene, so rows left behind would still count in the next case; a war
    // army of team 11, for instance, would still be there when its raid is checked.
    for (const auto& [tag, rows] : c.records) drop(tag, rows);
    drop("team", {{c.team, {}}});
  }
}

// Covers a complete hero, a team whose hero is unknown and an empty position, then changes the
// wanted skeleton twice in a row. The faint copy is a child of the ground layer and not of the
// hero, so it needs its own release when the hero goes.
TEST_F(HeroTrainTest, OnlyTheWantedSkeletonShowsAndGoesWithItsNode) {
  push("team", {{11, {{"pos", core::Value(1)}, {"heroId", core::Value(102)}}},
                {12, {{"pos", core::Value(2)}, {"heroId", core::Value(999)}}}});
  mapRecord(1, 720, 976);
  worldmap::MapScene& s = enter();
  frames(10);
  auto hs = heroes(s);
  ASSERT_EQ(hs.size(), 3u);
  EXPECT_EQ(hs[0]->wanted(), "skeleton/war/hero");
  ASSERT_NE(hs[0]->skeleton(), nullptr);
  ASSERT_NE(hs[0]->faint(), nullptr);
  EXPECT_EQ(hs[0]->faint()->getOpacity(), worldmap::HeroNode::kFaintOpacity);
  EXPECT_EQ(hs[0]->faint()->getParent(), s.m_groundLayer()) << "a faint copy over everything";
  EXPECT_TRUE(hs[0]->isVisible());
  EXPECT_EQ(hs[1]->skeleton(), nullptr) << "a team whose hero record is missing";
  EXPECT_FALSE(hs[2]->isVisible()) << "no team in position 3";
  hs[0]->SetSkeleton("skeleton/war/x");
  // Asked for before any frame has run, so the request for "x" is overtaken and must not add a
  // skeleton later.
  hs[0]->SetSkeleton("skeleton/war/hero");
  frames(2);
  EXPECT_EQ(hs[0]->wanted(), "skeleton/war/hero");
  int shown = 0;
  // The avatar may have a faint copy of its own on the same layer, which must be left out of the
  // count.
  const engine::Node* avatarCopy =
      s.m_groundLayer()->sprPlayer() ? s.m_groundLayer()->sprPlayer()->faintCopy() : nullptr;
  for (const auto& c : s.m_groundLayer()->getChildren())
    if (c.get() != avatarCopy && c->getOpacity() == worldmap::HeroNode::kFaintOpacity &&
        c->typeName() == "SkeletonNode")
      ++shown;
  EXPECT_EQ(shown, 1) << "one faint copy: the last wanted";
  // Holds the copy so that it can still be examined once the scene has gone.
  core::Ref<engine::Node> faint(hs[0]->faint());
  scene_->removeFromParent();
  scene_ = nullptr;
  EXPECT_EQ(faint->getParent(), nullptr) << "released with the node";
}

// Walks the avatar 200 px east and lets it stop, then leaves and enters the same map again. The
// first hero keeps its distance instead of closing up, and keeps facing the way it walked.
TEST_F(HeroTrainTest, HeroesFollowTheWalkAndKeepTheTrailOnTheSameMap) {
  push("team", {{11, {{"pos", core::Value(1)}, {"heroId", core::Value(102)}}}});
  mapRecord(1, 720, 976);
  worldmap::MapScene& s = enter();
  frames(31);
  s.m_groundLayer()->movePlayerTo({920, 976});
  // Enough frames for the walk to end, which the Stand action below depends on.
  frames(60);
  auto hs = heroes(s);
  const auto at = s.m_groundLayer()->sprPlayer()->position();
  EXPECT_NEAR(at.x - hs[0]->getPosition().x, 96, 5) << "about 100 - step behind";
  EXPECT_EQ(hs[0]->action(), "StandRight");
  const engine::Vec2 before = hs[0]->getPosition();
  scene_->removeFromParent();
  scene_ = nullptr;
  worldmap::MapScene& again = enter();
  frames(1);
  // Built from nothing, the trail would put every hero on the avatar; an equal position shows that
  // the old points were used.
  EXPECT_EQ(heroes(again)[0]->getPosition(), before) << "the trail survives the scene";
}

}  // namespace
