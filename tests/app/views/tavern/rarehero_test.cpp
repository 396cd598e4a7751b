// The rare-hero reveal: the effect by quality, taps before "playEnd"
// ignored, the flight to the target, and one callback for any taps.

#include <gtest/gtest.h>

#include "app/controls/component/animationutil.hpp"
#include "app/models/hero/heromanager.hpp"
#include "tests/app/views/tavern/tavern_fixture.hpp"

namespace {

using core::Value;
using tavern::UITavernRareHero;

// Opens the reveal for a hero template and drives it by taps and frames, reading its progress from
// armed() and closing() and its end from the callback counter and the lost parent. A test that
// runs it to the end holds its own reference, as the view leaves the scene by itself.
class RareHero : public taverntest::TavernFixture {
 protected:
  // A null counter leaves the callback nil. Otherwise the counter is captured by pointer and must
  // outlive the reveal.
  UITavernRareHero& open(double tmplId, int* calls) {
    const Value tmpl = app_->manager<hero::HeroManager>()->GetHeroTemplate(tmplId);
    Value callback;
    if (calls)
      callback = Value(core::function([calls](core::Args) {
        ++*calls;
        return Value();
      }));
    const Value args[] = {tmpl, Value(7), app::AnimationUtil::pointValue({100, 80}), callback};
    core::Ref<app::ViewBase> v = app_->createView(UITavernRareHero::kViewName, core::Args(args, 4));
    scene_->addChild(v, 3);
    return *dynamic_cast<UITavernRareHero*>(v.get());
  }
};

TEST_F(RareHero, TheEffectFollowsTheQuality) {
  const std::pair<double, const char*> cases[] = {
      {201, UITavernRareHero::kEffect}, {301, UITavernRareHero::kRareEffect}, {411, UITavernRareHero::kRareEffect}};
  for (const auto& [tmpl, effect] : cases) {
    UITavernRareHero& r = open(tmpl, nullptr);
    EXPECT_EQ(r.effectPath(), effect) << tmpl;
    EXPECT_EQ(textOf(r, "heroLevel"), "Lv.7");
  }
}

TEST_F(RareHero, TapsBeforePlayEndAreIgnoredAndTwoClosingTapsCallBackOnce) {
  int calls = 0;
  UITavernRareHero& r = open(201, &calls);
  core::Ref<UITavernRareHero> keep(&r);
  // Both ways in are tried before the reveal is armed: the direct call and a touch on the node.
  r.tapBackground();
  tap(*part(r, "touchNode"));
  EXPECT_FALSE(r.closing());
  frames60(40);
  ASSERT_TRUE(r.armed());
  tap(*part(r, "touchNode"));
  EXPECT_TRUE(r.closing());
  frames60(4);
  // Four frames into the closing, a second tap must not start it again or add another call.
  r.tapBackground();
  frames60(20);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(r.getParent(), nullptr);
  engine::Node* group = part(r, "heroLayout");
  EXPECT_NEAR(group->getScale(), UITavernRareHero::kEndScale, 1e-4);
  // The target given to open() is a world point, so the group's local position is converted before
  // comparing.
  const engine::Vec2 at = group->getParent()->convertToWorldSpace(group->getPosition());
  EXPECT_NEAR(at.x, 100, 0.5);
  EXPECT_NEAR(at.y, 80, 0.5);
}

TEST_F(RareHero, WithoutACallbackItSimplyCloses) {
  UITavernRareHero& r = open(301, nullptr);
  core::Ref<UITavernRareHero> keep(&r);
  frames60(40);
  r.tapBackground();
  frames60(20);
  EXPECT_EQ(r.getParent(), nullptr);
}

}  // namespace
