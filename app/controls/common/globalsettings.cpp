#include "app/controls/common/globalsettings.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <nlohmann/json.hpp>
#include <utility>

#include "core/error.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "engine/file_utils.hpp"

namespace app {
namespace {

using core::Table;
using core::Value;

core::Ref<Table> defaults() {
  auto s = Table::make();
  s->set("DEBUG", 1);
  s->set("LANGUAGE", "zh_cn");
  return s;
}

core::Ref<Table>& settingsRef() {
  static core::Ref<Table> t = defaults();
  return t;
}

[[noreturn]] void fail(const std::string& place, const std::string& why) { core::raise(place + ": " + why); }

// ---- JSON ----

// Settings nest a few levels; a deeper file is refused before it can
// exhaust the stack.
constexpr int kMaxJsonDepth = 64;

Value fromJson(const nlohmann::ordered_json& j, const std::string& place, int depth = 0) {
  if (depth > kMaxJsonDepth) fail(place, "nested too deeply");
  switch (j.type()) {
    case nlohmann::ordered_json::value_t::object: {
      auto t = Table::make();
      for (auto it = j.begin(); it != j.end(); ++it) t->set(it.key(), fromJson(it.value(), place + "." + it.key(), depth + 1));
      return Value(t);
    }
    case nlohmann::ordered_json::value_t::array: {
      auto t = Table::make();
      std::size_t i = 0;
      for (const auto& e : j) t->push(fromJson(e, core::strprintf("%s[%zu]", place.c_str(), i++), depth + 1));
      return Value(t);
    }
    case nlohmann::ordered_json::value_t::string:
      return Value(j.get_ref<const std::string&>());
    case nlohmann::ordered_json::value_t::boolean:
      return Value(j.get<bool>());
    case nlohmann::ordered_json::value_t::number_integer:
      return Value(static_cast<double>(j.get<std::int64_t>()));
    case nlohmann::ordered_json::value_t::number_unsigned:
      return Value(static_cast<double>(j.get<std::uint64_t>()));
    case nlohmann::ordered_json::value_t::number_float:
      return Value(j.get<double>());
    default:
      // null would silently remove a key of a table.
      fail(place, "null is not a setting value");
  }
}

std::optional<nlohmann::ordered_json> parseJson(std::string_view text, std::string* error) {
  try {
    return nlohmann::ordered_json::parse(text.begin(), text.end());
  } catch (const nlohmann::ordered_json::exception& e) {
    // A parse error, or a number too large for a double (out_of_range).
    if (error) {
      // Drop the library's "[json.exception.parse_error.101] " tag; keep its line and column.
      std::string what = e.what();
      auto close = what.find("] ");
      *error = close == std::string::npos ? what : what.substr(close + 2);
    }
    return std::nullopt;
  }
}

// ---- Kinds of the known settings ----

enum class Want { Number, Integer, Boolean, Text, Resolution, LanguageName, LogLevels };

struct KnownSetting {
  const char* key;
  Want want;
  double lo = 0, hi = 0;  // Integer range
};

const KnownSetting kKnown[] = {
    {"DEBUG", Want::Number},
    {"CC_USE_FRAMEWORK", Want::Boolean},
    {"CC_SHOW_FPS", Want::Boolean},
    {"CC_DISABLE_GLOBAL", Want::Boolean},
    {"CC_DESIGN_RESOLUTION", Want::Resolution},
    {"LANGUAGE", Want::LanguageName},
    {"SERVER_IP", Want::Text},
    {"SERVER_PORT", Want::Integer, 1, 65535},
    {"LOGIN_REPLY_TIMEOUT", Want::Number},
    {"DEVELOPER_ACCOUNT", Want::Text},
    {"DEVELOPER_PASSWORD", Want::Text},
    {"DEVELOPER_NETWORK_PREFIX", Want::Text},
    {"DEVELOPER_SERVER_IP", Want::Text},
    {"PLACEHOLDER_ART", Want::Boolean},
    {"FONT", Want::Text},
    {"CHANNEL_BACKEND_1", Want::Text},
    {"CHANNEL_BACKEND_2", Want::Text},
    {"CHANNEL_BACKEND_3", Want::Text},
    {"REVIEW_BACKEND_HOST", Want::Text},
    {"MORVANT_APP_ID", Want::Number},
    {"ORDER_SIGN_SHIFT", Want::Integer, 0, 31},
    {"LOG_LEVELS", Want::LogLevels},
};

const KnownSetting* known(std::string_view key) {
  for (const auto& k : kKnown)
    if (key == k.key) return &k;
  return nullptr;
}

enum class Rows { Endpoint, FieldMap, CodeList, Text, True };

struct ChannelTable {
  const char* key;
  Rows rows;
};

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

bool isWhole(double n) { return std::isfinite(n) && std::floor(n) == n; }

// A backend setting that an endpoint names, checked once every key is known.
struct BackendRef {
  std::string place;
  std::string key;
};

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
      fail(place, "an endpoint is {\"backend\": SETTING, \"path\": TEXT}, not \"" + core::toDisplayText(k) + "\"");
    }
  });
  if (!backend || !path) fail(place, "an endpoint needs both \"backend\" and \"path\"");
}

