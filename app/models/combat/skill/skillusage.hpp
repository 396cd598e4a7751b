#pragma once
// Usage kinds: how one use of a skill becomes a schedule on the frame-clock
// queue of use steps, hits and a completion. The plain attack of a stack
// and a weapon's attack also roll here how many strikes a use has (streak)
// and, for stacks, which strikes a pursuit follows. Every draw, trigger and
// timer is made in a fixed order: battles replay draw for draw.

#include <map>
#include <optional>
#include <vector>

#include "app/models/combat/combatenum.hpp"
#include "app/models/combat/skill/skill.hpp"
#include "app/models/combat/skill/skillkinds.hpp"

namespace combat {

namespace SkillUsage {
// NORMAL (1) is in skill.hpp.
inline constexpr int SKILL = 2;
inline constexpr int CHARGE = 3;  // no operation: only BEFORE_SKILL_USE
inline constexpr int MAGIC = 4;
inline constexpr int MUL_TIMES = 5;
inline constexpr int WEAPON = 6;
}  // namespace SkillUsage

// What a use asks of the unit using it beyond the buff owner. The field's
// stacks, heroes and weapons implement it; a unit without it gets no
// pursuit skill and draws nothing.
class SkillUseUnit {
 public:
  virtual ~SkillUseUnit() = default;
  // A stack's pursuit skill (made once, at level 1, and kept for the rest
  // of the battle whatever id is asked later); null when none can be made.
  virtual CombatSkill* PursuitSkill(int /*tmplId*/) { return nullptr; }
  // Draws one use step: called only while the field is shown with a scene.
  // index counts the use's steps from 1 (nothing for single-step kinds);
  // pick is a stack's target selection of this step (null for heroes and
  // weapons, which select nothing at a use step).
  virtual void DrawUseStep(CombatSkill& /*skill*/, double /*speed*/, std::optional<int> /*index*/,
                           const TargetPick* /*pick*/) {}
};

// Damage multipliers by strike position (index 0 is position 1); a position
// may hold no value when a streak buff raised the count past the list.
using StrikeTimes = std::vector<std::optional<double>>;

struct StreakRoll {
  int strikes = 1;
  StrikeTimes times{CombatEnum::COMBAT_CALC_UNIT};
};

// One run of a segmented schedule: plain strikes with the multipliers of
// their hits (nothing for a pursuit strike), or one pursuit strike.
struct UseSegment {
  bool pursuit = false;
  int strikes = 0;
  std::optional<std::vector<double>> times;
  friend bool operator==(const UseSegment&, const UseSegment&) = default;
};

struct PursuitRoll {
  std::vector<UseSegment> segments;
  int totalHits = 0;
  bool pursued = false;
  // The skill id of the last pursuit (0 when none or the record names none).
  int pursuitId = 0;
};

// The streak of a plain or weapon attack. Draws once per tried strike of
// every STREAK entry; each success raises STREAK on the owner at once.
StreakRoll RollStreak(BuffOwner& owner);

// The pursuit draws after a streak: one per strike while the owner's
// PURSUIT record has a chance. Nothing is drawn under NO_SKILL, nor under
// NO_PURSUIT unless isWeapon (a weapon only heeds NO_SKILL).
PursuitRoll RollPursuits(BuffOwner& owner, const StreakRoll& streak, bool isWeapon);

// The hit list of a strike position: [entry] or an empty list when that
// position holds no value (the hit then runs with no multiplier at all).
std::vector<double> TimesAt(const StrikeTimes& times, int position);

// Kinds 1, 2, 4, 5 and 6 as a usage table.
std::map<int, SkillUsageFn> SkillUsageKinds();

}  // namespace combat
