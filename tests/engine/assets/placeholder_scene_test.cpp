/*
 * Draws sprites for missing files and frames with a real GL context and checks their pixels, their
 * sizes and the number of log lines. The fixture adds a renderer on the shared context to the
 * asset fixture's search folder and caches. The plain tests at the end need neither: they check
 * the on/off setting and the placeholder picture itself.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/assets/sprite.hpp"
#include "engine/director.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "tests/engine/assets/assets_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"

namespace engine::assets {
namespace {

using render::Image;
using render::Rgba;

// The pixel at world (x, y), world y running up.
Rgba worldAt(const Image& img, int x, int y) { return img.at(x, img.height - 1 - y); }

class PlaceholderScene : public testing::AssetsTest {
 protected:
  void SetUp() override {
    AssetsTest::SetUp();
    auto& shared = render::testing::sharedContext();
    // The skip returns from SetUp with renderer_ still null; the test body does not run, but
    // TearDown does.
    if (!shared.context) GTEST_SKIP() << "no GL context: " << shared.error;
    ctx_ = shared.context.get();
    ctx_->makeCurrent();
    render::RendererOptions o;
    // The design height is the context's own, so one scene unit is one screen pixel, which the
    // sampled positions below rely on.
    o.designHeight = static_cast<float>(ctx_->height());
    auto made = render::Renderer::create(*ctx_, o);
    ASSERT_TRUE(made.renderer) << made.error;
    renderer_ = std::move(made.renderer);
  }
  void TearDown() override {
    // The director is reset first, while the caches behind the scene's pictures are still filled.
    Director::instance().reset();
    AssetsTest::TearDown();
  }
  render::Context* ctx_ = nullptr;
  std::unique_ptr<render::Renderer> renderer_;
};

TEST_F(PlaceholderScene, TenMissingAssetsDrawAsLabelledPlaceholdersWithOneLineEach) {
  // A sheet that is there but whose texture is not, with 64x64 frames.
  write("spritesheets/notex.plist",
        "<plist><dict><key>frames</key><dict>"
        "<key>notex_a.png</key><dict><key>frame</key><string>{{0,0},{64,64}}</string></dict>"
        "<key>notex_b.png</key><dict><key>frame</key><string>{{64,0},{64,64}}</string></dict>"
        "</dict><key>metadata</key><dict><key>format</key><integer>1</integer>"
        "<key>textureFileName</key><string>notex.png</string></dict></dict></plist>");
  ASSERT_EQ(SpriteFrameCache::instance().addSpriteFrames("spritesheets/notex.plist"), "");
  ASSERT_EQ(SpriteFrameCache::instance().addSpriteFrames("spritesheets/absent.plist"), "");
  // Four image files, four frames that are in no sheet, and two frames of the sheet without its
  // texture. A leading # asks for a frame.
  const std::vector<std::string> names = {
      "ui/btn_ok.png",  "ui/bg_main.jpg",   "icon/item/1001.png", "head/b12.png", "#icon_gold.png",
      "#icon_wood.png", "#absent_flag.png", "#notex_a.png",       "#notex_b.png", "#campaign/tips.png",
  };
  auto scene = Node::create();
  std::vector<core::Ref<render::SpriteNode>> sprites;
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::string error;
    auto s = makeSprite(names[i], &error);
    EXPECT_EQ(error, "") << names[i];
    EXPECT_EQ(s->getContentSize(), Size(64, 64)) << names[i];
    // 24-pixel cells: five across, two rows, on the 128-pixel screen.
    s->setScale(0.375f);
    s->setPosition(static_cast<float>(i % 5) * 25, static_cast<float>(i / 5) * 26);
    scene->addChild(s);
    sprites.push_back(s);
  }
  Director::instance().runWithScene(scene);
  render::SceneRenderer scenes(*renderer_);
  scenes.renderFrame({0, 0, 0, 255});
  const Image shot = render::screenshot(*renderer_);
  ASSERT_EQ(renderer_->readPixels().width, shot.width);
  EXPECT_EQ(graphicsErrorCode(), 0);

  for (std::size_t i = 0; i < names.size(); ++i) {
    // The tint follows the name, and a frame's name does not include the #.
    const std::string name = names[i][0] == '#' ? names[i].substr(1) : names[i];
    // The plain part of the placeholder (below the name): its own tint.
    const Rgba tint = placeholderImage(name, 64, 64).at(48, 48);
    // At scale 0.375, 18 and 6 screen pixels are 48 and 16 picture pixels from the left and
    // bottom, so about 48 down from the top, where tint was read. Name 7 sits in column 2, row 1
    // and is sampled at (68, 32).
    const int x = static_cast<int>(i % 5) * 25 + 18, y = static_cast<int>(i / 5) * 26 + 6;
    EXPECT_TRUE(render::testing::near(worldAt(shot, x, y), tint, 6)) << name;
    // Its frame is light.
    const Rgba edge = worldAt(shot, static_cast<int>(i % 5) * 25 + 12, static_cast<int>(i / 5) * 26);
    EXPECT_GT(edge.r, 150) << name;
  }
  EXPECT_TRUE(testsupport::takeErrors().empty());
  // One line per missing name: the four images, the frames found nowhere,
  // the missing sheet and the missing texture (not its frames).
  for (const char* warned :
       {"ui/btn_ok.png", "ui/bg_main.jpg", "icon/item/1001.png", "head/b12.png", "icon_gold.png", "icon_wood.png",
        "absent_flag.png", "campaign/tips.png", "spritesheets/absent.plist", "spritesheets/notex.png"})
    EXPECT_EQ(placeholderLines(warned), 1) << warned;
  EXPECT_EQ(placeholderLines("notex_a.png"), 0);
  // A second frame of the same scene says nothing more.
  testsupport::clearLog();
  // Drawing again and asking again for each name both meet names already warned about, so the
  // cleared log must stay empty.
  scenes.renderFrame({0, 0, 0, 255});
  for (const std::string& n : names) makeSprite(n);
  EXPECT_TRUE(testsupport::infoLines().empty());
  const std::string saved = testsupport::tempDir() + "/placeholders.png";
  EXPECT_EQ(render::saveScreenshot(*renderer_, saved), "");
}

TEST_F(PlaceholderScene, GivesTheGraphicsErrorCode) {
  // Must be 0 before the bad call, or an error left from earlier would be taken for the one raised
  // here.
  EXPECT_EQ(graphicsErrorCode(), 0);
  ctx_->gl().Enable(0x7FFF);               // no such capability
  EXPECT_EQ(graphicsErrorCode(), 0x0500);  // GL_INVALID_ENUM
  EXPECT_EQ(graphicsErrorCode(), 0) << "reading clears it";
}

TEST(PlaceholderSetting, IsOnByDefaultAndOffWithTheEnvironmentVariable) {
  struct Case {
    const char* value;  // null: unset
    bool on;
  };
  for (const Case& c : {Case{nullptr, true}, Case{"0", false}, Case{"1", true}, Case{"off", false}}) {
    if (c.value)
      ::setenv("GAME_PLACEHOLDER_ART", c.value, 1);
    else
      ::unsetenv("GAME_PLACEHOLDER_ART");
    // Done after the variable changes, so the answer is for this case and not for the one before.
    resetPlaceholderSetting();
    EXPECT_EQ(placeholderArt(), c.on) << (c.value ? c.value : "unset");
  }
  ::unsetenv("GAME_PLACEHOLDER_ART");
  setPlaceholderArt(false);
  EXPECT_FALSE(placeholderArt()) << "the setting wins";
  // Leaves the setting on for tests that run later in the same process.
  setPlaceholderArt(true);
}

TEST(PlaceholderImage, IsAFramedTintedRectangleCarryingTheName) {
  const Image a = placeholderImage("ui/a.png", 64, 64);
  const Image b = placeholderImage("ui/b.png", 64, 64);
  ASSERT_EQ(a.width, 64);
  ASSERT_EQ(a.height, 64);
  EXPECT_EQ(a.at(0, 0), (Rgba{230, 230, 230, 255}));
  EXPECT_EQ(a.at(63, 63), (Rgba{230, 230, 230, 255}));
  EXPECT_NE(a.at(48, 48), b.at(48, 48)) << "each name its own tint";
  // The name is drawn in white near the top-left.
  int white = 0;
  // The frame is 230 grey, so only the lettering counts as white here.
  for (int y = 2; y < 20; ++y)
    for (int x = 2; x < 62; ++x) white += a.at(x, y) == Rgba{255, 255, 255, 255};
  EXPECT_GT(white, 20);
  EXPECT_NE(placeholderImage("ui/a.png", 64, 64).pixels, placeholderImage("ui/c.png", 64, 64).pixels);
  // Odd sizes are fine, even tiny ones.
  EXPECT_EQ(placeholderImage("x", 1, 1).width, 1);
  EXPECT_EQ(placeholderImage("x", 300, 20).height, 20);
}

}  // namespace
}  // namespace engine::assets
