// Which bag entry stays selected when the list is rebuilt, and what counts
// as a free equipment piece.

#include "app/models/item/baglist.hpp"

#include <gtest/gtest.h>

#include "core/table.hpp"

namespace {

using bag::BagEntry;

// Checks how the bag list picks its selected entry on a rebuild and which equipment pieces count
// as free. ChooseEntry returns an index counted from 0, while the tapped position counts from 1
// and may be corrected in place.
TEST(BagList, TheSelectionFollowsTheEntryThenThePositionThenTheFirst) {
  const std::vector<BagEntry> list = {{{}, "item", 5, 1}, {{}, "equip", 5, 2}, {{}, "item", 9, 3}};
  struct Case {
    const char* what;
    std::vector<BagEntry> list;
    std::optional<BagEntry> selected;
    std::optional<int> pos;
    // With the equip entry 5 selected and position 1 tapped, index 1 is chosen: the match wins
    // over the position, which would give index 0. Position 4 in a list of three becomes 1 and
    // gives index 0, but an empty list leaves position 2 as it was.
    std::optional<std::size_t> chosen;
    std::optional<int> posAfter;
  } cases[] = {
      {"the same tag and dataId", list, BagEntry{{}, "equip", 5, 0}, 1, 1, 1},
      {"a dataId of the other tag is another entry", list, BagEntry{{}, "equip", 9, 0}, 3, 2, 3},
      {"gone: the tapped position", list, BagEntry{{}, "item", 7, 0}, 2, 1, 2},
      {"a position past the end goes back to 1", list, std::nullopt, 4, 0, 1},
      {"a position below 1 too", list, std::nullopt, 0, 0, 1},
      {"nothing selected or tapped: the first", list, std::nullopt, std::nullopt, 0, std::nullopt},
      {"an empty list", {}, BagEntry{{}, "item", 5, 0}, 2, std::nullopt, 2},
  };
  for (Case& c : cases) {
    EXPECT_EQ(bag::ChooseEntry(c.list, c.selected, c.pos), c.chosen) << c.what;
    EXPECT_EQ(c.pos, c.posAfter) << c.what;
  }
}

TEST(BagList, AFreePieceIsNeitherWornNorInTheForge) {
  struct Case {
    double heroId, forgeEndtime;
    // One nonzero field is enough to make a piece not free.
    bool free;
  } cases[] = {{0, 0, true}, {3, 0, false}, {0, 1700000000, false}, {3, 1700000000, false}};
  for (const Case& c : cases) {
    const core::Value piece(core::Table::map(
        {{core::Value("heroId"), core::Value(c.heroId)}, {core::Value("forgeEndtime"), core::Value(c.forgeEndtime)}}));
    EXPECT_EQ(bag::isFreePiece(piece), c.free) << c.heroId << " " << c.forgeEndtime;
  }
}

}  // namespace
