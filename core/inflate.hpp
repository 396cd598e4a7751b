#pragma once
// Unpacking zlib and gzip streams, with a limit on the bytes out so that a
// small file cannot unpack into gigabytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace core {

enum class Packing { Zlib, Gzip, ZlibOrGzip };

struct Inflated {
  enum Status { Ok, TooLarge, Truncated, Corrupt, NoMemory, CannotStart } status = Ok;
  std::string message;  // Corrupt: the library's reason, when it gives one
};

// Unpacks size bytes at data into out: the whole stream when it holds at
// most limit bytes (Ok). More than limit gives TooLarge with out holding
// limit + 1 bytes; a stream cut short gives Truncated. Bytes after the end of
// the stream are ignored.
Inflated inflateBytes(const void* data, std::size_t size, Packing packing, std::size_t limit,
                      std::vector<std::uint8_t>& out);

}  // namespace core
