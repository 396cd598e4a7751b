// The exchange's specialties: the basic rows in the fixed slots, the rows
// fiefs open by city level with their availability, refilled when a fief
// is gained.

#include <gtest/gtest.h>

#include "app/views/war/country/uicountrywarshopspecialty.hpp"
#include "tests/app/views/war/country/exchange_fixture.hpp"

namespace countryviewtest {
namespace {

using app::nodebits::bound;
using war::country::UICountryWarshopSpecialty;
using war::country::UICountryWarshopSpecialtyNode;

// Writes a small specialty table and a set of fiefs, builds the exchange's specialty dialog from
// them, and compares which rows land in the fixed slots and which in the list with their
// availability. Table and fiefs go in before the dialog is made, because it draws from what is
// there at that moment; a later fief push then tests the refill. One helper turns the listed cells
// into pairs of level text and availability, so that order, wording and state are checked in one
// comparison.
class Specialties : public ExchangeViews {
 protected:
  // Rows (cityAmt, cityLv) of season 1's war level, shop items 2001 on.
  void table(const std::vector<std::pair<int, int>>& rows) {
    std::string t = "{\n";
    // Items are numbered in row order, so the first row is 2001, the second 2002 and so on.
    int item = 2001;
    for (const auto& [amt, lv] : rows)
      t += " {shopItemId = " + std::to_string(item++) + ", cityAmt = " + std::to_string(amt) +
           ", cityLv = " + std::to_string(lv) + "},\n";
    file("config/war/warshopspecial/1", t + "}");
  }
  // Fiefs in cities 1103 (level 2), 101 (3) and 1500 (4).
  void fiefs(std::vector<double> cities) {
    // Record ids restart at 1 on each call, so a second call overwrites the earlier fiefs from the
    // front and adds only what is longer.
    std::vector<std::pair<double, campaignmaptest::Fields>> out;
    double id = 1;
    for (double c : cities) out.push_back({id++, {{"cityId", Value(c)}}});
    push("warplyPowerCity", out);
  }
  UICountryWarshopSpecialty& dialog() {
    return make<UICountryWarshopSpecialty>(UICountryWarshopSpecialty::kViewName, {Value(scene_)});
  }
  // Each listed cell's level text and availability.
  std::vector<std::pair<std::string, bool>> cells(UICountryWarshopSpecialty& d) {
    std::vector<std::pair<std::string, bool>> out;
    for (std::size_t i = 0; i < d.listed().size(); ++i) {
      auto* cell = cellAt<UICountryWarshopSpecialtyNode>(d.list(), i);
      // Stopping at the first absent cell shortens the result, so the caller's comparison fails
      // instead of a null being dereferenced.
      if (!cell) break;
      // Exactly one of the two labels may show; equal visibility would mean both or neither.
      EXPECT_NE(shown(bound(*cell, "lbAvailable")), shown(bound(*cell, "lbNotAvailable"))) << i;
      out.emplace_back(text(bound(*cell, "lbCity")), shown(bound(*cell, "lbAvailable")));
    }
    return out;
  }
};

TEST_F(Specialties, BasicRowsInTheSlotsAndListedRowsByCityLevel) {
  // (0, 0) is basic only. (2, 3) needs two fiefs of level 3 or more, and 101 (3) and 1500 (4) are
  // two; (1, 5) finds none, as the highest is 4. The list goes by level, so the level 3 row
  // precedes the level 5 row although it is written last.
  table({{0, 0}, {1, 5}, {2, 3}});
  fiefs({1103, 101, 1500});
  UICountryWarshopSpecialty& d = dialog();
  EXPECT_TRUE(shown(bound(d, "lyBg", 1)));
  EXPECT_FALSE(shown(bound(d, "lyBg", 2))) << "one basic row";
  EXPECT_TRUE(shown(bound(*bound(d, "lyBg", 1), "lbAmt"))) << "2000 silver";
  EXPECT_EQ(cells(d), (std::vector<std::pair<std::string, bool>>{{"拥有3级及以上城市的封地", true},
                                                                 {"拥有5级及以上城市的封地", false}}));
}

TEST_F(Specialties, ARowWithOneZeroIsBothBasicAndListed) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> rows;
    std::vector<double> fiefs;
    std::vector<bool> available;
  };
  // In the fourth case levels 3 and 4 make two matching fiefs, enough for (2, 3) and one short for
  // (3, 3).
  const std::vector<Case> cases = {
      {"(0, 3): always available", {{0, 3}}, {}, {true}},
      {"(2, 0): any two fiefs", {{2, 0}}, {1102, 1103}, {true}},
      {"(2, 0) with one fief", {{2, 0}}, {1102}, {false}},
      {"(2, 3) and (3, 3) over levels 2, 3, 4", {{2, 3}, {3, 3}}, {1103, 101, 1500}, {true, false}},
      {"a fief without a template counts nothing", {{1, 1}}, {999}, {false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    table(c.rows);
    // The cases share one fixture, so fiefs of the previous case would still count. Ids 1 to 3
    // cover the longest list used here.
    remove("warplyPowerCity", {1, 2, 3});
    fiefs(c.fiefs);
    UICountryWarshopSpecialty& d = dialog();
    std::vector<bool> got;
    for (const auto& [level, available] : cells(d)) got.push_back(available);
    EXPECT_EQ(got, c.available);
    // Either number being zero puts the row in a slot as well as in the list. Looking at the first
    // row is enough, since the mixed cases have a single row.
    const bool basic = c.rows[0].first == 0 || c.rows[0].second == 0;
    EXPECT_EQ(shown(bound(d, "lyBg", 1)), basic);
  }
}

TEST_F(Specialties, AGainedFiefRefillsTheListAtOnce) {
  table({{2, 2}});
  fiefs({1103});
  UICountryWarshopSpecialty& d = dialog();
  EXPECT_EQ(cells(d), (std::vector<std::pair<std::string, bool>>{{"拥有2级及以上城市的封地", false}}));
  // Record 1 is pushed again unchanged and record 2 is new: levels 2 and 3 now give the two fiefs
  // that (2, 2) asks for.
  fiefs({1103, 101});
  frames(1);
  EXPECT_EQ(cells(d), (std::vector<std::pair<std::string, bool>>{{"拥有2级及以上城市的封地", true}}));
}

TEST_F(Specialties, NoSeasonOrNoTableShowsNone) {
  UICountryWarshopSpecialty& none = dialog();
  EXPECT_FALSE(none.listed().empty()) << "the shipped table of war level 1";
  // The season record selects the war level's table, so without it the dialog has no rows for
  // either the slots or the list.
  remove("wartime", {1});
  UICountryWarshopSpecialty& d = dialog();
  EXPECT_TRUE(d.listed().empty());
  EXPECT_FALSE(shown(bound(d, "lyBg", 1)));
}

}  // namespace
}  // namespace countryviewtest
