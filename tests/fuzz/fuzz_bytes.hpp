#pragma once
// The fuzzer's input read as a stream: one byte at a time, or eight bytes
// as the bits of a double (NaNs and infinities included).

#include <cstddef>
#include <cstdint>

namespace fuzzing {

struct Bytes {
  const std::uint8_t* p;
  std::size_t n;
  bool take(std::uint8_t& b) {
    if (!n) return false;
    b = *p++;
    --n;
    return true;
  }
  // Up to eight bytes, high first; fewer at the end of the input.
  double takeDouble() {
    std::uint64_t bits = 0;
    std::uint8_t v = 0;
    for (int i = 0; i < 8 && take(v); ++i) bits = bits << 8 | v;
    double d;
    static_assert(sizeof d == sizeof bits);
    __builtin_memcpy(&d, &bits, sizeof d);
    return d;
  }
};

}  // namespace fuzzing
