// fuzz-libs: native
// Frames from the socket: any bytes, in any chunking, must give the same
// messages and the same verdict as when they come at once; whatever decodes
// must encode back to the very bytes it came from. The first input byte
// seeds the chunking.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "native/wirecodec.hpp"

namespace {

using native::wire::FrameDecoder;

struct Outcome {
  std::string reencoded;
  FrameDecoder::Status last = FrameDecoder::Status::NeedMore;
  std::string error;
  bool midFrame = false;
};

Outcome decode(const std::uint8_t* data, std::size_t size, std::uint32_t seed) {
  FrameDecoder d;
  Outcome out;
  std::size_t at = 0;
  while (at < size && out.last != FrameDecoder::Status::Error) {
    std::size_t chunk = size - at;
    if (seed != 0) {
      seed = seed * 1103515245u + 12345u;
      chunk = std::min<std::size_t>(chunk, 1 + (seed >> 16) % 64);
    }
    d.feed(data + at, chunk);
    at += chunk;
    core::Ref<native::QelNetMsg> m;
    while ((out.last = d.next(m)) == FrameDecoder::Status::Message) native::wire::appendFrame(out.reencoded, *m);
  }
  out.error = d.error();
  out.midFrame = d.midFrame();
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint32_t seed = data[0] | 1u;
  ++data;
  --size;
  const Outcome whole = decode(data, size, 0);
  const Outcome chunked = decode(data, size, seed);
  if (whole.reencoded != chunked.reencoded || whole.last != chunked.last || whole.error != chunked.error) std::abort();
  if (whole.last == FrameDecoder::Status::Error && whole.error.empty()) std::abort();  // a failure says why
  // Decoded frames are a prefix of the input, byte for byte.
  if (whole.reencoded.size() > size ||
      whole.reencoded.compare(0, std::string::npos, reinterpret_cast<const char*>(data), whole.reencoded.size()) != 0)
    std::abort();
  if (whole.last == FrameDecoder::Status::NeedMore && whole.midFrame != (whole.reencoded.size() < size)) std::abort();
  return 0;
}
