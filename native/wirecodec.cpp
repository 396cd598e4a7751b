/*
 * Converts messages to length-prefixed frames and back. appendFrame measures a message, checks the
 * limit, then writes the header and fields; decodePayload rebuilds the fields from the bytes after
 * the header. FrameDecoder collects input in a buffer, cuts out one payload per next() call and
 * hands it to decodePayload. Encoding raises a script error on an oversized message, while
 * decoding reports trouble through an error text.
 */
#include "native/wirecodec.hpp"

#include <bit>
#include <cstring>

#include "core/format.hpp"

namespace native::wire {
namespace {

void putU32(std::string& out, std::uint32_t v) {
  // Shifting out the bytes one by one gives the same order on every host: 258 becomes 00 00 01 02.
  const char b[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                     static_cast<char>(v)};
  out.append(b, 4);
}

void putU64(std::string& out, std::uint64_t v) {
  putU32(out, static_cast<std::uint32_t>(v >> 32));
  putU32(out, static_cast<std::uint32_t>(v));
}

std::uint32_t getU32(const unsigned char* p) {
  // The bytes are unsigned and widened before the shift, so a byte of 0x80 or more neither
  // sign-extends nor shifts into a sign bit.
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

std::uint64_t getU64(const unsigned char* p) { return (std::uint64_t{getU32(p)} << 32) | getU32(p + 4); }

struct FieldWriter {
  std::string& out;
  void operator()(double d) const {
    out.push_back(static_cast<char>(kTagNumber));
    putU64(out, std::bit_cast<std::uint64_t>(d));
  }
  void operator()(std::int64_t n) const {
    out.push_back(static_cast<char>(kTagLLong));
    putU64(out, static_cast<std::uint64_t>(n));
  }
  void operator()(const std::string& s) const {
    out.push_back(static_cast<char>(kTagText));
    // The cast loses nothing, since appendFrame has already refused any message whose payload
    // exceeds kMaxPayload.
    putU32(out, static_cast<std::uint32_t>(s.size()));
    out.append(s);
  }
};

}  // namespace

void appendFrame(std::string& out, const QelNetMsg& msg) {
  // Starts with the 4 bytes of the message number. A numeric field adds 9 (tag and 8 bytes), a
  // text 5 plus its length (tag, 4-byte count, bytes): a double and the text "abc" give 4 + 9 + 8
  // = 21, a frame of 25 bytes with its header. These sizes must match what FieldWriter writes, or
  // the length prefix is wrong.
  std::size_t payload = 4;
  for (const auto& f : msg.fields()) {
    const auto* s = std::get_if<std::string>(&f);
    payload += s ? 5 + s->size() : 9;
  }
  if (payload > kMaxPayload)
    core::raise(
        core::strprintf("message %d is %zu bytes, over the frame limit of %zu", msg.type(), payload, kMaxPayload));
  out.reserve(out.size() + kHeaderSize + payload);
  putU32(out, static_cast<std::uint32_t>(payload));
  putU32(out, static_cast<std::uint32_t>(msg.type()));
  FieldWriter w{out};
  for (const auto& f : msg.fields()) std::visit(w, f);
}

std::string encodeFrame(const QelNetMsg& msg) {
  std::string out;
  appendFrame(out, msg);
  return out;
}

core::Ref<QelNetMsg> decodePayload(std::string_view payload, std::string& error) {
  const auto* p = reinterpret_cast<const unsigned char*>(payload.data());
  const std::size_t size = payload.size();
  if (size < 4) {
    error = core::strprintf("frame of %zu bytes is too short for a message number", size);
    return nullptr;
  }
  auto msg = QelNetMsg::create();
  msg->WriteType(static_cast<std::int32_t>(getU32(p)));
  std::size_t pos = 4;
  auto& fields = msg->fields();
  while (pos < size) {
    const std::size_t at = pos;
    const unsigned char tag = p[pos++];
    // Counted after the tag byte, so it covers only the bytes the field's value may use.
    const std::size_t left = size - pos;
    switch (tag) {
      case kTagNumber:
      case kTagLLong: {
        if (left < 8) {
          error = core::strprintf("message %d: field %zu at byte %zu overruns the frame", msg->type(),
                                  fields.size() + 1, at);
          return nullptr;
        }
        const std::uint64_t bits = getU64(p + pos);
        pos += 8;
        if (tag == kTagNumber)
          fields.emplace_back(std::bit_cast<double>(bits));
        else
          fields.emplace_back(static_cast<std::int64_t>(bits));
        break;
      }
      case kTagText: {
        // The length is read only when its 4 bytes are present, and the test below checks left < 4
        // first so that left - 4 cannot wrap. With 10 bytes left a text may hold at most 6.
        std::uint32_t len = left >= 4 ? getU32(p + pos) : 0;
        if (left < 4 || len > left - 4) {
          error = core::strprintf("message %d: field %zu at byte %zu overruns the frame", msg->type(),
                                  fields.size() + 1, at);
          return nullptr;
        }
        pos += 4;
        fields.emplace_back(std::string(payload.substr(pos, len)));
        pos += len;
        break;
      }
      default:
        error = core::strprintf("message %d: unknown field tag 0x%02x at byte %zu", msg->type(), tag, at);
        return nullptr;
    }
  }
  return msg;
}

void FrameDecoder::feed(const void* data, std::size_t size) {
  if (!error_.empty() || size == 0) return;
  // Drop what was consumed before growing, so the buffer stays one frame big.
  if (readPos_ > 0 && readPos_ >= buffer_.size() / 2) {
    buffer_.erase(0, readPos_);
    readPos_ = 0;
  }
  buffer_.append(static_cast<const char*>(data), size);
}

FrameDecoder::Status FrameDecoder::next(core::Ref<QelNetMsg>& out) {
  if (!error_.empty()) return Status::Error;
  const std::size_t avail = buffer_.size() - readPos_;
  if (avail < kHeaderSize) return Status::NeedMore;
  const auto* p = reinterpret_cast<const unsigned char*>(buffer_.data() + readPos_);
  const std::uint32_t len = getU32(p);
  // Checked as soon as the header is in, so an oversized frame is refused without waiting for its
  // payload.
  if (len > maxPayload_) {
    error_ = core::strprintf("frame length %u exceeds the maximum of %zu", len, maxPayload_);
    return Status::Error;
  }
  // The header test above keeps this subtraction from wrapping. readPos_ has not moved, so the
  // next call reads the same header again once more bytes have come.
  if (avail - kHeaderSize < len) return Status::NeedMore;
  std::string why;
  out = decodePayload(std::string_view(buffer_).substr(readPos_ + kHeaderSize, len), why);
  // The reason is stored in error_, after which feed() ignores input and next() keeps returning
  // Error.
  if (!out) {
    error_ = std::move(why);
    return Status::Error;
  }
  readPos_ += kHeaderSize + len;
  // With everything consumed, the buffer can be emptied without shifting any bytes.
  if (readPos_ == buffer_.size()) {
    buffer_.clear();
    readPos_ = 0;
  }
  return Status::Message;
}

}  // namespace native::wire
