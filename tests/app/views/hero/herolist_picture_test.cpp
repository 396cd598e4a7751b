// The hero list as a player sees it: the heroes tab with its count and
// training slots, then the dismissal mode with two heroes picked, their
// refund previews in place of their heads.

#include <gtest/gtest.h>

#include <iterator>

#include "app/views/hero/herolistpage.hpp"
#include "app/views/hero/herowidgets.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/app/views/hero/heroview_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace {

using core::Value;

// Uses the shared fixture as it is; the rows and templates of the picture are laid out in the test
// itself.
class HeroListPicture : public heroviewtest::HeroViewFixture {};

TEST_F(HeroListPicture, BothModes) {
  auto made = engine::render::testing::makePictureScreen();
  // Without a graphics context nothing can be drawn, so the test is skipped before it sets up any
  // data.
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  testsupport::Wire wire;
  heroviewtest::GuideStandIn::open = {8, 9};
  app::installService<app::Tutorial>(heroviewtest::GuideStandIn::instance());
  for (const char* icon : {"icon/currency/soldierium.png", "icon/currency/coin.png"})
    writePng(icon, {200, 170, 60, 255});
  heroviewtest::SkillFiles::templates[12] =
      heroviewtest::table({{"id", Value(12)}, {"quality", Value(3)}, {"book", Value(151)}});
  // Keyed by hero quality and star count. The two rows cover hero 3 (quality 3, no star) and hero
  // 2 (quality 4, one star), so their refunds include skill experience.
  heroviewtest::SkillFiles::expRows[{3, 0}] = heroviewtest::table({{"skillExp", Value(5)}});
  heroviewtest::SkillFiles::expRows[{4, 1}] = heroviewtest::table({{"skillExp", Value(400)}});
  // Columns are id, template, level, star and experience. Hero 3 has the 7000 experience and,
  // below, a skill, which gives its refund books to show.
  const double heroes[][5] = {{1, 301, 20, 3, 0}, {2, 201, 12, 1, 0}, {3, 103, 8, 0, 7000},
                              {4, 104, 5, 0, 0},  {5, 101, 3, 0, 0},  {6, 411, 30, 4, 0}};
  for (const auto& h : heroes)
    row("hero", h[0], {{"tmplId", Value(h[1])}, {"level", Value(h[2])}, {"star", Value(h[3])}, {"exp", Value(h[4])}});
  row("heroskill", 1, {{"heroId", Value(3)}, {"tmplId", Value(12)}, {"level", Value(3)}});
  row("herotrain", 1, {{"heroId", Value(4)}, {"endTime", Value(now_ + 7300)}});
  auto& scene = make<heroview::UIHeroList>(heroview::UIHeroList::kViewName);
  auto* page = dynamic_cast<heroview::UIHeroListPageHero*>(scene.page());
  ASSERT_NE(page, nullptr);
  const auto shoot = [&](const char* name) {
    // Thirty frames let the page finish laying out and moving before the picture is taken.
    frames(30);
    return testsupport::shootPicture(made, name);
  };
  // Every hero's cell drawn where the page places it.
  const auto cellsDrawn = [&](const engine::render::Image& shot) {
    for (std::size_t i = 0; i < std::size(heroes); ++i) {
      // A failed ASSERT leaves only this lambda, which skips the remaining cells but still lets
      // the test go on to its next step.
      ASSERT_NE(page->cell(i), nullptr) << i;
      EXPECT_TRUE(testsupport::drawnOver(shot, *page->cell(i))) << "cell " << i;
    }
  };
  pass(1);
  cellsDrawn(shoot("herolist_normal.png"));
  page->setStatus(heroview::UIHeroListPageHero::DISMISS);
  // Taps take positions in the list counted from 0, not hero ids. Two different positions are used
  // because tapping the same one again would unpick it.
  page->tapHero(2);
  page->tapHero(1);
  cellsDrawn(shoot("herolist_dismiss.png"));
  EXPECT_EQ(page->picked().size(), 2u);
  // Taken off the tree here, while the wire and the drawing context, both locals of this test,
  // still exist.
  scene.removeFromParent();
}

}  // namespace
