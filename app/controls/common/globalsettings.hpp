#pragma once
// The global settings table (debug level, LANGUAGE, SERVER_IP, SERVER_PORT,
// the per-channel tables). Defaults until the settings file is loaded.

#include "core/table.hpp"

namespace app {

core::Table& globalSettings();
// Whole-number setting, or fallback when unset or not a number.
double settingNumber(std::string_view key, double fallback);
std::string settingText(std::string_view key, std::string_view fallback);

}  // namespace app
