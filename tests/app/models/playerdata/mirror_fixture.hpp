/*
 * Builds sync messages for a player data mirror and turns what comes out into short texts that a
 * table of cases can compare. The row and table helpers describe the content, and the sync helpers
 * encode it with the schema's structure tags. The fixture owns the mirror and listens for change
 * notifications, keeping those delivered at once apart from those queued for the next frame.
 * Dispatcher and device clock are global, so they are set before each test and cleared after it.
 */
#pragma once
// A mirror over a small fixed schema, a recorder of PLAYERDATA_CHANGE and
// compact texts of change lists and data sets for tables of cases.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/controls/common/notifydefine.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "app/models/playerdata/playerdatamirror.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "engine/clock.hpp"
#include "native/playerdata_wire.hpp"

namespace pdtest {

namespace wire = native::playerdata;

// Rows on the wire give their values by position, so the order of fields here is the order in
// which tests must write them. The teamsoldier rows hang on their team through teamId.
inline constexpr const char* kSchema = R"({
  "hero": {"fields": [{"name": "tmplId", "type": "number"}, {"name": "name", "type": "string"}]},
  "item": {"fields": [{"name": "count", "type": "number"}]},
  "team": {"fields": [{"name": "teamPos", "type": "number"}],
           "subtable": {"teamsoldier": {"bind": "teamId",
                                        "fields": [{"name": "teamId", "type": "number"}, {"name": "num", "type": "number"}]}}},
  "wararmy": {"fields": [{"name": "teamId", "type": "number"}, {"name": "armyPlayerId", "type": "number"},
                         {"name": "cityId", "type": "number"}]},
  "warguidearmy": {"fields": [{"name": "teamId", "type": "number"}, {"name": "armyPlayerId", "type": "number"},
                              {"name": "cityId", "type": "number"}]}
})";

inline const wire::StructMap& schema() {
  // Parsed once, on first use, and shared by all callers.
  static const wire::StructMap s = wire::parseSchema(kSchema, "test schema");
  return s;
}

inline double tagOf(const std::string& t) {
  auto it = schema().find(t);
  // A table outside the schema still gets a number, so a message with an unknown table can be
  // built too.
  return it == schema().end() ? 12345 : static_cast<double>(it->second->structtag);
}

// {tag, {{id, {values...}}, ...}} with the schema's own structure tag.
inline wire::SyncTable table(const std::string& t, std::vector<wire::SyncRow> rows) {
  wire::SyncTable out;
  out.tag = t;
  out.structTag = tagOf(t);
  out.rows = std::move(rows);
  return out;
}

// No filter and an empty filter list are different inputs; the optional keeps them apart.
inline wire::SyncTable filtered(const std::string& t, std::optional<std::vector<wire::SyncFilterEntry>> filter,
                                std::vector<wire::SyncRow> rows) {
  auto out = table(t, std::move(rows));
  out.filter = std::move(filter);
  return out;
}

inline wire::SyncRow hero(double id, double tmplId, const char* name) { return {id, {tmplId, name}}; }

inline core::Ref<native::QelNetMsg> sync(std::vector<wire::SyncTable> tables,
                                         std::vector<wire::SyncDelete> deletes = {}) {
  return wire::encodeSyncData(tables, deletes);
}
inline core::Ref<native::QelNetMsg> syncByFilter(std::vector<wire::SyncTable> tables) {
  return wire::encodeSyncDataByFilter(tables);
}

// An entry is a host object for a changed row or the number 1 for a deleted one. Anything else is
// spelled out with its kind, so it shows up in the failed comparison.
inline std::string entryText(const core::Value& v) {
  if (v.isHost()) return "row";
  if (v.isNumber() && v.asNumber() == 1) return "del";
  return std::string("?") + v.kindName();
}

