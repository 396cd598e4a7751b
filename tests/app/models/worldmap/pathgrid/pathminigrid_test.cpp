/*
 * Decodes small grid texts with PathMiniGrid::decode and compares either the drawn result or the
 * exact error text. decodeGrid wraps a grid text in a one-field document and hands back a grid or
 * an error, and draw turns a decoded grid into strings that can be read like the map. Accepted
 * grids, refused grids and the line numbers in errors are each checked from a table of cases. The
 * tests share no state, since each case decodes its own text with its own size.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/models/worldmap/pathgrid/pathminigrid.hpp"
#include "core/json.hpp"

namespace worldmap::pathgrid {
namespace {

// The grid text as the `pathminigrid` of a description named "map.json",
// through the one JSON reader.
core::Decoded<PathMiniGrid> decodeGrid(const std::string& grid, int columns, int rows) {
  core::Decoded<core::Document> doc = core::readJson("{\"pathminigrid\": " + grid + "}", "map.json");
  if (!doc) return doc.error();
  return PathMiniGrid::decode(core::DataNode(*doc)["pathminigrid"], columns, rows);
}

// The decoded grid drawn as the tests draw maps: top row first, '.' open,
// '#' blocked, 'A' + k the building obsid[k].
std::vector<std::string> draw(const PathMiniGrid& grid) {
  std::vector<std::string> rows;
  // y counts from the bottom, so the walk starts at the highest y to put the top row first. With
  // "9" on 2 x 2 the bits 1001 fill the top row as ".#" and the bottom one as "#.".
  for (int y = grid.rows() - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < grid.columns(); ++x) {
      const int b = grid.buildingIndexAt(x, y);
      // The building is asked for before the cell value, because a building tile's value is its
      // building id and not kOpenCell; tested the other way round it would be drawn as '#'.
      row += b >= 0 ? static_cast<char>('A' + b) : grid.valueAt(x, y) == kOpenCell ? '.' : '#';
    }
    rows.push_back(row);
  }
  return rows;
}

struct DecodeCase {
  const char* name;
  const char* grid;
  int columns;
  int rows;
  std::vector<std::string> expected;
};

// A set bit is an open tile and the highest bit of a digit comes first: 8 is 1000 and draws
// ".###", while "aF" is 1010 1111 and draws ".#.#....".
TEST(PathMiniGrid, DecodesBitsRowsFromTheTopAndBuildingEntries) {
  // Positions in obsid count from 0 here, so "2": 1 with [7, 1001] puts the second building on
  // cell 2, drawn 'B'. With [7] alone position 1 does not exist, and the tile keeps what its bit
  // says.
  const DecodeCase cases[] = {
      {"digit 8 on 4 x 1", R"({"data": "8"})", 4, 1, {".###"}},
      {"digits of either case", R"({"data": "aF"})", 8, 1, {".#.#...."}},
      {"cells run from the top row", R"({"data": "9"})", 2, 2, {".#", "#."}},
      {"tiles past a short data are blocked", R"({"data": "f"})", 4, 2, {"....", "####"}},
      {"no data digits at all", R"({"data": ""})", 2, 1, {"##"}},
      {"digits past the grid are ignored", R"({"data": "fff"})", 2, 2, {"..", ".."}},
      {"a building entry names obsid by position", R"({"data": "0", "2": 1, "obsid": [7, 1001]})", 4, 1, {"##B#"}},
      {"an entry past the end of obsid keeps the bitmap",
       R"({"data": "c", "1": 1, "2": 1, "obsid": [7]})",
       4,
       1,
       {"..##"}},
      {"a whole float is a position", R"({"data": "0", "3": 0.0, "obsid": [7]})", 4, 1, {"###A"}},
      {"a fractional or negative position keeps the bitmap",
       R"({"data": "f", "0": 0.5, "1": -1, "obsid": [7]})",
       4,
       1,
       {"...."}},
      {"keys that are not cell numbers are skipped",
       R"({"data": "f", "01": 0, "+2": 0, "9": 0, "split": 0, "obsid": [7]})",
       4,
       1,
       {"...."}},
      {"no obsid: no buildings", R"({"data": "f", "1": 0})", 4, 1, {"...."}},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto grid = decodeGrid(c.grid, c.columns, c.rows);
    // A refused grid ends the whole test here, since there would be no grid to draw; a wrong
    // drawing lets the remaining cases run.
    ASSERT_TRUE(grid) << grid.error().text();
    EXPECT_EQ(draw(*grid), c.expected);
  }
}

TEST(PathMiniGrid, BuildingTilesGiveTheBuildingIdAsCellValue) {
  auto grid = decodeGrid(R"({"data": "f", "2": 1, "obsid": [7, 1001001]})", 4, 1);
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->valueAt(2, 0), 1001001);
  EXPECT_EQ(grid->valueAt(1, 0), kOpenCell);
  // Cell numbers run from the top row: y 0 of 3 rows has two full rows of 4 before it, so the cell
  // is 2 * 4 + 1 = 9.
  EXPECT_EQ(PathMiniGrid::cellIndex(1, 0, 4, 3), 9);  // bottom row, second column
}

struct RefusalCase {
  const char* grid;
  int columns;
  int rows;
  const char* error;
};

TEST(PathMiniGrid, RefusesBadGridsNamingTheFileAndField) {
  // Positions inside messages count from 1, unlike those in the entries: the 0 in [3, 0] is
  // reported as obsid[2], and the 'g' of "f0g" as character 3. The size limit is on the product:
  // 1024 x 1025 is 1049600, one row of 1024 above 1048576.
  const RefusalCase cases[] = {
      {R"([1, 2])", 2, 2, "map.json:1: pathminigrid: expected an object"},
      {R"({"obsid": []})", 2, 2, "map.json:1: pathminigrid.data: missing"},
      {R"({"data": 15})", 2, 2, "map.json:1: pathminigrid.data: expected a text of hexadecimal digits"},
      {R"({"data": "f0g"})", 2, 2, "map.json:1: pathminigrid.data: character 3 is not a hexadecimal digit"},
      {R"({"data": "f", "obsid": {"a": 1}})", 2, 2, "map.json:1: pathminigrid.obsid: expected a list of building ids"},
      {R"({"data": "f", "obsid": [3, 0]})", 2, 2,
       "map.json:1: pathminigrid.obsid[2]: expected a building id (a whole number above 0)"},
      {R"({"data": "f", "obsid": [2.5]})", 2, 2,
       "map.json:1: pathminigrid.obsid[1]: expected a building id (a whole number above 0)"},
      {R"({"data": "f", "obsid": ["7"]})", 2, 2,
       "map.json:1: pathminigrid.obsid[1]: expected a building id (a whole number above 0)"},
      {R"({"data": "f", "3": "0", "obsid": [7]})", 2, 2,
       "map.json:1: pathminigrid[\"3\"]: expected the position of a building in obsid"},
      {R"({"data": "f"})", 0, 2, "map.json:1: pathminigrid: a grid of 0 x 2 tiles is outside 1 to 1048576 tiles"},
      {R"({"data": "f"})", 1024, 1025,
       "map.json:1: pathminigrid: a grid of 1024 x 1025 tiles is outside 1 to 1048576 tiles"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.grid);
    auto grid = decodeGrid(c.grid, c.columns, c.rows);
    ASSERT_FALSE(grid);
    EXPECT_EQ(grid.error().text(), c.error);
  }
}

TEST(PathMiniGrid, ErrorsNameTheLineOfTheFieldAtFault) {
  const struct {
    const char* grid;
    const char* error;
  } cases[] = {
      {"{\n  \"data\": \"f\",\n  \"obsid\": [\n    7,\n    0\n  ]\n}",
       "map.json:5: pathminigrid.obsid[2]: expected a building id (a whole number above 0)"},
      {"{\n  \"data\": \"f\",\n  \"3\": \"0\"\n}",
       "map.json:3: pathminigrid[\"3\"]: expected the position of a building in obsid"},
      {"{\n  \"data\": \"f\",\n  \"3\": null\n}",
       "map.json:3: pathminigrid[\"3\"]: expected the position of a building in obsid"},
      {"{\n\n  \"data\": \"f0g\"\n}", "map.json:3: pathminigrid.data: character 3 is not a hexadecimal digit"},
      {"{\n  \"data\": null\n}", "map.json:2: pathminigrid.data: expected a text of hexadecimal digits"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.grid);
    // On 2 x 2 the cells are 0 to 3, so the key "3" names the last cell and its value is examined;
    // on a smaller grid it would be skipped as no cell number.
    auto grid = decodeGrid(c.grid, 2, 2);
    ASSERT_FALSE(grid);
    EXPECT_EQ(grid.error().text(), c.error);
  }
}

}  // namespace
}  // namespace worldmap::pathgrid
