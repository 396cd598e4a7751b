#include "app/models/worldmap/pathgrid/pathminigrid.hpp"

#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "core/format.hpp"

namespace worldmap::pathgrid {
namespace {

// Whole numbers a double holds exactly.
constexpr double kMaxWhole = 9007199254740992.0;  // 2^53

[[noreturn]] void fail(const std::string& file, const std::string& path, std::string message) {
  core::failData({file, 0, path, std::move(message)});
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A cell key as the map tools write it: the decimal text of the number, so
// "0012" and "+3" name no cell.
std::optional<std::int64_t> cellKey(std::string_view key) {
  if (key.empty() || key.size() > 15 || (key.size() > 1 && key[0] == '0')) return std::nullopt;
  std::int64_t n = 0;
  for (char c : key) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

std::vector<std::int64_t> readObsid(const nlohmann::json& grid, const std::string& file) {
  std::vector<std::int64_t> ids;
  auto it = grid.find("obsid");
  if (it == grid.end()) return ids;
  const std::string path = "pathminigrid.obsid";
  if (!it->is_array()) fail(file, path, "expected a list of building ids");
  ids.reserve(it->size());
  for (std::size_t i = 0; i < it->size(); ++i) {
    const nlohmann::json& v = (*it)[i];
    const double d = v.is_number() ? v.get<double>() : 0;
    if (!v.is_number() || !(d >= 1 && d <= kMaxWhole) || std::floor(d) != d)
      fail(file, core::strprintf("%s[%zu]", path.c_str(), i + 1), "expected a building id (a whole number above 0)");
    ids.push_back(static_cast<std::int64_t>(d));
  }
  return ids;
}

}  // namespace

core::Decoded<PathMiniGrid> PathMiniGrid::decode(const nlohmann::json& grid, int columns, int rows,
                                                 const std::string& file) {
  try {
    if (!grid.is_object()) fail(file, "pathminigrid", "expected an object");
    if (columns < 1 || rows < 1 || static_cast<std::int64_t>(columns) * rows > kMaxGridTiles)
      fail(file, "pathminigrid",
           core::strprintf("a grid of %d x %d tiles is outside 1 to %lld tiles", columns, rows,
                           static_cast<long long>(kMaxGridTiles)));
    PathMiniGrid out;
    out.columns_ = columns;
    out.rows_ = rows;
    const std::int64_t tiles = static_cast<std::int64_t>(columns) * rows;
    out.cells_.assign(static_cast<std::size_t>(tiles), -1);

    auto data = grid.find("data");
    if (data == grid.end()) fail(file, "pathminigrid.data", "missing");
    if (!data->is_string()) fail(file, "pathminigrid.data", "expected a text of hexadecimal digits");
    const std::string& bits = data->get_ref<const std::string&>();
    for (std::size_t i = 0; i < bits.size(); ++i) {
      const int digit = hexDigit(bits[i]);
      if (digit < 0)
        fail(file, "pathminigrid.data", core::strprintf("character %zu is not a hexadecimal digit", i + 1));
      for (int b = 0; b < 4; ++b) {
        const std::int64_t cell = static_cast<std::int64_t>(i) * 4 + b;
        if (cell >= tiles) break;
        if ((digit >> (3 - b) & 1) == 0) continue;
        const int x = static_cast<int>(cell % columns);
        const int y = rows - 1 - static_cast<int>(cell / columns);
        out.cells_[static_cast<std::size_t>(y) * columns + x] = 0;
      }
    }

    out.obsid_ = readObsid(grid, file);
    for (const auto& [key, value] : grid.items()) {
      const std::optional<std::int64_t> cell = cellKey(key);
      if (!cell) continue;
      const std::string path = "pathminigrid[\"" + key + "\"]";
      if (!value.is_number()) fail(file, path, "expected the position of a building in obsid");
      if (*cell >= tiles) continue;
      const double pos = value.get<double>();
      if (!(pos >= 0 && pos < static_cast<double>(out.obsid_.size())) || std::floor(pos) != pos) continue;
      const int x = static_cast<int>(*cell % columns);
      const int y = rows - 1 - static_cast<int>(*cell / columns);
      out.cells_[static_cast<std::size_t>(y) * columns + x] = static_cast<std::int32_t>(pos) + 1;
    }
    return out;
  } catch (const core::DataFailure& e) {
    return e.error();
  }
}

}  // namespace worldmap::pathgrid
