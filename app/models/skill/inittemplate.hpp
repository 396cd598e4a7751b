#pragma once
// Formula texts of the battle's records ("function(level) return 10000 end")
// become callables when a record is loaded. The skill, buff and battle
// loaders all go through this one function, so every record accepts the
// same formula forms.

#include "core/value.hpp"

namespace skill {

// Replaces in place, in the record and every table inside it, each text
// value that begins with "function" by the function it spells. Functions
// already in the record (literals of the table file) and every other value
// stay. Battle rules hold (combat::InitTemplate): a formula reaches only
// its arguments, math.floor and math.max. A text that does not compile
// raises core::ScriptError
// "<key path>: <why>" ("usage.params.rule: line 1: ..."), leaving the texts
// before it compiled.
void InitTemplate(core::Value& record);

}  // namespace skill
