// The demo host view as a player sees it: a bound layout filled through the
// common view operations, drawn off-screen after the icons have landed, the
// count-down has ticked and the button is held down.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "app/controls/component/btpressaction.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/synctimer.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/clock.hpp"
#include "engine/director.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "packages/resource/res.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/fixtures/demohost/uidemohost.hpp"
#include "tests/packages/mvc/mvc_fixture.hpp"

namespace {

namespace VU = app::ViewUtil;
using demohost::UIDemoHost;
using engine::Director;
using engine::Node;
using engine::render::Rgba;
using engine::render::testing::near;

constexpr Rgba kGround{28, 36, 60, 255};        // the layout's background
constexpr Rgba kButtonFill{80, 120, 190, 255};  // demohost/button.png inside its border

// The overlay program on one channel: the picture as base, the tint on top.
std::uint8_t overlay(std::uint8_t base, std::uint8_t tint) {
  const double b = base / 255.0, s = tint / 255.0;
  const double v = b < 0.5 ? 2 * b * s : 1 - 2 * (1 - b) * (1 - s);
  return static_cast<std::uint8_t>(std::lround(v * 255));
}

class DemoHostPicture : public mvctest::MvcTest {
 protected:
  void SetUp() override {
    MvcTest::SetUp();
    app::SyncTimer::resetState();
    VU::ResetCalls();
    engine::setDeviceClock([this] { return now_; });
    // The component modules as the client registers them, then an app
    // whose registry holds them.
    VU::registerViewUtilBinding();
    VU::registerViewUtilCalls();
    VU::registerViewUtilNodes();
    app::registerTimeUtil();
    app::registerColorUtil();
    app::registerQualityUtil();
    app::registerBtPressAction();
    app::registerPortraitUtil();
    app_ = app::MyApp::create();
    app::registerView<UIDemoHost>(UIDemoHost::kViewName);
  }
  void TearDown() override {
    VU::SetButtonPressSetup({});
    engine::assets::SpriteFrameCache::instance().removeAll();
    engine::assets::TextureCache::instance().removeAll();
    engine::setDeviceClock(nullptr);
    VU::ResetCalls();
    MvcTest::TearDown();
  }

  // One frame: what the texture worker finished lands in it; device time
  // follows the director's.
  void frame(float dt = 1.0f / 60) {
    engine::assets::TextureCache::instance().waitForLoads();
    clock_ += dt;
    now_ = start_ + static_cast<std::int64_t>(std::floor(clock_));
    Director::instance().step(dt);
  }

