#pragma once
// The server's table of open functions ("openfunc"): each record covers
// 128 ids, block index k, words value0 to value3 of 32 bits each; bit j of
// word i set opens function k * 128 + i * 32 + j + 1. Every bit counts.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/host.hpp"
#include "core/value.hpp"

namespace guide {

// A word as its 32-bit pattern: a whole number from -2^31 to 2^32 - 1
// (negative ones are the same bits); anything else is none.
std::optional<std::uint32_t> wordBits(const core::Value& word);

// The open ids of one record, words in order and bits upward; a record
// whose index is no whole block number, or a word that is no 32-bit
// pattern, adds nothing for it (logged).
std::vector<std::uint32_t> openIdsOf(core::HostObject& record);

}  // namespace guide
