// Marks: a stack taunts enemy soldiers of some types up to a range.
#include <cmath>

#include "app/models/combat/buff/bufffield.hpp"
#include "app/models/combat/buff/buffowner.hpp"
#include "app/models/combat/buff/controlkinds.hpp"
#include "app/models/combat/buff/kindparams.hpp"
#include "app/models/combat/buff/recordutil.hpp"
#include "core/table.hpp"

namespace combat::kinds {

// Keeps the numeric soldier types in list order. An empty list is still usable: Mark then succeeds
// without marking a type.
MarkParams::MarkParams(const BuffEffect& e) : range(e.Param("markRange")) {
  const core::Value list = e.Param("soldierType");
  // A range that is no number could key nothing.
  usable = list.isTable() && range.isNumber() && !std::isnan(range.asNumber());
  if (!usable) return;
  for (const core::Value& type : list.asTable().arrayPart())
    if (type.isNumber() && !std::isnan(type.asNumber())) types.push_back(type);
}

}  // namespace combat::kinds

namespace combat::BuffHandle {

// MARKED holds, per soldier type, reference counts by mark range.
bool Mark(BuffEffect& effect, TRIG_TYPE kind) {
  BuffOwner& owner = effect.m_tOwner;
  const kinds::MarkParams& params = effect.KindParams<kinds::MarkParams>();
  if (owner.m_nType != CombatEnum::SOLDIER || !params.usable) return false;
  const core::Value& range = params.range;
  // Indexing creates the record when absent, on EXIT too, so an EXIT without an earlier mark
  // leaves an empty table behind.
  core::Value& marked = owner.m_tSPCondition.records[CombatEnum::SP_CONDITION::MARKED];
  if (!marked.isTable()) marked = core::Value(core::Table::make());
  if (owner.field) owner.field->ShapeChange();
  core::Table& byType = marked.asTable();
  for (const core::Value& type : params.types) {
    core::Value ranges = byType.get(type);
    if (kind != TRIG_TYPE::EXIT) {
      if (!ranges.isTable()) {
        ranges = core::Value(core::Table::make());
        // Stored before the count is written: the write below goes through ranges and relies on it
        // sharing its table with byType.
        byType.set(type, ranges);
      }
      ranges.asTable().set(range, core::Value(ranges.asTable().get(range).numberOr(0) + 1));
    } else if (ranges.isTable()) {
      const double count = ranges.asTable().get(range).numberOr(0);
      // Counts let several marks of one range overlap. Two marks of range 3 on a type give 2; the
      // first EXIT leaves 1, and the second removes the key instead of leaving a 0.
      ranges.asTable().set(range, count > 1 ? core::Value(count - 1) : core::Value());
    }
  }
  return true;
}

}  // namespace combat::BuffHandle
