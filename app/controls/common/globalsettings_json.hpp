#pragma once
// Settings JSON to values: the one reading of JSON texts that settings and
// overrides share.

#include <string_view>

#include "core/value.hpp"

namespace app {

// JSON text to a value: objects become tables with text keys, arrays lists
// 1..n, numbers and texts keep their kinds. Raises a ScriptError with the
// placed error ("what:line: key.sub: message") on bad JSON or a null.
core::Value valueFromJson(std::string_view json, std::string_view what);

}  // namespace app
