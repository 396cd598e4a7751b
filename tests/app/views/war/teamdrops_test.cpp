// The drops over a battle team: one row per drop floating from one point
// 76 above the team, every row sharing one left edge on a column centred
// on the team, a later float pushing the rows already there up; and a
// picture of two floats over a team.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "app/controls/component/viewutil_nodes.hpp"
#include "app/views/base/floatbonus.hpp"
#include "app/views/war/teamfigure.hpp"
#include "engine/render/draw_node.hpp"
#include "tests/app/views/war/war_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace {

using namespace wartest;

constexpr engine::Vec2 kTeam{300, 200};
const std::string kStart = "300_276";

class TeamDrops : public WarViews {
 protected:
  void SetUp() override {
    WarViews::SetUp();
    layer_ = engine::Node::create();
    scene_->addChild(layer_);
  }
  // The floating rows, oldest first, with their holders.
  std::vector<engine::Node*> holders() {
    std::vector<engine::Node*> out;
    for (const auto& c : layer_->getChildren()) out.push_back(c.get());
    return out;
  }
  static engine::Node* rowOf(engine::Node* holder) { return holder->getChildren().at(0).get(); }
  // The row's drawn parts in the layer's space, left and right.
  static std::pair<float, float> span(engine::Node* holder) {
    engine::Node* row = rowOf(holder);
    float left = std::numeric_limits<float>::max(), right = std::numeric_limits<float>::lowest();
    for (const char* name : {"ndIcon", "lbName", "lbOpt", "lbValue"}) {
      engine::Node* part = bound(*dynamic_cast<app::ViewBase*>(row), name);
      if (!part || !part->isVisible()) continue;
      const engine::Rect box = app::ViewUtil::NodeBox(*part);
      const float x = holder->getPosition().x + row->getPosition().x + part->getPosition().x;
      left = std::min(left, x + box.origin.x);
      right = std::max(right, x + box.origin.x + box.size.width);
    }
    return {left, right};
  }
  static float height(engine::Node* holder) {
    const engine::Rect box = rowOf(holder)->getCascadeBoundingBox();
    return box.size.height;
  }
  core::Ref<engine::Node> layer_;
};

TEST_F(TeamDrops, RowsShareOneLeftEdgeAndALaterFloatPushesTheOlderOnesUp) {
  // A short row and a wide one: the wide one sets the column.
  war::floatTeamDrops(*app_, *layer_, kTeam, {{1, 1, 5}, {1, 2, 1234567}});
  std::vector<engine::Node*> h = holders();
  ASSERT_EQ(h.size(), 2u);
  EXPECT_EQ(app::ViewUtil::floatingCount(*layer_, kStart), 2u) << "both float from 76 above the team";
  const auto [left0, right0] = span(h[0]);
  const auto [left1, right1] = span(h[1]);
  EXPECT_LT(right0 - left0, right1 - left1) << "the second row is the wider";
  EXPECT_NEAR(left0, left1, 0.01) << "one left edge";
  EXPECT_NEAR((left1 + right1) / 2, kTeam.x, 0.01) << "the widest row is centred on the team";
  EXPECT_EQ(h[1]->getPosition().y, kTeam.y + 76);
  EXPECT_NEAR(h[0]->getPosition().y, kTeam.y + 76 + height(h[1]), 0.01) << "pushed up by the newer row";
  EXPECT_GT(height(h[1]), 0);

  // Another drop for the same team while those still float.
  frames(6);
  const float was0 = h[0]->getPosition().y, was1 = h[1]->getPosition().y;
  war::floatTeamDrops(*app_, *layer_, kTeam, {{1, 3, 20}});
  h = holders();
  ASSERT_EQ(h.size(), 3u);
  EXPECT_EQ(h[2]->getPosition().y, kTeam.y + 76);
  EXPECT_NEAR(h[1]->getPosition().y, was1 + height(h[2]), 0.01);
  EXPECT_NEAR(h[0]->getPosition().y, was0 + height(h[2]), 0.01);
  const auto [left2, right2] = span(h[2]);
  EXPECT_NEAR((left2 + right2) / 2, kTeam.x, 0.01) << "a row alone is its own column";
  EXPECT_EQ(app::ViewUtil::floatingCount(*layer_, kStart), 3u);

  frames(60 * 3);
  EXPECT_TRUE(layer_->getChildren().empty()) << "all gone once faded";
  testsupport::clearLog();
}

TEST_F(TeamDrops, NoDropsFloatNothing) {
  war::floatTeamDrops(*app_, *layer_, kTeam, {});
  EXPECT_TRUE(layer_->getChildren().empty());
}

TEST_F(TeamDrops, APictureOfTwoFloatsOverATeam) {
  auto made = engine::render::testing::makePictureScreen(600, 400);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  auto mark = engine::render::DrawNode::create();
  mark->drawSolidRect({kTeam.x - 40, kTeam.y - 40}, {kTeam.x + 40, kTeam.y + 40}, {0.3f, 0.4f, 0.6f, 1});
  scene_->addChild(mark, -1);
  war::floatTeamDrops(*app_, *layer_, kTeam, {{1, 1, 5}, {1, 2, 1234567}});
  frames(20);
  war::floatTeamDrops(*app_, *layer_, kTeam, {{1, 3, 20}});
  frames(20);
  const engine::render::Image shot = testsupport::shootPicture(made, "citybattle_team_drops.png");
  for (engine::Node* holder : holders()) EXPECT_TRUE(testsupport::drawnOver(shot, *rowOf(holder)));
  testsupport::clearLog();
}

}  // namespace
