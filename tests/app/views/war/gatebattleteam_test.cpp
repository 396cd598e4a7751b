// The team sprite of the battle after the gate: its action queue (order,
// holding and not, nudges while busy), the retreat's fixed 1.5 s and its
// direction, the wall strike with and without a catapult, the health bar,
// the win streak and a drag opening no hint.

#include <gtest/gtest.h>

#include "app/controls/component/portraitutil.hpp"
#include "app/views/war/gatebattleteam.hpp"
#include "engine/ui/loading_bar.hpp"
#include "tests/app/views/war/war_fixture.hpp"
#include "tests/support/touches.hpp"

namespace {

using namespace wartest;
namespace portrait = app::PortraitUtil;
using Sprite = war::aftergate::UIWarBattleTeam;

// One sprite at a time is built on team row 11, given actions through its queue and watched while
// frames pass. The sprite's position, opacity, parent and bound nodes show what an action did. A
// call of `pushTeamAction` without an action is the nudge that makes an idle sprite refresh
// itself, so tests that change the data nudge before they look. `HintCount` is registered under
// the hint view's name and counts how often a tap opens it.
struct HintCount : app::ViewBase {
  using ViewBase::ViewBase;
  // Static because the app creates the view itself and the test holds no instance; `SetUp` resets
  // it, or a count would carry over from one test to the next.
  static inline int made = 0;
  std::string_view typeName() const override { return "HintCount"; }
  void onCreate(core::Args) override { ++made; }
  core::Value call(std::string_view method, core::Args args) override {
    return method == "ShowHint" ? core::Value() : ViewBase::call(method, args);
  }
};

class GateTeamSprite : public WarViews {
 protected:
  void registerMore(testsupport::StandIns& s) override {
    WarViews::registerMore(s);
    s.view<HintCount>("campaignmap.hintbattleteam");
  }
  void SetUp() override {
    WarViews::SetUp();
    HintCount::made = 0;
  }
  // Team 11 with stacks {amount, deadAmt}, a catapult (chariot) and the
  // wall's durability.
  Sprite& make(double side, std::vector<std::pair<double, double>> stacks, double chariot = 0, double wall = 0) {
    // The sign of `side` decides both the row's `isDefence` and the first argument of the view: 1
    // makes an attacker, -1 a defender. The two have to agree.
    push("warbattleteam", {{11,
                            {{"heroTmplId", Value(101)},
                             {"isDefence", Value(side < 0 ? 1 : 0)},
                             {"warChariot", Value(chariot)},
                             {"countryId", Value(1)},
                             {"name", Value("甲")}}}});
    pushStacks(11, stacks);
    auto city = core::Table::make();
    city->set("durable", Value(wall));
    const Value args[] = {Value(side), Value(data().GetPlayerData("warbattleteam", 11)), Value(city), Value()};
    core::Ref<app::ViewBase> v = app_->createView(Sprite::kViewName, core::Args(args, 4));
    // The retreat test measures from this x of 400.
    v->setPosition({400, 300});
    scene_->addChild(v);
    frames(2);
    return *dynamic_cast<Sprite*>(v.get());
  }
  // Adding a half before the cut rounds to the nearest frame, so a float product just under 84 for
  // 1.4 s still gives 84 frames.
  void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }
};

TEST_F(GateTeamSprite, ActionsPlayInTurnAndANudgeWhileBusyChangesNothing) {
  Sprite& t = make(1, {{10, 0}});
  std::vector<std::string> ran;
  // The queue is idle, so this action runs during the push itself; its wait of 1 s then holds back
  // the next one.
  t.pushTeamAction([&] {
    ran.push_back("wait");
    t.doTeamWait(1);
  });
  t.pushTeamAction([&] { ran.push_back("then"); });
  EXPECT_TRUE(t.busy());
  EXPECT_EQ(ran, (std::vector<std::string>{"wait"}));
  t.pushTeamAction();
  EXPECT_EQ(t.queued(), 1u) << "a nudge while busy";
  seconds(1.1f);
  EXPECT_EQ(ran, (std::vector<std::string>{"wait", "then"})) << "in order, after the holding one";
  EXPECT_FALSE(t.busy()) << "a non-holding action lets the queue rest";
  t.setDefaultAnima("attack");
  t.pushTeamAction();
  EXPECT_EQ(portrait::SkeletonName(bound(t, "ndIcon")), std::optional<std::string>("attack")) << "rests in it";
}

