// The phantom rules: the place tests in order with their texts, the button's
// state, the position taken and the strength block.

#include "app/models/campaignmap/shadowrules.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace campaignmap::shadow;

// A team standing in an own quiet city, every limit with room.
Place room() {
  Place p;
  p.standsInCity = true;
  p.ownCountry = true;
  // Each count starts below its limit: 1 of 5, 1 of 2 and 0 of 1. heroInCity and attacked are not
  // set, so they rely on defaults that allow placing.
  p.total = 1;
  p.heroTotal = 1;
  p.inCity = 0;
  p.shadowAmount = 5;
  p.heroShadowAmount = 2;
  p.cityLimit = 1;
  return p;
}

TEST(ShadowRules, PlaceTestsInOrder) {
  struct Case {
    const char* what;
    std::function<void(Place&)> set;
    std::optional<std::string> refusal;
  };
  const Case cases[] = {
      {"all allow", [](Place&) {}, std::nullopt},
      {"marching in or elsewhere", [](Place& p) { p.standsInCity = false; }, "部队需在本城才可施放幻影"},
      {"not in city beats every other test",
       [](Place& p) {
         // Three refusals hold at once here, and the first in the order must win.
         p.standsInCity = false;
         p.ownCountry = false;
         p.attacked = true;
       },
       "部队需在本城才可施放幻影"},
      {"another country's city", [](Place& p) { p.ownCountry = false; }, "该城不属于你的国家"},
      {"title limit reached", [](Place& p) { p.total = 5; }, "你可以施放的幻影数量已满"},
      {"hero limit reached", [](Place& p) { p.heroTotal = 2; }, "1支部队在最多释放{1}个幻影！"},
      {"hero already here",
       [](Place& p) {
         p.heroInCity = true;
         // A limit of 9 leaves ample room in the city, so the hero's presence is the sole ground
         // for refusal.
         p.cityLimit = 9;
       },
       "1支部队在1个封地只能释放1个幻影"},
      {"city limit reached", [](Place& p) { p.inCity = 1; }, "你在该城无法再施放更多幻影了"},
      {"fief holder's larger limit",
       [](Place& p) {
         // Two phantoms would break the usual limit of 1 but stay below 3.
         p.inCity = 2;
         p.cityLimit = 3;
       },
       std::nullopt},
      {"attacked, also after the last redraw", [](Place& p) { p.attacked = true; }, "本城正在战斗中，无法施放幻影"},
  };
  for (const Case& c : cases) {
    Place p = room();
    c.set(p);
    const std::optional<Refusal> r = placeRefusal(p);
    EXPECT_EQ(r ? std::optional<std::string>(r->text) : std::nullopt, c.refusal) << c.what;
    if (r) {
      // The flag must be set for exactly the text whose {1} still has to be filled in.
      EXPECT_EQ(r->withHeroLimit, r->text == "1支部队在最多释放{1}个幻影！") << c.what;
    }
    // The button must agree with the refusal in every case, or it would invite a placing that is
    // turned down.
    EXPECT_EQ(placeButtonNormal(p), !c.refusal) << c.what;
  }
}

TEST(ShadowRules, PositionMovesByThreeWhenTaken) {
  EXPECT_EQ(placePosition(2, {}), 2);
  EXPECT_EQ(placePosition(2, {1, 3}), 2);
  // Taken neighbours 1 and 3 do not matter; a taken 2 moves the position to 2 + 3 = 5.
  EXPECT_EQ(placePosition(2, {2}), 5);
}

TEST(ShadowRules, StrengthOnlyBelowFullAndNeverWithoutSoldiers) {
  struct Case {
    double total, alive;
    std::optional<double> percent;
  };
  // 2 of 3 is 66.7 and is cut to 66. None alive of 400 gives a real 0, while a total of 0 gives no
  // value and so no division by zero.
  const Case cases[] = {{400, 300, 75}, {400, 400, std::nullopt}, {0, 0, std::nullopt}, {3, 2, 66}, {400, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(strengthPercent(c.total, c.alive), c.percent) << c.total << " " << c.alive;
}

}  // namespace
