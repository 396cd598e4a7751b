/*
 * Looks up a skill's target selection or usage function by kind number, and builds the shared
 * built-in tables on first use.
 */
#include "app/models/combat/skill/skillkinds.hpp"

#include "app/models/combat/skill/skillusage.hpp"
#include "app/models/combat/skill/targetselect.hpp"

namespace combat {

const TargetSelectFn* SkillKindTables::FindTarget(int kind) const {
  const auto it = targets.find(kind);
  // An entry that holds an empty function counts as absent, so a non-null result can be called
  // directly.
  return it == targets.end() || !it->second ? nullptr : &it->second;
}

const SkillUsageFn* SkillKindTables::FindUsage(int kind) const {
  const auto it = usages.find(kind);
  return it == usages.end() || !it->second ? nullptr : &it->second;
}

const SkillKindTables& DefaultSkillKinds() {
  // The target selections and usage kinds register here as they are built.
  static const SkillKindTables tables = [] {
    SkillKindTables t;
    TargetSelect::RegisterTargetKinds(t);
    t.usages = SkillUsageKinds();
    return t;
  }();
  return tables;
}

}  // namespace combat
