#pragma once
// The tables behind a skill's target kind and usage kind. Their entries come
// with the target selection and usage kinds; a kind without an entry selects
// nothing and runs nothing.

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace combat {

class BuffOwner;
class CombatSkill;

// A selection's targets in hit order and its main target (may be none).
struct TargetPick {
  std::vector<BuffOwner*> targets;
  BuffOwner* main = nullptr;
};

// Nothing when the selection gives no list at all (its owner is dead or off
// the grid).
using TargetSelectFn = std::function<std::optional<TargetPick>(CombatSkill& skill)>;
// Runs a use of the skill; isBreak when the use is stopped.
using SkillUsageFn = std::function<void(CombatSkill& skill, bool isBreak)>;

class SkillKindTables {
 public:
  std::map<int, TargetSelectFn> targets;
  std::map<int, SkillUsageFn> usages;

  const TargetSelectFn* FindTarget(int kind) const;
  const SkillUsageFn* FindUsage(int kind) const;
};

// The built-in tables, built once with every kind the build has.
const SkillKindTables& DefaultSkillKinds();

}  // namespace combat
