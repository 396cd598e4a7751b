#pragma once
// Skill templates for skill tests, and target and usage tables whose
// entries a test sets.

#include <vector>

#include "app/models/combat/skill/skill.hpp"
#include "app/models/combat/skill/skillkinds.hpp"
#include "app/models/skill/skilltmpl.hpp"
#include "tests/app/models/combat/buff/battle_fakes.hpp"

namespace combat::fakes {

// An active skill of the given id; change the fields before make().
struct SkillSpec {
  skill::SkillFields fields;
  explicit SkillSpec(int id, int priority = 0) {
    fields.id = id;
    fields.priority = priority;
    fields.usage = skill::SkillRule{1, {}};
    fields.target = skill::SkillRule{1, {}};
    fields.prereq = skill::SkillRule{0, {}};
  }
  core::Ref<const skill::SkillTmpl> make() const { return core::make<skill::SkillTmpl>(fields); }
};

// Target kind 1 picks the units of `picked` with the first as main target;
// usage kind 1 notes its calls.
struct FakeKinds {
  SkillKindTables tables;
  std::vector<BuffOwner*> picked;
  int selections = 0;
  std::vector<bool> usageCalls;  // the break flag of each call
  explicit FakeKinds(FakeField& field) {
    tables.targets[1] = [this](CombatSkill&) -> std::optional<TargetPick> {
      ++selections;
      return TargetPick{picked, picked.empty() ? nullptr : picked.front()};
    };
    tables.targets[2] = [](CombatSkill&) -> std::optional<TargetPick> { return std::nullopt; };
    tables.usages[1] = [this](CombatSkill&, bool isBreak) { usageCalls.push_back(isBreak); };
    field.kinds = &tables;
  }
};

}  // namespace combat::fakes
