#pragma once
// One typed value as consecutive fields of a message, the body of every
// channel SDK message: a kind number, then 1: a number, 2: a text, 3: a
// count and that many (name, typed value) entries; 0 (and any other kind):
// no value and nothing more.

#include "core/value.hpp"
#include "native/qelnetmsg.hpp"

namespace native {

// Maps nest at most this deep, on writing and on reading.
inline constexpr int kMaxTypedDepth = 64;

// A number gives kind 1, a text kind 2, a table kind 3 (its count holds
// every entry, the ones written as kind 0 too; names are written as their
// text); anything else kind 0. A table nested deeper than kMaxTypedDepth
// (one that holds itself, say) raises a script error.
void WriteObject(QelNetMsg& msg, const core::Value& value);

// Reads one typed value at the read position: nil for kind 0 and unknown
// kinds; a map keeps only the names whose value is present. A count that
// is not a whole number or asks for more entries than fields remain,
// nesting deeper than kMaxTypedDepth or a field of the wrong kind raises a
// script error.
core::Value ReadObject(QelNetMsg& msg);

}  // namespace native
