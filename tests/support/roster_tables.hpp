#pragma once
// The least table files the hero and soldier models start from, for typed
// fakes that answer the rest themselves.

#include <optional>
#include <string>
#include <string_view>

namespace testsupport {

// The hero model's growth tables: one row each.
inline std::optional<std::string> heroGrowthStart(std::string_view name) {
  if (name == "config/hero/skillposopen") return std::string("{{quality = 0, pos = 1, star = 0}}");
  if (name == "config/hero/herostarupgrade") return std::string("{{quality = 0, star = 0, talentGrow = 1000}}");
  if (name == "config/heroexp/exp") return std::string("{[0] = {1}}");
  for (const char* table : {"config/hero/skillupgrade", "config/hero/exskillupgrade", "config/hero/heroaddexp"})
    if (name == table) return std::string("{}");
  return std::nullopt;
}

// The soldier model's race list and carry row; nothing else.
inline std::optional<std::string> soldierStartTables(std::string_view name) {
  if (name == "config/soldier/barracklv") return std::string("{{}}");
  if (name == "config/soldier/soldiercarry") return std::string("{{level = 1, carry = 1}}");
  return std::nullopt;
}

}  // namespace testsupport
