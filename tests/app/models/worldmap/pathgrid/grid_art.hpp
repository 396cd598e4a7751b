#pragma once
// Map descriptions drawn as text: one line per tile row, the top row first;
// '.' open ground, '#' blocked, a letter a building ('A' is the first id of
// the buildings given, 'B' the second...). Gives the description, its
// walking grid packed as the map tools pack it, and the path finder over it.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/models/worldmap/pathgrid/pathfinder.hpp"
#include "core/json.hpp"
#include "core/whole.hpp"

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

// The finder over a description's walking grid, decoded as a map
// description decodes it (through the one JSON reader, "art.json").
inline worldmap::pathgrid::PathFinder finderOf(const nlohmann::json& description,
                                               worldmap::pathgrid::PathFinder::BuildingOpened opened = {}) {
  core::Decoded<core::Document> doc = core::readJson(description.dump(), "art.json");
  if (!doc) throw std::runtime_error(doc.error().text());
  const core::DataNode root(*doc);
  const double tileWidth = root["tilewidth"].number();
  const double tileHeight = root["tileheight"].number();
  auto grid = worldmap::pathgrid::PathMiniGrid::decode(root["pathminigrid"],
                                                       core::wholeOr(root["width"].number() / tileWidth, 0),
                                                       core::wholeOr(root["height"].number() / tileHeight, 0));
  if (!grid) throw std::runtime_error(grid.error().text());
  return worldmap::pathgrid::PathFinder::create(std::move(*grid), tileWidth, tileHeight, std::move(opened));
}

inline worldmap::pathgrid::PathFinder gridFinder(const std::vector<std::string>& rows, double tileWidth = 32,
                                                 double tileHeight = 32,
                                                 const std::vector<std::int64_t>& buildings = {},
                                                 worldmap::pathgrid::PathFinder::BuildingOpened opened = {}) {
  return finderOf(gridDescription(rows, tileWidth, tileHeight, buildings), std::move(opened));
}

}  // namespace testsupport
