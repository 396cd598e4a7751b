#pragma once
// Settings JSON to values: the one reading of JSON texts that settings and
// overrides share.

#include <string_view>

#include "core/value.hpp"

namespace app {

// JSON text to a value: objects become tables with text keys, arrays lists
// 1..n, numbers and texts keep their kinds. Raises a ScriptError with
// "line:column" on bad JSON; what names the source in the text.
core::Value valueFromJson(std::string_view json, std::string_view what);

}  // namespace app
