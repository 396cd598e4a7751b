#pragma once
// The caller's file, line and function, taken as a default argument. Both
// GCC and clang have these builtins; clang 14 with libstdc++ 12 lacks a
// usable std::source_location.

namespace core {

struct SourcePlace {
  const char* file;
  int line;
  const char* function;

  static constexpr SourcePlace current(const char* file = __builtin_FILE(), int line = __builtin_LINE(),
                                       const char* function = __builtin_FUNCTION()) {
    return {file, line, function};
  }
};

}  // namespace core
