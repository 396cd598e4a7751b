/*
 * Turns the description's table into one code per tile in two passes. The hexadecimal text first
 * opens tiles that start out blocked, then the numeric keys put building positions over them, so a
 * valid building entry wins over its bit. The building list has to be read between the two,
 * because each position is checked against its length. Both passes count tiles from the top row
 * and flip the row to store it from the bottom. A refusal is thrown as a DataFailure at the field
 * at fault and leaves decode as an error result.
 */
#include "app/models/worldmap/pathgrid/pathminigrid.hpp"

#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

#include "core/format.hpp"

namespace worldmap::pathgrid {
namespace {

// Whole numbers a double holds exactly.
constexpr double kMaxWhole = 9007199254740992.0;  // 2^53

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A cell key as the map tools write it: the decimal text of the number, so
// "0012" and "+3" name no cell.
std::optional<std::int64_t> cellKey(std::string_view key) {
  // Fifteen digits keep the number below 10^15, so the sum below cannot overflow. A lone "0"
  // passes, being the first tile.
  if (key.empty() || key.size() > 15 || (key.size() > 1 && key[0] == '0')) return std::nullopt;
  std::int64_t n = 0;
  for (char c : key) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

// Whether the table gives the key, as null too.
bool given(const core::DataNode& table, std::string_view key) {
  if (table.has(key)) return true;
  const core::Document* doc = table.document();
  // The line map also knows keys written with null, which has() alone would miss; without a
  // document only has() decides.
  return table.isTable() && doc && doc->lines->hasEntry(table.value().asTable(), core::Value(key));
}

std::vector<std::int64_t> readObsid(const core::DataNode& grid) {
  std::vector<std::int64_t> ids;
  // An absent key gives an empty list, while a key written null gets past this test and is refused
  // below as no list.
  if (!given(grid, "obsid")) return ids;
  const core::DataNode list = grid["obsid"];
  if (!list.isArray()) list.fail("expected a list of building ids");
  const std::size_t n = list.length();
  ids.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const core::DataNode v = list.at(i);
    const double d = v.isNumber() ? v.number() : 0;
    // The negated range also catches NaN, and it is tested ahead of the cast, which is undefined
    // for values too large for the integer.
    if (!v.isNumber() || !(d >= 1 && d <= kMaxWhole) || std::floor(d) != d)
      v.fail("expected a building id (a whole number above 0)");
    ids.push_back(static_cast<std::int64_t>(d));
  }
  return ids;
}

}  // namespace

core::Decoded<PathMiniGrid> PathMiniGrid::decode(const core::DataNode& grid, int columns, int rows) {
  try {
    if (!grid.isObject()) grid.fail("expected an object");
    // The product is taken in 64 bits, as two large int sides could overflow. Sides below 1 are
    // refused too, so the divisions by columns below never meet 0.
    if (columns < 1 || rows < 1 || static_cast<std::int64_t>(columns) * rows > kMaxGridTiles)
      grid.fail(core::strprintf("a grid of %d x %d tiles is outside 1 to %lld tiles", columns, rows,
                                static_cast<long long>(kMaxGridTiles)));
    PathMiniGrid out;
    out.columns_ = columns;
    out.rows_ = rows;
    const std::int64_t tiles = static_cast<std::int64_t>(columns) * rows;
    out.cells_.assign(static_cast<std::size_t>(tiles), -1);

    const core::DataNode data = grid["data"];
    if (!given(grid, "data")) data.fail("missing");
    if (!data.isText()) data.fail("expected a text of hexadecimal digits");
    const std::string_view bits = data.text();
    for (std::size_t i = 0; i < bits.size(); ++i) {
      const int digit = hexDigit(bits[i]);
      if (digit < 0) data.fail(core::strprintf("character %zu is not a hexadecimal digit", i + 1));
      for (int b = 0; b < 4; ++b) {
        const std::int64_t cell = static_cast<std::int64_t>(i) * 4 + b;
        // Spare bits of the last digit and digits past the grid open nothing, yet every character
        // must still be hexadecimal.
        if (cell >= tiles) break;
        // The highest bit is the leftmost tile: digit "a" (1010) opens the first and third of its
        // four.
        if ((digit >> (3 - b) & 1) == 0) continue;
        const int x = static_cast<int>(cell % columns);
        // On a grid of 6 x 2, digit 1 with b = 2 is cell 6, which gives x = 0 and y = 2 - 1 - 1 =
        // 0, the left end of the bottom row.
        const int y = rows - 1 - static_cast<int>(cell / columns);
        out.cells_[static_cast<std::size_t>(y) * columns + x] = 0;
      }
    }

    out.obsid_ = readObsid(grid);
    // Every key given, null too: a cell written null is refused, not skipped.
    const core::Document* doc = grid.document();
    for (const core::LineMap::EntryLine& e :
         doc ? doc->lines->entryLines(grid.value().asTable()) : std::span<const core::LineMap::EntryLine>()) {
      const std::optional<std::int64_t> cell = e.key.isText() ? cellKey(e.key.asText()) : std::nullopt;
      if (!cell) continue;
      const core::DataNode value = grid.child(e.key);
      // Tested before the range, so a value that is no number is refused even for a cell beyond
      // the grid.
      if (!value.isNumber()) value.fail("expected the position of a building in obsid");
      if (*cell >= tiles) continue;
      const double pos = value.number();
      if (!(pos >= 0 && pos < static_cast<double>(out.obsid_.size())) || std::floor(pos) != pos) continue;
      const int x = static_cast<int>(*cell % columns);
      const int y = rows - 1 - static_cast<int>(*cell / columns);
      // Shifted by one because 0 already means open: position 0 is stored as 1 and read back as
      // obsid_[0].
      out.cells_[static_cast<std::size_t>(y) * columns + x] = static_cast<std::int32_t>(pos) + 1;
    }
    return out;
  } catch (const core::DataFailure& e) {
    return e.error();
  }
}

}  // namespace worldmap::pathgrid
