// The draw node: filled rectangles and convex polygons with their outline,
// tinted by the node's opacity, gone after clear().

#include "engine/render/draw_node.hpp"

#include <gtest/gtest.h>

#include "engine/director.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "tests/engine/render/gl_fixture.hpp"

namespace engine::render {
namespace {

using testing::near;

const Rgba kBackground{0, 0, 64, 255};

class DrawNodes : public testing::RenderTest {
 protected:
  // The director is a singleton and outlives the test, so the scene given to it in draw() has to
  // be dropped here or it would reach the next test.
  void TearDown() override { Director::instance().reset(); }
  Image draw(const core::Ref<Node>& scene) {
    Director::instance().runWithScene(scene);
    SceneRenderer scenes(r());
    scenes.renderFrame(kBackground);
    return screenshot(r());
  }
};

TEST_F(DrawNodes, FillsRectanglesAndOutlinedPolygons) {
  auto scene = Node::create();
  auto d = DrawNode::create();
  d->drawSolidRect({8, 8}, {32, 32}, {1, 0, 0, 1});
  // A diamond, green inside a 4-wide blue outline.
  d->drawPolygon({{80, 10}, {110, 40}, {80, 70}, {50, 40}}, {0, 1, 0, 1}, 4, {0, 0, 1, 1});
  d->setPosition(0, 0);
  scene->addChild(d);
  const Image shot = draw(scene);
  EXPECT_TRUE(near(at(shot, 20, 20), {255, 0, 0, 255}));
  EXPECT_TRUE(near(at(shot, 40, 20), kBackground)) << "outside the rectangle";
  EXPECT_TRUE(near(at(shot, 80, 40), {0, 255, 0, 255})) << "inside the diamond";
  // The lowest corner is at (80, 10), so one unit above it is still within the 4-wide outline.
  EXPECT_TRUE(near(at(shot, 80, 11), {0, 0, 255, 255})) << "on its lower corner's outline";
  // Inside the diamond's bounding box but outside its edges: |55 - 80| + |15 - 40| = 50, while the
  // edges lie at 30.
  EXPECT_TRUE(near(at(shot, 55, 15), kBackground)) << "outside the diamond";
}

TEST_F(DrawNodes, OpacityTintsAndClearRemoves) {
  auto scene = Node::create();
  auto d = DrawNode::create();
  d->drawSolidRect({0, 0}, {40, 40}, {1, 1, 1, 0.5f});
  scene->addChild(d);
  Image shot = draw(scene);
  const Rgba half = at(shot, 20, 20);
  EXPECT_NEAR(half.r, 128, 3);
  // Half-opaque white over the background's blue of 64 gives 64 + 95 = 159; red starts from 0 and
  // so ends near 128.
  EXPECT_NEAR(half.b, 64 + (255 - 64) / 2, 3);
  d->clear();
  EXPECT_TRUE(d->shapes().empty());
  // The node is still in the same scene, so a second draw shows whether clear() also emptied what
  // gets rendered.
  shot = draw(scene);
  EXPECT_TRUE(near(at(shot, 20, 20), kBackground));
  // Fewer than three corners make no shape.
  d->drawPolygon({{0, 0}, {10, 10}}, {1, 1, 1, 1}, 1, {1, 1, 1, 1});
  EXPECT_TRUE(d->shapes().empty());
}

}  // namespace
}  // namespace engine::render
