// The war-city marker's and popup's rules: recovery by whole minutes, the
// time plate's choice, looks, the command sign, the tutorial's first box,
// the popup's buttons and places, and the option ring's fan.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/models/campaignmap/warcityrules.hpp"

namespace {

using namespace campaignmap;

// The tests call the rule functions directly with plain numbers, so they need no fixture, scene or
// player records. Most are tables of cases run through one loop, with the inputs streamed into the
// failure message where they help to find the case. Times are passed in as seconds, and many rows
// sit exactly on a boundary, where a changed comparison or rounding would show first. The popup
// test chains two rules, feeding the button list from one into the placing done by the other.
TEST(WarCityRecovery, CountsWholeMinutesUpToTheMaximum) {
  struct Case {
    double start, max, share, elapsed, value;
  };
  const Case cases[] = {
      {0, 100, 0.05, 0, 0},         {0, 100, 0.05, 59, 0},     {0, 100, 0.05, 60, 5},     {0, 100, 0.05, 119, 5},
      {0, 100, 0.05, 20 * 60, 100}, {0, 100, 0.05, 3600, 100}, {40, 1000, 0.013, 60, 53}, {100, 100, 0.05, 600, 100},
      {0, 100, 0, 600, 0},          {30, 0, 0.05, 600, 30},    {0, 100, 0.05, -30, 0},
  };
  for (const Case& c : cases) {
    const double v = recoveredValue(c.start, c.max, c.share, c.elapsed);
    EXPECT_EQ(v, c.value) << c.start << " of " << c.max << " after " << c.elapsed << " s";
    EXPECT_TRUE(std::isfinite(wholePercent(v, c.max)));
  }
}

TEST(WarCityRecovery, PercentIsWholeAndACityWithoutMaximumIsFull) {
  // Fractions are cut, not rounded: 999 of 1000 is 99.9 and gives 99, so a nearly full city does
  // not read as 100. A maximum of 0 counts as full.
  EXPECT_EQ(wholePercent(0, 100), 0);
  EXPECT_EQ(wholePercent(5, 100), 5);
  EXPECT_EQ(wholePercent(999, 1000), 99);
  EXPECT_EQ(wholePercent(100, 100), 100);
  EXPECT_EQ(wholePercent(0, 0), 100);
}

TEST(WarCityRecovery, TheMarkerTakesTwentyStepsPlusOneMinute) {
  struct Case {
    double start, max, seconds;
  };
  // A step is a twentieth of the maximum. From 50 of 100 there are 10 steps, plus one minute: 11 x
  // 60 seconds. From 99 the remaining fifth of a step is dropped, which leaves the extra minute.
  const Case cases[] = {{0, 100, 21 * 60}, {100, 100, 60}, {50, 100, 11 * 60}, {99, 100, 60}, {0, 0, 60}};
  for (const Case& c : cases) EXPECT_EQ(markerRecoverySeconds(c.start, c.max), c.seconds) << c.start << " of " << c.max;
  EXPECT_EQ(secondsLeft(21 * 60, 20 * 60 + 59), 1);
  // Past the end the countdown stays at 0 and does not go negative.
  EXPECT_EQ(secondsLeft(21 * 60, 21 * 60 + 5), 0);
}

TEST(WarCityRecovery, ThePopupDividesByTheShareAndNeverCountsForEver) {
  struct Case {
    double start, max, share, seconds;
  };
  const Case cases[] = {
      {0, 100, 0.05, 21 * 60},  // 20 minutes, plus one
      {100, 100, 0.05, 60},     // full: the line still shows for a minute
      {0, 0, 0.05, 60},         // nothing to recover
      {0, 100, 0, 0},           // no share: it never fills, nothing counts down
      {100, 100, 0, 60},
  };
  for (const Case& c : cases) {
    const double s = popupRecoverySeconds(c.start, c.max, c.share);
    EXPECT_EQ(s, c.seconds) << c.start << " of " << c.max << " at " << c.share;
    // Dividing by a share of 0 would give infinity for 0 of 100 and not-a-number for 100 of 100,
    // so those rows depend on a check before the division.
    EXPECT_TRUE(std::isfinite(s));
  }
}

TEST(WarCityTimePlate, HolyThenMonsterThenMissingThenProtectionThenNone) {
  struct Case {
    TimePlateInput in;
    TimePlate plate;
  };
  const double now = 1000;
  // Activity 1 follows the first flag and activity 2 the second; with that flag unset the plate is
  // Hidden even while protection runs. A monster still waits when its time equals now and attacks
  // one second later. Activity 0 ignores both flags, and protection must end strictly after now.
  const Case cases[] = {
      {{1, true, false, 0, now + 50, now}, TimePlate::Holy},
      {{1, false, true, now + 10, now + 50, now}, TimePlate::Hidden},
      {{2, false, true, now + 10, 0, now}, TimePlate::MonsterWaiting},
      {{2, false, true, now, 0, now}, TimePlate::MonsterWaiting},
      {{2, false, true, now - 1, 0, now}, TimePlate::MonsterAttacking},
      {{2, true, false, now + 10, now + 50, now}, TimePlate::Hidden},
      {{0, true, true, now + 10, now + 50, now}, TimePlate::Protected},
      {{0, false, false, 0, now, now}, TimePlate::None},
      {{0, false, false, 0, 0, now}, TimePlate::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(timePlateOf(c.in), c.plate) << "activity " << c.in.activityType << " safe " << c.in.safeEndTime;
}

TEST(WarCityTimePlate, BarsStayBetweenEmptyAndFull) {
  // The first argument is the time left: 3600 of 7200 fills half, and 9000 is held at 0. A total
  // of 0 gives the finished look of each bar, full for the filling one and empty for the emptying
  // one.
  EXPECT_EQ(fillingPercent(3600, 7200), 50);
  EXPECT_EQ(fillingPercent(0, 7200), 100);
  EXPECT_EQ(fillingPercent(9000, 7200), 0);
  EXPECT_EQ(fillingPercent(10, 0), 100);
  EXPECT_EQ(emptyingPercent(300, 600), 50);
  EXPECT_EQ(emptyingPercent(900, 600), 100);
  EXPECT_EQ(emptyingPercent(300, 0), 0);
}

TEST(WarCityLooks, SiegeScaleByIcon) {
  // The scale moves by 0.15 for each icon from 500 to 504, with 502 at 1. Other icons, and an
  // empty name, keep 1.
  const std::pair<const char*, double> cases[] = {{"campaign/500.png", 0.7},
                                                  {"campaign/501.png", 0.85},
                                                  {"campaign/502.png", 1},
                                                  {"campaign/503.png", 1.15},
                                                  {"campaign/504.png", 1.3},
                                                  {"campaign/301.png", 1},
                                                  {"", 1}};
  for (const auto& [icon, scale] : cases) EXPECT_EQ(siegeScale(icon), scale) << icon;
}

TEST(WarCityLooks, CountryColoursAndFlags) {
  struct Case {
    double id;
    Rgb colour;
    bool flag;
  };
  // Ids must match exactly: 2.5 is not taken as 2 and gets black without a flag, as 0 and 7 do.
  // The id -1 has a colour of its own, white, but no flag either.
  const Case cases[] = {{1, {255, 0, 0}, true},   {2, {0, 255, 0}, true},   {3, {0, 0, 255}, true},
                        {4, {0, 255, 255}, true}, {5, {255, 0, 255}, true}, {6, {255, 255, 0}, true},
                        {0, {0, 0, 0}, false},    {7, {0, 0, 0}, false},    {-1, {255, 255, 255}, false},
                        {2.5, {0, 0, 0}, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(CountryColor(c.id), c.colour) << c.id;
    EXPECT_EQ(hasCountryFlag(c.id), c.flag) << c.id;
  }
}

TEST(WarCitySign, LookByTheCitysRoles) {
  struct Case {
    bool tutorial, sign, assembly, mine;
    SignLook look;
  };
  // The tutorial hides the sign whatever the other roles say. Sign and assembly together
  // alternate; a sign alone is coloured by whether the city is one's own.
  const Case cases[] = {
      {false, true, false, true, SignLook::Blue},     {false, true, false, false, SignLook::Red},
      {false, false, true, true, SignLook::Assembly}, {false, true, true, false, SignLook::Alternating},
      {false, false, false, true, SignLook::None},    {true, true, true, true, SignLook::None},
  };
  for (const Case& c : cases) EXPECT_EQ(signLookOf(c.tutorial, c.sign, c.assembly, c.mine), c.look);
}

TEST(WarCitySign, AlternatesEachWholeSecondSignFirst) {
  // The whole second decides: 0.99 is second 0, even, and shows the sign; 3.01 is second 3, odd,
  // and shows the assembly.
  const std::pair<double, bool> cases[] = {{0, false}, {0.99, false}, {1, true}, {1.5, true}, {2, false}, {3.01, true}};
  for (const auto& [t, assembly] : cases) EXPECT_EQ(alternatingShowsAssembly(t), assembly) << t;
}

TEST(WarCitySign, OperationByOwnerAndBattle) {
  using Opt = CampaignMapMgr::CityOpt;
  // The battle flag changes the operation for an own city, but a foreign city is attacked either
  // way.
  EXPECT_EQ(signOperation(true, false), Opt::MOVEARMY);
  EXPECT_EQ(signOperation(true, true), Opt::MOVEARMYDEF);
  EXPECT_EQ(signOperation(false, false), Opt::MOVEARMYATK);
  EXPECT_EQ(signOperation(false, true), Opt::MOVEARMYATK);
}

TEST(WarCityTreasure, FirstBoxCityReadsNoEntryPastTheList) {
  const std::vector<double> list{3003, 3004};
  // Indexes count from 0, so 2 is already past a list of two. A negative or fractional index finds
  // nothing and is not rounded to an entry.
  EXPECT_EQ(firstBoxCity(list, 0), 3003);
  EXPECT_EQ(firstBoxCity(list, 1), 3004);
  EXPECT_EQ(firstBoxCity(list, 2), std::nullopt);
  EXPECT_EQ(firstBoxCity({}, 0), std::nullopt);
  EXPECT_EQ(firstBoxCity(list, -1), std::nullopt);
  EXPECT_EQ(firstBoxCity(list, 0.5), std::nullopt);
  EXPECT_TRUE(isTutorialBox(1, 0, 0));
  // Each refused call differs from the accepted 1, 0, 0 in a single value, so all three arguments
  // are shown to count.
  EXPECT_FALSE(isTutorialBox(2, 0, 0));
  EXPECT_FALSE(isTutorialBox(0, 1, 0));
  EXPECT_FALSE(isTutorialBox(0, 0, 1));
}

TEST(WarCityPopup, ButtonTableFirstMatchWithPlaces) {
  // Row heights 28 and -30 come first, then the columns 90 and 250 used for two or four buttons,
  // then the three columns for one or three. A lone button takes the first of those three, 60.
  const ButtonSlots slots{28, -30, 90, 250, {60, 170, 280}};
  struct Case {
    PopupCase in;
    std::vector<int> buttons;
    std::vector<std::pair<double, double>> places;
    int rows;
  };
  // A set first flag leaves button 5 alone, whatever follows. Otherwise the second flag splits the
  // table; when it is set and the fourth is not, the third decides between four buttons and two.
  const Case cases[] = {
      {{true, true, true, true}, {5}, {{60, 28}}, 1},
      {{false, true, true, true}, {7, 6, 1}, {{60, 28}, {170, 28}, {280, 28}}, 1},
      {{false, true, false, true}, {7, 6, 1}, {{60, 28}, {170, 28}, {280, 28}}, 1},
      {{false, true, true, false}, {6, 1, 2, 4}, {{90, 28}, {250, 28}, {90, -30}, {250, -30}}, 2},
      {{false, true, false, false}, {6, 1}, {{90, 28}, {250, 28}}, 1},
      {{false, false, true, false}, {7, 6, 5}, {{60, 28}, {170, 28}, {280, 28}}, 1},
      {{false, false, false, true}, {7, 6, 5}, {{60, 28}, {170, 28}, {280, 28}}, 1},
  };
  for (const Case& c : cases) {
    const std::vector<int> shown = popupButtons(c.in);
    EXPECT_EQ(shown, c.buttons);
    const ButtonPlacing placing = placeButtons(shown, slots);
    EXPECT_EQ(placing.rows, c.rows);
    // Stops the test before the loop below indexes past a shorter list.
    ASSERT_EQ(placing.places.size(), c.places.size());
    for (std::size_t k = 0; k < c.places.size(); ++k) {
      EXPECT_EQ(placing.places[k].button, c.buttons[k]);
      EXPECT_EQ(placing.places[k].x, c.places[k].first) << "button " << c.buttons[k];
      EXPECT_EQ(placing.places[k].y, c.places[k].second) << "button " << c.buttons[k];
    }
  }
}

TEST(WarCityPopup, TeleportFaceOnlyDuringTheAssemblyOfThisCity) {
  struct Case {
    double warGuide, city, end, now;
    bool teleport;
  };
  // Each later row spoils one condition of the first. An end equal to now already counts as over.
  const Case cases[] = {{3, 101, 200, 100, true},
                        {2, 101, 200, 100, false},
                        {3, 0, 200, 100, false},
                        {3, 101, 100, 100, false},
                        {3, 102, 200, 100, false}};
  for (const Case& c : cases) EXPECT_EQ(teleportFace(c.warGuide, c.city, c.end, c.now, 101), c.teleport);
}

TEST(WarCityRing, PlacesForOneToFourButtons) {
  // Row n - 1 holds the places for n buttons. Each fan mirrors around x = 0, so a change to one
  // side needs the same change on the other.
  const std::vector<std::vector<std::pair<double, double>>> expected = {
      {{0, -60}},
      {{-60, -52}, {60, -52}},
      {{-92, -38}, {0, -60}, {92, -38}},
      {{-113, -16}, {-42, -61}, {42, -61}, {113, -16}},
  };
  for (std::size_t n = 1; n <= 4; ++n) {
    const std::vector<RingPlace> got = ringPlaces(n);
    ASSERT_EQ(got.size(), n);
    for (std::size_t k = 0; k < n; ++k) {
      EXPECT_EQ(got[k].x, expected[n - 1][k].first);
      EXPECT_EQ(got[k].y, expected[n - 1][k].second);
    }
  }
  EXPECT_TRUE(ringPlaces(0).empty());
  // Five buttons get no places at all, not the first four, so a ring with more than four needs a
  // new row in the rule.
  EXPECT_TRUE(ringPlaces(5).empty());
}

}  // namespace
