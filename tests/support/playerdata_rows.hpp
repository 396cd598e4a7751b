#pragma once
// Model tests over an app with the player-data manager: records of one tag
// pushed as the server would, and the app taken down again. Header-only:
// only tests that link the player-data models include it.

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/models/playerdata/playerdatamgr.hpp"
#include "native/playerdata_wire.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/support/app_reset.hpp"

namespace testsupport {

// The record schema the game ships, as text.
inline std::string shippedSchema() {
  std::ifstream in(std::string(GAME_SOURCE_DIR) + "/config/datastruct/structs.json");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Rows of one tag, values in the schema's field order.
inline void syncRows(playerdata::PlayerDataMgr& data, const std::string& tag,
                     std::vector<native::playerdata::SyncRow> rows) {
  const auto& st = *data.m_tDataStruct.at(tag);
  native::playerdata::SyncTable t{tag, static_cast<double>(st.structtag), std::move(rows), {}};
  data.OnSyncData(*native::playerdata::encodeSyncData({t}, {}));
}

// One record of tag: the named fields, every other field 0 (or "").
inline void syncRecord(playerdata::PlayerDataMgr& data, const std::string& tag, double id,
                       const std::vector<std::pair<std::string, core::Value>>& fields) {
  native::playerdata::SyncRow row{id, {}};
  for (const auto& f : data.m_tDataStruct.at(tag)->fields) {
    core::Value v = f.type == native::playerdata::FieldType::String ? core::Value("") : core::Value(0);
    for (const auto& [name, given] : fields)
      if (name == f.name) v = given;
    row.values.push_back(v);
  }
  syncRows(data, tag, {std::move(row)});
}

// Records of one tag pushed as the server would: id -> fields by name,
// every other field 0 (or "").
inline void syncRecords(playerdata::PlayerDataMgr& data, const std::string& tag,
                        const std::vector<std::pair<double, std::map<std::string, core::Value>>>& rows) {
  std::vector<native::playerdata::SyncRow> out;
  for (const auto& [id, fields] : rows) {
    native::playerdata::SyncRow r{id, {}};
    for (const auto& f : data.m_tDataStruct.at(tag)->fields) {
      auto it = fields.find(f.name);
      r.values.push_back(it != fields.end()                                ? it->second
                         : f.type == native::playerdata::FieldType::String ? core::Value("")
                                                                           : core::Value(0));
    }
    out.push_back(std::move(r));
  }
  syncRows(data, tag, std::move(out));
}

// Drops the app object and every registry it filled.
inline void dropApp(core::Ref<app::MyApp>& app) {
  app = nullptr;
  app::AppStatic = nullptr;
  app::setAppHost(nullptr);
  resetAppSingletons();
}

}  // namespace testsupport