  static constexpr std::int64_t start_ = 1'800'000'000;
  std::int64_t now_ = start_;
  double clock_ = 0;
};

TEST_F(DemoHostPicture, IconsTintsGreyMaskImageFontCountDownAndPress) {
  auto screen = engine::render::testing::makePictureScreen();
  if (!screen.context) GTEST_SKIP() << "no GL context: " << screen.error;
  engine::FileUtils::instance().setSearchPaths({GAME_FIXTURES_DIR "/demohost/", GAME_FIXTURES_DIR "/portrait/",
                                                GAME_FIXTURES_DIR "/component/", GAME_SOURCE_DIR});
  ASSERT_EQ(engine::assets::SpriteFrameCache::instance().addSpriteFrames("spritesheets/mainmenu.plist"), "");

  auto created = app_->createView(UIDemoHost::kViewName);
  auto* view = dynamic_cast<UIDemoHost*>(created.get());
  ASSERT_NE(view, nullptr);
  auto scene = Node::create();
  scene->addChild(created);
  Director::instance().runWithScene(scene);

  auto bound = [&](const char* name) {
    Node* n = VU::BoundNode(*view, name);
    EXPECT_NE(n, nullptr) << name;
    return n;
  };
  Node* grey = bound("ndGrey");
  auto* time = dynamic_cast<engine::ui::Text*>(bound("lbTime"));
  auto* title = dynamic_cast<engine::ui::Text*>(bound("lbTitle"));
  auto* button = dynamic_cast<engine::ui::Button*>(bound("btOk"));
  ASSERT_TRUE(grey && time && title && button);

  // 1:02:03 to go; the icons load in the background.
  view->Show(static_cast<double>(start_ + 3723));
  EXPECT_EQ(app::PortraitUtil::PortraitSprite(grey), nullptr) << "greyed before its picture is there";
  EXPECT_TRUE(app::ColorUtil::isGray(*grey));
  EXPECT_EQ(time->getString(), "Ends in 01:02:03") << "written at once, not on the first frame";
  for (int i = 0; i < 3; ++i) frame();
  ASSERT_NE(app::PortraitUtil::PortraitSprite(grey), nullptr);
  EXPECT_EQ(time->getString(), "Ends in 01:02:03");
  EXPECT_EQ(title->getString(), "Quality 1 to 6");
  // A second later on both clocks the count-down has ticked once.
  for (int i = 0; i < 62; ++i) frame();
  EXPECT_EQ(time->getString(), "Ends in 01:02:02");

  // Held down for one frame: the press tint is still on.
  const engine::Vec2 press =
      button->convertToWorldSpace({button->getContentSize().width / 2, button->getContentSize().height / 2});
  Director::instance().eventDispatcher().touchesBegan({{0, press}});
  frame();
  EXPECT_EQ(button->getColor(), app::ButtonPressAction::kPressedColor);

  screen.scenes->renderFrame({0, 0, 0, 255});
  const engine::render::Image shot = engine::render::screenshot(*screen.renderer);
  // Beside the test program, in the build tree.
  const auto png = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "demohost.png";
  EXPECT_EQ(engine::render::saveScreenshot(*screen.renderer, png.string()), "");

  // The shot's pixel at a point of the design (y up).
  const engine::Size visible = Director::instance().getVisibleSize();
  auto pixel = [&](float x, float y) {
    const int px = static_cast<int>(x * shot.width / visible.width);
    const int py = static_cast<int>(y * shot.height / visible.height);
    return shot.at(px, shot.height - 1 - py);
  };
  auto centreOf = [&](Node* n) {
    const engine::Vec2 c = n->convertToWorldSpace({0, 0});
    return pixel(c.x, c.y);
  };

  const Rgba qualities[] = {{0xFF, 0xFF, 0xFF, 255}, {0x00, 0xFF, 0x3C, 255}, {0x05, 0xA9, 0xFC, 255},
                            {0xF4, 0x0B, 0xF4, 255}, {0xFF, 0x72, 0x00, 255}, {0xFF, 0xFF, 0x00, 255}};
  for (int q = 1; q <= 6; ++q) {
    SCOPED_TRACE("quality " + std::to_string(q));
    EXPECT_TRUE(near(centreOf(VU::BoundNode(*view, "ndQuality", q)), qualities[q - 1], 3));
  }
  // Purple, then grey: the luma of (0xF4, 0x0B, 0xF4).
  EXPECT_TRUE(near(centreOf(grey), {77, 77, 77, 255}, 3));

  // The mask lets the head's left half through; the right half is ground.
  Node* head = bound("ndHead");
  const engine::Vec2 hc = head->convertToWorldSpace({0, 0});
  const float quarter = 16 * head->getScale() / 4;
  EXPECT_TRUE(near(pixel(hc.x - quarter, hc.y), {255, 255, 255, 255}, 3));
  EXPECT_TRUE(near(pixel(hc.x + quarter, hc.y), kGround, 3));

  // "12/50": white glyph strokes on the ground within the text's box, not
  // a filled block.
  Node* count = bound("ndCount");
  const engine::Rect box = count->getCascadeBoundingBox();
  // Frames of 12, 12, 10, 12 and 12 pixels side by side.
  EXPECT_NEAR(box.size.width, 58 * count->getScale(), 1);
  int bright = 0, total = 0;
  for (float y = box.minY() + 1; y < box.maxY(); y += 2)
    for (float x = box.minX() + 1; x < box.maxX(); x += 2) {
      const Rgba p = pixel(x, y);
      ++total;
      if (p.r > 200 && p.g > 200 && p.b > 200) ++bright;
    }
  ASSERT_GT(total, 0);
  EXPECT_GT(bright, total / 10);
  EXPECT_LT(bright, total / 2);
  EXPECT_EQ(VU::SpriteFrameStrNodes(*count).size(), 5u);

  // The count-down's letters are drawn.
  const engine::Rect tb = time->getCascadeBoundingBox();
  int lit = 0;
  for (float y = tb.minY(); y < tb.maxY(); y += 1)
    for (float x = tb.minX(); x < tb.maxX(); x += 1)
      if (pixel(x, y).r > 150) ++lit;
  EXPECT_GT(lit, 0);

  // The held button: 166 over its picture in the overlay program.
  const Rgba pressed{overlay(kButtonFill.r, 166), overlay(kButtonFill.g, 166), overlay(kButtonFill.b, 166), 255};
  const engine::Vec2 bl = button->convertToWorldSpace({12, 12});
  EXPECT_TRUE(near(pixel(bl.x, bl.y), pressed, 3));

  Director::instance().eventDispatcher().touchesCancelled({{0, press}});

  // Each shown icon holds one reference; closing the view gives them all back.
  struct Refs {
    const char* url;
    int shown;
  };
  const Refs refs[] = {
      {"icon/item/a.png", 6}, {"icon/item/b.png", 1}, {"icon/head/b12.png", 1}, {"icon/exploremap/mask2.png", 1}};
  for (const Refs& r : refs) EXPECT_EQ(app::RES().ResLoader.refCount(r.url), r.shown) << r.url;
  created->removeFromParent();
  frame();
  for (const Refs& r : refs) EXPECT_EQ(app::RES().ResLoader.refCount(r.url), 0) << r.url;
}

}  // namespace
