/*
 * Builds small node trees, draws them through a SceneRenderer and checks chosen screen pixels,
 * frame counts and logged errors. The fixture's frame() makes a tree the director's running scene
 * and renders it over kBackground, and expectPixels() then reads the screen back, so a frame has
 * to be drawn before its pixels are probed. Several tests loop over a table of cases and build a
 * new tree for each. The director is shared between tests and is reset after each one. The test
 * with a stencil-less target bypasses it and draws into a RenderTexture directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/director.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace engine::render {
namespace {

using testing::near;

const Rgba kBackground{0, 0, 64, 255};
const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kYellow{255, 255, 0, 255};
const Rgba kWhite{255, 255, 255, 255};
const Rgba kMagenta{255, 0, 255, 255};

// One pixel to check, in the same coordinates as the positions of the scene's direct children. The
// text is printed when the colour is wrong.
struct Probe {
  const char* what;
  int x, y;
  Rgba expected;
};

class SceneRendering : public testing::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // A skip or fatal failure in the base SetUp only leaves that function, so it has to be checked
    // here before r() is used.
    if (IsSkipped() || HasFatalFailure()) return;
    scenes_ = std::make_unique<SceneRenderer>(r());
  }
  // The director outlives the fixture, so without this the last scene of one test would still be
  // running when the next begins.
  void TearDown() override { Director::instance().reset(); }

  // The position is relative to whichever parent the node is added to later. The content size
  // replaces the one taken from the texture, so the colour fills w by h.
  core::Ref<SpriteNode> sprite(Rgba colour, float x, float y, float w, float h) {
    auto node = SpriteNode::create(solid(colour));
    node->setPosition(x, y);
    node->setContentSize({w, h});
    return node;
  }

  // Runs scene as the director's and draws a frame of it.
  FrameStats frame(const core::Ref<Node>& scene) {
    // A scene that is already running is not started again, so calling this twice draws two
    // successive frames of it.
    if (Director::instance().getRunningScene() != scene.get()) Director::instance().runWithScene(scene);
    return scenes_->renderFrame(kBackground);
  }

  // One screenshot serves the whole list, and EXPECT lets the remaining probes run after a wrong
  // one.
  void expectPixels(const std::vector<Probe>& probes) {
    Image shot = screenshot(r());
    for (const Probe& p : probes) EXPECT_TRUE(near(at(shot, p.x, p.y), p.expected)) << p.what;
  }

  // A disc of opaque white on transparent.
  std::shared_ptr<Texture> disc(int size) {
    // Inside and outside differ in alpha alone, so a clip made from this can only be going by
    // alpha. For size 24 the centre is 11.5 and the radius 11: pixel (1, 1) is about 14.8 away and
    // stays transparent.
    Image img = Image::filled(size, size, {255, 255, 255, 0});
    const float c = (size - 1) / 2.0f, radius = size / 2.0f - 1;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        if (std::hypot(x - c, y - c) <= radius) img.set(x, y, kWhite);
    return Texture::fromImage(context(), img).texture;
  }

  std::unique_ptr<SceneRenderer> scenes_;
};

// Left texel red, right texel blue.
Image redBlue() {
  Image img = Image::filled(2, 1, kRed);
  img.set(1, 0, kBlue);
  return img;
}

TEST_F(SceneRendering, NodeSceneHasTheExpectedPixels) {
  auto scene = Node::create();
  scene->addChild(sprite(kRed, 8, 8, 24, 24));

  // The mask is handed to the clip as its stencil instead of being added to the tree, and it is
  // placed in the clip's space. With the clip at (40, 8), probe (52, 20) is mask pixel (12, 12),
  // inside the disc, and (41, 9) is pixel (1, 1), outside it.
  auto mask = SpriteNode::create(disc(24));
  auto clip = ClippingNode::create(mask);
  clip->setAlphaThreshold(0.5f);
  clip->setPosition(40, 8);
  clip->addChild(sprite(kYellow, 0, 0, 24, 24));
  scene->addChild(clip);

  // The rectangle is in the node's own space, so at x 72 it lets through 72 to 84 of children that
  // reach 96. The probes at 76 and 90 fall on either side of that edge.
  auto rectClip = ClippingRectNode::create(engine::Rect(0, 0, 12, 24));
  rectClip->setPosition(72, 8);
  rectClip->addChild(sprite(kGreen, 0, 12, 24, 12));
  // A negative z order is drawn before the clip node's own turn, so this checks that clipping is
  // already in force by then.
  rectClip->addChild(sprite(kBlue, 0, 0, 24, 12), -1);
  scene->addChild(rectClip);

  auto grey = sprite(kRed, 8, 48, 24, 24);
  grey->setLook(Look::Grey);
  scene->addChild(grey);

  auto target = RenderTextureNode::create({24, 24});
  target->setPosition(40, 48);
  target->addChild(sprite(kWhite, 0, 0, 12, 24));
  target->addChild(sprite(kMagenta, 12, 0, 12, 24));
  scene->addChild(target);

  auto halves = Texture::fromImage(context(), redBlue()).texture;
  auto flipped = SpriteNode::create(halves);
  flipped->setContentSize({24, 24});
  // Anchored at its centre, the 24 wide sprite spans x 72 to 96, which puts the probes at 76 and
  // 92 in its left and right halves.
  flipped->setAnchorPoint({0.5f, 0.5f});
  flipped->setPosition(84, 60);
  flipped->setFlippedX(true);
  scene->addChild(flipped);

  // The rect selects the blue texel and also sets the content size, so a scale of 16 makes the
  // sprite cover x 100 to 116.
  auto part = SpriteNode::create(halves, {1, 0, 1, 1});
  EXPECT_EQ(part->getContentSize(), Size(1, 1));
  part->setScale(16);
  part->setPosition(100, 8);
  scene->addChild(part);

  const FrameStats stats = frame(scene);
  EXPECT_GT(stats.drawCalls, 0);
  // The grey look turns red 255 into 54, about 0.21 of it, so the channels are weighted; a plain
  // average would give 85.
  expectPixels({
      {"background", 120, 120, kBackground},
      {"red sprite", 20, 20, kRed},
      {"beside the red sprite", 34, 20, kBackground},
      {"stencil-clipped sprite inside the disc", 52, 20, kYellow},
      {"stencil-clipped sprite's corner, outside the disc", 41, 9, kBackground},
      {"rectangle-clipped sprite inside", 76, 26, kGreen},
      {"rectangle-clipped sprite outside", 90, 26, kBackground},
      {"clipped child below its clip's z inside", 76, 14, kBlue},
      {"clipped child below its clip's z outside", 90, 14, kBackground},
      {"grey sprite", 20, 60, {54, 54, 54, 255}},
      {"render texture's left child", 44, 60, kWhite},
      {"render texture's right child", 60, 60, kMagenta},
      {"children of the render texture node are not on the screen too", 44, 76, kBackground},
      {"flipped sprite's left half shows the right texel", 76, 60, kBlue},
      {"flipped sprite's right half shows the left texel", 92, 60, kRed},
      {"texture rect shows its texel only", 108, 16, kBlue},
  });
}

TEST_F(SceneRendering, OrderOfDrawingFollowsZOrderAndChildOrder) {
  struct Case {
    const char* what;
    // Adds both sprites to the scene, directly or one under the other. Their overlap at (24, 24)
    // then shows which was drawn last.
    std::function<void(Node& scene, const core::Ref<SpriteNode>& red, const core::Ref<SpriteNode>& green)> build;
    Rgba onTop;
  };
  const Case cases[] = {
      {"the later sibling is on top",
       [](Node& s, auto& red, auto& green) {
         s.addChild(red);
         s.addChild(green);
       },
       kGreen},
      {"a higher z order is on top though added first",
       [](Node& s, auto& red, auto& green) {
         s.addChild(green, 1);
         s.addChild(red, 0);
       },
       kGreen},
      {"a raised z order goes on top",
       [](Node& s, auto& red, auto& green) {
         s.addChild(red);
         s.addChild(green);
         red->setLocalZOrder(1);
       },
       kRed},
      {"a z order changed back to an equal one counts as arriving last",
       [](Node& s, auto& red, auto& green) {
         s.addChild(red);
         s.addChild(green);
         // Red ends level with green again although it was added first, so breaking the tie by
         // order of adding would show green.
         red->setLocalZOrder(-1);
         red->setLocalZOrder(0);
       },
       kRed},
      {"a child is over its parent",
       [](Node& s, auto& red, auto& green) {
         s.addChild(red);
         red->addChild(green);
       },
       kGreen},
      {"a child of negative z is under its parent",
       [](Node& s, auto& red, auto& green) {
         s.addChild(red);
         red->addChild(green, -1);
       },
       kRed},
  };
  for (const Case& c : cases) {
    auto scene = Node::create();
    auto red = sprite(kRed, 8, 8, 32, 32);
    auto green = sprite(kGreen, 0, 0, 32, 32);
    // The text of a case also decides its layout. A green sibling is moved onto red at (8, 8),
    // while a description containing "child" leaves green at (0, 0) in red's space, which is the
    // same place on screen. Keep that word out of new sibling cases.
    if (std::string(c.what).find("child") == std::string::npos) green->setPosition(8, 8);
    c.build(*scene, red, green);
    frame(scene);
    expectPixels({{c.what, 24, 24, c.onTop}});
  }
}

TEST_F(SceneRendering, HiddenNodesAreNotDrawn) {
  struct Case {
    const char* what;
    bool spriteVisible, parentVisible;
    Rgba expected;
    // The quad count shows that a hidden sprite is not submitted at all, which the background
    // colour alone would not prove.
    int quads;
  };
  const Case cases[] = {
      {"visible", true, true, kRed, 1},
      {"hidden sprite", false, true, kBackground, 0},
      {"hidden parent", true, false, kBackground, 0},
  };
  for (const Case& c : cases) {
    auto scene = Node::create();
    auto parent = Node::create();
    auto red = sprite(kRed, 8, 8, 32, 32);
    parent->addChild(red);
    scene->addChild(parent);
    red->setVisible(c.spriteVisible);
    parent->setVisible(c.parentVisible);
    EXPECT_EQ(frame(scene).quads, c.quads) << c.what;
    expectPixels({{c.what, 24, 24, c.expected}});
  }
}

TEST_F(SceneRendering, CascadedOpacityAndColourReachTheDrawnColour) {
  struct Case {
    const char* what;
    std::uint8_t grandparentOpacity, parentOpacity;
    bool cascade;
    Color3B parentColour;
    Rgba expected;
  };
  // Opacities multiply down the tree and the result is blended over the background. One 128 gives
  // green 255 * 128/255 = 128 and leaves blue 64 * 127/255, about 32. Two give a factor of about
  // 0.25, hence green 64 and blue 48. An empty colour has to act as no tint, since green stays
  // full under it.
  const Case cases[] = {
      {"half-opaque parent", 255, 128, true, {}, {0, 128, 32, 255}},
      {"half-opaque parent that does not cascade", 255, 128, false, {}, kGreen},
      {"two half-opaque ancestors", 128, 128, true, {}, {0, 64, 48, 255}},
      {"a parent's colour tints", 255, 255, true, {0, 128, 0}, {0, 128, 0, 255}},
  };
  for (const Case& c : cases) {
    auto scene = Node::create();
    auto grandparent = Node::create();
    auto parent = Node::create();
    auto child = sprite(kGreen, 8, 8, 32, 32);
    scene->addChild(grandparent);
    grandparent->addChild(parent);
    parent->addChild(child);
    // Only the parent's flag is varied; the grandparent keeps its default, and the case with two
    // ancestors relies on that default cascading.
    parent->setCascadeOpacityEnabled(c.cascade);
    grandparent->setOpacity(c.grandparentOpacity);
    parent->setOpacity(c.parentOpacity);
    parent->setColor(c.parentColour);
    frame(scene);
    expectPixels({{c.what, 24, 24, c.expected}});
  }
}

TEST_F(SceneRendering, CountsDrawCallsAndQuadsPerFrame) {
  struct Case {
    const char* what;
    std::vector<int> textures;  // per sprite, in child order
    int drawCalls;
  };
  // Sprites sharing a texture are batched only while they follow one another. Alternating textures
  // cost four calls because regrouping them would change the order of drawing.
  const Case cases[] = {
      {"one texture", {0, 0, 0}, 1},
      {"grouped by texture", {0, 0, 1, 1}, 2},
      {"texture changing at every sprite", {0, 1, 0, 1}, 4},
  };
  // Made once, outside the loop, so that sprites with the same index share one texture object and
  // can be batched.
  auto a = solid(kRed), b = solid(kGreen);
  for (const Case& c : cases) {
    auto scene = Node::create();
    scene->addChild(Node::create());  // draws nothing
    for (int t : c.textures) {
      auto s = SpriteNode::create(t == 0 ? a : b);
      s->setContentSize({8, 8});
      scene->addChild(s);
    }
    // The counts start afresh with each frame; a running total would give 1, 3 and 7 calls instead
    // of 1, 2 and 4.
    const FrameStats stats = frame(scene);
    EXPECT_EQ(stats.drawCalls, c.drawCalls) << c.what;
    EXPECT_EQ(stats.quads, static_cast<int>(c.textures.size())) << c.what;
  }
}

TEST_F(SceneRendering, RenderTextureNodeRedrawsOnceOrEveryFrame) {
  struct Case {
    const char* what;
    RenderTextureNode::Redraw redraw;
    bool request;
    Rgba second;
  };
  const Case cases[] = {
      {"once keeps the first picture", RenderTextureNode::Redraw::Once, false, kRed},
      {"once, asked again", RenderTextureNode::Redraw::Once, true, kGreen},
      {"every frame", RenderTextureNode::Redraw::EveryFrame, false, kGreen},
  };
  for (const Case& c : cases) {
    auto scene = Node::create();
    auto target = RenderTextureNode::create({16, 16}, c.redraw);
    target->setPosition(8, 8);
    // White, so that the colour set on it is exactly the colour drawn.
    auto child = sprite(kWhite, 0, 0, 16, 16);
    child->setColor({255, 0, 0});
    target->addChild(child);
    scene->addChild(target);
    frame(scene);
    expectPixels({{c.what, 16, 16, kRed}});
    // Changing a child does not by itself refresh a node that redraws once. The first case still
    // shows red until a redraw is requested.
    child->setColor({0, 255, 0});
    if (c.request) target->requestRedraw();
    frame(scene);
    expectPixels({{c.what, 16, 16, c.second}});
    ASSERT_TRUE(target->getRenderTexture());
    EXPECT_EQ(target->getRenderTexture()->width(), 16) << c.what;
  }
}

TEST_F(SceneRendering, ClipsInsideARenderTextureNodeApplyInItsSpace) {
  auto scene = Node::create();
  // The target sits at (8, 8), so its clips appear shifted by that much on screen. The 16 by 8
  // rectangle covers x 8 to 24 and y 8 to 16, and probe (12, 10) is its local point (4, 2), which
  // lies outside the disc and so can only be blue through the rectangle.
  auto target = RenderTextureNode::create({32, 32}, RenderTextureNode::Redraw::EveryFrame);
  target->setPosition(8, 8);
  auto clip = ClippingNode::create(SpriteNode::create(disc(32)));
  clip->setAlphaThreshold(0.5f);
  clip->addChild(sprite(kYellow, 0, 0, 32, 32));
  target->addChild(clip);
  auto rectClip = ClippingRectNode::create(engine::Rect(0, 0, 16, 8));
  rectClip->addChild(sprite(kBlue, 0, 0, 32, 8));
  target->addChild(rectClip);
  scene->addChild(target);
  frame(scene);
  expectPixels({
      {"inside the disc", 24, 24, kYellow},
      {"outside the disc", 9, 38, kBackground},
      {"inside the rectangle", 12, 10, kBlue},
      {"outside the rectangle", 34, 10, kBackground},
  });
}

TEST_F(SceneRendering, BadInputDrawsNothingAndDoesNotCrash) {
  auto scene = Node::create();
  auto inTree = Node::create();
  scene->addChild(inTree);
  auto clip = ClippingNode::create();
  // A node that already has a parent is refused as a stencil: one error is logged and the stencil
  // stays null.
  clip->setStencil(inTree);
  EXPECT_EQ(testsupport::takeErrors().size(), 1u);
  EXPECT_EQ(clip->getStencil(), nullptr);
  clip->setAlphaThreshold(std::nanf(""));
  EXPECT_EQ(clip->getAlphaThreshold(), 0.0f);
  // No stencil: nothing of the children shows.
  clip->addChild(sprite(kRed, 8, 8, 16, 16));
  scene->addChild(clip);
  scene->addChild(SpriteNode::create());  // no texture
  // A negative or NaN size makes the sprite fall back to the whole 4 by 4 texture, which then
  // covers x 40 to 44 and y 8 to 12.
  auto bad = SpriteNode::create(solid(kGreen), {0, 0, -4, std::nanf("")});
  EXPECT_EQ(bad->getContentSize(), Size(4, 4));
  bad->setPosition(40, 8);
  scene->addChild(bad);
  auto empty = RenderTextureNode::create({0, 0});
  empty->addChild(sprite(kRed, 0, 0, 8, 8));
  scene->addChild(empty);
  // Like the zero-sized node it stays at the origin with a red child there, so the probe at (4, 4)
  // covers both.
  auto huge = RenderTextureNode::create({30000, 8});
  huge->addChild(sprite(kRed, 0, 0, 8, 8));
  scene->addChild(huge);
  frame(scene);
  frame(scene);
  // The texture too large for GL is reported once, not every frame.
  EXPECT_EQ(testsupport::takeErrors().size(), 1u);
  EXPECT_EQ(huge->getRenderTexture(), nullptr);
  expectPixels({
      {"clipped by no stencil", 16, 16, kBackground},
      {"whole texture for a bad rect", 42, 10, kGreen},
      {"nothing of the render texture node of zero size", 4, 4, kBackground},
  });
}

TEST_F(SceneRendering, NestedRenderTextureNodesShowInTheirFirstFrame) {
  auto scene = Node::create();
  auto outer = RenderTextureNode::create({32, 32});
  outer->setPosition(8, 8);
  auto inner = RenderTextureNode::create({16, 16});
  inner->setPosition(8, 8);
  inner->addChild(sprite(kRed, 0, 0, 16, 16));
  outer->addChild(inner);
  scene->addChild(outer);
  // A single frame has to be enough, so the inner texture must be filled before the outer one
  // draws it. The offsets add up: the red sprite starts at 8 + 8 = 16 on screen.
  frame(scene);
  expectPixels({
      {"the inner texture's sprite, through both", 24, 24, kRed},
      {"the outer texture around it", 10, 10, kBackground},
  });
}

TEST_F(SceneRendering, StencilClipOnATargetWithoutStencilHidesItsChildren) {
  // The last argument asks for a target without a stencil buffer, so the clip has nothing to write
  // its mask into. Its children are then left out instead of being drawn unclipped.
  auto made = RenderTexture::create(r(), 32, 32, false);
  ASSERT_TRUE(made.texture) << made.error;
  RenderTexture& rt = *made.texture;
  auto scene = Node::create();
  auto clip = ClippingNode::create(SpriteNode::create(disc(32)));
  clip->addChild(sprite(kRed, 0, 0, 32, 32));
  scene->addChild(clip);
  scene->addChild(sprite(kGreen, 0, 0, 4, 4));
  // Two passes are needed to tell an error logged once from one logged per draw. Here the test
  // does the begin, clear and end around draw() itself.
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(rt.begin(r()), "");
    r().clear(kBackground);
    scenes_->draw(*scene);
    rt.end(r());
  }
  // Reported once, not at every frame.
  EXPECT_EQ(testsupport::takeErrors().size(), 1u);
  // readPixel counts rows from the edge opposite to the sprites' y origin: row 30 of 32 is y 1 for
  // them, inside the 4 by 4 green sprite.
  auto centre = rt.readPixel(r(), 16, 16), corner = rt.readPixel(r(), 1, 30);
  ASSERT_TRUE(centre && corner);
  EXPECT_TRUE(near(*centre, kBackground)) << "the clipped child";
  EXPECT_TRUE(near(*corner, kGreen)) << "the unclipped sibling";
}

TEST_F(SceneRendering, NoRunningSceneClearsOnly) {
  Director::instance().reset();
  // Called directly because frame() would start a scene.
  const FrameStats stats = scenes_->renderFrame(kBackground);
  EXPECT_EQ(stats.quads, 0);
  expectPixels({{"background", 64, 64, kBackground}});
}

}  // namespace
}  // namespace engine::render
