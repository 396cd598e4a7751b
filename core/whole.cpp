/*
 * Builds and raises the refusal messages for the header's templates, which hand over their bounds
 * as text so that this code need not depend on the integer type.
 */
#include "core/whole.hpp"

#include "core/data_error.hpp"
#include "core/error.hpp"
#include "core/format.hpp"

namespace core {

std::string whole_detail::wholeExpected(const Value& v, const std::string& lo, const std::string& hi) {
  const std::string found = v.isNumber() ? formatNumber(v.asNumber()) : std::string(describeKind(v));
  return "expected a whole number from " + lo + " to " + hi + ", found " + found;
}

void raiseNotWhole(std::string_view what, const std::string& expected) { raise(std::string(what) + ": " + expected); }

}  // namespace core
