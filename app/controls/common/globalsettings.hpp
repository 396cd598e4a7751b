#pragma once
// The global settings table (debug level, LANGUAGE, SERVER_IP, SERVER_PORT,
// the per-channel tables). Compiled-in defaults until the settings file is
// loaded; after start-up only overrides for tests, the command line and the
// review-build endpoints write it. Main thread only.
//
// Every key of the file and its meaning: docs/settings.md.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/table.hpp"

namespace app {

core::Table& globalSettings();
// Whole-number setting, or fallback when unset or not a number.
double settingNumber(std::string_view key, double fallback);
std::string settingText(std::string_view key, std::string_view fallback);

// Reads the settings file (a JSON object) through the file utilities and
// sets each of its keys; keys the file does not name keep their values.
// A missing, malformed or ill-typed file raises a ScriptError naming the
// file and the place, and changes nothing.
void loadGlobalSettings(const std::string& path);
// One setting, checked as the file's keys are; raises a ScriptError on a
// value of the wrong kind or an unknown channel table or field rule. A nil
// value removes the key.
void setSetting(std::string_view key, core::Value value);
// "KEY=VALUE": the value is read as JSON when it parses, else as text (a
// setting that takes a text keeps the text as typed, so "DEVELOPER_ACCOUNT=17053"
// stays a text). False with a reason in error when it is refused; the value
// itself is never repeated in the reason.
bool setSettingFromText(std::string_view keyEqualsValue, std::string& error);
// Back to the compiled-in defaults (tests).
void resetGlobalSettings();

// JSON text to a value: objects become tables with text keys, arrays lists
// 1..n, numbers and texts keep their kinds. Raises a ScriptError with
// "line:column" on bad JSON; what names the source in the text.
core::Value valueFromJson(std::string_view json, std::string_view what);

// Design resolution of CC_DESIGN_RESOLUTION (1136 x 640 when unset).
struct DesignResolution {
  float width = 1136;
  float height = 640;
  std::string autoscale = "FIXED_HEIGHT";
};
DesignResolution designResolution();
// The autoscale policy for a frame size. Always "FIXED_HEIGHT": 4:3 screens
// (width / height <= 1.34) keep the fixed height too, so map scaling by the
// design height holds on every screen.
std::string designResolutionPolicy(float frameWidth, float frameHeight);

// ---- Channel tables ("PLATFORM_" keys, each keyed by channel key) ----

// The row of a channel table for a channel, nil when the table or the row
// is absent.
core::Value channelEntry(std::string_view table, std::string_view channel);

// Every endpoint is an HTTP address on this port of a backend host.
inline constexpr int kChannelBackendPort = 9080;
// The endpoint text of a URL table's row: a row {"backend": KEY, "path": P}
// gives "http://" + setting KEY + ":9080/" + P; a text row stands for itself.
// Nothing when the row, or the backend setting, is absent.
std::optional<std::string> channelEndpoint(std::string_view table, std::string_view channel);
// The endpoint text of a {"backend", "path"} row (also used by field rules).
std::optional<std::string> endpointText(const core::Value& endpoint);

// ---- Field rules: the declarative values of the field maps ----
//
// A field map is a table from output name to rule. A rule is a text (a
// source name), a number (a number constant) or a table with exactly one
// base key and optional modifiers; numbered entries {name, rule} run after
// the named ones (in JSON: "$after": [[name, rule], ...]).

enum class FieldAction {
  None,
  OrderSign,         // playerId ^ (productId << ORDER_SIGN_SHIFT) ^ priceCent, signed 32-bit
  FormEncoded,       // the source text form-encoded
  YuanText,          // priceCent / 100 with two decimals
  LoginType,         // "hv" / "rj" / "none" from platform
  OpenKey,           // payToken / accessToken / "none" from platform
  ChannelProductId,  // the payment template's product id for platName
  ServerTime,        // whole server seconds
  TeamFightPower,    // fight power of the teams in positions 1 to 3
};

struct FieldRule {
  enum class Base { Source, Constant, Setting, Endpoint, Join, ByCode, Action };
  Base base = Base::Source;
  std::string name;        // Source: source name; Setting: key; ByCode: code source; Action: input source
  core::Value constant;    // Constant; Endpoint: the {"backend", "path"} row
  std::vector<FieldRule> parts;  // Join: the parts; ByCode: the case rules, then the else rule
  std::vector<double> codes;     // ByCode: the code of each case rule
  bool hasElse = false;          // ByCode: parts.back() is the else rule
  FieldAction action = FieldAction::None;

  // Modifiers, applied in this order.
  std::string leaveOutCode;           // the rule yields nothing when this source holds
  std::vector<double> leaveOutValues; // one of these numbers
  core::Value fallback;               // given when the base yields nothing
  std::optional<double> divideBy;
  bool asText = false;
};

// Raises a ScriptError "<place>: <why>" on an unknown or ill-formed rule.
FieldRule parseFieldRule(const core::Value& rule, const std::string& place);
// Checks every entry of a field map (named and numbered).
void checkFieldMap(const core::Value& map, const std::string& place);

// Decimal text of a number, without a fraction for a whole number and with
// every digit of a large whole number (player ids).
std::string numberText(double n);

}  // namespace app
