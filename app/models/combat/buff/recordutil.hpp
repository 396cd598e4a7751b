#pragma once
// Reading battle records: numbers, tables and lists of a core::Value.

#include <optional>
#include <string>

#include "app/models/combat/combatenum.hpp"
#include "core/format.hpp"

#include "core/table.hpp"
#include "core/value.hpp"

namespace combat::record {

// The field of a table; nothing when rec is not a table.
inline core::Value field(const core::Value& rec, const char* key) {
  return rec.isTable() ? rec.asTable().get(key) : core::Value();
}

inline std::optional<double> number(const core::Value& v) {
  if (v.isNumber()) return v.asNumber();
  return std::nullopt;
}

inline double numberOr(const core::Value& rec, const char* key, double fallback) {
  return field(rec, key).numberOr(fallback);
}

// True when list (a table) holds the number v in its list part.
inline bool listHas(const core::Value& list, double v) {
  if (!list.isTable()) return false;
  for (const core::Value& item : list.asTable().arrayPart())
    if (item.isNumber() && item.asNumber() == v) return true;
  return false;
}

// The special parameter holding a buff group's time bonus.
inline std::string groupTimeKey(double group) {
  return std::string(CombatEnum::SP_PARAMS::BUFF_GROUP_TIME) + core::formatNumber(group);
}

}  // namespace combat::record
