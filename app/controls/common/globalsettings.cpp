// The store of the global settings: the table itself, its defaults, the
// kinds of the known keys, and loading and overriding with every check
// passed before anything changes.

#include "app/controls/common/globalsettings.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "app/controls/common/globalsettings_detail.hpp"
#include "core/document.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "engine/file_utils.hpp"

namespace app {

using core::Table;
using core::Value;

using settings_detail::BackendRef;
using settings_detail::fail;
using settings_detail::isWhole;

namespace {

core::Ref<Table> defaults() {
  auto s = Table::make();
  s->set("DEBUG", 1);
  s->set("LANGUAGE", "zh_cn");
  return s;
}

// Built from the defaults on first use, so there is a table to read before any file is loaded.
core::Ref<Table>& settingsRef() {
  static core::Ref<Table> t = defaults();
  return t;
}

// ---- Kinds of the known settings ----

enum class Want { Number, Integer, Boolean, Text, Folder, Resolution, LanguageName, LogLevels };

// lo and hi are read for Want::Integer alone, and both ends are allowed values.
struct KnownSetting {
  const char* key;
  Want want;
  double lo = 0, hi = 0;  // Integer range
};

// A key missing here is not refused: with the "PLATFORM_" prefix it goes to the channel table
// checks, otherwise it is stored with no check of its kind.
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
    {"HTTP_TIMEOUT_SECONDS", Want::Number},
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
    {"CHANNEL_BACKEND_PORT", Want::Integer, 1, 65535},
    {"MORVANT_REPORT_HOST", Want::Text},
    {"MORVANT_REPORT_KEY", Want::Text},
    {"LOG_LEVELS", Want::LogLevels},
    {"WORKING_PATH", Want::Folder},
    {"EXPORT_PATH", Want::Folder},
    {"EDITOR_WORKSPACE_FROM", Want::Text},
    {"EDITOR_WORKSPACE_TO", Want::Text},
    {"IS_EDITOR", Want::Boolean},
};

const KnownSetting* known(std::string_view key) {
  for (const auto& k : kKnown)
    if (key == k.key) return &k;
  return nullptr;
}

// "zh_cn" passes; an empty name, or one with a dot or a separator, does not. The spelled-out
// ranges keep the test independent of the locale.
bool isLanguageName(std::string_view s) {
  // The name becomes part of a file path: letters, digits and "_" only.
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// Checks one setting; field maps are normalised in place. Never puts the
// value into the reason: some settings are secrets.
void checkSetting(std::string_view key, Value& value, const std::string& place, std::vector<BackendRef>& refs) {
  // Nil passes under every key, even an unknown "PLATFORM_" one, because setSetting uses it for
  // removal. A settings file cannot get here with a null, as loadGlobalSettings refuses those
  // first.
  if (value.isNil()) return;
  if (const KnownSetting* k = known(key)) {
    switch (k->want) {
      case Want::Number:
        if (!value.isNumber()) fail(place, "expected a number");
        break;
      case Want::Integer:
        // The whole-number test also keeps out NaN, which would slip through both range
        // comparisons. For SERVER_PORT, 1 and 65535 pass while 0 and 80.5 fail.
        if (!value.isNumber() || !isWhole(value.asNumber()) || value.asNumber() < k->lo || value.asNumber() > k->hi)
          fail(place, core::strprintf("expected a whole number from %.0f to %.0f", k->lo, k->hi));
        break;
      case Want::Boolean:
        if (!value.isBool()) fail(place, "expected true or false");
        break;
      case Want::Text:
        if (!value.isText()) fail(place, "expected a text");
        break;
      case Want::Folder:
        if (!value.isText() || value.asText().empty() ||
            (value.asText().back() != '/' && value.asText().back() != '\\'))
          fail(place, "expected a folder path ending with a separator");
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
          // With all three fields present, a size of 3 leaves no room for a further key, so a
          // misspelt extra is refused too.
          ok = w.isNumber() && w.asNumber() > 0 && h.isNumber() && h.asNumber() > 0 && a.isText() && t.size() == 3;
        }
        if (!ok) fail(place, "expected {\"width\": N, \"height\": N, \"autoscale\": TEXT}");
        break;
      }
      case Want::LogLevels:
        // An empty reason means accepted. The reason is joined to the place as it stands, without
        // the ": " that fail puts between them.
        if (std::string why = core::checkLogLevels(value); !why.empty()) core::raise(place + why);
        break;
    }
    return;
  }
  // Nine is the length of the prefix; substr simply returns less for a shorter key.
  if (key.substr(0, 9) == "PLATFORM_") settings_detail::checkChannelTable(key, value, place, refs);
}

// Works through a lookup given by the caller, so that values still waiting to be stored count as
// well. Any setting holding a non-empty text will do as a backend, not just the CHANNEL_BACKEND_
// ones.
void checkBackends(const std::vector<BackendRef>& refs, const std::function<Value(std::string_view)>& lookup) {
  for (const auto& r : refs) {
    Value host = lookup(r.key);
    if (!host.isText() || host.asText().empty())
      fail(r.place, "backend setting \"" + r.key + "\" is not a text setting");
  }
}

}  // namespace