// JSON cannot key by number: "$after": [[name, rule], ...] becomes the
// numbered entries 1..n.
void normaliseFieldMap(Value& row, const std::string& place) {
  if (!row.isTable()) return;
  Table& t = row.asTable();
  Value after = t.get("$after");
  if (after.isNil()) return;
  if (!after.isTable()) fail(place + ".$after", "a list of [name, rule] pairs");
  if (t.length() > 0) fail(place, "numbered entries and \"$after\" cannot be mixed");
  t.set("$after", Value());
  const Table& list = after.asTable();
  if (list.size() != list.length()) fail(place + ".$after", "a list of [name, rule] pairs");
  for (std::size_t i = 1; i <= list.length(); ++i) t.set(Value(static_cast<double>(i)), list.get(static_cast<double>(i)));
}

// The rule was parsed, so its endpoints are well-formed.
void collectRuleBackends(const FieldRule& r, const std::string& place, std::vector<BackendRef>& refs) {
  if (r.base == FieldRule::Base::Endpoint)
    refs.push_back({place + ".backend", std::string(r.constant.asTable().get("backend").asText())});
  for (const auto& p : r.parts) collectRuleBackends(p, place, refs);
}

// Parses every entry of a field map (named and numbered) once, handing
// each rule to fn with the key it stands under.
void forEachFieldRule(const Value& map, const std::string& place,
                      const std::function<void(const Value& key, const FieldRule& rule)>& fn) {
  if (!map.isTable()) fail(place, "a field map is an object from field name to rule");
  map.asTable().forEach([&](const Value& k, const Value& v) {
    if (k.isText()) {
      fn(k, parseFieldRule(v, place + "." + std::string(k.asText())));
    } else if (k.isNumber()) {
      std::string p = place + "[" + numberText(k.asNumber()) + "]";
      if (!v.isTable() || v.asTable().size() != 2 || !v.asTable().get(1.0).isText())
        fail(p, "a numbered entry is [field name, rule]");
      fn(k, parseFieldRule(v.asTable().get(2.0), p));
    } else {
      fail(place, "field names are texts");
    }
  });
}

