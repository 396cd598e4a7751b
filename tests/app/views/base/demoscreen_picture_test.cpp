// The demo host screen as a player sees it a moment after it opened: three
// tabs with the first selected and a red dot on the second, the first
// page's list halfway through its appear, the amount picker at "5/20" and a
// text tooltip right of the info button, drawn off-screen on a stepped
// director.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "app/controls/component/viewutil_calls.hpp"
#include "app/views/base/hint/hintstring.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/clock.hpp"
#include "engine/director.hpp"
#include "engine/render/screenshot.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/fixtures/demohost2/uidemoscreen.hpp"
#include "tests/packages/mvc/mvc_fixture.hpp"
#include "tests/support/node_boxes.hpp"

namespace {

using demohost2::UIDemoScreen;
using demohost2::UIPageList;
using engine::Director;
using engine::render::Rgba;
using engine::render::testing::near;

constexpr Rgba kGround{40, 56, 92, 255};      // the layout's background
constexpr Rgba kTab{70, 90, 130, 255};        // demohost2/tab.png inside its border
constexpr Rgba kTabOn{200, 160, 60, 255};     // demohost2/tab_on.png, the selected tab
constexpr Rgba kDot{230, 30, 30, 255};        // demohost2/dot.png
constexpr Rgba kProgress{80, 200, 90, 255};   // demohost2/progress.png
constexpr Rgba kBar{40, 44, 56, 255};         // demohost2/bar.png
constexpr Rgba kBall{240, 240, 240, 255};     // demohost2/ball.png
constexpr Rgba kHintPanel{24, 28, 40, 255};   // the tooltip's panel and arrow (alpha 250)
constexpr Rgba kHintRim{120, 132, 168, 255};  // their rims

// A colour drawn at opacity alpha over the ground.
Rgba over(Rgba top, int alpha, Rgba ground = kGround) {
  // The subtraction is done in int, so a top colour darker than the ground gives a negative step
  // and not a wrapped byte. For kHintPanel at 250 over the ground, red is 40 + (24 - 40) * 250 /
  // 255 = 24.3, so 24; the whole colour comes to 24, 29, 41.
  auto mix = [&](std::uint8_t t, std::uint8_t g) {
    return static_cast<std::uint8_t>(std::lround(g + (t - g) * alpha / 255.0));
  };
  return {mix(top.r, ground.r), mix(top.g, ground.g), mix(top.b, ground.b), 255};
}

class DemoScreenPicture : public mvctest::MvcTest {
 protected:
  void SetUp() override {
    MvcTest::SetUp();
    app::ViewUtil::ResetCalls();
    engine::setDeviceClock([] { return std::int64_t{1'800'000'000}; });
    app::registerHintViews();
    // The screen classes get the address of the flag, not its value, so the member has to outlive
    // the views made from them.
    UIDemoScreen::registerClasses(&soldierNews_);
  }
  // The hook and the device clock are global, so they are cleared here lest they reach into the
  // next test.
  void TearDown() override {
    app::ViewBase::closeHintHook = nullptr;
    engine::assets::TextureCache::instance().removeAll();
    engine::setDeviceClock(nullptr);
    app::ViewUtil::ResetCalls();
    MvcTest::TearDown();
  }
  // Waiting for the texture loads before each step keeps the picture independent of how fast files
  // are read.
  void frame() {
    engine::assets::TextureCache::instance().waitForLoads();
    Director::instance().step(1.0f / 60);
  }

  bool soldierNews_ = true;
};

TEST_F(DemoScreenPicture, TabsWithADotAListMidAppearTheAmountPickerAndATooltip) {
  auto made = engine::render::testing::makePictureScreen();
  // A machine without a GL context skips the test instead of failing it.
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  engine::FileUtils::instance().setSearchPaths(
      {GAME_FIXTURES_DIR "/demohost2/", GAME_SOURCE_DIR, GAME_SOURCE_DIR "/res"});

  // created holds the reference; screen is a borrowed pointer to the same view, cast to reach its
  // parts.
  auto created = app_->createView(UIDemoScreen::kViewName);
  auto* screen = dynamic_cast<UIDemoScreen*>(created.get());
  ASSERT_NE(screen, nullptr);
  auto scene = engine::Node::create();
  scene->addChild(created);
  Director::instance().runWithScene(scene);
  screen->Show(5);
  // 0.3 s: the tooltip has popped in, the list is still appearing.
  for (int i = 0; i < 18; ++i) frame();

  made.scenes->renderFrame({0, 0, 0, 255});
  const engine::render::Image shot = engine::render::screenshot(*made.renderer);
  // The picture is written next to the test binary, found through the /proc link, so this step
  // needs Linux.
  const auto png = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "demoscreen.png";
  EXPECT_EQ(engine::render::saveScreenshot(*made.renderer, png.string()), "");

  const engine::Size visible = Director::instance().getVisibleSize();
  // Takes a point in the director's visible coordinates, scales it to the size of the shot and
  // flips it, because y grows upwards there while the image's rows count from the top. A point at
  // the very bottom reads row height - 1.
  auto pixel = [&](engine::Vec2 p) {
    const int px = static_cast<int>(p.x * shot.width / visible.width);
    const int py = static_cast<int>(p.y * shot.height / visible.height);
    return shot.at(px, shot.height - 1 - py);
  };
  // Takes a point in the node's own coordinates, so samples follow the node wherever the layout
  // puts it.
  auto at = [&](engine::Node& n, float x, float y) { return pixel(n.convertToWorldSpace({x, y})); };

  {
    SCOPED_TRACE("tabs");
    EXPECT_EQ(screen->tab().GetIdx(), 1);
    ASSERT_NE(dynamic_cast<UIPageList*>(screen->tab().tabView()), nullptr) << "the first tab's page is shown";
    for (int pos = 1; pos <= 3; ++pos) {
      SCOPED_TRACE("tab " + std::to_string(pos));
      engine::ui::Button& bt = *screen->tabButton(pos);
      // The selected button is disabled, so it cannot be pressed again while its page is shown.
      EXPECT_EQ(bt.isEnabled(), pos != 1);
      EXPECT_EQ(bt.isBright(), pos != 1);
      // The selected tab shows its disabled picture.
      EXPECT_TRUE(near(at(bt, 12, 12), pos == 1 ? kTabOn : kTab, 3));
      engine::Node* dot = app::ViewUtil::BoundNode(bt, "imgDot");
      ASSERT_NE(dot, nullptr);
      EXPECT_EQ(dot->isVisible(), pos == 2) << "only the soldier page has news";
      // Both sides are truth values: the red must be seen on the second tab and must be missing on
      // the others, where the hidden dot leaves the tab's own colour.
      EXPECT_EQ(near(pixel(dot->convertToWorldSpace({8, 8})), kDot, 3), pos == 2);
    }
  }

  {
    SCOPED_TRACE("list");
    // The unchecked cast relies on the dynamic_cast assertion in the tabs block, which has already
    // proved the page's type.
    app::UtilTableView& list = *static_cast<UIPageList*>(screen->tab().tabView())->list();
    EXPECT_TRUE(list.actionWindowOpen);
    // previous starts above the highest opacity, 255, so the first row passes the comparison
    // whatever it shows.
    int partial = 0, hidden = 0, previous = 256;
    float widest = 1;
    engine::Node* widestRow = nullptr;
    for (std::size_t i = 0; i < 7; ++i) {
      SCOPED_TRACE("row " + std::to_string(i + 1));
      auto* cell = dynamic_cast<app::ListCell*>(list.cellAtIndex(i));
      ASSERT_NE(cell, nullptr);
      engine::Node& row = *cell->cellView();
      const int opacity = row.getDisplayedOpacity();
      EXPECT_LE(opacity, previous) << "later rows are further behind";
      previous = opacity;
      partial += opacity > 0 && opacity < 255;
      hidden += opacity == 0;
      // The row's middle (right of its label) in its colour at its opacity.
      const Rgba mid = at(row, UIPageList::kRowSize.width / 2, UIPageList::kRowSize.height / 2);
      // At opacity 0 the expected colour is the ground itself, so hidden rows are checked by the
      // same line.
      EXPECT_TRUE(near(mid, over({110, 140, 190, 255}, opacity), 4)) << "opacity " << opacity;
      if (row.getScale() > widest) {
        widest = row.getScale();
        widestRow = &row;
      }
    }
    // Together these bounds pin the moment: several rows are part way in and at least one has not
    // begun. A change to the appear timing or to the number of frames stepped can break them.
    EXPECT_GE(partial, 3);
    EXPECT_GE(hidden, 1);
    EXPECT_GT(list.cellAtIndex(0)->getChildByName("cellView")->getDisplayedOpacity(), 128)
        << "the first row is in its second half";
    // A growing row reaches past its own width.
    ASSERT_NE(widestRow, nullptr);
    EXPECT_GT(widest, 1.04f);
    // The row's middle is the reference because the sample below lies half an unscaled row width
    // plus 4 to its right. Ground colour there would mean that the row was not drawn larger.
    const engine::Vec2 centre =
        widestRow->convertToWorldSpace({UIPageList::kRowSize.width / 2, UIPageList::kRowSize.height / 2});
    EXPECT_FALSE(near(pixel({centre.x + UIPageList::kRowSize.width / 2 + 4, centre.y}), kGround, 3));
  }

  {
    SCOPED_TRACE("amount picker");
    EXPECT_EQ(screen->slider().curAmount, 5);
    auto* text = dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(*screen, "lbNum"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "5/20");
    auto* slider = dynamic_cast<engine::ui::Slider*>(app::ViewUtil::BoundNode(*screen, "sliderNum"));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->getPercent(), 25) << "ceil(5 * 100 / 20)";
    const float w = slider->getContentSize().width, h = slider->getContentSize().height;
    // The ball sits at a quarter of the width, so 10% falls on the filled part, 25% on the ball,
    // and 40% and 90% on the empty bar.
    EXPECT_TRUE(near(at(*slider, w * 0.10f, h / 2), kProgress, 3));
    EXPECT_TRUE(near(at(*slider, w * 0.25f, h / 2), kBall, 3));
    EXPECT_TRUE(near(at(*slider, w * 0.40f, h / 2), kBar, 3));
    EXPECT_TRUE(near(at(*slider, w * 0.90f, h / 2), kBar, 3));
  }

  {
    SCOPED_TRACE("tooltip");
    // The tooltip is looked up by its tag on the scene, not under the screen it belongs to.
    auto* hint = dynamic_cast<app::HintString*>(scene->getChildByTag(app::HintBase::kHintTag));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->placedDirection(), app::HintBase::RIGHT);
    engine::Node& info = *app::ViewUtil::BoundNode(*screen, "btInfo");
    // The middle of the info button's right edge, where a tooltip placed to the right should
    // point.
    const engine::Vec2 point =
        info.convertToWorldSpace({info.getContentSize().width, info.getContentSize().height / 2});
    const engine::Rect panel = testsupport::worldBox(*hint->m_panelHint);
    EXPECT_TRUE(testsupport::insideWithMargin(panel, engine::Rect(0, 0, visible.width, visible.height), 10));
    // A panel centred on the button would have its middle level with the point. A lower middle
    // shows that it was moved to keep the margin, while the arrow checks below show that the tip
    // stayed on the point.
    EXPECT_LT(panel.minY() + panel.size.height / 2, point.y) << "pushed down from the top edge";
    // The arrow's tip at the point, its base on the panel's left edge.
    const engine::Rect arrow = hint->m_sprArrow->getCascadeBoundingBox();
    EXPECT_NEAR(arrow.minX(), point.x, 0.5);
    EXPECT_NEAR(arrow.minY() + arrow.size.height / 2, point.y, 0.5);
    EXPECT_NEAR(arrow.maxX(), panel.minX(), 0.5);
    // The tip is all rim, blended with the fill where the picture is scaled.
    EXPECT_TRUE(near(pixel({point.x + 3, point.y}), kHintRim, 40)) << "the tip touches the button";
    // Same distance from the tip as the sample before but 10 higher, where a full-height arrow
    // base would still cover the ground.
    EXPECT_TRUE(near(pixel({point.x + 3, point.y + 10}), kGround, 3)) << "the arrow narrows to its tip";
    // Sampled just inside the lower left corner, away from the text. The panel is slightly
    // see-through, so the expected colour is blended with the ground.
    EXPECT_TRUE(near(pixel({panel.minX() + 4, panel.minY() + 4}), over(kHintPanel, 250), 4));
  }
}

}  // namespace
