#pragma once
// Map descriptions drawn as text: one line per tile row, the top row first;
// '.' open ground, '#' blocked, a letter a building ('A' is the first id of
// the buildings given, 'B' the second...). Gives the description that the
// path finder reads, its walking grid packed as the map tools pack it.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/models/worldmap/pathgrid/pathfinder.hpp"

namespace testsupport {

inline nlohmann::json gridDescription(const std::vector<std::string>& rows, double tileWidth = 32,
                                      double tileHeight = 32, const std::vector<std::int64_t>& buildings = {}) {
  const int h = static_cast<int>(rows.size());
  const int w = h == 0 ? 0 : static_cast<int>(rows[0].size());
  nlohmann::json grid = nlohmann::json::object();
  std::string data;
  int digit = 0;
  int cell = 0;
  for (const std::string& row : rows)
    for (char c : row) {
      // Building tiles keep their ground bit clear, as the map tools write them.
      if (c == '.') digit |= 8 >> (cell % 4);
      if (c >= 'A' && c <= 'Z') grid[std::to_string(cell)] = c - 'A';
      if (++cell % 4 == 0) {
        data += "0123456789abcdef"[digit];
        digit = 0;
      }
    }
  if (cell % 4 != 0) data += "0123456789abcdef"[digit];
  grid["data"] = data;
  grid["obsid"] = buildings;
  return {{"width", w * tileWidth},
          {"height", h * tileHeight},
          {"tilewidth", tileWidth},
          {"tileheight", tileHeight},
          {"pathminigrid", grid}};
}

inline worldmap::pathgrid::PathFinder gridFinder(const std::vector<std::string>& rows, double tileWidth = 32,
                                                 double tileHeight = 32,
                                                 const std::vector<std::int64_t>& buildings = {},
                                                 worldmap::pathgrid::PathFinder::BuildingOpened opened = {}) {
  auto made = worldmap::pathgrid::PathFinder::create(gridDescription(rows, tileWidth, tileHeight, buildings),
                                                     "art.json", std::move(opened));
  if (!made) throw std::runtime_error(made.error().text());
  return std::move(made).value();
}

}  // namespace testsupport