void checkChannelRows(const ChannelTable& table, Value& value, const std::string& place, std::vector<BackendRef>& refs) {
  if (!value.isTable()) fail(place, "a channel table is an object keyed by channel key");
  Table& t = value.asTable();
  std::size_t cursor = 0;
  Value channel, row;
  while (t.next(cursor, channel, row)) {
    if (!channel.isText()) fail(place, "a channel table is keyed by channel key texts");
    std::string rowPlace = place + "." + std::string(channel.asText());
    switch (table.rows) {
      case Rows::Endpoint:
        if (!row.isText()) checkEndpoint(row, rowPlace, &refs);
        break;
      case Rows::FieldMap:
        normaliseFieldMap(row, rowPlace);
        forEachFieldRule(row, rowPlace, [&](const Value& k, const FieldRule& rule) {
          collectRuleBackends(rule, rowPlace + "." + core::toDisplayText(k), refs);
        });
        break;
      case Rows::CodeList: {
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
        if (!(row.isBool() && row.asBool())) fail(rowPlace, "true (members of the set)");
        break;
    }
  }
}

bool isLanguageName(std::string_view s) {
  // The name becomes part of a file path: letters, digits and "_" only.
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// Checks one setting; field maps are normalised in place. Never puts the
// value into the reason: some settings are secrets.
void checkSetting(std::string_view key, Value& value, const std::string& place, std::vector<BackendRef>& refs) {
  if (value.isNil()) return;
  if (const KnownSetting* k = known(key)) {
    switch (k->want) {
      case Want::Number:
        if (!value.isNumber()) fail(place, "expected a number");
        break;
      case Want::Integer:
        if (!value.isNumber() || !isWhole(value.asNumber()) || value.asNumber() < k->lo || value.asNumber() > k->hi)
          fail(place, core::strprintf("expected a whole number from %.0f to %.0f", k->lo, k->hi));
        break;
      case Want::Boolean:
        if (!value.isBool()) fail(place, "expected true or false");
        break;
      case Want::Text:
        if (!value.isText()) fail(place, "expected a text");
        break;
      case Want::LanguageName:
        if (!value.isText() || !isLanguageName(value.asText()))
          fail(place, "expected a language file name (letters, digits and \"_\")");
        break;
      case Want::Resolution: {
        bool ok = value.isTable();
        if (ok) {
          const Table& t = value.asTable();
          Value w = t.get("width"), h = t.get("height"), a = t.get("autoscale");
          ok = w.isNumber() && w.asNumber() > 0 && h.isNumber() && h.asNumber() > 0 && a.isText() && t.size() == 3;
        }
        if (!ok) fail(place, "expected {\"width\": N, \"height\": N, \"autoscale\": TEXT}");
        break;
      }
      case Want::LogLevels:
        if (std::string why = core::checkLogLevels(value); !why.empty()) core::raise(place + why);
        break;
    }
    return;
  }
  if (key.substr(0, 9) == "PLATFORM_") {
    for (const auto& table : kChannelTables)
      if (key == table.key) return checkChannelRows(table, value, place, refs);
    fail(place, "unknown channel table");
  }
}

void checkBackends(const std::vector<BackendRef>& refs, const std::function<Value(std::string_view)>& lookup) {
  for (const auto& r : refs) {
    Value host = lookup(r.key);
    if (!host.isText() || host.asText().empty()) fail(r.place, "backend setting \"" + r.key + "\" is not a text setting");
  }
}

// ---- Field rules ----

struct ActionName {
  const char* name;
  FieldAction action;
};
const ActionName kActions[] = {
    {"orderSign", FieldAction::OrderSign},     {"formEncoded", FieldAction::FormEncoded},
    {"yuanText", FieldAction::YuanText},       {"loginType", FieldAction::LoginType},
    {"openKey", FieldAction::OpenKey},         {"channelProductId", FieldAction::ChannelProductId},
    {"serverTime", FieldAction::ServerTime},   {"teamFightPower", FieldAction::TeamFightPower},
};

std::optional<double> codeKey(const Value& k) {
  if (k.isNumber()) return isWhole(k.asNumber()) ? std::optional<double>(k.asNumber()) : std::nullopt;
  if (!k.isText() || k.asText().empty()) return std::nullopt;
  std::string s(k.asText());
  char* end = nullptr;
  long long n = std::strtoll(s.c_str(), &end, 10);
  if (*end != '\0' || s.front() == '+' || std::isspace(static_cast<unsigned char>(s.front()))) return std::nullopt;
  return static_cast<double>(n);
}

FieldRule parseObjectRule(const Table& t, const std::string& place) {
  static const char* const kBases[] = {"number", "text", "setting", "endpoint", "join", "byCode", "action"};
  static const char* const kOthers[] = {"source", "cases", "else", "leaveOutWhen", "default", "divideBy", "asText"};
  int bases = 0;
  t.forEach([&](const Value& k, const Value&) {
    if (!k.isText()) fail(place, "rule keys are texts");
    std::string_view name = k.asText();
    for (const char* b : kBases)
      if (name == b) return void(++bases);
    for (const char* o : kOthers)
      if (name == o) return;
    fail(place, "unknown rule key \"" + std::string(name) + "\"");
  });
  Value source = t.get("source");
  if (bases == 0 && !source.isNil()) bases = 1;
  if (bases != 1)
    fail(place, "a rule needs exactly one of \"source\", \"number\", \"text\", \"setting\", \"endpoint\", \"join\", "
                "\"byCode\", \"action\"");
  if (!source.isNil() && (!source.isText() || source.asText().empty())) fail(place + ".source", "a source name");

  FieldRule r;
  if (Value v = t.get("number"); !v.isNil()) {
    if (!v.isNumber()) fail(place + ".number", "a number");
    r.base = FieldRule::Base::Constant;
    r.constant = v;
  } else if (Value v = t.get("text"); !v.isNil()) {
    if (!v.isText()) fail(place + ".text", "a text");
    r.base = FieldRule::Base::Constant;
    r.constant = v;
  } else if (Value v = t.get("setting"); !v.isNil()) {
    if (!v.isText() || v.asText().empty()) fail(place + ".setting", "a setting key");
    r.base = FieldRule::Base::Setting;
    r.name = v.asText();
  } else if (Value v = t.get("endpoint"); !v.isNil()) {
    checkEndpoint(v, place + ".endpoint", nullptr);
    r.base = FieldRule::Base::Endpoint;
    r.constant = v;
  } else if (Value v = t.get("join"); !v.isNil()) {
    if (!v.isTable() || v.asTable().empty() || v.asTable().size() != v.asTable().length())
      fail(place + ".join", "a list of rules");
    r.base = FieldRule::Base::Join;
    for (std::size_t i = 1; i <= v.asTable().length(); ++i)
      r.parts.push_back(parseFieldRule(v.asTable().get(static_cast<double>(i)), core::strprintf("%s.join[%zu]", place.c_str(), i - 1)));
  } else if (Value v = t.get("byCode"); !v.isNil()) {
    if (!v.isText() || v.asText().empty()) fail(place + ".byCode", "a source name");
    r.base = FieldRule::Base::ByCode;
    r.name = v.asText();
    Value cases = t.get("cases");
    if (!cases.isTable() || cases.asTable().empty()) fail(place + ".cases", "an object from code to rule");
    cases.asTable().forEach([&](const Value& k, const Value& rule) {
      auto code = codeKey(k);
      if (!code) fail(place + ".cases", "\"" + core::toDisplayText(k) + "\" is not a whole-number code");
      r.codes.push_back(*code);
      r.parts.push_back(parseFieldRule(rule, place + ".cases." + core::toDisplayText(k)));
    });
    if (Value e = t.get("else"); !e.isNil()) {
      r.parts.push_back(parseFieldRule(e, place + ".else"));
      r.hasElse = true;
    }
  } else if (Value v = t.get("action"); !v.isNil()) {
    r.base = FieldRule::Base::Action;
    for (const auto& a : kActions)
      if (v.isText() && v.asText() == a.name) r.action = a.action;
    if (r.action == FieldAction::None) fail(place + ".action", "unknown action \"" + core::toDisplayText(v) + "\"");
    if (r.action == FieldAction::FormEncoded) {
      if (source.isNil()) fail(place, "formEncoded needs a \"source\"");
      r.name = source.asText();
    } else if (!source.isNil()) {
      fail(place, "only formEncoded takes a \"source\"");
    }
  } else {
    r.base = FieldRule::Base::Source;
    r.name = source.asText();
  }
  if (!source.isNil() && r.base != FieldRule::Base::Source && r.base != FieldRule::Base::Action)
    fail(place, "\"source\" cannot go with another base");
  if (r.base != FieldRule::Base::ByCode && (t.has("cases") || t.has("else")))
    fail(place, "\"cases\" and \"else\" belong to \"byCode\"");

  if (Value v = t.get("leaveOutWhen"); !v.isNil()) {
    bool ok = v.isTable() && v.asTable().size() == 2;
    Value src, in;
    if (ok) {
      src = v.asTable().get("source");
      in = v.asTable().get("in");
      ok = src.isText() && !src.asText().empty() && in.isTable() && in.asTable().size() == in.asTable().length() &&
           !in.asTable().empty();
    }
    if (ok)
      for (const auto& c : in.asTable().arrayPart()) ok = ok && c.isNumber();
    if (!ok) fail(place + ".leaveOutWhen", "{\"source\": NAME, \"in\": [numbers]}");
    r.leaveOutCode = src.asText();
    for (const auto& c : in.asTable().arrayPart()) r.leaveOutValues.push_back(c.asNumber());
  }
  if (Value v = t.get("default"); !v.isNil()) {
    if (!v.isNumber() && !v.isText()) fail(place + ".default", "a number or a text");
    r.fallback = v;
  }
  if (Value v = t.get("divideBy"); !v.isNil()) {
    if (!v.isNumber() || v.asNumber() == 0) fail(place + ".divideBy", "a number other than 0");
    r.divideBy = v.asNumber();
  }
  if (Value v = t.get("asText"); !v.isNil()) {
    if (!v.isBool()) fail(place + ".asText", "true or false");
    r.asText = v.asBool();
  }
  return r;
}

}  // namespace

core::Table& globalSettings() { return *settingsRef(); }

double settingNumber(std::string_view key, double fallback) { return globalSettings().get(key).numberOr(fallback); }

std::string settingText(std::string_view key, std::string_view fallback) {
  return std::string(globalSettings().get(key).textOr(fallback));
}

void resetGlobalSettings() {
  // In place: callers may hold the table.
  Table& t = globalSettings();
  t.clear();
  defaults()->forEach([&](const Value& k, const Value& v) { t.set(k, v); });
  core::setLogLevels(t.get("LOG_LEVELS"));
}

core::Value valueFromJson(std::string_view json, std::string_view what) {
  std::string error;
  auto j = parseJson(json, &error);
  if (!j) core::raise(std::string(what) + ": malformed JSON: " + error);
  return fromJson(*j, std::string(what));
}

void loadGlobalSettings(const std::string& path) {
  auto text = engine::FileUtils::instance().getStringFromFile(path);
  if (!text) core::raise("settings file \"" + path + "\" is missing");
  std::string error;
  auto j = parseJson(*text, &error);
  if (!j) core::raise("settings file \"" + path + "\": malformed JSON: " + error);
  if (!j->is_object()) core::raise("settings file \"" + path + "\": the top level must be an object");

  const std::string file = "settings file \"" + path + "\": ";
  std::vector<std::pair<std::string, Value>> entries;
  std::vector<BackendRef> refs;
  try {
    for (auto it = j->begin(); it != j->end(); ++it) {
      Value v = fromJson(it.value(), it.key());
      checkSetting(it.key(), v, it.key(), refs);
      entries.emplace_back(it.key(), std::move(v));
    }
    checkBackends(refs, [&](std::string_view key) {
      for (const auto& [k, v] : entries)
        if (k == key) return v;
      return globalSettings().get(key);
    });
  } catch (const core::ScriptError& e) {
    core::raise(file + e.what());
  }
  // Only a file that passed every check changes anything.
  for (auto& [k, v] : entries) globalSettings().set(k, std::move(v));
  core::setLogLevels(globalSettings().get("LOG_LEVELS"));
}

void setSetting(std::string_view key, core::Value value) {
  if (key.empty()) core::raise("a setting needs a key");
  std::vector<BackendRef> refs;
  std::string place(key);
  checkSetting(key, value, place, refs);
  checkBackends(refs, [&](std::string_view k) { return k == key ? value : globalSettings().get(k); });
  globalSettings().set(key, std::move(value));
  if (key == "LOG_LEVELS") core::setLogLevels(globalSettings().get(key));
}

bool setSettingFromText(std::string_view keyEqualsValue, std::string& error) {
  auto eq = keyEqualsValue.find('=');
  if (eq == std::string_view::npos || eq == 0) {
    error = "a setting is given as KEY=VALUE";
    return false;
  }
  std::string key(keyEqualsValue.substr(0, eq));
  std::string_view raw = keyEqualsValue.substr(eq + 1);
  Value value;
  const KnownSetting* k = known(key);
  bool wantsText = k && (k->want == Want::Text || k->want == Want::LanguageName);
  auto j = parseJson(raw, nullptr);
  if (j && !j->is_null() && !(wantsText && !j->is_string())) {
    try {
      value = fromJson(*j, key);
    } catch (const core::ScriptError& e) {
      error = e.what();
      return false;
    }
  } else {
    value = Value(raw);
  }
  try {
    setSetting(key, std::move(value));
  } catch (const core::ScriptError& e) {
    error = e.what();
    return false;
  }
  return true;
}

DesignResolution designResolution() {
  DesignResolution r;
  Value v = globalSettings().get("CC_DESIGN_RESOLUTION");
  if (v.isTable()) {
    r.width = static_cast<float>(v.asTable().get("width").numberOr(r.width));
    r.height = static_cast<float>(v.asTable().get("height").numberOr(r.height));
    r.autoscale = v.asTable().get("autoscale").textOr(r.autoscale);
  }
  return r;
}

std::string designResolutionPolicy(float, float) {
  // 4:3 screens (width / height <= 1.34) were once a case of their own;
  // they keep the fixed height like every other screen.
  return "FIXED_HEIGHT";
}

core::Value channelEntry(std::string_view table, std::string_view channel) {
  Value t = globalSettings().get(table);
  if (!t.isTable()) return {};
  return t.asTable().get(channel);
}

std::optional<std::string> endpointText(const core::Value& endpoint) {
  if (endpoint.isText()) return std::string(endpoint.asText());
  if (!endpoint.isTable()) return std::nullopt;
  Value backend = endpoint.asTable().get("backend"), path = endpoint.asTable().get("path");
  if (!backend.isText() || !path.isText()) return std::nullopt;
  Value host = globalSettings().get(backend.asText());
  if (!host.isText() || host.asText().empty()) return std::nullopt;
  return core::strprintf("http://%.*s:%d/%.*s", static_cast<int>(host.asText().size()), host.asText().data(),
                         kChannelBackendPort, static_cast<int>(path.asText().size()), path.asText().data());
}

std::optional<std::string> channelEndpoint(std::string_view table, std::string_view channel) {
  return endpointText(channelEntry(table, channel));
}

FieldRule parseFieldRule(const core::Value& rule, const std::string& place) {
  FieldRule r;
  if (rule.isText()) {
    if (rule.asText().empty()) fail(place, "an empty source name");
    r.base = FieldRule::Base::Source;
    r.name = rule.asText();
    return r;
  }
  if (rule.isNumber()) {
    r.base = FieldRule::Base::Constant;
    r.constant = rule;
    return r;
  }
  if (rule.isTable()) return parseObjectRule(rule.asTable(), place);
  fail(place, "a rule is a source name, a number or a rule object");
}

void checkFieldMap(const core::Value& map, const std::string& place) {
  forEachFieldRule(map, place, [](const Value&, const FieldRule&) {});
}

std::string numberText(double n) {
  // Exact for every whole number a double carries (64-bit player ids up to 2^53).
  if (isWhole(n) && std::fabs(n) < 9.0e18) return core::strprintf("%lld", static_cast<long long>(n));
  return core::strprintf("%.14g", n);
}

}  // namespace app
