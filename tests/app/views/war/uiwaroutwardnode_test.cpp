// The gate team sprite: the figure of a battle team or a template team
// (hero skeleton or its stand-in, star, tag, name, colours, soldiers by
// slot, mirrored for defenders, the hint's arguments) and the team actions,
// each completing exactly once.

#include <gtest/gtest.h>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/serialize.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/views/war/uiwaroutwardnode.hpp"
#include "tests/app/views/war/war_fixture.hpp"

namespace {

using namespace wartest;

// Checks the figure for two kinds of team: one read from pushed battle records, one given as a
// template table. A test passes its team value to make, then reads the bound nodes and the hint of
// the figure it gets back. SetUp has to run first, because its joiner record puts the player in
// country 2, against which friend and enemy are told apart. The scene keeps the figure alive, so
// the reference is good until the figure is removed, unless the test holds a Ref of its own.
class GateSprite : public WarViews {
 protected:
  void SetUp() override {
    WarViews::SetUp();
    push("warjoiner", {{1, {{"warPlayerId", Value(kPlayer)}, {"countryId", Value(2)}}}});
  }
  // The local Ref ends with this call, so the returned reference relies on scene_ holding the
  // view.
  war::UIWarOutWardNode& make(double side, const Value& team) {
    const Value args[] = {Value(side), team, Value(300)};
    core::Ref<app::ViewBase> v = app_->createView(war::UIWarOutWardNode::kViewName, core::Args(args, 3));
    scene_->addChild(v);
    frames(2);
    return *dynamic_cast<war::UIWarOutWardNode*>(v.get());
  }
  // The soldier's id is id * 10 + 1, so team 101 gets 1011 and team 102 gets 1021 without a clash.
  // The soldier is tied to its team by teamId alone; the returned value is the team record.
  Value battleTeam(double id, double player, double country, const char* name, double star) {
    push("warbattleteam", {{id,
                            {{"heroTmplId", Value(101)},
                             {"heroStar", Value(star)},
                             {"name", Value(name)},
                             {"level", Value(12)},
                             {"countryId", Value(country)},
                             {"armyPlayerId", Value(player)}}}});
    push("warbattleteamsoldier", {{id * 10 + 1, {{"teamId", Value(id)}, {"pos", Value(2)}, {"tmplId", Value(1003)}}}});
    return Value(data().GetPlayerData("warbattleteam", id));
  }
  static std::string label(engine::Node* n) {
    auto* t = dynamic_cast<engine::ui::Text*>(n);
    return t ? t->getString() : std::string("<none>");
  }
};

TEST_F(GateSprite, TheFigureOfATeam) {
  struct Case {
    const char* name;
    double side, player, country;
    const char* ownName;
    double star;
    std::string shownName, tag;
    bool friendly;
  };
  // The first team is friendly by player id although its country is 3, the second by country 2
  // although its player is 9; the third matches neither.
  const std::vector<Case> cases = {
      {"the player's own attacker", 1, kPlayer, 3, "甲队", 2, "甲队", "[朱]", true},
      {"a defender of the player's country", -1, 9, 2, "乙队", 0, "乙队", "[白]", true},
      {"an enemy without a name", 1, 9, 1, "", 1, "阿尔文", "[青]", false},
  };
  double id = 100;
  for (const Case& c : cases) {
    war::UIWarOutWardNode& s = make(c.side, battleTeam(++id, c.player, c.country, c.ownName, c.star));
    EXPECT_EQ(label(bound(s, "lbHeroName")), c.shownName) << c.name;
    EXPECT_EQ(bound(s, "lbHeroName")->getPosition().x, 40) << c.name;
    EXPECT_EQ(label(bound(s, "lbcityName")), c.tag) << c.name;
    EXPECT_EQ(label(bound(s, "lbStar")), core::formatNumber(c.star)) << c.name;
    EXPECT_EQ(bound(s, "imgStar")->isVisible(), c.star > 0) << c.name;
    const auto name = dynamic_cast<engine::ui::Text*>(bound(s, "lbHeroName"))->getTextColor();
    const auto tag = dynamic_cast<engine::ui::Text*>(bound(s, "lbcityName"))->getTextColor();
    // Comparing two booleans tests both directions: a friend must have this colour and an enemy
    // must not.
    EXPECT_EQ(name.g == 0xEE && name.r == 0x28, c.friendly) << c.name;
    EXPECT_EQ(tag.b == 0xFF && tag.r == 0x1E, c.friendly) << c.name;
    EXPECT_EQ(app::PortraitUtil::SkeletonPath(bound(s, "ndIcon")), std::optional<std::string>("skeleton/hero/0"))
        << "no skeleton of its own: " << c.name;
    engine::Node* slot2 = bound(s, "ndSoldier", 2);
    ASSERT_TRUE(slot2) << c.name;
    EXPECT_TRUE(app::PortraitUtil::SkeletonPath(slot2)) << "the soldier at its pos: " << c.name;
    // The team's one soldier has pos 2, so an empty slot 1 shows that slots go by pos and not by
    // record order.
    EXPECT_FALSE(app::PortraitUtil::SkeletonPath(bound(s, "ndSoldier", 1))) << c.name;
    EXPECT_EQ(bound(s, "ndIcon")->getScaleX(), static_cast<float>(c.side)) << "facing: " << c.name;
    // The sign mirrors and 0.8 is the size: side -1 gives -0.8.
    EXPECT_EQ(slot2->getScaleX(), static_cast<float>(c.side) * 0.8f) << "soldiers face the same way: " << c.name;
    EXPECT_FALSE(bound(s, "bgHpBar")->isVisible()) << c.name;
    EXPECT_EQ(s.hint().prefix, "warbattle") << c.name;
    EXPECT_EQ(app::numberField(s.hint().owner, "playerId"), c.player) << c.name;
    s.removeFromParent();
  }
}

TEST_F(GateSprite, AHeroWithItsOwnSkeletonAndATemplateTeam) {
  // Written before make, so the figure finds hero 101's skeleton while it is built; without it the
  // path would be skeleton/hero/0, as in the test above.
  file("skeleton/hero/101/skeleton.json", "{}");
  const Value team = app::Serialize::unserialize(
      "{name = \"守军\", countryId = 2, dropkeyId = 7, heroInfo = {template = {tmplid = 101, resid = 101}, star = 3,"
      " level = 20}, soldiers = {{count = 40, info = {template = {tmplid = 1003}, star = 1, level = 5}},"
      " {count = 25, info = {template = {tmplid = 1003}, star = 2, level = 6}}}}");
  war::UIWarOutWardNode& s = make(-1, team);
  EXPECT_EQ(app::PortraitUtil::SkeletonPath(bound(s, "ndIcon")), std::optional<std::string>("skeleton/hero/101"));
  EXPECT_EQ(label(bound(s, "lbStar")), "3");
  EXPECT_EQ(s.hint().prefix, "npc");
  EXPECT_EQ(app::numberField(s.hint().owner, "dropkeyId"), 7);
  EXPECT_EQ(app::numberField(s.hint().owner, "level"), 20);
  // Template soldiers carry no pos, so the hint takes it from their place in the list: the second
  // entry, with count 25, becomes amount 25 at pos 2.
  const Value second =
      app::recordField(s.hint().teams.asTable().get(Value(1)), "npcteamsoldier").asTable().get(Value(2));
  EXPECT_EQ(app::numberField(second, "amount"), 25);
  EXPECT_EQ(app::numberField(second, "pos"), 2);
}

TEST_F(GateSprite, EveryActionCompletesExactlyOnce) {
  war::UIWarOutWardNode& s = make(1, battleTeam(201, 9, 1, "丙", 1));
  // doTeamDead takes the figure off the scene, so this Ref keeps s valid for the checks and the
  // call after it.
  core::Ref<engine::Node> keep(&s);
  int shown = 0, moved = 0, won = 0, dead = 0;
  s.doTeamShow([&] { ++shown; });
  frames(60);
  s.doTeamTrans({50, 60}, [&] { ++moved; });
  frames(60);
  EXPECT_EQ(s.getPosition(), (engine::Vec2{50, 60}));
  s.doTeamVictory([&] { ++won; });
  frames(200);
  s.doTeamDead([&] { ++dead; });
  frames(60);
  // The counters are read after the last action, so a late second completion of an earlier one
  // would show here as 2.
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(moved, 1);
  EXPECT_EQ(won, 1) << "a skeleton without a victory still completes, once";
  EXPECT_EQ(dead, 1);
  EXPECT_FALSE(s.getParent()) << "gone after dying";
  s.doTeamShow();  // without a completion
  frames(60);
}

}  // namespace