// "hero{1=row,2=del};item{}", tags and ids sorted.
inline std::string describeChanges(const core::Value& list) {
  // Returned as text, so a wrong value fails the comparison readably instead of breaking the walk.
  if (!list.isTable()) return std::string("not a table: ") + list.kindName();
  std::vector<std::string> tags;
  list.asTable().forEach([&](const core::Value& tag, const core::Value& ids) {
    std::vector<std::pair<double, std::string>> entries;
    if (ids.isTable())
      ids.asTable().forEach(
          [&](const core::Value& id, const core::Value& e) { entries.emplace_back(id.asNumber(), entryText(e)); });
    // Sorted by the numeric id, so 2 comes before 10, and the expected text does not depend on the
    // table's order.
    std::sort(entries.begin(), entries.end());
    std::string s = std::string(tag.textOr("?")) + "{";
    for (std::size_t i = 0; i < entries.size(); ++i)
      s += (i ? "," : "") + core::formatNumber(entries[i].first) + "=" + entries[i].second;
    tags.push_back(s + "}");
  });
  std::sort(tags.begin(), tags.end());
  std::string out;
  for (std::size_t i = 0; i < tags.size(); ++i) out += (i ? ";" : "") + tags[i];
  return out;
}

// "hero[1:101,a 2:102,b]" for the given tags, fields in schema order.
inline std::string describeSet(const playerdata::DataSet& set, std::vector<std::string> tags = {"hero", "item"}) {
  std::string out;
  for (const auto& t : tags) {
    const core::Table* rows = set.find(t);
    // A tag without a table leaves no trace, while a table without rows appears as "hero[]".
    if (!rows) continue;
    std::vector<std::pair<double, std::string>> lines;
    rows->forEach([&](const core::Value& id, const core::Value& v) {
      const auto& row = playerdata::rowOf(v);
      std::string s;
      // Follows the structure and not the row's content, so each field has a fixed place in the
      // text.
      for (const auto& f : row.structure().fields) {
        if (!s.empty()) s += ",";
        s += core::toDisplayText(row.get(f.name));
      }
      lines.emplace_back(id.asNumber(), core::formatNumber(id.asNumber()) + ":" + s);
    });
    std::sort(lines.begin(), lines.end());
    if (!out.empty()) out += " ";
    out += t + "[";
    for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? " " : "") + lines[i].second;
    out += "]";
  }
  return out;
}

class MirrorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Drops listeners and queued notifications before this test adds its own.
    app::NotifyDispatch::Reset();
    // A fixed time, so results do not depend on when the test runs.
    engine::setDeviceClock([] { return std::int64_t{1000}; });
    mirror.setDataStruct(schema());
    // Listeners read the notification's own arguments through curNotifyParam.
    listener = core::function([this](core::Args) {
      auto params = app::NotifyDispatch::curNotifyParam();
      // A notification without arguments is kept as an empty value, so it is still counted.
      delivered.push_back(params.empty() ? core::Value() : params[0]);
    });
    app::NotifyDispatch::AddNotifyListener(core::Value(app::NOTIFY_TAG::PLAYERDATA_CHANGE), listener);
  }
  void TearDown() override {
    // The listener captures this fixture; left registered, it would be called after the fixture is
    // gone.
    app::NotifyDispatch::Reset();
    engine::setDeviceClock({});
  }

  // Delivered at once (DispatchNotification), described.
  std::vector<std::string> takeDelivered() {
    std::vector<std::string> out;
    for (const auto& v : delivered) out.push_back(describeChanges(v));
    // Emptied on each call, so a test sees only what arrived since the last one.
    delivered.clear();
    return out;
  }
  // Queued for the next frame (AddNotification), described and dropped.
  std::vector<std::string> takeQueued() {
    std::vector<std::string> out;
    // Reads the queue directly, without running a frame, so these notifications do not reach the
    // listener.
    for (const auto& n : app::NotifyDispatch::s_NotificationList)
      out.push_back(n.m_Params.empty() ? "" : describeChanges(n.m_Params[0]));
    app::NotifyDispatch::s_NotificationList.clear();
    return out;
  }
  core::Ref<playerdata::PlayerDataRow> row(const std::string& t, double id) {
    auto h = mirror.GetPlayerData(t, id);
    // Empty if the mirror has no such row or the object is of another type, so check it before
    // use.
    return core::Ref<playerdata::PlayerDataRow>(dynamic_cast<playerdata::PlayerDataRow*>(h.get()));
  }
  std::string state(std::vector<std::string> tags = {"hero", "item"}) {
    return describeSet(*mirror.m_tPlayerData, std::move(tags));
  }

  playerdata::PlayerDataMirror mirror;
  core::Ref<core::Callable> listener;
  std::vector<core::Value> delivered;
};

}  // namespace pdtest
