#pragma once
// What the team builders share: ordered walks over the player's records
// and the small table helpers.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/controls/common/mergeinfo.hpp"
#include "core/host.hpp"
#include "core/table.hpp"
#include "core/value.hpp"
#include "packages/mvc/myapp.hpp"

namespace combatteam::detail {

// A field of a table or host record (nothing for anything else).
inline core::Value field(const core::Value& record, std::string_view name) { return app::recordField(record, name); }
inline double number(const core::Value& record, std::string_view name, double fallback = 0) {
  return field(record, name).numberOr(fallback);
}

// The entries 1..n of a list value.
inline std::vector<core::Value> listOf(const core::Value& list) {
  std::vector<core::Value> out;
  if (!list.isTable()) return out;
  const core::Table& t = list.asTable();
  for (std::size_t i = 1; i <= t.length(); ++i) out.push_back(t.get(static_cast<double>(i)));
  return out;
}

inline core::Ref<core::Table> listValue(const std::vector<core::Value>& items) {
  core::Ref<core::Table> t = core::Table::make();
  for (std::size_t i = 0; i < items.size(); ++i) t->set(core::Value(static_cast<double>(i + 1)), items[i]);
  return t;
}

// The player's records of tag (whose field equals value when field is
// given) as (record id, record), by ascending record id.
std::vector<std::pair<double, core::Value>> records(app::MyApp& app, std::string_view tag, const char* field = nullptr,
                                                    double value = 0);
// One record by id, or nothing.
core::Value record(app::MyApp& app, std::string_view tag, double id);

// A skill template as data sees it, or nothing (the skill manager logs a
// missing id).
core::Value skillTemplate(app::MyApp& app, double id);
// The soldier model's template, or nothing (its error reported) when missing.
core::Value soldierTemplate(app::MyApp& app, double tmplId);

// One hero skill entry on its way into a HeroInfo.
struct SkillEntry {
  double tmplId;
  double level;
  double pos;  // class (pos >> 8) tells its origin
};

// The SkillInfo list: entries whose template is missing are left out with
// an error line; the rest sorted by template id, then pos (stable).
core::Ref<core::Table> heroSkills(app::MyApp& app, std::vector<SkillEntry> entries);

// A map's entries in ascending key order (text keys by bytes).
std::vector<std::pair<core::Value, core::Value>> sortedEntries(const core::Value& map);

inline constexpr double kPosTalent = 0x100, kPosEquip = 0x200, kPosExclusive = 0x300, kPosLearnedTalent = 0x400;

}  // namespace combatteam::detail
