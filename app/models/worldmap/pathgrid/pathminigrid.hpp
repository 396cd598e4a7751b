#pragma once
// The walking grid of a world map, `pathminigrid` of the map description:
// one bit per tile in a text of hexadecimal digits (set: walkable), plus the
// tiles that buildings stand on, each naming its building by position in
// `obsid`. Decoded once into one value per tile; bad input is refused with
// the description's file, the line and the field at fault.

#include <cstdint>
#include <string>
#include <vector>

#include "core/data_error.hpp"
#include "core/document.hpp"

namespace worldmap::pathgrid {

// Cell values: open ground, blocked, or (above 0) the id of the building
// standing on the tile.
inline constexpr std::int64_t kOpenCell = 0;
inline constexpr std::int64_t kBlockedCell = -1;

// A larger grid is refused: every search running at once keeps a few dozen
// bytes per tile.
inline constexpr std::int64_t kMaxGridTiles = std::int64_t{1} << 20;

class PathMiniGrid {
 public:
  // grid: the description's `pathminigrid`, for a map of columns x rows tiles.
  // Tiles past the end of a short `data` are blocked. A tile's entry that
  // points past the end of `obsid` leaves the tile to the bitmap; keys that
  // are not cell numbers are the map tools' own and are skipped.
  static core::Decoded<PathMiniGrid> decode(const core::DataNode& grid, int columns, int rows);

  int columns() const { return columns_; }
  int rows() const { return rows_; }

  // Tile (x, y), row counted from the bottom; the tile must be on the grid.
  std::int64_t valueAt(int x, int y) const {
    const std::int32_t v = cells_[static_cast<std::size_t>(y) * columns_ + x];
    return v > 0 ? obsid_[v - 1] : v;
  }
  // 0-based position in `obsid` of the building on tile (x, y), or -1.
  int buildingIndexAt(int x, int y) const {
    const std::int32_t v = cells_[static_cast<std::size_t>(y) * columns_ + x];
    return v > 0 ? v - 1 : -1;
  }
  const std::vector<std::int64_t>& obsid() const { return obsid_; }
  // The stored code of tile key x + y * columns: -1 blocked, 0 open, k > 0
  // the building at position k - 1 of obsid.
  std::int32_t code(std::size_t key) const { return cells_[key]; }

  // The storage number of tile (x, y): rows from the top, left to right.
  static std::int64_t cellIndex(int x, int y, int columns, int rows) {
    return static_cast<std::int64_t>(rows - 1 - y) * columns + x;
  }

 private:
  int columns_ = 0;
  int rows_ = 0;
  // By tile key x + y * columns: -1 blocked, 0 open, k > 0 building obsid_[k - 1].
  std::vector<std::int32_t> cells_;
  std::vector<std::int64_t> obsid_;
};

}  // namespace worldmap::pathgrid
