/*
 * Drives the rules behind the event window with fixed facts and fixed times, so that no test
 * depends on the clock. The tab tests start from the facts of a new player, change a few of them,
 * hand them to listTabs() with the configured pages, and compare the names, order and numbering
 * that come back; tabPosition() then works on such a list. The other tests call the sign-in,
 * dinner and daily sale rules directly, with cases placed on the edges of their ranges.
 */
#include "app/models/activity/eventpages.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace activity {
namespace {

// This is 43200 seconds after the 1773100800 that the dinner test uses as 00:00, so it is noon of
// that day.
constexpr double kNow = 1773144000;

// Whatever is not set here keeps the default of TabFacts, and the cases build on that.
// classShowing answers false for every class, which keeps notice, bigwheel and jingdongcard out of
// the list until a case replaces it.
TabFacts newPlayer() {
  TabFacts f;
  f.now = kNow;
  f.signDays = 30;
  f.growTiers = 5;
  f.classShowing = [](const std::string&) { return false; };
  return f;
}

std::vector<std::string> names(const std::vector<TabRecord>& tabs) {
  std::vector<std::string> out;
  for (const TabRecord& t : tabs) out.push_back(t.page.acname);
  return out;
}

TEST(EventTabs, ListingFollowsEachPageRule) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas in the table must not capture; they can still use
    // kNow because it is a namespace constant.
    void (*edit)(TabFacts&);
    std::vector<std::string> want;
  };
  // growTaken has one bit per tier. With 5 tiers, 31 is 0b11111, nothing is left and growup goes;
  // 15 is 0b01111, one tier is left and growup stays. The aim tab needs an open function, an aim,
  // an end strictly later than now and a template no higher than 7, so its cases step over one
  // condition at a time.
  const std::vector<Case> cases = {
      {"new player", [](TabFacts&) {}, {"sign", "firstblood", "dinner", "growup", "card", "code"}},
      {"every day signed", [](TabFacts& f) { f.signAmount = 30; }, {"firstblood", "dinner", "growup", "card", "code"}},
      {"first payment taken",
       [](TabFacts& f) {
         f.haveFirstPay = true;
         f.firstPayAmount = 1;
       },
       {"sign", "dinner", "growup", "card", "code"}},
      {"every tier taken", [](TabFacts& f) { f.growTaken = 31; }, {"sign", "firstblood", "dinner", "card", "code"}},
      {"tiers taken but one",
       [](TabFacts& f) { f.growTaken = 15; },
       {"sign", "firstblood", "dinner", "growup", "card", "code"}},
      {"empty tier list", [](TabFacts& f) { f.growTiers = 0; }, {"sign", "firstblood", "dinner", "card", "code"}},
      {"review build", [](TabFacts& f) { f.isExamine = true; }, {"sign", "firstblood", "dinner", "growup", "card"}},
      {"aim open and running",
       [](TabFacts& f) {
         f.aimFuncOpen = f.haveAim = true;
         f.aimEndTime = kNow + 1;
         f.aimTmplId = 7;
       },
       {"sign", "firstblood", "dinner", "aim", "growup", "card", "code"}},
      {"aim ended at now",
       [](TabFacts& f) {
         f.aimFuncOpen = f.haveAim = true;
         f.aimEndTime = kNow;
         f.aimTmplId = 1;
       },
       {"sign", "firstblood", "dinner", "growup", "card", "code"}},
      {"aim past day 7",
       [](TabFacts& f) {
         f.aimFuncOpen = f.haveAim = true;
         f.aimEndTime = kNow + 1;
         f.aimTmplId = 8;
       },
       {"sign", "firstblood", "dinner", "growup", "card", "code"}},
      {"aim function closed",
       [](TabFacts& f) {
         f.haveAim = true;
         f.aimEndTime = kNow + 1;
         f.aimTmplId = 1;
       },
       {"sign", "firstblood", "dinner", "growup", "card", "code"}},
      {"class tests say show",
       [](TabFacts& f) { f.classShowing = [](const std::string&) { return true; }; },
       {"sign", "firstblood", "dinner", "growup", "card", "code", "notice", "bigwheel", "jingdongcard"}},
      {"missing views unlisted",
       [](TabFacts& f) { f.haveView = [](const std::string& v) { return v != "activity.uiactivitycode"; }; },
       {"sign", "firstblood", "dinner", "growup", "card"}},
  };
  for (const Case& c : cases) {
    TabFacts f = newPlayer();
    c.edit(f);
    const std::vector<TabRecord> tabs = listTabs(configuredPages(), f);
    EXPECT_EQ(names(tabs), c.want) << c.what;
    // Numbers are given after hidden pages are dropped, so they run from 1 without gaps: with
    // every day signed, firstblood is number 1.
    for (std::size_t i = 0; i < tabs.size(); ++i) EXPECT_EQ(tabs[i].page.index, double(i + 1)) << c.what;
  }
}

