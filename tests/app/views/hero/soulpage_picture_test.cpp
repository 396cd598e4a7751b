// The hero exchange shop as a player sees it: four goods, the countdown,
// the refresh price; and a head row beside it (empty slot, a busy hero).

#include <gtest/gtest.h>

#include "app/models/shop/registration.hpp"
#include "app/views/hero/uiherohead.hpp"
#include "app/views/hero/uiherolistpagesoul.hpp"
#include "app/views/shop/registration.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/app/views/hero/heroview_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace {

using core::Value;

// The base fixture supplies the app, the data rows and the clock; the one test adds a screen to
// draw on.
class SoulPicture : public heroviewtest::HeroViewFixture {};

TEST_F(SoulPicture, TheSoulShopWithItsGoods) {
  // A machine that can't provide a GL context reports a skip here, before any player data is
  // written.
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  testsupport::Wire wire;
  shop::registerShopModels();
  shop::registerShopViews();
  // The icon is one flat colour because the test later counts pixels of exactly this RGBA value;
  // change both together.
  writePng("icon/currency/gold.png", {230, 190, 40, 255});
  row("player", 1, {{"gold", Value(500)}});
  // Refreshed 5000 seconds ago, the shop has 86400 - 5000 = 81400 seconds left, so the countdown
  // is still running in the picture.
  row("shop", 1, {{"tmplId", Value(1)}, {"refreshTime", Value(now_ - 5000)}});
  const double goods[][2] = {{11, 1001}, {12, 1003}, {13, 1004}, {14, 1005}};
  for (const auto& g : goods) row("shopitem", g[0], {{"tmplId", Value(g[1])}, {"shopId", Value(1)}});
  auto& page = make<heroview::UIHeroListPageSoul>(heroview::UIHeroListPageSoul::kViewName);
  page.setPosition({20, 60});
  row("hero", 1, {{"tmplId", Value(301)}, {"level", Value(12)}, {"star", Value(3)}});
  row("herotrain", 1, {{"heroId", Value(1)}, {"endTime", Value(now_ + 7300)}});
  // The first head gets hero 1, kept busy by the training row that ends 7300 seconds ahead; the
  // nil value gives the empty slot. The heads stand at y 470 and 240.
  const Value heads[] = {Value(data().GetPlayerData("hero", 1)), Value()};
  for (int i = 0; i < 2; ++i) {
    auto& head = make<heroview::UIHeroHead>(heroview::UIHeroHead::kViewName);
    head.setScale(0.7f);
    head.setPosition({1020, 470 - 230 * static_cast<float>(i)});
    head.Update(heads[i], {}, {.showBusy = true, .showAdd = true});
  }
  pass(1);
  frames(10);
  const engine::render::Image shot = testsupport::shootPicture(made, "soulpage.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, page)) << "the shop's goods";
  EXPECT_GT(testsupport::pixelsIn(shot, page.getCascadeBoundingBox(), {230, 190, 40, 255}), 20)
      << "the gold prices' icons";
  EXPECT_EQ(page.items().size(), 4u);
}

}  // namespace
