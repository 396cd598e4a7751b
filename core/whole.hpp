#pragma once
// Whole numbers from outside: numbers from the wire, player-data records,
// table files, JSON and settings are doubles, and a raw cast of NaN, an
// infinity or a number beyond the integer type is undefined (on x86 it reads
// as the type's lowest value). Every such number reaches an integer through
// one of these reads, and the caller names what happens when it is not a
// whole number in range:
//
//   wholeIn<T>(x, range)         none                     exact: ids, codes, states
//   wholeOr(x, fallback, range)  the fallback             exact: ids, codes, states
//   clampWhole(x, nan, range)    the nearest bound        counts, levels, amounts:
//                                (nan for NaN)            a fraction drops toward zero
//   wholeOrRaise<T>(v, what, r)  a script error           exact
//   DataNode::whole<T>(range)    a data error at its place  exact (core/document.hpp)
//
// x is a double or a core::Value; a Value that is not a number is never in
// range (wholeIn: none, wholeOr and clampWhole: the fallback). The range is
// all of T unless given: wholeOr(v, 0, {1, 5}).

#include <cmath>
#include <concepts>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/value.hpp"

namespace core {

template <std::integral T>
struct WholeRange {
  T lo = std::numeric_limits<T>::min();
  T hi = std::numeric_limits<T>::max();
};

namespace whole_detail {
// T's bounds as doubles: the max() of a 64-bit type rounds up to 2^63 or
// 2^64, so there the upper test is strict.
template <std::integral T>
constexpr bool belowTop(double d) noexcept {
  constexpr double kHi = static_cast<double>(std::numeric_limits<T>::max());
  if constexpr (sizeof(T) < 8)
    return d <= kHi;
  else
    return d < kHi;
}
template <std::integral T>
constexpr bool inType(double d) noexcept {
  return d >= static_cast<double>(std::numeric_limits<T>::min()) && belowTop<T>(d);
}
std::string wholeExpected(const Value& v, const std::string& lo, const std::string& hi);
}  // namespace whole_detail

// d as a T when it is a whole number T holds; NaN fails every comparison.
template <std::integral T>
std::optional<T> wholeIn(double d, std::type_identity_t<WholeRange<T>> range = {}) noexcept {
  if (!(d == std::floor(d) && whole_detail::inType<T>(d))) return std::nullopt;
  const T n = static_cast<T>(d);
  if (n < range.lo || n > range.hi) return std::nullopt;
  return n;
}
template <std::integral T>
std::optional<T> wholeIn(const Value& v, std::type_identity_t<WholeRange<T>> range = {}) noexcept {
  if (!v.isNumber()) return std::nullopt;
  return wholeIn<T>(v.asNumber(), range);
}

template <std::integral T>
T wholeOr(double d, T fallback, std::type_identity_t<WholeRange<T>> range = {}) noexcept {
  return wholeIn<T>(d, range).value_or(fallback);
}
template <std::integral T>
T wholeOr(const Value& v, T fallback, std::type_identity_t<WholeRange<T>> range = {}) noexcept {
  return wholeIn<T>(v, range).value_or(fallback);
}

// d toward zero, then into the range: -inf and anything below give lo, +inf
// and anything above give hi, NaN gives nan.
template <std::integral T>
T clampWhole(double d, T nan, std::type_identity_t<WholeRange<T>> range = {}) noexcept {
  if (std::isnan(d)) return nan;
  const double t = std::trunc(d);
  if (t < static_cast<double>(std::numeric_limits<T>::min())) return range.lo;
  if (!whole_detail::belowTop<T>(t)) return range.hi;
  const T n = static_cast<T>(t);
  return n < range.lo ? range.lo : n > range.hi ? range.hi : n;
}
template <std::integral T>
T clampWhole(const Value& v, T nan, std::type_identity_t<WholeRange<T>> range = {}) noexcept {
  return v.isNumber() ? clampWhole<T>(v.asNumber(), nan, range) : nan;
}

// The text of a refusal: "expected a whole number from 1 to 5, found 2.5"
// (or "found a text").
template <std::integral T>
std::string wholeExpected(const Value& v, WholeRange<T> range = {}) {
  return whole_detail::wholeExpected(v, std::to_string(range.lo), std::to_string(range.hi));
}

// Raises "what: expected a whole number from lo to hi, found ...".
[[noreturn]] void raiseNotWhole(std::string_view what, const std::string& expected);
template <std::integral T>
T wholeOrRaise(const Value& v, std::string_view what, std::type_identity_t<WholeRange<T>> range = {}) {
  if (auto n = wholeIn<T>(v, range)) return *n;
  raiseNotWhole(what, wholeExpected<T>(v, range));
}

}  // namespace core
