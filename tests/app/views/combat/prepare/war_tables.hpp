#pragma once
// The war map's tables as the castellan line-up reaches them through the
// war-map manager: every city from 70 to 89 has the garrison file of its own
// id, whose entries a test sets by city.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/format.hpp"

namespace preparetest {

struct WarTables {
  static inline std::map<double, std::vector<std::pair<double, double>>> garrison;  // city -> (team, amount)
  static std::optional<std::string> read(std::string_view name) {
    if (name == "config/war/warmap") {
      std::string out = "{";
      for (int id = 70; id < 90; ++id)
        out += "[" + std::to_string(id) + "] = {name = \"c\", level = 1, army = " + std::to_string(id) + "}, ";
      return out + "}";
    }
    const std::string_view folder = "config/war/warcityarmy/";
    if (!name.starts_with(folder)) return std::nullopt;
    auto it = garrison.find(std::strtod(std::string(name.substr(folder.size())).c_str(), nullptr));
    if (it == garrison.end()) return std::nullopt;
    std::string out = "{";
    for (const auto& [team, amount] : it->second)
      out += "{teamId = " + core::formatNumber(team) + ", amount = " + core::formatNumber(amount) + "}, ";
    return out + "}";
  }
};

}  // namespace preparetest
