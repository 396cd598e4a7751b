// Unpacking through zlib in chunks, stopping one byte past the limit.

#include "core/inflate.hpp"

#include <zlib.h>

#include <algorithm>

namespace core {

Inflated inflateBytes(const void* data, std::size_t size, Packing packing, std::size_t limit,
                      std::vector<std::uint8_t>& out) {
  out.clear();
  Inflated r;
  z_stream z{};
  // 15 is zlib's largest window; adding 16 accepts only a gzip header, adding 32 detects zlib or
  // gzip from the header.
  const int windowBits = packing == Packing::Zlib ? 15 : packing == Packing::Gzip ? 15 + 16 : 15 + 32;
  if (inflateInit2(&z, windowBits) != Z_OK) {
    r.status = Inflated::CannotStart;
    return r;
  }
  z.next_in = static_cast<Bytef*>(const_cast<void*>(data));
  z.avail_in = static_cast<uInt>(size);
  unsigned char chunk[16384];
  for (;;) {
    z.next_out = chunk;
    z.avail_out = sizeof chunk;
    const int rc = inflate(&z, Z_NO_FLUSH);
    const std::size_t produced = sizeof chunk - z.avail_out;
    // out holds at most limit bytes here. With limit 10 and 8 bytes held, room is 3, so a chunk of
    // 5 leaves 11.
    const std::size_t room = limit + 1 - out.size();
    out.insert(out.end(), chunk, chunk + std::min(produced, room));
    // Tested before the end of the stream, so an oversized last chunk is not reported as Ok.
    if (out.size() > limit) {
      r.status = Inflated::TooLarge;
      break;
    }
    if (rc == Z_STREAM_END) break;
    if (rc == Z_OK) {
      // Spare output space means zlib holds nothing back; a full chunk may leave more to fetch
      // without new input.
      if (z.avail_in == 0 && z.avail_out != 0) {
        r.status = Inflated::Truncated;
        break;
      }
      continue;
    }
    if (rc == Z_BUF_ERROR) {
      r.status = Inflated::Truncated;
    } else if (rc == Z_MEM_ERROR) {
      r.status = Inflated::NoMemory;
    } else {
      r.status = Inflated::Corrupt;
      if (z.msg) r.message = z.msg;
    }
    break;
  }
  inflateEnd(&z);
  return r;
}

}  // namespace core
