/*
 * The tests drive bar-like widgets headlessly and judge them by what their inner renderer would
 * draw: sprite positions, widths, texture regions or triangles. A widget is created from a picture
 * name, a property is set, and the renderer is then asked for fresh geometry, so a stale fill or a
 * wrong side shows up as a number. Several tests rely on placeholder pictures standing in for art
 * that does not exist. The last test turns that global switch off and has to put it back, since
 * other tests share it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/button.hpp"
#include "engine/ui/image_view.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/radial_progress.hpp"
#include "engine/ui/slider.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

class BarTest : public uitest::UiTest {};

struct PercentCase {
  float in;
  float out;
};

class LoadingBarPercent : public BarTest, public ::testing::WithParamInterface<PercentCase> {};

TEST_P(LoadingBarPercent, Clamps) {
  auto bar = LoadingBar::create("ui/bar.png");
  // A percent of 250 is stored as 100 and reaches the renderer as the fraction 1, so both ends of
  // the path are checked. NaN equals nothing, itself included, so a NaN that slipped through the
  // clamp would fail the comparison.
  bar->setPercent(GetParam().in);
  EXPECT_FLOAT_EQ(bar->getPercent(), GetParam().out);
  EXPECT_FLOAT_EQ(bar->getVirtualRenderer()->getFillFraction(), GetParam().out / 100);
}

// The names come from the index because values such as -20 or 37.5 are not valid in a test name.
INSTANTIATE_TEST_SUITE_P(Values, LoadingBarPercent,
                         ::testing::Values(PercentCase{-20, 0}, PercentCase{0, 0}, PercentCase{37.5f, 37.5f},
                                           PercentCase{100, 100}, PercentCase{250, 100}, PercentCase{std::nanf(""), 0},
                                           PercentCase{INFINITY, 100}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(BarTest, TheFillCoversItsShareFromItsSide) {
  auto bar = LoadingBar::create("ui/bar.png", 25);
  // With nine-slicing on, the bar takes the given 200 x 20 instead of the picture's size, which
  // makes the expected edges round numbers.
  bar->setScale9Enabled(true);
  bar->setContentSize({200, 20});
  auto sprites = bar->getVirtualRenderer()->sprites(AffineTransform::identity());
  ASSERT_FALSE(sprites.empty());
  // The seeds lie far outside the bar, so the first sprite replaces both. The fill may consist of
  // several slices, hence the search for the outer edges.
  float minX = 1e9f, maxX = -1e9f;
  for (const auto& s : sprites) {
    minX = std::min(minX, s.transform.tx);
    maxX = std::max(maxX, s.transform.tx + s.width);
  }
  EXPECT_FLOAT_EQ(minX, 0);
  // 25 percent of 200 is 50, so the fill spans 0 to 50 from the left. From the right it starts at
  // 200 - 50 = 150.
  EXPECT_FLOAT_EQ(maxX, 50);
  bar->setDirection(LoadingBar::Direction::Right);
  sprites = bar->getVirtualRenderer()->sprites(AffineTransform::identity());
  minX = 1e9f;
  for (const auto& s : sprites) minX = std::min(minX, s.transform.tx);
  EXPECT_FLOAT_EQ(minX, 150);
  bar->setPercent(0);
  // An empty fill gives no sprites at all, not sprites of width zero.
  EXPECT_TRUE(bar->getVirtualRenderer()->sprites(AffineTransform::identity()).empty());
}

TEST_F(BarTest, APlainBarCutsThePicture) {
  auto bar = LoadingBar::create("ui/bar.png", 50);  // placeholder picture
  const Size img = bar->getVirtualRendererSize();
  // With a width of zero the comparisons below would hold without proving anything.
  ASSERT_GT(img.width, 0);
  auto sprites = bar->getVirtualRenderer()->sprites(AffineTransform::identity());
  ASSERT_EQ(sprites.size(), 1u);
  // Both the texture region and the drawn width are halved. If the region stayed whole, the full
  // picture would be squeezed into half the width.
  EXPECT_FLOAT_EQ(sprites[0].region.width, img.width / 2);
  EXPECT_FLOAT_EQ(sprites[0].width, img.width / 2);
}

TEST_F(BarTest, GreyStateIsOnTheInnerRenderer) {
  auto bar = LoadingBar::create("ui/bar.png");
  bar->setGrey(true);
  EXPECT_EQ(bar->getVirtualRenderer()->getLook(), render::Look::Grey);
  auto image = ImageView::create("ui/icon.png");
  image->setGrey(true);
  EXPECT_EQ(image->getVirtualRenderer()->getLook(), render::Look::Grey);
  image->setGrey(false);
  EXPECT_EQ(image->getVirtualRenderer()->getLook(), render::Look::Normal);
}

TEST_F(BarTest, NineSlicesKeepTheirCorners) {
  auto image = ImageView::create("ui/panel.png");  // placeholder 64 x 64
  image->setScale9Enabled(true);
  // The caps leave a border of 10 on every side of the 64 x 64 picture, as 10 + 44 + 10 = 64. At
  // 200 x 100 the middle becomes 200 - 20 = 180 by 100 - 20 = 80, and the top row starts at y 100
  // - 10 = 90 because y points up.
  image->setCapInsets(Rect(10, 10, 44, 44));
  image->setContentSize({200, 100});
  auto sprites = image->getVirtualRenderer()->sprites(AffineTransform::identity());
  ASSERT_EQ(sprites.size(), 9u);
  // Top-left corner: 10 x 10 of the picture, drawn 10 x 10 at the top.
  EXPECT_FLOAT_EQ(sprites[0].width, 10);
  EXPECT_FLOAT_EQ(sprites[0].height, 10);
  EXPECT_FLOAT_EQ(sprites[0].transform.ty, 90);
  // The middle stretches.
  EXPECT_FLOAT_EQ(sprites[4].width, 180);
  EXPECT_FLOAT_EQ(sprites[4].height, 80);
  // Shrunk below its caps, the corners share what there is.
  image->setContentSize({10, 10});
  // Two full corners would need 10 + 10 = 20 in a size of 10. No slice may reach past the edge,
  // give or take rounding.
  for (const auto& s : image->getVirtualRenderer()->sprites(AffineTransform::identity())) {
    EXPECT_LE(s.transform.tx + s.width, 10.001f);
    EXPECT_LE(s.transform.ty + s.height, 10.001f);
  }
}

TEST_F(BarTest, ImageViewAdaptsToItsPictureUnlessTold) {
  auto image = ImageView::create("ui/icon.png");
  const Size own = image->getVirtualRendererSize();
  EXPECT_EQ(image->getContentSize(), own);
  // While adaptation is on, the view has the picture's size. Switching it back on below restores
  // that size without another load.
  image->ignoreContentAdaptWithSize(false);
  image->setContentSize({10, 20});
  EXPECT_EQ(image->getVirtualRenderer()->getContentSize(), Size(10, 20));
  image->ignoreContentAdaptWithSize(true);
  EXPECT_EQ(image->getContentSize(), own);
}

TEST_F(BarTest, SliderFollowsTheFingerAndReportsChanges) {
  auto slider = Slider::create("ui/slider_bar.png", "ui/slider_ball.png");
  slider->setScale9Enabled(true);
  slider->setContentSize({200, 20});
  slider->setAnchorPoint({0, 0});
  add(slider, {100, 100});
  std::vector<int> seen;
  slider->addEventListener([&](Slider* s, Slider::EventType t) {
    if (t == Slider::EventType::PercentChanged) seen.push_back(s->getPercent());
  });
  // The bar starts at world x 100 and is 200 wide, so a press at 150 gives 50 / 200 = 25 percent.
  // The two moves to 160 and 170 give 30 and 35, and the release adds no event.
  events().drag({150, 110}, {170, 110}, 2);
  EXPECT_EQ(seen, (std::vector<int>{25, 30, 35}));
  EXPECT_EQ(slider->getPercent(), 35);
  slider->setPercent(140);  // no event
  EXPECT_EQ(slider->getPercent(), 100);
  EXPECT_EQ(seen.size(), 3u);
  // The ball stands at the end of the 200 wide bar, which shows that the clamped 100 is used and
  // not 140.
  EXPECT_FLOAT_EQ(slider->getSlidBallRenderer()->getPosition().x, 200);
}

TEST_F(BarTest, RadialProgressSweepsItsShare) {
  auto sprite =
      render::SpriteNode::create(render::Texture::deferred(render::Image::filled(40, 20, {255, 0, 0, 255})).texture);
  auto radial = RadialProgress::create(sprite.get());
  EXPECT_EQ(radial->getContentSize(), Size(40, 20));
  // Adds up the triangle areas as half the cross product of two edges. The absolute value makes
  // the winding order irrelevant.
  auto area = [&] {
    double a = 0;
    auto tri = radial->triangles();
    // Writing i + 2 < size keeps an empty list out of the loop; size - 2 would wrap around, being
    // unsigned.
    for (std::size_t i = 0; i + 2 < tri.size(); i += 3) {
      const auto &p = tri[i], &q = tri[i + 1], &r = tri[i + 2];
      a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
    }
    return a;
  };
  struct Case {
    float percent;
    double area;
  };
  // The whole sprite covers 40 x 20 = 800, so 25 percent is 200. Values outside 0 to 100 give the
  // area of the nearer end.
  for (Case c : {Case{0, 0}, Case{25, 200}, Case{50, 400}, Case{100, 800}, Case{150, 800}, Case{-5, 0}}) {
    radial->setPercentage(c.percent);
    EXPECT_NEAR(area(), c.area, 0.01) << c.percent;
  }
  // A quarter runs clockwise from twelve o'clock: the right half of the top.
  radial->setPercentage(25);
  for (const auto& corner : radial->triangles()) EXPECT_GE(corner.x, 20 - 1e-3);
  // The percentage is still 25; the sweep now fills the quarter on the other side of the centre
  // line x = 20.
  radial->setReverseDirection(true);
  for (const auto& corner : radial->triangles()) EXPECT_LE(corner.x, 20 + 1e-3);
}

}  // namespace

#include "engine/assets/texture_cache.hpp"
#include "tests/support/log_capture.hpp"

namespace {

TEST_F(BarTest, WithoutPlaceholderArtAMissingPictureIsAnErrorNamingTheFile) {
  // Created while placeholders are still on, so the view has a picture to lose when the later load
  // fails.
  auto image = ImageView::create("ui/icon.png");
  assets::setPlaceholderArt(false);
  const std::string error = image->loadTexture("ui/really_missing.png");
  auto button = Button::create();
  const std::string frameError = button->loadTextureNormal("#no_such_frame.png");
  // The switch is global, so it goes back as soon as both loads are done.
  assets::setPlaceholderArt(true);
  testsupport::takeErrors();
  EXPECT_NE(error.find("ui/really_missing.png"), std::string::npos) << error;
  EXPECT_NE(frameError.find("no_such_frame.png"), std::string::npos) << frameError;
  // The picture before does not stay.
  EXPECT_FALSE(image->getVirtualRenderer()->hasImage());
  EXPECT_EQ(image->getContentSize(), Size(0, 0));
  // The name of the failed file is kept even though no picture is shown.
  EXPECT_EQ(image->getImageName(), "ui/really_missing.png");
  EXPECT_FALSE(button->getRendererNormal()->hasImage());
}

}  // namespace
