#pragma once
// The shipped buff trigger records for tests: the hand-written id list of
// tests/fixtures/battledata and each record as the table-file reader gives
// it (formulas still texts, compareFunc already a function).

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/controls/common/serialize.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/value.hpp"

namespace testsupport {

inline std::optional<std::string> readWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string shippedTriggerPath(double id) {
  return std::string(GAME_SOURCE_DIR) + "/config/buff/triggers/" + core::formatNumber(id);
}

// The ids of the list, in its order (a repeated id stays repeated).
inline std::vector<double> shippedTriggerIds() {
  std::vector<double> ids;
  const std::optional<std::string> text = readWholeFile(GAME_FIXTURES_DIR "/battledata/trigger_ids.txt");
  if (!text) return ids;
  std::istringstream lines(*text);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line[0] != '#') ids.push_back(std::stod(line));
  return ids;
}

// Id -> record of every listed id whose file exists.
inline std::map<double, core::Value> readShippedTriggers() {
  std::map<double, core::Value> records;
  for (double id : shippedTriggerIds())
    if (std::optional<std::string> text = readWholeFile(shippedTriggerPath(id)))
      records.emplace(id, app::Serialize::unserialize(*text));
  return records;
}

inline core::Value recordField(const core::Value& record, std::string_view key) {
  return record.isTable() ? record.asTable().get(key) : core::Value();
}

}  // namespace testsupport
