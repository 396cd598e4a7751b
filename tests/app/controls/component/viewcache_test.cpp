/*
 * Tests a cache that draws a node's tree into a texture and puts the texture node in the node's
 * place, with the node moved beneath it. Some tests check only the geometry: box, texture size and
 * capture region. Others draw with a GL context and probe pixels, and are skipped where there is
 * none. makeTree() builds the shared scene before the cache is created, since the box depends on
 * where the node stands in the world. One-time snapshots, creation from script data and the easing
 * formulas are covered too.
 */
#include "app/controls/component/viewcache.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/error.hpp"
#include "engine/director.hpp"
#include "engine/render/screenshot.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using engine::Node;
using engine::Rect;
using engine::render::Rgba;

class ViewCacheTest : public ::testing::Test {
 protected:
  void TearDown() override { engine::Director::instance().reset(); }

  // A scene with a place at (100, 60) scaled by 2 holding the node at
  // (75, 40), whose one child is 50 x 25 unless told: the node's box in
  // the world is then (250, 140) to (350, 190).
  void makeTree(core::Ref<Node> child, engine::Size childSize = {50, 25}) {
    scene_ = Node::create();
    place_ = Node::create();
    // The world box follows from these numbers: 100 + 2 * 75 = 250 and 60 + 2 * 40 = 140, with
    // sides 2 * 50 and 2 * 25.
    place_->setPosition(100, 60);
    place_->setScale(2);
    node_ = Node::create();
    node_->setName("cached");
    node_->setPosition(75, 40);
    // The node itself is given no size, so its box has to come from the child.
    child->setContentSize(childSize);
    node_->addChild(child);
    place_->addChild(Node::create());  // a sibling: the texture takes the node's z-order
    place_->addChild(node_, 3);
    scene_->addChild(place_);
    engine::Director::instance().runWithScene(scene_);
  }

  // The pixels of the world box (250, 140) to (350, 190) on a screen of half
  // a pixel per unit are red, those just outside it the background.
  static void expectPicture(engine::render::Renderer& renderer, const char* when) {
    struct Probe {
      int x, y;
      bool inside;
    };
    // At half a pixel per unit the box is 125 to 175 across and 70 to 95 up. The probes stay two
    // to four pixels off its edges, so blending along an edge does not decide the result.
    const Probe probes[] = {{127, 72, true},  {150, 82, true},  {173, 93, true}, {121, 82, false},
                            {179, 82, false}, {150, 67, false}, {150, 98, false}};
    const engine::render::Image shot = engine::render::screenshot(renderer);
    // Probe y counts up from the bottom as the scene does, while image rows count down from the
    // top, hence the flip.
    for (const Probe& p : probes)
      EXPECT_TRUE(engine::render::testing::near(shot.at(p.x, shot.height - 1 - p.y), p.inside ? kRed : kBackground))
          << when << " at " << p.x << ", " << p.y;
  }
  static std::shared_ptr<engine::render::Texture> solidRed(engine::render::Context& context) {
    return engine::render::Texture::fromImage(context, engine::render::Image::filled(4, 4, kRed)).texture;
  }

  static constexpr Rgba kRed{220, 30, 30, 255}, kBackground{0, 0, 64, 255};
  core::Ref<Node> scene_, place_, node_;
};

TEST_F(ViewCacheTest, TextureIsTwiceTheScreensDensityAndTakesTheNodesPlace) {
  engine::Director::instance().setFrameSize({2272, 1280});  // design 1136 x 640: ux = uy = 0.5
  makeTree(Node::create());
  auto cache = app::ViewCache::create(*node_);
  auto* texture = cache->texture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(cache->showBox(), Rect(250, 140, 100, 50));
  // The box with one unit added per axis is 101 x 51; divided by 0.5 units per pixel and doubled
  // for density, that makes 404 x 204.
  EXPECT_EQ(texture->getCaptureWidth(), 404);
  EXPECT_EQ(texture->getCaptureHeight(), 204);
  // 101 x 51 world units from the box's corner, in the place's space.
  EXPECT_EQ(texture->getCaptureRegion(), Rect(75, 40, 50.5f, 25.5f));
  // The texture node slips in between the node and its old parent: it takes over the z-order 3,
  // while the node keeps its position and stays running.
  EXPECT_EQ(node_->getParent(), texture);
  EXPECT_EQ(node_->getPosition(), engine::Vec2(75, 40));
  EXPECT_EQ(texture->getParent(), place_.get());
  EXPECT_EQ(texture->getLocalZOrder(), 3);
  EXPECT_EQ(texture->getRedraw(), engine::render::RenderTextureNode::Redraw::EveryFrame);
  EXPECT_TRUE(node_->isRunning());
  EXPECT_EQ(cache->builds(), 1);
}

