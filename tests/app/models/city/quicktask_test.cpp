/*
 * Runs qt::Choose over tables of quest rows, with sortOf as its template lookup. Each table is
 * checked on four results together: the index of the chosen row, the template to show, and the two
 * reward flags, one for the chosen row and one for the whole strip.
 */
#include "app/models/city/quicktask.hpp"

#include <gtest/gtest.h>

#include <map>

namespace {

namespace qt = city::quicktask;

// Templates by id: their sort.
const std::map<double, double> kSorts = {{10, 5}, {11, 3}, {12, 3}, {20, 9}, {21, 1}, {1101, 0}, {2000, 0}, {2001, 2}};

// Template 99 has no entry, so the lookup gives nullopt. The row must be passed over; read as sort
// 0 it would beat template 20 with its 9.
std::optional<double> sortOf(double id) {
  auto it = kSorts.find(id);
  if (it == kSorts.end()) return std::nullopt;
  return it->second;
}

TEST(QuickTask, TheStripOffersTheFirstSortedQuest) {
  struct Case {
    const char* what;
    std::vector<qt::Row> rows;
    // An index into rows counted from 0, not the row's own first number; nullopt when nothing can
    // be offered.
    std::optional<std::size_t> row;
    double show;
    bool waits, any;
  } cases[] = {
      {"nothing to offer", {}, std::nullopt, 0, false, false},
      {"smaller sort wins", {{1, 10, 0, 0}, {2, 11, 0, 0}}, 1, 11, false, false},
      {"a tie keeps the first walked", {{1, 11, 0, 0}, {2, 12, 0, 0}}, 0, 11, false, false},
      {"seven-day quests stay off, 1000 and 2000 included",
       {{1, 1101, 0, 0}, {2, 2000, 0, 0}, {3, 20, 0, 0}},
       2,
       20,
       false,
       false},
      {"2001 is an ordinary quest", {{1, 20, 0, 0}, {2, 2001, 0, 0}}, 1, 2001, false, false},
      {"a missing template is skipped", {{1, 99, 0, 0}, {2, 20, 0, 0}}, 1, 20, false, false},
      {"a finished line shows the waiting reward", {{1, 10, -1, 21}}, 0, 21, true, true},
      {"the own sort counts, not the shown one", {{1, 20, -1, 21}, {2, 10, 0, 0}}, 1, 10, false, true},
      {"a finished line without a reward is no candidate", {{1, 11, -1, 0}, {2, 20, 0, 0}}, 1, 20, false, false},
      {"a reward elsewhere still lights the mark", {{1, 11, 0, 0}, {2, 20, 3, 21}}, 0, 11, false, true},
  };
  for (const auto& c : cases) {
    // Rows {1, 20, -1, 21} and {2, 10, 0, 0} compare as 9 against 5, though the shown 21 has sort
    // 1, so index 1 wins.
    const qt::Choice got = qt::Choose(c.rows, sortOf);
    EXPECT_EQ(got.row, c.row) << c.what;
    EXPECT_EQ(got.showTmplId, c.show) << c.what;
    EXPECT_EQ(got.rewardWaits, c.waits) << c.what;
    EXPECT_EQ(got.anyReward, c.any) << c.what;
  }
}

}  // namespace
