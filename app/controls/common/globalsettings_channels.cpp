// The channel tables of the settings: which "PLATFORM_" tables there are,
// what their rows hold, and the endpoint addresses of their rows.

#include "app/controls/common/globalsettings_channels.hpp"

#include "app/controls/common/globalsettings.hpp"
#include "app/controls/common/globalsettings_detail.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"

namespace app {

using core::Table;
using core::Value;

using settings_detail::BackendRef;
using settings_detail::fail;
using settings_detail::isWhole;

namespace {

// What the rows of a table must hold; checkChannelRows has one case for each.
enum class Rows { Endpoint, FieldMap, CodeList, Text, True };

struct ChannelTable {
  const char* key;
  Rows rows;
};

// A "PLATFORM_" key missing here is refused by checkChannelTable, so a new channel table needs its
// line here before any file can use it.
const ChannelTable kChannelTables[] = {
    {"PLATFORM_INITURL", Rows::Endpoint},
    {"PLATFORM_INITPARAM", Rows::FieldMap},
    {"PLATFORM_LOGINURL", Rows::Endpoint},
    {"PLATFORM_LOGINPARAM", Rows::FieldMap},
    {"PLATFORM_CHECKGAMEDATA", Rows::CodeList},
    {"PLATFORM_GAMEDATA", Rows::FieldMap},
    {"PLATFORM_PAYCOSTMONEY", Rows::Text},
    {"PLATFORM_PAYURL", Rows::Endpoint},
    {"PLATFORM_PAYURLPARAM", Rows::FieldMap},
    {"PLATFORM_PAYCANCELURL", Rows::Endpoint},
    {"PLATFORM_PAYCANCELURLPARAM", Rows::FieldMap},
    {"PLATFORM_PAYDATA", Rows::FieldMap},
    {"PLATFORM_PAYCOMMITURL", Rows::Endpoint},
    {"PLATFORM_PAYCOMMITPARAM", Rows::FieldMap},
    {"PLATFORM_FACEBOOK", Rows::True},
};

}  // namespace

namespace settings_detail {

// Without refs just the shape is checked. Field rules call it that way, since collectRuleBackends
// gathers their backends after parsing.
void checkEndpoint(const Value& endpoint, const std::string& place, std::vector<BackendRef>* refs) {
  if (!endpoint.isTable()) fail(place, "an endpoint is {\"backend\": SETTING, \"path\": TEXT}");
  const Table& t = endpoint.asTable();
  bool backend = false, path = false;
  t.forEach([&](const Value& k, const Value& v) {
    if (k.isText() && k.asText() == "backend" && v.isText() && !v.asText().empty()) {
      backend = true;
      if (refs) refs->push_back({place + ".backend", std::string(v.asText())});
    } else if (k.isText() && k.asText() == "path" && v.isText()) {
      path = true;
    } else {
      // A known key with the wrong kind of value lands here too: {"backend": 5} is reported as not
      // "backend". An empty backend name is refused likewise, while an empty path is accepted.
      fail(place, "an endpoint is {\"backend\": SETTING, \"path\": TEXT}, not \"" + core::toDisplayText(k) + "\"");
    }
  });
  // The loop refuses what does not belong; the flags catch what is absent, including both in an
  // empty object.
  if (!backend || !path) fail(place, "an endpoint needs both \"backend\" and \"path\"");
}

namespace {

void checkChannelRows(const ChannelTable& table, Value& value, const std::string& place,
                      std::vector<BackendRef>& refs) {
  if (!value.isTable()) fail(place, "a channel table is an object keyed by channel key");
  Table& t = value.asTable();
  std::size_t cursor = 0;
  Value channel, row;
  // The cases below change at most the row's own table and never add or remove keys of t, so the
  // cursor stays valid.
  while (t.next(cursor, channel, row)) {
    if (!channel.isText()) fail(place, "a channel table is keyed by channel key texts");
    std::string rowPlace = place + "." + std::string(channel.asText());
    switch (table.rows) {
      case Rows::Endpoint:
        // A text row is the whole address and names no backend, so it adds nothing to refs.
        if (!row.isText()) checkEndpoint(row, rowPlace, &refs);
        break;
      case Rows::FieldMap:
        // Must come before the rules are parsed, or "$after" would be taken for a field name and
        // its list for a rule.
        normaliseFieldMap(row, rowPlace);
        // The parsed rules are dropped after their backends are noted; the setting keeps the rows
        // in their raw form.
        forEachFieldRule(row, rowPlace, [&](const Value& k, const FieldRule& rule) {
          collectRuleBackends(rule, rowPlace + "." + core::toDisplayText(k), refs);
        });
        break;
      case Rows::CodeList: {
        // Size equal to length means that the entries are exactly 1..n. A list of whole numbers
        // passes, and so does an empty one; {"a": 1} has size 1 but length 0 and fails.
        bool ok = row.isTable() && row.asTable().size() == row.asTable().length();
        if (ok)
          for (const auto& c : row.asTable().arrayPart()) ok = ok && c.isNumber() && isWhole(c.asNumber());
        if (!ok) fail(rowPlace, "a list of event codes");
        break;
      }
      case Rows::Text:
        if (!row.isText()) fail(rowPlace, "a text");
        break;
      case Rows::True:
        // Being in the set is shown by the row being there, so false is refused instead of being
        // read as "not a member".
        if (!(row.isBool() && row.asBool())) fail(rowPlace, "true (members of the set)");
        break;
    }
  }
}

}  // namespace

void checkChannelTable(std::string_view key, Value& value, const std::string& place, std::vector<BackendRef>& refs) {
  for (const auto& table : kChannelTables)
    if (key == table.key) return checkChannelRows(table, value, place, refs);
  fail(place, "unknown channel table");
}

}  // namespace settings_detail

core::Value channelEntry(std::string_view table, std::string_view channel) {
  Value t = globalSettings().get(table);
  if (!t.isTable()) return {};
  return t.asTable().get(channel);
}

// Host and port are looked up on every call, so a changed setting shows in the next address. The
// format supplies the slash before the path: with the default port, a path "pay" ends the address
// in ":9080/pay".
std::optional<std::string> endpointText(const core::Value& endpoint) {
  if (endpoint.isText()) return std::string(endpoint.asText());
  if (!endpoint.isTable()) return std::nullopt;
  Value backend = endpoint.asTable().get("backend"), path = endpoint.asTable().get("path");
  if (!backend.isText() || !path.isText()) return std::nullopt;
  Value host = globalSettings().get(backend.asText());
  if (!host.isText() || host.asText().empty()) return std::nullopt;
  // The lengths are passed along, so the texts need no terminator. The port falls back twice: when
  // the setting is unset or no number, and when the number is not a whole one that fits.
  return core::strprintf("http://%.*s:%d/%.*s", static_cast<int>(host.asText().size()), host.asText().data(),
                         core::wholeOr(settingNumber("CHANNEL_BACKEND_PORT", kChannelBackendPort), kChannelBackendPort),
                         static_cast<int>(path.asText().size()), path.asText().data());
}

std::optional<std::string> channelEndpoint(std::string_view table, std::string_view channel) {
  return endpointText(channelEntry(table, channel));
}

}  // namespace app
