#pragma once

#include "tests/support/errors.hpp"
// Small builders for expected values in the script tests.

#include <string>
#include <utility>

#include "core/callable.hpp"
#include "core/script/script.hpp"
#include "core/table.hpp"

namespace scripttest {

using core::Value;

// {v1, v2, ...}
inline Value L(std::initializer_list<Value> vs) { return Value(core::Table::list(vs)); }
// {{k1, v1}, ...}
inline Value M(std::initializer_list<std::pair<Value, Value>> es) { return Value(core::Table::map(es)); }

// Reads a document (return allowed); nil with ok=false when it does not parse.
inline script::ReadResult read(std::string_view text) { return script::readDocument(text, true); }

inline std::string write(const Value& v, int level = 1) {
  std::string out;
  script::writeValue(v, level, out);
  return out;
}

// The writer's form of a value, for readable failure messages.
inline std::string show(const Value& v) {
  try {
    if (v.isNil()) return "nil";
    return write(v);
  } catch (const std::exception&) {
    return core::toDisplayText(v);
  }
}

// Compiles and calls.
template <class... A>
Value run(std::string_view text, A&&... args) {
  return script::compileFunction(text)->invoke(std::forward<A>(args)...);
}

using testsupport::errorOf;

}  // namespace scripttest
