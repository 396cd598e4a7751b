#pragma once
// The example battle: map 1001, the player's team (team record 1002 where
// nobody has signed in, as in the editor) against team record 1002, with a
// record of hero spell casts replayed at their frames. It prints the result
// and what is left of every attacking stack.

#include <memory>
#include <vector>

#include "app/models/combat/field/combatfield.hpp"
#include "app/models/combat/spell/spell.hpp"
#include "core/value.hpp"

namespace testcase {

// A started round of a field that has no scheduler, stepped by hand at the
// field's fixed step, with the casts of the field's record (frame -> cast)
// made by the attacking hero's spells when their frame is reached. A cast
// that names no spell, no stack or a tile off the map is logged and
// skipped.
class RecordedRound {
 public:
  // spells: the attacking hero's spell list, spell 1 first.
  RecordedRound(combat::CombatField& field, std::vector<std::shared_ptr<combat::CombatSpell>> spells);

  // Steps until the frame has been run and its cast made, or with -1 until
  // the round ends; stops early when the round ends.
  void CombatToFrame(double frame);
  // Adds frame -> cast entries to the record; a frame already held keeps
  // its cast.
  void AppendFrameRecord(const core::Value& entries);

 private:
  void ApplyFrame(double frame);

  combat::CombatField& m_field;
  std::vector<std::shared_ptr<combat::CombatSpell>> m_spells;
  double m_appliedFrame = 0;
};

// Casts given before the battle (frames 27 and 42) and appended after
// frame 42 (frames 104 and 122).
core::Value ExampleRecord();
core::Value ExampleAppendedRecord();

void CombatExample();

}  // namespace testcase
