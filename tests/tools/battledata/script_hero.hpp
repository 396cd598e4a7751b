#pragma once
// A battle hero as the trigger records' hero comparisons see it: its script
// form holds "attack", "defence" and "magic" under attributes, or is
// nothing for a hero made without an attack.

#include <optional>

#include "core/table.hpp"
#include "tests/app/models/combat/buff/battle_fakes.hpp"

namespace testsupport {

class ScriptHero : public combat::fakes::FakeUnit {
 public:
  ScriptHero(combat::fakes::FakeField& f, bool defending, std::optional<double> attack, double defence, double magic)
      : FakeUnit(f, combat::CombatEnum::HERO, 0, defending) {
    if (!attack) return;
    view_ = core::Table::make();
    view_->set("attributes", core::Value(core::Table::map({{core::Value("attack"), core::Value(*attack)},
                                                           {core::Value("defence"), core::Value(defence)},
                                                           {core::Value("magic"), core::Value(magic)}})));
  }
  core::Value AsScriptValue() override { return view_ ? core::Value(view_) : core::Value(); }

 private:
  core::Ref<core::Table> view_;
};

}  // namespace testsupport
