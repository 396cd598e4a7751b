/*
 * Draws the chain fixture through the whole path, from cache to node to scene to renderer, and
 * checks single pixels of the screenshot.
 */
#include <gtest/gtest.h>

#include "engine/director.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/skeleton/skeleton_cache.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/engine/skeleton/skeleton_test_util.hpp"

namespace engine::skeleton {
namespace {

using render::testing::near;

class SkeletonDrawing : public render::testing::RenderTest {
 protected:
  // The Director still holds the scene it was given, so it is reset after each test.
  void TearDown() override { Director::instance().reset(); }
};

TEST_F(SkeletonDrawing, PutsItsAttachmentsOnScreen) {
  auto loaded = SkeletonDataCache::instance().addSkeletonData(testing::fixture("chain/skeleton.json"),
                                                              testing::fixture("chain/skeleton.atlas"));
  ASSERT_TRUE(loaded.data) << loaded.error;
  auto scene = Node::create();
  auto node = SkeletonNode::create(loaded.data);
  // The root at (10, 0) lands on (50, 40) and points up. The arm is 20 further, at (50, 60), and
  // the hand 10 beyond it, at (50, 70).
  node->setPosition(40, 40);
  scene->addChild(node);
  Director::instance().runWithScene(scene);
  render::SceneRenderer scenes(r());
  scenes.renderFrame({0, 0, 0, 255});
  render::Image shot = render::screenshot(r());
  // The white arm box around (50, 60), the half-transparent red hand box
  // around (50, 70), nothing elsewhere.
  EXPECT_TRUE(near(at(shot, 50, 60), {255, 255, 255, 255}));
  // Red at alpha 128 over black leaves about 128.
  EXPECT_TRUE(near(at(shot, 50, 70), {128, 0, 0, 255}, 3));
  EXPECT_TRUE(near(at(shot, 20, 20), {0, 0, 0, 255}));
  EXPECT_TRUE(near(at(shot, 50, 80), {0, 0, 0, 255}));
}

}  // namespace
}  // namespace engine::skeleton