TEST_F(ViewCacheTest, TextureSizesFollowTheFormula) {
  struct Case {
    Rect box;
    double ux, uy;
    int width, height;
  };
  // Each side is rounded up, gains one unit, is divided by the units per pixel, doubled and
  // rounded up again: 100.25 gives 101, then 102, then 204.
  const Case cases[] = {
      {{250, 140, 100, 50}, 0.5, 0.5, 404, 204},  // 2272 x 1280 pixels
      {{0, 0, 100, 50}, 1, 1, 202, 102},          // 1136 x 640
      {{0, 0, 100.25f, 49.5f}, 1, 1, 204, 102},   // sides rounded up before the density
      {{0, 0, 100, 50}, 2, 2, 101, 51},           // 568 x 320
      {{0, 0, 1, 1}, 0.3, 0.3, 14, 14},           // ceil(2 / 0.3 * 2)
  };
  for (const Case& c : cases) {
    const auto t = app::ViewCache::textureFor(c.box, c.ux, c.uy);
    EXPECT_EQ(t.width, c.width) << c.box.size.width << " at " << c.ux;
    EXPECT_EQ(t.height, c.height) << c.box.size.height << " at " << c.uy;
    // The world area is worked back from whole pixels, so it can exceed the box and its margin: 14
    // pixels at 0.3 cover 14 * 0.3 / 2 = 2.1 units, not 2.
    EXPECT_FLOAT_EQ(t.world.size.width, static_cast<float>(c.width * c.ux / 2));
  }
}

TEST_F(ViewCacheTest, ANodeThatDrawsNothingOrHasNoPlaceIsLeftAlone) {
  struct Case {
    const char* what;
    engine::Size childSize;
    bool childVisible;
  };
  const Case cases[] = {
      {"no size", {0, 0}, true},
      {"no height", {50, 0}, true},
      {"only a hidden child", {50, 25}, false},
  };
  for (const Case& c : cases) {
    makeTree(Node::create(), c.childSize);
    node_->getChildren()[0]->setVisible(c.childVisible);
    auto cache = app::ViewCache::create(*node_);
    EXPECT_EQ(cache->texture(), nullptr) << c.what;
    EXPECT_EQ(node_->getParent(), place_.get()) << c.what;
    // The two children are the sibling and the node, so no texture node was added.
    EXPECT_EQ(place_->getChildrenCount(), 2u) << c.what;
  }
  // This node has a size but no parent, so there is no place for a texture to take.
  auto loose = Node::create();
  loose->setContentSize({50, 25});
  auto cache = app::ViewCache::create(*loose);
  EXPECT_EQ(cache->texture(), nullptr);
  EXPECT_EQ(loose->getParent(), nullptr);
}

TEST_F(ViewCacheTest, ATreeTooLargeForATextureStaysLive) {
  makeTree(Node::create());
  // Set before create() measures the tree: at scale 2 this is 2e7 world units wide. The cache then
  // gives up with one logged error and leaves the tree as it was.
  node_->getChildren()[0]->setContentSize({1e7f, 10});
  auto cache = app::ViewCache::create(*node_);
  EXPECT_EQ(cache->texture(), nullptr);
  EXPECT_EQ(node_->getParent(), place_.get());
  EXPECT_EQ(testsupport::takeErrors().size(), 1u);
}

