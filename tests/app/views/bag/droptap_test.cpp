// The tooltip tap SetDrop puts on a reward icon's plain panel: the cost
// tooltip, the equipment template's for an equipment id, and none on a
// button, a plain node or a reward type without a tooltip.

#include <gtest/gtest.h>

#include "app/models/drop/dropmanager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/layout.hpp"
#include "tests/app/views/bag/reward_fixture.hpp"
#include "tests/support/stand_ins.hpp"

namespace {

using bagtest::RewardFixture;
using core::Value;
using drop::Drop;

class DropTapTest : public RewardFixture {
 protected:
  void SetUp() override {
    RewardFixture::SetUp();
    standIns_.service<app::SceneViews>(views);
  }
  // An icon on a parent of the given kind, drawn, then the parent tapped.
  template <class Parent>
  void drawAndTap(const Drop& d) {
    core::Ref<Parent> parent = Parent::create();
    parent->setContentSize({100, 100});
    parent->setPosition(300, 200);
    scene_->addChild(parent);
    auto icon = engine::Node::create();
    icon->setPosition(50, 50);
    parent->addChild(icon);
    drops().SetDrop(d, icon.get(), nullptr, nullptr, nullptr);
    tap(*parent);
  }
  testsupport::RecordingSceneViews views;
  testsupport::StandIns standIns_;
};

TEST_F(DropTapTest, APlainPanelOpensTheRewardsTooltip) {
  struct Case {
    Drop drop;
    const char* view;
  };
  const Case cases[] = {
      {{1, 2, 500}, "hint.hintcost"},
      {{4, 101, 3}, "hint.hintcost"},
      {{4, 501, 1}, "bag.hintequiptmpl"},
      {{4 | (1 << 16), 501, 1}, "bag.hintequiptmpl"},
  };
  for (const Case& c : cases) {
    views.hints.clear();
    drawAndTap<engine::ui::Layout>(c.drop);
    ASSERT_EQ(views.hints.size(), 1u) << c.view;
    EXPECT_EQ(views.hints[0].name, c.view);
    EXPECT_EQ(views.hints[0].direction, std::nullopt) << "the tooltip picks its side";
    // At the icon's origin on the screen.
    EXPECT_FLOAT_EQ(views.hints[0].x, 350);
    EXPECT_FLOAT_EQ(views.hints[0].y, 250);
    EXPECT_EQ(views.hints[0].touched, engine::Size(100, 100)) << "clear of the whole panel";
  }
  // The equipment tooltip is given the template, the cost one the reward.
  EXPECT_EQ(app::recordField(views.hints[0].args[0], "name"), Value("铁剑"));
  views.hints.clear();
  drawAndTap<engine::ui::Layout>({4, 101, 3});
  EXPECT_EQ(app::recordField(views.hints[0].args[0], "param"), Value(101));
  EXPECT_EQ(app::recordField(views.hints[0].args[0], "amount"), Value(3));
}

TEST_F(DropTapTest, NoTooltipOnOtherParentsOrTypes) {
  drawAndTap<engine::ui::Button>({1, 2, 500});
  drawAndTap<engine::Node>({1, 2, 500});
  drawAndTap<engine::ui::Layout>({13, 0, 100});  // player experience has none
  EXPECT_TRUE(views.hints.empty());
  // An icon taken off its panel leaves the panel's handler without effect.
  auto panel = engine::ui::Layout::create();
  panel->setContentSize({100, 100});
  scene_->addChild(panel);
  auto icon = engine::Node::create();
  panel->addChild(icon);
  drops().SetDrop({1, 2, 500}, icon.get(), nullptr, nullptr, nullptr);
  icon->removeFromParent();
  icon = nullptr;
  tap(*panel);
  EXPECT_TRUE(views.hints.empty());
}

}  // namespace
