/*
 * Gives the managers short forms for reading tables, finding player records and asking the server
 * clock. Both numberField overloads turn a missing row, a null record or a field that is no number
 * into the fallback, so callers can chain them without checks of their own.
 */
#include "app/models/worldmap/tables.hpp"

#include "app/controls/common/recordfamily.hpp"
#include "app/controls/message/synctimer.hpp"

namespace worldmap {

core::Value readTableFile(const std::string& path) { return app::readRecord(app::gameFileReader(), path); }

core::Ref<core::Table> filterOf(std::string_view field, double value) {
  return core::Table::map({{core::Value(field), core::Value(value)}});
}

core::Ref<core::HostObject> recordWhere(app::MyApp& app, std::string_view tag, std::string_view field, double value) {
  // The local reference keeps the filter alive while GetPlayerDataOne uses the raw pointer.
  auto f = filterOf(field, value);
  return app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne(tag, f.get());
}

double numberField(const core::Value& row, std::string_view field, double fallback) {
  return row.isTable() ? row.asTable().get(field).numberOr(fallback) : fallback;
}

double numberField(const core::Ref<core::HostObject>& record, std::string_view field, double fallback) {
  return record ? record->member(field).numberOr(fallback) : fallback;
}

double serverNow() { return static_cast<double>(app::SyncTimer::GetServerTime().first); }

}  // namespace worldmap