TEST_F(ViewCacheTest, DrawsInPlaceAndAfterALostContextAgainThroughANewTexture) {
  auto screen = engine::render::testing::makePictureScreen();  // 568 x 320: half a pixel per unit
  if (!screen.context) GTEST_SKIP() << "no GL context: " << screen.error;
  auto sprite = engine::render::SpriteNode::create(solidRed(*screen.context));
  makeTree(sprite);
  auto cache = app::ViewCache::create(*node_);
  ASSERT_NE(cache->texture(), nullptr);

  screen.scenes->renderFrame(kBackground);
  ASSERT_NE(cache->texture()->getRenderTexture(), nullptr);
  // Here a pixel covers 2 units, so 101 units at double density need 101 pixels.
  EXPECT_EQ(cache->texture()->getRenderTexture()->width(), 101);
  EXPECT_EQ(cache->texture()->getRenderTexture()->height(), 51);
  expectPicture(*screen.renderer, "first drawn");
  const auto file = std::filesystem::path(testsupport::tempDir()) / "viewcache.png";
  EXPECT_EQ(engine::render::saveScreenshot(*screen.renderer, file.string()), "");

  auto* before = cache->texture();
  screen.context->reportLost();
  auto* after = cache->texture();
  ASSERT_NE(after, nullptr);
  EXPECT_NE(after, before);
  // The rebuild happens within reportLost(), with no frame drawn in between, and the old texture
  // node has left the tree: the place still has just two children.
  EXPECT_EQ(cache->builds(), 2);
  EXPECT_EQ(node_->getParent(), after);
  EXPECT_EQ(after->getParent(), place_.get());
  EXPECT_EQ(place_->getChildrenCount(), 2u);
  EXPECT_EQ(after->getCaptureRegion(), Rect(75, 40, 50.5f, 25.5f));

  // Restored: a renderer and the pictures are made again, as the texture
  // cache does on a device.
  auto renderer = engine::render::Renderer::create(*screen.context, {});
  ASSERT_TRUE(renderer.renderer) << renderer.error;
  engine::render::SceneRenderer scenes(*renderer.renderer);
  // The sprite's texture belonged to the lost context, so it gets a new one, and its size is set
  // again to fill the same 50 x 25 box.
  sprite->setTexture(solidRed(*screen.context));
  sprite->setContentSize({50, 25});
  scenes.renderFrame(kBackground);
  expectPicture(*renderer.renderer, "after the loss");
}

TEST_F(ViewCacheTest, ASnapshotPicturesTheTreeOnceInTheNodesOwnUnits) {
  auto screen = engine::render::testing::makePictureScreen();
  if (!screen.context) GTEST_SKIP() << "no GL context: " << screen.error;
  // The node at its parent's origin, its picture at (75, 40) of it: the
  // same world box as above.
  makeTree(engine::render::SpriteNode::create(solidRed(*screen.context)));
  node_->setPosition(0, 0);
  node_->getChildren()[0]->setPosition(75, 40);
  // A blue band along its top: the picture must not come out upside down.
  const Rgba blue{30, 30, 220, 255};
  auto band = engine::render::SpriteNode::create(
      engine::render::Texture::fromImage(*screen.context, engine::render::Image::filled(4, 4, blue)).texture);
  // The band covers y 60 to 65 of a picture that spans 40 to 65, which is 90 to 95 in screen
  // pixels. The blue probe at 93 falls in it, the red one at 72 near the bottom.
  band->setContentSize({50, 5});
  band->setPosition(75, 60);
  node_->addChild(band);
  auto empty = Node::create();
  place_->addChild(empty);
  EXPECT_EQ(app::ViewCache::BuildCacheTex(*screen.scenes, *empty), nullptr);

  auto snapshot = app::ViewCache::BuildCacheTex(*screen.scenes, *node_);
  ASSERT_NE(snapshot, nullptr);
  EXPECT_TRUE(testsupport::loggedInfo(" cache tex 75.000000, 40.000000, 50.000000, 25.000000"));
  // A snapshot has one pixel per unit of the node's own space, so the place's scale of 2 does not
  // count: 50 x 25, not 100 x 50.
  EXPECT_EQ(snapshot->getTexture()->width(), 50);
  EXPECT_EQ(snapshot->getTexture()->height(), 25);
  EXPECT_EQ(snapshot->getPosition(), engine::Vec2(75, 40));
  EXPECT_EQ(node_->getPosition(), engine::Vec2(0, 0));
  // Hidden so that the probes see the snapshot alone. The snapshot can go straight into the place
  // because the node sits at that parent's origin.
  node_->setVisible(false);
  place_->addChild(snapshot);
  screen.scenes->renderFrame(kBackground);
  const engine::render::Image shot = engine::render::screenshot(*screen.renderer);
  EXPECT_TRUE(engine::render::testing::near(shot.at(150, shot.height - 1 - 72), kRed));
  EXPECT_TRUE(engine::render::testing::near(shot.at(150, shot.height - 1 - 93), blue));
  EXPECT_TRUE(engine::render::testing::near(shot.at(150, shot.height - 1 - 99), kBackground));
  EXPECT_TRUE(engine::render::testing::near(shot.at(121, shot.height - 1 - 82), kBackground));
}