TEST(EventTabs, OneRechargeTabPerRunningRecordByActId) {
  TabFacts f = newPlayer();
  // Each entry is the record's id, its actId and its end time. Record 73 ends exactly at now and
  // so has no tab; the others are ordered by actId, which puts 72 (actId 1) before 71 (actId 3).
  f.recharge = {{71, 3, kNow + 10}, {72, 1, kNow + 10}, {73, 2, kNow}};
  const std::vector<TabRecord> tabs = listTabs(configuredPages(), f);
  std::vector<double> ids;
  for (const TabRecord& t : tabs)
    if (t.reDataId) ids.push_back(*t.reDataId);
  EXPECT_EQ(ids, (std::vector<double>{72, 71}));
  // The new player's six pages fill places 0 to 5, so 6 and 7 are the two recharge tabs. They
  // share a page and must still count as different tabs.
  EXPECT_FALSE(tabs[6].sameTab(tabs[7]));
}

// Positions count from 1. Two recharge records stand at 7 and 8 and the name gives 8, the last
// match; a page that is not listed, or an empty name, falls back to 1.
TEST(EventTabs, SelectionIsTheLastMatchingTabElseTheFirst) {
  TabFacts f = newPlayer();
  f.recharge = {{1, 1, kNow + 1}, {2, 2, kNow + 1}};
  const std::vector<TabRecord> tabs = listTabs(configuredPages(), f);
  EXPECT_EQ(tabPosition(tabs, "card"), 5);
  EXPECT_EQ(tabPosition(tabs, "recharge"), 8);
  EXPECT_EQ(tabPosition(tabs, "dailysell"), 1);
  EXPECT_EQ(tabPosition(tabs, ""), 1);
}

// With n days signed, day n + 1 is the one that can be sent, as long as nothing was signed today.
// Mode 0 goes with sending, mode 1 with a day already taken (3 of 5), and mode 2 with a day that
// must wait, either because today is used up or because it lies further ahead. In these cases the
// highlight falls on exactly the day that would be sent.
TEST(SignIn, TouchAndHighlight) {
  struct Case {
    double d, n;
    bool signedToday;
    int mode;
    bool send, highlight;
  };
  const Case cases[] = {
      {1, 0, false, 0, true, true},    // no record
      {6, 5, false, 0, true, true},    // day 6 after a gap
      {6, 5, true, 2, false, false},   // signed today
      {3, 5, false, 1, false, false},  // taken
      {9, 5, false, 2, false, false},  // later day
      {30, 30, false, 1, false, false},
  };
  for (const Case& c : cases) {
    auto a = signTouch(c.d, c.n, 30, c.signedToday);
    // Stops the test on an empty result, because the next lines dereference it.
    ASSERT_TRUE(a) << c.d;
    EXPECT_EQ(a->mode, c.mode) << c.d << " " << c.n;
    EXPECT_EQ(a->send, c.send) << c.d << " " << c.n;
    EXPECT_EQ(signHighlight(c.d, c.n, 30, c.signedToday), c.highlight) << c.d;
  }
  // Days run from 1 to the 30 of the table; 31 and 0 lie outside and give no answer at all, not a
  // mode.
  EXPECT_FALSE(signTouch(31, 5, 30, false));
  EXPECT_FALSE(signTouch(0, 0, 30, false));
}

