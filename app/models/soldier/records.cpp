#include "app/models/soldier/records.hpp"

#include <algorithm>
#include <utility>

#include "app/controls/common/mergeinfo.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/table.hpp"

namespace soldier {

std::vector<core::Ref<core::HostObject>> sortedRecords(const playerdata::PlayerDataMgr& data, std::string_view tag,
                                                       const char* field, double value) {
  const core::Table* filter = field ? playerdata::fieldFilter(field, core::Value(value)) : nullptr;
  std::vector<std::pair<double, core::Ref<core::HostObject>>> rows;
  data.ForEachPlayerData(tag, filter, [&](const core::Value& k, const core::Value& v) {
    if (v.isHost()) rows.emplace_back(k.numberOr(0), v.hostRef());
  });
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<core::Ref<core::HostObject>> out;
  out.reserve(rows.size());
  for (auto& r : rows) out.push_back(std::move(r.second));
  return out;
}

double num(const core::Value& record, std::string_view name) { return app::recordField(record, name).numberOr(0); }

}  // namespace soldier
