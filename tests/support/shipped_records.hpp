#pragma once
// The records of a shipped table family (config/FAMILY/ID of the source
// tree), in file name order, schema.json left out: what tests that hold
// every shipped record to a rule walk. A record that does not read as a
// table stays in the list as nil, for the test to report.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/controls/common/recordfamily.hpp"
#include "core/value.hpp"

namespace testsupport {

struct ShippedRecord {
  std::string file;
  core::Value record;
};

inline std::vector<ShippedRecord> shippedRecords(const std::string& family) {
  const app::FileReader reader = app::configFolderReader(GAME_SOURCE_DIR "/config");
  std::vector<std::string> files;
  for (const auto& f : std::filesystem::directory_iterator(std::string(GAME_SOURCE_DIR "/config/") + family))
    if (f.path().filename() != "schema.json") files.push_back(f.path().filename().string());
  std::sort(files.begin(), files.end());
  std::vector<ShippedRecord> out;
  for (std::string& file : files) {
    core::Value record = app::readRecord(reader, "config/" + family + "/" + file);
    out.push_back({std::move(file), record.isTable() ? record : core::Value()});
  }
  return out;
}

}  // namespace testsupport