TEST_F(GateTeamSprite, TheRetreatLastsOneAndAHalfSecondsAwayFromTheEnemy) {
  struct Case {
    double side;
    float dx;
  };
  for (const Case c : {Case{1, -100}, Case{-1, 100}}) {
    Sprite& t = make(c.side, {{10, 0}});
    // The retreat ends with the sprite leaving its parent; this reference keeps `t` valid for the
    // checks after that.
    core::Ref<Sprite> keep(&t);
    t.pushTeamAction([&] { t.doTeamBack(5); });
    EXPECT_FALSE(t.busy()) << "it holds nothing";
    seconds(1.4f);
    EXPECT_TRUE(t.getParent()) << c.side;
    // The way is 100 in 1.5 s, so after 1.4 s about 93.3 is covered: x is near 306.7 for the
    // attacker and 493.3 for the defender. A frame moves it by about 1.1, which the tolerance of 2
    // covers.
    EXPECT_NEAR(t.getPosition().x, 400 + c.dx * 1.4f / 1.5f, 2) << c.side;
    seconds(0.2f);
    EXPECT_FALSE(t.getParent()) << "gone after 1.5 s whatever it was given: " << c.side;
    EXPECT_EQ(t.getPosition().x, 400 + c.dx) << c.side;
  }
}

TEST_F(GateTeamSprite, AWallStrikeRetreatsAfterTheThrowOrAtOnce) {
  for (const double chariot : {1.0, 0.0}) {
    Sprite& t = make(1, {{10, 0}}, chariot, 3000);
    core::Ref<Sprite> keep(&t);
    EXPECT_EQ(t.hasCatapult(), chariot > 0);
    t.pushTeamAction([&] {
      t.doTeamCar(2);
      // Pushed from inside the running action, so the retreat queues behind the strike. With a
      // catapult the throw holds the queue; without one nothing holds it, and the sprite is
      // already fading after 0.1 s.
      t.pushTeamAction([&] { t.doTeamBack(2); });
    });
    seconds(0.1f);
    EXPECT_EQ(t.getOpacity() == 255, chariot > 0) << "with a catapult the retreat waits for the throw";
    seconds(3);
    EXPECT_FALSE(t.getParent()) << chariot;
  }
}

TEST_F(GateTeamSprite, TheHealthBarShowsOnlyAfterALoss) {
  Sprite& t = make(1, {{10, 0}, {5, 0}});
  t.pushTeamAction();
  EXPECT_FALSE(bound(t, "bgHpBar")->isVisible()) << "full";
  // Replaces the first stack's row with 4 dead of 10: 6 and 5 are left of 15, about 73.3 per cent.
  push("warbattleteamsoldier", {{100, {{"teamId", Value(11)}, {"amount", Value(10)}, {"deadAmt", Value(4)}}}});
  t.pushTeamAction();
  EXPECT_TRUE(bound(t, "bgHpBar")->isVisible());
  EXPECT_FLOAT_EQ(dynamic_cast<engine::ui::LoadingBar*>(bound(t, "hpBar"))->getPercent(), 100.f * 11 / 15);
  data().DeletePlayerData("warbattleteamsoldier", 100);
  data().DeletePlayerData("warbattleteamsoldier", 101);
  t.pushTeamAction();
  EXPECT_FLOAT_EQ(dynamic_cast<engine::ui::LoadingBar*>(bound(t, "hpBar"))->getPercent(), 0) << "0 of 0, never NaN";
}

TEST_F(GateTeamSprite, AWinStreakShowsOnceAndNotAfterItsRecord) {
  Sprite& t = make(1, {{10, 0}});
  t.updateKeepWin(0);
  EXPECT_EQ(t.keepWin(), 0);
  t.updateKeepWin(3);
  EXPECT_EQ(t.keepWin(), 3);
  EXPECT_EQ(text(bound(t, "lbWinAmt")).find('3') != std::string::npos, true);
  data().DeletePlayerData("warbattleteam", 11);
  t.updateKeepWin(4);
  EXPECT_EQ(t.keepWin(), 3) << "the record is gone";
}

TEST_F(GateTeamSprite, EveryRowDrawsAndADragOpensNoHint) {
  Sprite& t = make(-1, {{10, 10}, {5, 0}});
  int shown = 0;
  // An entry of the list may be null, so it is tested before its skeleton is asked for.
  for (engine::Node* s : app::nodebits::boundList(t, "ndSoldier")) shown += s && portrait::SkeletonPath(s).has_value();
  EXPECT_EQ(shown, 2) << "a row whose soldiers all died still stands";
  EXPECT_LT(bound(t, "ndIcon")->getScaleX(), 0) << "a defender faces left";
  bool moved = true;
  // The callback reads `moved` by reference, so changing the variable below changes the answer.
  // The second tap, which does open a hint, proves that the first one was stopped by the drag and
  // did not simply miss.
  t.dragged = [&] { return moved; };
  testsupport::tapMiddle(*bound(t, "lyBg"));
  frames(2);
  EXPECT_EQ(HintCount::made, 0);
  moved = false;
  testsupport::tapMiddle(*bound(t, "lyBg"));
  frames(2);
  EXPECT_EQ(HintCount::made, 1);
}

}  // namespace
