/*
 * Draws one frame of a particle node through the scene renderer and reads pixels back from a
 * screenshot. Settings and texture come from a fixture plist, and the motion is taken out so that
 * the place of the particles is known in advance.
 */
#include <gtest/gtest.h>

#include "engine/director.hpp"
#include "engine/particles/particle_system_node.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "tests/engine/render/gl_fixture.hpp"

namespace engine::particles {
namespace {

using render::testing::near;

class ParticleDrawing : public render::testing::RenderTest {
 protected:
  void TearDown() override { Director::instance().reset(); }
};

TEST_F(ParticleDrawing, PutsItsParticlesOnScreen) {
  auto made = ParticleSystemNode::create(std::string(GAME_FIXTURES_DIR) + "/particles/steady.plist");
  ASSERT_TRUE(made.node) << made.error;
  EmitterConfig c = made.node->config();
  c.speed = c.speedVariance = 0;
  c.gravity = {};
  auto node = ParticleSystemNode::createWithConfig(c, made.node->getTexture());
  node->setPosition(64, 64);
  auto scene = Node::create();
  scene->addChild(node);
  Director::instance().runWithScene(scene);
  // Particles are born in update, so this must run before the frame or there would be nothing to
  // draw.
  node->update(0.1f);
  ASSERT_GT(node->getParticleCount(), 0);
  render::SceneRenderer scenes(r());
  scenes.renderFrame({0, 0, 0, 255});
  render::Image shot = render::screenshot(r());
  // White 10 x 10 particles, all at the emitter.
  EXPECT_TRUE(near(at(shot, 64, 64), {255, 255, 255, 255}));
  // Far outside the 10 x 10 particles, so only the clear colour shows.
  EXPECT_TRUE(near(at(shot, 10, 10), {0, 0, 0, 255}));
}

}  // namespace
}  // namespace engine::particles
