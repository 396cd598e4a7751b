/*
 * Fetches battle map records by id through CombatMapMgr, whose reader is a function handed in by
 * the test: one reads the source tree and counts its calls, others return a fixed text. The read
 * count shows what is cached, since an accepted record is read once and a missing or refused one
 * at each ask. Broken texts, hexsizes and grid sides must give nil and a logged error. The shipped
 * records are compared with a table of expected numbers, and their stored origin is recomputed
 * from the hex layout.
 */
#include "app/models/combat/combatmapmgr.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/models/combat/combatmap.hpp"
#include "app/models/combat/hexlib.hpp"
#include "core/error.hpp"
#include "core/table.hpp"
#include "tests/support/log_capture.hpp"

namespace combat {
namespace {

// Reads the shipped records from the source tree and counts the reads.
struct ShippedRecords {
  // The reader in mgr captures this, so an instance has to stay where it was built: a copy would
  // go on counting in the original.
  int reads = 0;
  CombatMapMgr mgr{[this](std::string_view name) -> std::optional<std::string> {
    ++reads;
    std::ifstream in(std::string(GAME_SOURCE_DIR) + "/" + std::string(name));
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }};
};

double num(const core::Value& record, const char* a, const char* b = nullptr) {
  core::Value v = record.asTable().get(a);
  if (b) v = v.asTable().get(b);
  return v.asNumber();
}

TEST(CombatMapMgr, MissingRecordsGiveNothingAndAreReadAgain) {
  ShippedRecords f;
  EXPECT_TRUE(f.mgr.GetMapTemplate().isNil());
  EXPECT_TRUE(f.mgr.GetMapTemplate(0).isNil());
  // 1013 is asked for twice because a miss must not be remembered: with the two asks above, four
  // calls have to make four reads.
  EXPECT_TRUE(f.mgr.GetMapTemplate(1013).isNil());
  EXPECT_TRUE(f.mgr.GetMapTemplate(1013).isNil());
  EXPECT_EQ(f.reads, 4);
}

// A map text that does not read is nothing, as a missing one, and is
// reported once with its file and line however often it is asked for.
TEST(CombatMapMgr, AnUnreadableRecordIsReportedOnceWithItsPlace) {
  int reads = 0;
  CombatMapMgr mgr{[&reads](std::string_view) -> std::optional<std::string> {
    ++reads;
    // The value is missing on the third line of this text, which is where the 3 in the expected
    // message comes from.
    return std::string("return {\n  id = 7,\n  rows = ,\n}");
  }};
  EXPECT_TRUE(mgr.GetMapTemplate(7).isNil());
  EXPECT_TRUE(mgr.GetMapTemplate(7).isNil());
  EXPECT_EQ(reads, 2);
  const std::vector<std::string> errors = testsupport::takeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("config/combatmap/7:3: unexpected symbol near ','"), std::string::npos) << errors[0];
}

TEST(CombatMapMgr, RecordIsCachedAndShared) {
  ShippedRecords f;
  const core::Value a = f.mgr.GetMapTemplate(1002);
  const core::Value b = f.mgr.GetMapTemplate(1002);
  ASSERT_TRUE(a.isTable());
  // Equal identity means both asks gave the very same table, not two equal ones, so a change made
  // through a would show in b as well.
  EXPECT_EQ(a.identity(), b.identity());
  EXPECT_EQ(f.reads, 1);
}

// Without a usable hexsize the layout would divide by zero when a screen
// point is turned into a tile: such a record is refused when it is read,
// with the map and the field named, and read again next time.
TEST(CombatMapMgr, ARecordWithoutAUsableHexsizeIsRefused) {
  const struct {
    const char* label;
    const char* hexsize;  // the member as written in the record, or nothing
  } cases[] = {
      {"missing", nullptr},
      {"not a table", "hexsize = 61,"},
      {"no y", "hexsize = { x = 61 },"},
      {"x zero", "hexsize = { x = 0, y = 46 },"},
      {"y zero", "hexsize = { x = 61, y = 0 },"},
      {"negative", "hexsize = { x = -61, y = 46 },"},
      {"a text", "hexsize = { x = \"61\", y = 46 },"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    int reads = 0;
    // rows and cols are good in all seven cases, so hexsize is the one thing that can be refused.
    const std::string text = std::string("return { id = 7, rows = 5, cols = 9, ") + (c.hexsize ? c.hexsize : "") + " }";
    CombatMapMgr mgr([&](std::string_view) -> std::optional<std::string> {
      ++reads;
      return text;
    });
    testsupport::clearLog();
    EXPECT_TRUE(mgr.GetMapTemplate(7).isNil());
    EXPECT_EQ(testsupport::takeErrors(),
              std::vector<std::string>{"battle map 7: \"hexsize\" needs numbers x and y above 0"});
    EXPECT_TRUE(mgr.GetMapTemplate(7).isNil());
    EXPECT_EQ(reads, 2) << "nothing is cached";
    testsupport::takeErrors();
  }
}

// The grid is made tile by tile: a side that is no whole number from 0 to
// 1000 is refused before any tile (1e300 rows would never end).
TEST(CombatMapMgr, ARecordWithASideBeyondTheGridIsRefused) {
  // 1e400 is too large for a double and becomes infinity, hence the inf in its message. 2147483648
  // is one more than a 32-bit int holds, so the range has to be checked before any conversion to
  // int. A number written as text is refused, not converted.
  const struct {
    const char* sides;
    const char* error;
  } cases[] = {
      {"rows = 1e300, cols = 9", "battle map 7: \"rows\" expected a whole number from 0 to 1000, found 1e+300"},
      {"rows = 5, cols = 1e400", "battle map 7: \"cols\" expected a whole number from 0 to 1000, found inf"},
      {"rows = 5, cols = -1", "battle map 7: \"cols\" expected a whole number from 0 to 1000, found -1"},
      {"rows = 4.5, cols = 9", "battle map 7: \"rows\" expected a whole number from 0 to 1000, found 4.5"},
      {"rows = 2147483648, cols = 9",
       "battle map 7: \"rows\" expected a whole number from 0 to 1000, found 2147483648"},
      {"rows = \"5\", cols = 9", "battle map 7: \"rows\" expected a whole number from 0 to 1000, found a text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sides);
    const std::string text = std::string("return { id = 7, ") + c.sides + ", hexsize = { x = 61, y = 46 } }";
    CombatMapMgr mgr([&](std::string_view) -> std::optional<std::string> { return text; });
    testsupport::clearLog();
    EXPECT_TRUE(mgr.GetMapTemplate(7).isNil());
    EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{c.error});
  }
  // Asks RecordFault directly, without a manager or a log: an empty string means no fault. 1000
  // rows and 0 columns are the two ends of the range.
  const core::Value fine =
      core::Table::map({{"id", 7}, {"rows", 1000}, {"cols", 0}, {"hexsize", core::Table::map({{"x", 61}, {"y", 46}})}});
  EXPECT_EQ(CombatMap::RecordFault(7, fine), "") << "the bounds themselves are sides";
}

TEST(CombatMap, ARecordWithoutAUsableHexsizeIsAScriptError) {
  const core::Value record = core::Table::map({{"id", 7}, {"rows", 5}, {"cols", 9}});
  // Here no manager checks the record first, so the constructor has to refuse it itself, by
  // throwing the same sentence the manager logs.
  try {
    CombatMap map(7, record);
    ADD_FAILURE() << "built a map without hexsize";
  } catch (const core::ScriptError& e) {
    EXPECT_EQ(std::string(e.what()), "battle map 7: \"hexsize\" needs numbers x and y above 0");
  }
}

// One expected row per shipped map. obstacles counts the entries in the record, blockedOnGrid only
// those that land on a tile: 1006 lists 8 obstacles with 7 on the grid.
struct RecordCase {
  int id;
  int rows, cols, bgimage;
  std::size_t obstacles;
  int tilesOnGrid;  // tiles of the grid
  int blockedOnGrid;
};

class ShippedRecord : public ::testing::TestWithParam<RecordCase> {};

TEST_P(ShippedRecord, MatchesItsTableRow) {
  const RecordCase& c = GetParam();
  ShippedRecords f;
  const core::Value rec = f.mgr.GetMapTemplate(c.id);
  ASSERT_TRUE(rec.isTable());
  EXPECT_EQ(num(rec, "id"), c.id);
  EXPECT_EQ(num(rec, "rows"), c.rows);
  EXPECT_EQ(num(rec, "cols"), c.cols);
  EXPECT_EQ(num(rec, "bgimage"), c.bgimage);
  EXPECT_EQ(rec.asTable().get("bgm").asText(), "combat");
  EXPECT_EQ(num(rec, "centeroffset", "x"), 0);
  EXPECT_EQ(num(rec, "centeroffset", "y"), -60);
  // Two sizes ship: 7 rows by 8 columns with a hexsize of 55 by 41, and 5 by 9 with 61 by 46. The
  // row count is enough to tell them apart.
  const bool wide = c.rows == 7;
  EXPECT_EQ(num(rec, "hexsize", "x"), wide ? 55 : 61);
  EXPECT_EQ(num(rec, "hexsize", "y"), wide ? 41 : 46);
  EXPECT_EQ(num(rec, "maporig", "x"), wide ? -285.78838324886 : -369.79284741596);
  EXPECT_EQ(num(rec, "maporig", "y"), wide ? -244.5 : -198);

  // The grid: even rows one tile short.
  int tiles = 0;
  // For 7 by 8, rows 0, 2, 4 and 6 have 7 tiles and rows 1, 3 and 5 have 8: 28 + 24 = 52. For 5 by
  // 9 it is 3 * 8 + 2 * 9 = 42.
  for (int row = 0; row < c.rows; ++row) tiles += row % 2 ? c.cols : c.cols - 1;
  EXPECT_EQ(tiles, c.tilesOnGrid);

  const core::Table& obstacles = rec.asTable().get("obstacles").asTable();
  EXPECT_EQ(obstacles.length(), c.obstacles);
  int onGrid = 0;
  for (std::size_t i = 1; i <= obstacles.length(); ++i) {
    const core::Value o = obstacles.get(static_cast<double>(i));
    EXPECT_EQ(num(o, "cost"), -1);
    EXPECT_EQ(num(o, "flycost"), 10);
    EXPECT_EQ(num(o, "speedscale"), 0);
    EXPECT_EQ(num(o, "flyspeedscale"), 1);
    const Hex h(num(o, "hex", "q"), num(o, "hex", "r"), num(o, "hex", "s"));
    EXPECT_EQ(h.q + h.r + h.s, 0);
    const OffsetCoord at = HexLib::roffset_from_cube(HexLib::EVEN, h);
    // The last column depends on the row: in a map of 8 columns, column 7 exists in row 1 but not
    // in row 0.
    const int rowLength = at.row % 2 ? c.cols : c.cols - 1;
    if (at.row >= 0 && at.row < c.rows && at.col >= 0 && at.col < rowLength) ++onGrid;
  }
  EXPECT_EQ(onGrid, c.blockedOnGrid);
}

// 1013 is left out, the id the first test expects no record for. The lambda names each case after
// its map id, so a failure shows the map directly.
INSTANTIATE_TEST_SUITE_P(
    All28, ShippedRecord,
    ::testing::Values(RecordCase{1001, 7, 8, 1001, 0, 52, 0}, RecordCase{1002, 5, 9, 1002, 3, 42, 3},
                      RecordCase{1003, 5, 9, 1003, 7, 42, 7}, RecordCase{1004, 5, 9, 1004, 7, 42, 7},
                      RecordCase{1005, 5, 9, 1005, 3, 42, 3}, RecordCase{1006, 7, 8, 1001, 8, 52, 7},
                      RecordCase{1007, 7, 8, 1001, 8, 52, 8}, RecordCase{1008, 7, 8, 1001, 6, 52, 6},
                      RecordCase{1009, 7, 8, 1001, 7, 52, 7}, RecordCase{1010, 7, 8, 1001, 9, 52, 8},
                      RecordCase{1011, 7, 8, 1001, 8, 52, 8}, RecordCase{1012, 7, 8, 1001, 4, 52, 4},
                      RecordCase{1014, 7, 8, 1001, 12, 52, 12}, RecordCase{1015, 7, 8, 1001, 14, 52, 14},
                      RecordCase{1016, 7, 8, 1001, 10, 52, 10}, RecordCase{1017, 7, 8, 1001, 4, 52, 4},
                      RecordCase{1018, 7, 8, 1001, 0, 52, 0}, RecordCase{1019, 7, 8, 1001, 10, 52, 10},
                      RecordCase{1020, 7, 8, 1001, 12, 52, 12}, RecordCase{1021, 7, 8, 1001, 10, 52, 10},
                      RecordCase{1022, 7, 8, 2, 10, 52, 10}, RecordCase{1023, 7, 8, 2, 12, 52, 12},
                      RecordCase{1024, 7, 8, 2, 10, 52, 10}, RecordCase{1025, 7, 8, 999, 0, 52, 0},
                      RecordCase{1026, 7, 8, 3, 10, 52, 10}, RecordCase{1027, 7, 8, 3, 12, 52, 12},
                      RecordCase{1028, 7, 8, 3, 10, 52, 10}, RecordCase{1029, 7, 8, 4, 10, 52, 10}),
    [](const auto& info) { return std::to_string(info.param.id); });

// The maporig stored for a screen centre at (0, 0): minus the midpoint of the
// first and last tile centres, plus the centre offset.
TEST(ShippedRecordOrigin, IsTheEditorsValue) {
  // The row counts are odd, so the last row is an even, short one and its last column is cols - 1
  // - 1: 6 for the 8-column map. In y the tile centres span 41 * 1.5 * 6 = 369, and -369 / 2 - 60
  // gives -244.5.
  for (auto [rows, cols, hx, hy, x, y] : {std::tuple{7, 8, 55.0, 41.0, -285.78838324886, -244.5},
                                          std::tuple{5, 9, 61.0, 46.0, -369.79284741596, -198.0}}) {
    const Layout layout{HexLib::layout_pointy, {hx, hy}, {0, 0}};
    const Point first = HexLib::hex_to_pixel(layout, HexLib::roffset_to_cube(HexLib::EVEN, {0, 0}));
    const Point last =
        HexLib::hex_to_pixel(layout, HexLib::roffset_to_cube(HexLib::EVEN, {cols - 1 - rows % 2, rows - 1}));
    // x contains the square root of 3 and is compared with a tolerance; y comes out as an exact
    // multiple of one half, so it must match exactly.
    EXPECT_NEAR(-(first.x + last.x) / 2, x, 1e-10);
    EXPECT_EQ(-(first.y + last.y) / 2 - 60, y);
  }
}

}  // namespace
}  // namespace combat
