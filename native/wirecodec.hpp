#pragma once
// The wire format of one message (docs/protocol.md): a frame is a 4-byte
// big-endian payload length, then the payload: the message number as a
// 4-byte big-endian signed integer and the fields, each a tag byte and its
// value. Frames come and go whole; a bad frame ends the connection.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "native/qelnetmsg.hpp"

namespace native::wire {

inline constexpr std::size_t kHeaderSize = 4;
// Largest payload a frame may announce.
inline constexpr std::size_t kMaxPayload = 1024 * 1024;

enum FieldTag : std::uint8_t {
  kTagNumber = 1,  // 8 bytes, IEEE 754 double, big-endian bit pattern
  kTagLLong = 2,   // 8 bytes, two's complement, big-endian
  kTagText = 3,    // 4-byte big-endian byte count, then the bytes
};

// Appends msg as one frame; a message over kMaxPayload raises a script error.
void appendFrame(std::string& out, const QelNetMsg& msg);
std::string encodeFrame(const QelNetMsg& msg);

// Decodes one payload (without its length prefix). On bad input returns
// nothing and sets error.
core::Ref<QelNetMsg> decodePayload(std::string_view payload, std::string& error);

// Takes bytes in any chunking and gives back complete messages in order.
class FrameDecoder {
 public:
  enum class Status { Message, NeedMore, Error };

  explicit FrameDecoder(std::size_t maxPayload = kMaxPayload) : maxPayload_(maxPayload) {}

  void feed(const void* data, std::size_t size);
  // Message: out holds the next message. NeedMore: no complete frame yet.
  // Error: error() says why; the decoder stays in error.
  Status next(core::Ref<QelNetMsg>& out);

  const std::string& error() const { return error_; }
  // Bytes of an unfinished frame are waiting.
  bool midFrame() const { return buffer_.size() > readPos_; }

 private:
  std::size_t maxPayload_;
  std::string buffer_;
  std::size_t readPos_ = 0;
  std::string error_;
};

}  // namespace native::wire