TEST_F(ViewCacheTest, DataMakesACacheThroughTheModule) {
  makeTree(Node::create());
  core::Value module = app::ViewCache::module();
  const core::Value nodeArg[] = {core::Value(core::Ref<core::HostObject>(node_))};
  core::Value cache = module.asHost().call("create", core::Args(nodeArg, 1));
  ASSERT_TRUE(cache.isHost());
  EXPECT_EQ(&cache.asHost().member("node").asHost(), node_.get());
  EXPECT_EQ(&cache.asHost().member("texture").asHost(), node_->getParent());
  try {
    module.asHost().call("create", {});
    // Reached only if create() did not throw; otherwise a missing error would pass unnoticed.
    ADD_FAILURE() << "no error";
  } catch (const core::ScriptError& e) {
    EXPECT_STREQ(e.what(), "bad argument #1 to 'create' (node expected, got nil)");
  }
}

// The easing formulas, at both ends and at the points the map views rely on.
TEST(TweenFunc, FormulasGiveTheirValues) {
  struct Case {
    const char* name;
    float (*fn)(float);
    float t, expected;
  };
  const Case cases[] = {
      {"quadEaseIn", app::TweenFunc::quadEaseIn, 0, 0},
      {"quadEaseIn", app::TweenFunc::quadEaseIn, 0.5f, 0.25f},
      {"quadEaseIn", app::TweenFunc::quadEaseIn, 1, 1},
      {"quadEaseOut", app::TweenFunc::quadEaseOut, 0, 0},
      {"quadEaseOut", app::TweenFunc::quadEaseOut, 0.5f, 0.75f},
      {"quadEaseOut", app::TweenFunc::quadEaseOut, 1, 1},
      {"quadEaseInOut", app::TweenFunc::quadEaseInOut, 0, 0},
      {"quadEaseInOut", app::TweenFunc::quadEaseInOut, 0.25f, 0.125f},
      {"quadEaseInOut", app::TweenFunc::quadEaseInOut, 0.5f, 0.5f},
      {"quadEaseInOut", app::TweenFunc::quadEaseInOut, 0.75f, 0.875f},
      {"quadEaseInOut", app::TweenFunc::quadEaseInOut, 1, 1},
      {"quartEaseOut", app::TweenFunc::quartEaseOut, 0, 0},
      {"quartEaseOut", app::TweenFunc::quartEaseOut, 0.5f, 0.9375f},
      {"quartEaseOut", app::TweenFunc::quartEaseOut, 1, 1},
      {"quintEaseOut", app::TweenFunc::quintEaseOut, 0, 0},
      {"quintEaseOut", app::TweenFunc::quintEaseOut, 0.5f, 0.96875f},
      {"quintEaseOut", app::TweenFunc::quintEaseOut, 1, 1},
  };
  // Exact comparison works because float holds these inputs and results exactly, for example 1 -
  // 0.5^4 = 0.9375 and 1 - 0.5^5 = 0.96875.
  for (const Case& c : cases) EXPECT_EQ(c.fn(c.t), c.expected) << c.name << "(" << c.t << ")";
}

}  // namespace