namespace settings_detail {

[[noreturn]] void fail(const std::string& place, const std::string& why) { core::raise(place + ": " + why); }

// The finite test is needed because floor leaves an infinity equal to itself.
bool isWhole(double n) { return std::isfinite(n) && std::floor(n) == n; }

}  // namespace settings_detail

core::Table& globalSettings() { return *settingsRef(); }

double settingNumber(std::string_view key, double fallback) { return globalSettings().get(key).numberOr(fallback); }

// Returns a copy, so the text outlives a later change of the table.
std::string settingText(std::string_view key, std::string_view fallback) {
  return std::string(globalSettings().get(key).textOr(fallback));
}

void resetGlobalSettings() {
  // In place: callers may hold the table.
  Table& t = globalSettings();
  t.clear();
  defaults()->forEach([&](const Value& k, const Value& v) { t.set(k, v); });
  // The defaults hold no LOG_LEVELS, so this hands nil to the log levels.
  core::setLogLevels(t.get("LOG_LEVELS"));
}

// Works in two phases: everything is read, checked and gathered in entries, and then the table is
// written. Keep any new check ahead of the first set call, or a refused file would leave the
// settings half changed.
void loadGlobalSettings(const std::string& path) {
  auto text = engine::FileUtils::instance().getStringFromFile(path);
  if (!text) core::raise("settings file \"" + path + "\" is missing");
  auto doc = settings_detail::readJson(*text, path);
  if (!doc) core::raise(doc.errorText());
  const core::DataNode root(*doc);
  if (!root.isObject()) core::raise(root.error("the top level must be an object").text());
  if (auto null = settings_detail::findNull(root)) core::raise(null->text());

  std::vector<std::pair<std::string, Value>> entries;
  std::vector<BackendRef> refs;
  int line = 0;  // of the setting being checked; 0 once all are
  try {
    root.forEach([&](const Value& k, const core::DataNode& n) {
      const std::string key(k.asText());
      Value v = n.value();
      // Set before the check, so that the catch below reports the line of the setting that failed.
      line = n.line();
      checkSetting(key, v, key, refs);
      entries.emplace_back(key, std::move(v));
    });
    line = 0;
    // Runs after the loop because a channel table may stand in the file before the host setting it
    // names. The references keep no line, hence the 0 above.
    checkBackends(refs, [&](std::string_view key) {
      for (const auto& [k, v] : entries)
        if (k == key) return v;
      // A backend the file does not name may still come from the settings already in force.
      return globalSettings().get(key);
    });
  } catch (const core::ScriptError& e) {
    // The message names the setting's own place.
    core::raise(core::DataError{path, line, "", e.what()}.text());
  }
  // Only a file that passed every check changes anything.
  for (auto& [k, v] : entries) globalSettings().set(k, std::move(v));
  // Read back from the table rather than from entries, so a file without LOG_LEVELS applies the
  // levels already stored.
  core::setLogLevels(globalSettings().get("LOG_LEVELS"));
}

void setSetting(std::string_view key, core::Value value) {
  if (key.empty()) core::raise("a setting needs a key");
  std::vector<BackendRef> refs;
  std::string place(key);
  // May rewrite value, turning "$after" lists into numbered entries, so what is stored below is
  // the normalised form.
  checkSetting(key, value, place, refs);
  // The new value stands in for its own key, as the table still holds the old one. This has to run
  // before value is moved away.
  checkBackends(refs, [&](std::string_view k) { return k == key ? value : globalSettings().get(k); });
  globalSettings().set(key, std::move(value));
  if (key == "LOG_LEVELS") core::setLogLevels(globalSettings().get(key));
}

bool setSettingFromText(std::string_view keyEqualsValue, std::string& error) {
  // Splits at the first "=", so "A=b=c" sets A to "b=c"; a leading "=" would mean an empty key and
  // is refused.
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
  auto doc = settings_detail::readJson(raw, "");
  // JSON is used unless it is a bare null or a non-text meant for a text setting. SERVER_PORT=8080
  // becomes a number, SERVER_IP=10 stays the text "10", and LANGUAGE="en" loses its quotes.
  // KEY=null becomes the text "null", so this route never removes a key.
  if (doc && !doc->root.isNil() && !(wantsText && !doc->root.isText())) {
    // Places start at the key: "KEY.sub: why".
    if (auto null = settings_detail::findNull(core::DataNode(&*doc, doc->root, core::DataPath(key), 0))) {
      error = core::DataError{"", 0, null->path, null->message}.text();  // a command line has no lines
      return false;
    }
    value = doc->root;
  } else {
    value = Value(raw);
  }
  // setSetting checks before it writes, so a refusal leaves the table as it was. Errors of other
  // types than ScriptError pass through to the caller.
  try {
    setSetting(key, std::move(value));
  } catch (const core::ScriptError& e) {
    error = e.what();
    return false;
  }
  return true;
}

// Each field falls back by itself: a table with just a width keeps the default height and
// autoscale. Such a table can come only from a direct write, as checkSetting demands all three.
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

}  // namespace app
