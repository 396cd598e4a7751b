// The inner battle team sprite: living stacks only, the catapult's fire
// spent by the first throw (later throws stone, still crit), no catapult
// after the wall fell, the figures handed to a fight once, and a drag
// opening no hint.

#include <gtest/gtest.h>

#include "app/controls/component/portraitutil.hpp"
#include "app/views/war/uiwarbattleteam.hpp"
#include "tests/app/views/war/war_fixture.hpp"
#include "tests/support/touches.hpp"

namespace {

using namespace wartest;
namespace portrait = app::PortraitUtil;

// The team hint: counts its openings and where it was shown.
struct HintStandIn : app::ViewBase {
  using ViewBase::ViewBase;
  // Static, because the sprite creates the hint by its view name and the test gets no pointer to
  // it. The counts outlive a test, so SetUp sets them to 0.
  static inline int made = 0;
  static inline int shown = 0;
  std::string_view typeName() const override { return "HintStandIn"; }
  void onCreate(core::Args) override { ++made; }
  core::Value call(std::string_view method, core::Args args) override {
    // Views are called by method name; only ShowHint is counted, and the rest goes on to the base
    // class.
    if (method != "ShowHint") return ViewBase::call(method, args);
    ++shown;
    return {};
  }
};

// Fixture for one sprite built from a pushed team record. make() pushes team and stacks first,
// since the sprite is given the record itself as its first argument.
class BattleTeamSprite : public WarViews {
 protected:
  void registerMore(testsupport::StandIns& s) override {
    WarViews::registerMore(s);
    s.view<HintStandIn>(war::UIWarBattleTeam::kHintView);
  }
  void SetUp() override {
    WarViews::SetUp();
    HintStandIn::made = HintStandIn::shown = 0;
  }
  // Team 11 (attacker unless defence) with stacks {amount, deadAmt} at pos 1, 2, ...
  war::UIWarBattleTeam& make(std::vector<std::pair<double, double>> stacks, double chariot, double crossBow,
                             bool hasCar, double defence = 0) {
    push("warbattleteam", {{11,
                            {{"heroTmplId", Value(101)},
                             {"isDefence", Value(defence)},
                             {"warChariot", Value(chariot)},
                             {"crossBow", Value(crossBow)},
                             {"countryId", Value(1)}}}});
    pushStacks(11, stacks);
    // The arguments go by position: the team's record, whether a catapult stands, and an empty
    // third value.
    const Value args[] = {Value(data().GetPlayerData("warbattleteam", 11)), Value(hasCar), Value()};
    core::Ref<app::ViewBase> v = app_->createView(war::UIWarBattleTeam::kViewName, core::Args(args, 3));
    v->setPosition({400, 300});
    scene_->addChild(v);
    frames(2);
    return *dynamic_cast<war::UIWarBattleTeam*>(v.get());
  }
  static int soldiers(war::UIWarBattleTeam& t) {
    int n = 0;
    // Counts places that carry a skeleton, since a place's node can exist with no figure on it;
    // null entries are passed over.
    for (engine::Node* s : app::nodebits::boundList(t, "ndSoldier")) n += s && portrait::SkeletonPath(s).has_value();
    return n;
  }
};

// A stack lives while amount is greater than deadAmt. {5, 4} leaves one soldier and still gets its
// figure, {10, 10} leaves none, and {5, 7}, with more dead than there were, must count as dead
// too.
TEST_F(BattleTeamSprite, OnlyLivingStacksStand) {
  struct Case {
    const char* name;
    std::vector<std::pair<double, double>> stacks;
    int shown;
  };
  const std::vector<Case> cases = {
      {"all dead: the hero alone", {{10, 10}, {5, 7}}, 0},
      {"one living stack", {{10, 10}, {5, 4}}, 1},
      {"all living", {{10, 0}, {5, 0}, {3, 1}}, 3},
  };
  for (const Case& c : cases) {
    war::UIWarBattleTeam& t = make(c.stacks, 0, 0, true);
    EXPECT_EQ(soldiers(t), c.shown) << c.name;
    // The hero stands in each case, even with no soldier left.
    EXPECT_TRUE(portrait::SkeletonPath(bound(t, "ndIcon"))) << c.name;
    t.removeFromParent();
  }
}

// hasCar decides whether a catapult stands, warChariot whether its first shot burns. Level 2 goes
// from idle_fire through attack_fire to attack_stone; level 0 starts at idle_stone.
TEST_F(BattleTeamSprite, TheFireIsSpentByTheFirstThrow) {
  war::UIWarBattleTeam& t = make({{10, 0}}, 2, 0, true);
  ASSERT_TRUE(t.hasCatapult());
  EXPECT_TRUE(t.fireReady());
  EXPECT_EQ(portrait::SkeletonName(bound(t, "ndCar")), std::optional<std::string>("idle_fire"));
  t.throwStone({}, false, {});
  EXPECT_EQ(portrait::SkeletonName(bound(t, "ndCar")), std::optional<std::string>("attack_fire"));
  EXPECT_FALSE(t.fireReady());
  // No frame passes between the two throws, so the fire has to be spent when the first begins, not
  // when its animation ends.
  t.throwStone({}, false, {});
  EXPECT_EQ(portrait::SkeletonName(bound(t, "ndCar")), std::optional<std::string>("attack_stone"));
  war::UIWarBattleTeam& plain = make({{10, 0}}, 0, 0, true);
  EXPECT_EQ(portrait::SkeletonName(bound(plain, "ndCar")), std::optional<std::string>("idle_stone"));
}

// Neither callback runs, so a caller that waits for one must ask hasCatapult() first or it waits
// for ever. The chariot level of 2 does not help when hasCar is false.
TEST_F(BattleTeamSprite, WithoutACatapultAThrowCallsNothing) {
  war::UIWarBattleTeam& t = make({{10, 0}}, 2, 0, false);
  EXPECT_FALSE(t.hasCatapult());
  EXPECT_FALSE(bound(t, "ndCar")->isVisible());
  int called = 0;
  t.throwStone([&](bool) { ++called; }, true, [&] { ++called; });
  // Gives a delayed callback time to show itself before the count is read.
  frames(200);
  EXPECT_EQ(called, 0);
}

TEST_F(BattleTeamSprite, TheFiguresAreHandedToAFightOnce) {
  war::UIWarBattleTeam& t = make({{10, 0}, {5, 0}}, 1, 1, true);
  EXPECT_TRUE(bound(t, "ndNuCar")->isVisible());
  EXPECT_EQ(portrait::SkeletonPath(bound(t, "ndNuCar")), std::optional<std::string>("skeleton/weapon/0"))
      << "no crossbow skeleton of its own";
  const std::vector<engine::Node*> first = t.popCombatRes();
  // An assertion that stops the test, because the lines below index the list. Hero, catapult and
  // cart come first in this order, with the soldiers behind them.
  ASSERT_EQ(first.size(), 5u) << "hero, catapult, crossbow cart and two soldiers";
  EXPECT_EQ(first[0], bound(t, "ndIcon"));
  EXPECT_EQ(first[1], bound(t, "ndCar"));
  EXPECT_EQ(first[2], bound(t, "ndNuCar"));
  EXPECT_TRUE(t.handedOver());
  EXPECT_FALSE(t.hasCatapult()) << "the catapult is the fight's now";
  // The first call gave the figures away; handing them out again would leave two fights moving the
  // same nodes.
  EXPECT_TRUE(t.popCombatRes().empty()) << "nothing twice";
  t.setAnima("walk");
  EXPECT_EQ(portrait::SkeletonName(bound(t, "ndSoldier", 1)), std::optional<std::string>("idle"))
      << "a handed-over team ignores animations";
}

TEST_F(BattleTeamSprite, ADragOpensNoHint) {
  war::UIWarBattleTeam& t = make({{10, 0}}, 0, 0, true);
  bool moved = true;
  // The callback reads moved by reference, so the test can turn a drag into a plain tap without
  // setting it again.
  t.dragged = [&] { return moved; };
  testsupport::tapMiddle(*bound(t, "lyBg"));
  frames(2);
  // With a drag reported the hint must not even be created, which is why made is checked here and
  // not only shown.
  EXPECT_EQ(HintStandIn::made, 0);
  moved = false;
  testsupport::tapMiddle(*bound(t, "lyBg"));
  frames(2);
  EXPECT_EQ(HintStandIn::made, 1);
  EXPECT_EQ(HintStandIn::shown, 1);
}

}  // namespace
