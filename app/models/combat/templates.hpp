#pragma once
// Formula texts of battle records become callables when a record is loaded.
// The buff, skill and enemy team loaders all go through InitTemplate, so
// every battle record accepts the same formulas and reaches the same (empty)
// world: a formula sees its arguments, its locals, math.floor and math.max,
// and nothing else. A battle that could read a global or print would stop
// being a pure function of its seed.

#include <string_view>

#include "core/callable.hpp"
#include "core/value.hpp"

namespace combat {

// Compiles one battle formula text. Raises core::ScriptError (a
// script::SyntaxError) for a text that does not compile and for one that
// names anything outside its parameters and locals besides math.floor and
// math.max (a host name such as AppStatic, print, require, type, pairs).
core::Ref<core::Callable> compileFormula(std::string_view text);

// Replaces in place, in the record and every table inside it, each text
// value that begins with "function" by the formula it spells. Function
// literals of the table file and every other value stay. A text that does
// not compile raises core::ScriptError "<key path>: <why>"
// ("params.addattrlist[1].value: line 1: ..."); texts met before it may
// already be compiled, so the caller drops the record.
void InitTemplate(core::Value& record);

}  // namespace combat