// A window includes its first hour and excludes its last: 13:59 has hour 13 and is inside 12 to
// 14, 14:00 is not. A take blocks only the window it fell in, so one at 12:30 closes the noon
// window but leaves the 18:00 one open, and one at 11:00 blocks neither. The result is the
// window's place in the list, counted from 0.
TEST(Dinner, OpenWindowOnAClock) {
  const std::vector<DropWindow> shipped = {{30, 12, 14}, {40, 18, 20}};
  const double day = 1773100800;  // 00:00
  auto at = [&](double h, double m = 0) { return day + h * 3600 + m * 60; };
  struct Case {
    const char* what;
    double now, took;
    std::optional<std::size_t> want;
  };
  const Case cases[] = {
      {"13:59 after 11:00", at(13, 59), at(11), 0},
      {"14:00", at(14), at(11), std::nullopt},
      {"13:30 after 12:30", at(13, 30), at(12, 30), std::nullopt},
      {"18:00 after 12:30", at(18), at(12, 30), 1},
      {"never taken at 12:00", at(12), 0, 0},
      {"11:59", at(11, 59), 0, std::nullopt},
  };
  for (const Case& c : cases) {
    const double hour = std::floor((c.now - day) / 3600);
    EXPECT_EQ(openDropWindow(shipped, hour, c.now, c.took), c.want) << c.what;
  }
  const std::vector<DropWindow> overlap = {{30, 12, 14}, {50, 13, 15}};
  // Hour 13 lies in both windows, and the later entry of the list is the one chosen.
  EXPECT_EQ(openDropWindow(overlap, 13, at(13), 0), 1u);
}

// Three things must hold together: there is a record, takes is below gettimes, and at least one of
// times and dinnerTimes is not zero. The first two cases show that either of those two is enough.
TEST(Dinner, FoodTakeableAndTexts) {
  struct Case {
    bool have;
    double takes, gettimes, times, dinnerTimes;
    bool want;
  };
  const Case cases[] = {
      {true, 3, 4, 0, 1, true},  {true, 3, 4, 1, 0, true},   {true, 4, 4, 1, 1, false},
      {true, 0, 4, 0, 0, false}, {false, 0, 4, 1, 1, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(foodTakeable(c.have, c.takes, c.gettimes, c.times, c.dinnerTimes), c.want) << c.takes;
  EXPECT_EQ(dinnerHoursText(8, 24), "8:00 - 24:00");
  // Each window is preceded by a space, the first one too, so the text starts with a blank.
  EXPECT_EQ(dropWindowsText({"12:00-14:00", "18:00-20:00"}), " 12:00-14:00 18:00-20:00");
}

// The next pack is the bought count plus one, so 5 gives 6. The count starts again at 1 when the
// last argument is true and the time is a real one; with time 0 the count of 2 still leads to pack
// 3.
TEST(DailySale, PackNumberAndDiscount) {
  EXPECT_EQ(salePackNumber(false, 0, 0, false), 1);
  EXPECT_EQ(salePackNumber(true, 5, kNow, false), 6);
  EXPECT_EQ(salePackNumber(true, 5, kNow - 86400, true), 1);
  EXPECT_EQ(salePackNumber(true, 2, 0, true), 3);
  const std::pair<double, double> shipped[] = {{100, 500}, {140, 750}, {180, 1000}, {220, 1250}, {260, 2000}};
  // The text is price / original * 10, rounded to two decimals with trailing zeros dropped: 140 /
  // 750 * 10 = 1.866... becomes "1.87", and 100 / 500 * 10 becomes "2". An original price of 0 or
  // less gives no text.
  const char* want[] = {"2", "1.87", "1.8", "1.76", "1.3"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(discountText(shipped[i].first, shipped[i].second), want[i]);
  EXPECT_FALSE(discountText(100, 0));
  EXPECT_FALSE(discountText(100, -5));
}

}  // namespace
}  // namespace activity
