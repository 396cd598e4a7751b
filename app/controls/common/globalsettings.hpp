#pragma once
// The global settings table (debug level, LANGUAGE, SERVER_IP, SERVER_PORT,
// the per-channel tables). Compiled-in defaults until the settings file is
// loaded; after start-up only overrides for tests, the command line and the
// review-build endpoints write it. Main thread only. The JSON reading,
// the channel tables and the field rules have headers of their own, all
// included here.
//
// Every key of the file and its meaning: docs/settings.md.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/controls/common/globalsettings_channels.hpp"
#include "app/controls/common/globalsettings_fieldrules.hpp"
#include "app/controls/common/globalsettings_json.hpp"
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

}  // namespace app
