// The ranking, the country shop, the war exchange with a float over the
// panel and the specialties dialog, as a player sees them.

#include <gtest/gtest.h>

#include "app/views/war/country/uicountrywarshop.hpp"
#include "app/views/war/country/uicountrywarshopspecialty.hpp"
#include "tests/app/views/war/country/exchange_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace countryviewtest {
namespace {

using app::nodebits::bound;
using war::country::UICountry;

// Gives the pictures a lord with gold, honour and silver who belongs to a nation, with the shop
// and exchange functions open.
class ExchangePictures : public ExchangeViews {
 protected:
  void SetUp() override {
    ExchangeViews::SetUp();
    balance(2000, 500, 3000);
    joiner(2);
    // The set of open functions is static and the base set-up clears it, so it can only be filled
    // after that call.
    testsupport::FuncOpenGuideStandIn::open = {nation::FuncDef_CountryShop, nation::FuncDef_CountryWarShop};
  }
};

TEST_F(ExchangePictures, TheRankingTab) {
  // The picture screen comes first, so a machine without a GL context skips the test before any
  // view is built.
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  // Level and force disagree on purpose of the data: nation 1 leads by level with 3 against 2,
  // nation 2 by force with 2400 against 1800. The last row has country id 0.
  push("warcountry", {{1, {{"countryId", Value(1)}, {"level", Value(3)}, {"force", Value(1800)}}},
                      {2, {{"countryId", Value(2)}, {"level", Value(2)}, {"force", Value(2400)}}},
                      {3, {{"countryId", Value(3)}, {"level", Value(2)}, {"force", Value(900)}}},
                      {4, {{"countryId", Value(0)}, {"level", Value(1)}, {"force", Value(120)}}}});
  UICountry& p = panel({Value(6)});
  // Each frame steps a sixtieth of a second, so thirty give the panel half a second to load its
  // art and settle before the shot.
  frames(30);
  ASSERT_EQ(p.tabIndex(), 6);
  const engine::render::Image shot = testsupport::shootPicture(made, "nation_ranking.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *bound(*p.tabView(), "lyList")));
}

TEST_F(ExchangePictures, TheCountryShop) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  now = kNoon + 3 * 3600 + 1234;  // 15:20:34, before the refresh at midnight
  wire.serverClockAt(now);
  // The manual refresh was a minute before noon on the same day, so its count of one still raises
  // the refresh price in the picture.
  push("shop", {{50, {{"tmplId", Value(2)}, {"timeRefresh", Value(kNoon - 60)}, {"amount", Value(1)}}}});
  UICountry& p = panel({Value(4)});
  std::vector<std::pair<double, campaignmaptest::Fields>> rows;
  // Six goods fill all six slots, which is why slot 6 can be checked below. They are pushed after
  // the panel opens because the shop tab draws only from a push.
  const double tmpls[] = {1001, 1004, 1201, 1202, 3001, 10001};
  double id = 1;
  for (double t : tmpls) rows.push_back({id++, {{"shopId", Value(50)}, {"tmplId", Value(t)}, {"amount", Value(1)}}});
  push("shopitem", rows);
  frames(30);
  ASSERT_EQ(p.tabIndex(), 4);
  const engine::render::Image shot = testsupport::shootPicture(made, "nation_shop.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *bound(*p.tabView(), "ndShopItem", 6)));
  EXPECT_TRUE(testsupport::drawnOver(shot, *bound(*p.tabView(), "btRefresh")));
}

TEST_F(ExchangePictures, TheExchangeWithAFloatAndItsSpecialties) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  const double t = static_cast<double>(kNoon);
  // The purchase cool-down ends 1500 seconds, or 25 minutes, after noon, and the last refresh was
  // a minute before it.
  push("warshop", {{1,
                    {{"buyCdTime", Value(t + 1500)},
                     {"buyAmount", Value(12)},
                     {"refreshTime", Value(t - 60)},
                     {"specialCount", Value(4)}}}});
  std::vector<std::pair<double, campaignmaptest::Fields>> rows;
  double id = 1;
  // Five items, one for each slot up to the fifth, whose buy button is checked in the picture.
  for (double tmpl : {2001, 2002, 2003, 2004, 2005}) rows.push_back({id++, {{"tmplId", Value(tmpl)}}});
  push("warshopitem", rows);
  UICountry& p = panel({Value(8)});
  frames(5);
  ASSERT_EQ(p.tabIndex(), 8);
  // The same record is pushed again with the tab open: buyAmount goes from 12 to 13 and
  // specialCount from 4 to 7. The float needs such a change while the panel is up; opening the
  // panel on the final numbers would leave nothing to compare.
  push("warshop", {{1,
                    {{"buyCdTime", Value(t + 1500)},
                     {"buyAmount", Value(13)},
                     {"refreshTime", Value(t - 60)},
                     {"specialCount", Value(7)}}}});
  // Twenty frames are a third of a second, after which the float must still be in the picture.
  frames(20);
  const engine::render::Image shot = testsupport::shootPicture(made, "nation_exchange_tab.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *bound(*bound(*p.tabView(), "slot", 5), "btBuy")));
  EXPECT_TRUE(testsupport::drawnOver(shot, *bound(p, "resourceExchange")));

  push("warplyPowerCity", {{1, {{"cityId", Value(1103)}}}, {2, {{"cityId", Value(101)}}}});
  // The dialog receives the scene as its argument. The make helper adds a view to the scene only
  // when creation has left it without a parent, so it is not added twice.
  auto& d = make<war::country::UICountryWarshopSpecialty>(war::country::UICountryWarshopSpecialty::kViewName,
                                                          {Value(scene_)});
  frames(40);
  const engine::render::Image dialog = testsupport::shootPicture(made, "nation_exchange_specialty.png");
  EXPECT_TRUE(testsupport::drawnOver(dialog, *bound(d, "lyList")));
  EXPECT_TRUE(testsupport::drawnOver(dialog, *bound(d, "lyBg", 1)));
}

TEST_F(ExchangePictures, TheRulesDialog) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  push("warshop", {{1, {{"buyAmount", Value(12)}, {"refreshTime", Value(static_cast<double>(kNoon))}}}});
  // The returned reference is not needed: made_ keeps the panel alive behind the dialog until
  // TearDown.
  panel({Value(8)});
  auto& rules =
      make<war::country::UICountryWarshopRule>(war::country::UICountryWarshopRule::kViewName, {Value(scene_)});
  frames(40);
  const engine::render::Image shot = testsupport::shootPicture(made, "nation_exchange_rule.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *bound(rules, "lbAmount", 1)));
}

}  // namespace
}  // namespace countryviewtest
