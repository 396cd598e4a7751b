// The war tutorial's team sprite on a stepped director: its queue (order,
// a nudge while busy), the turn about that leaves it invisible and the
// fade-out that removes it, soldier stacks by list index with the extra
// slots empty, the win count only once one is counted, the colours of the
// player's country and of a team without one, and the teleport's z-order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/component/portraitutil.hpp"
#include "app/models/combatteam/combatteammgr.hpp"
#include "app/models/combatteam/registration.hpp"
#include "app/views/war/guidebattleteam.hpp"
#include "tests/app/views/war/armies_fixture.hpp"

namespace {

using namespace wartest;
namespace portrait = app::PortraitUtil;
using Sprite = war::UIWarBattleTeamGuide;

// Time passes here only by stepping frames, so each test states how long to run and then reads the
// sprite's state.
class GuideSprite : public ArmyViews {
 protected:
  void registerMore(testsupport::StandIns& s) override {
    ArmyViews::registerMore(s);
    combatteam::registerCombatTeamModels();
  }
  // Builds the sprite from a team template's record, setting countryId only when one is given.
  // Place 2 with the z table {1: 9, 2: 8} gives the 8 expected after a teleport, and x = 400 is
  // the base for the turn-about distances. The scene holds the sprite, so the returned reference
  // lasts only while it stays there.
  Sprite& make(double facing, double tmplId, std::optional<double> country) {
    core::Value info = app_->manager<combatteam::CombatTeamMgr>()->GetTeamInfoByTmpl(core::Value(tmplId));
    if (country) info.asTable().set("countryId", Value(*country));
    info.asTable().set("showPos", Value(2));
    auto z = core::Table::map({{Value(1), Value(9)}, {Value(2), Value(8)}});
    const Value args[] = {Value(facing), info, Value(z)};
    core::Ref<app::ViewBase> v = app_->createView(Sprite::kViewName, core::Args(args, 3));
    v->setPosition({400, 300});
    scene_->addChild(v);
    frames(2);
    return *dynamic_cast<Sprite*>(v.get());
  }
  static engine::Color3B colour(engine::Node* label) {
    const auto c = dynamic_cast<engine::ui::Text*>(label)->getTextColor();
    return {c.r, c.g, c.b};
  }
  // Rounds to the nearest frame at 60 per second: 1.6 gives 96 frames, 0.5 gives 30.
  void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
  // A slot counts only when it is bound and carries a skeleton, so an existing but empty slot adds
  // nothing.
  static int stacksShown(Sprite& t) {
    int n = 0;
    for (engine::Node* s : app::nodebits::boundList(t, "ndSoldier")) n += s && portrait::SkeletonPath(s).has_value();
    return n;
  }
};

TEST_F(GuideSprite, ActionsPlayInQueueOrderAndANudgeWhileBusyChangesNothing) {
  Sprite& t = make(1, 10, std::nullopt);
  std::vector<std::string> ran;
  t.pushTeamAction([&] {
    ran.push_back("walk");
    t.doTeamMove(1.5f, {300, 300});
  });
  t.pushTeamAction([&] {
    ran.push_back("wait");
    t.doTeamWait(1);
  });
  t.setDefaultAnima("attack");
  // A push without an action is the nudge. It comes during the 1.5 s walk, so it must neither
  // start the wait nor switch to the attack animation.
  t.pushTeamAction();
  EXPECT_EQ(ran, (std::vector<std::string>{"walk"}));
  EXPECT_EQ(portrait::SkeletonName(bound(t, "ndIcon")), std::optional<std::string>("walk")) << "the nudge";
  seconds(1.6);
  EXPECT_EQ(ran, (std::vector<std::string>{"walk", "wait"}));
  EXPECT_EQ(t.getPosition(), (engine::Vec2{300, 300}));
  // The wait began about 0.1 s before this, when the walk ended; 1.1 s more outlasts its 1 s and
  // empties the queue.
  seconds(1.1);
  EXPECT_FALSE(t.busy());
  EXPECT_EQ(portrait::SkeletonName(bound(t, "ndIcon")), std::optional<std::string>("attack")) << "rests";
}

TEST_F(GuideSprite, TheTurnAboutLeavesItInvisibleAndTheFadeOutRemovesIt) {
  struct Case {
    double facing;
    float dx;
  };
  for (const Case c : {Case{1, -100}, Case{-1, 100}}) {
    Sprite& t = make(c.facing, 10, 2);
    // The fade-out takes the sprite out of the scene; this reference keeps it alive for the
    // getParent check after that.
    core::Ref<Sprite> keep(&t);
    // The 9 is deliberately far longer than the 1.6 s stepped: the move is over by then, so the
    // argument does not set the duration.
    t.pushTeamAction([&] { t.doTeamBack(9); });
    seconds(1.6);
    EXPECT_EQ(t.getOpacity(), 0) << c.facing;
    EXPECT_TRUE(t.getParent()) << "still in the scene: " << c.facing;
    EXPECT_EQ(t.getPosition().x, 400 + c.dx) << "1.5 s whatever it was given";
    // The icon's x scale must have the opposite sign to the facing, which makes the product
    // negative for both cases.
    EXPECT_EQ(bound(t, "ndIcon")->getScaleX() * c.facing < 0, true) << "turned about";
    t.pushTeamAction([&] { t.doTeamDead(1.5f); });
    EXPECT_FALSE(t.busy()) << "the fade-out holds nothing";
    seconds(1.6);
    EXPECT_FALSE(t.getParent()) << c.facing;
  }
}

TEST_F(GuideSprite, StacksByListIndexTheWinCountAndTheColours) {
  Sprite& atk = make(1, 1, std::nullopt);
  EXPECT_EQ(stacksShown(atk), 1) << "one stack: the other slots stay empty";
  EXPECT_EQ(text(bound(atk, "lbcityName")), "[黑]") << "no country: the missing-id name";
  EXPECT_EQ(colour(bound(atk, "lbHeroName")), (engine::Color3B{255, 255, 255}));
  Sprite& def = make(-1, 10, 2);
  EXPECT_EQ(stacksShown(def), 3);
  EXPECT_EQ(colour(bound(def, "lbHeroName")), (engine::Color3B{0x28, 0xEE, 0x28})) << "the player's country";
  EXPECT_EQ(colour(bound(def, "lbcityName")), (engine::Color3B{0x1E, 0x90, 0xFF}));
  const std::string before = text(bound(def, "lbWinAmt"));
  def.pushTeamAction();
  EXPECT_EQ(text(bound(def, "lbWinAmt")), before) << "nothing while no win is counted";
  def.doTeamVictory(0.5f);
  // The count rises as soon as the victory starts; keepWin and the label are read after its 0.5 s
  // have run out.
  EXPECT_EQ(def.victoryAmt(), 1);
  seconds(0.6);
  EXPECT_EQ(def.keepWin(), 1);
  EXPECT_NE(text(bound(def, "lbWinAmt")).find('1'), std::string::npos);
  def.doTeamTrans(0.4f, {200, 300});
  seconds(0.5);
  EXPECT_EQ(def.getLocalZOrder(), 8) << "the z-order of its place";
}

}  // namespace
