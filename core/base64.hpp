#pragma once
// Base64 (the standard alphabet) to bytes, for data embedded in text files.

#include <cstdint>
#include <string_view>
#include <vector>

namespace core {

// Whitespace anywhere is skipped; '=' may only pad the end, up to a whole
// group of four; the bits an unpadded tail leaves over must be zero. False
// on anything else (out is then unspecified).
bool decodeBase64(std::string_view in, std::vector<std::uint8_t>& out);

}  // namespace core
