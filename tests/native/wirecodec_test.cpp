/*
 * Checks the byte form of messages: a four-byte length with the high byte first, then a payload of
 * a four-byte message number and tagged fields. The decoder takes pieces of any size through
 * feed(), and next() is called until it stops giving messages. NeedMore asks for further bytes,
 * while Error is final. Round trips are checked by encoding the decoded message again and
 * comparing the bytes.
 */
#include "native/wirecodec.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using native::QelNetMsg;
using native::wire::FrameDecoder;
using Status = native::wire::FrameDecoder::Status;

namespace {

// Holds the values that tend to get lost: both zeros, the smallest subnormal, infinity, the 64-bit
// extremes, a text with a zero byte inside and one of 70000 bytes, more than a 16-bit length can
// state.
core::Ref<QelNetMsg> everyKind() {
  auto m = QelNetMsg::create();
  m->WriteType(-3);
  for (double d : {0.0, -0.0, 1.5, -1e308, 5e-324, std::numeric_limits<double>::infinity()}) m->WriteNumber(d);
  for (std::int64_t n : {std::numeric_limits<std::int64_t>::min(), std::int64_t{-1}, std::int64_t{0},
                         std::numeric_limits<std::int64_t>::max()})
    m->WriteLLong(n);
  for (std::string s : {std::string(), std::string("中文"), std::string("a\0b", 3), std::string(70000, 'x')})
    m->WriteString(s);
  return m;
}

// Feeds bytes in pieces of `chunk` and collects every message until the end.
std::vector<core::Ref<QelNetMsg>> decodeAll(const std::string& bytes, std::size_t chunk, FrameDecoder& d,
                                            Status& last) {
  std::vector<core::Ref<QelNetMsg>> out;
  last = Status::NeedMore;
  // One piece may complete several frames or none, so next() is drained after each feed. An error
  // ends the loop, as nothing can follow it.
  for (std::size_t at = 0; at < bytes.size() && last != Status::Error; at += chunk) {
    d.feed(bytes.data() + at, std::min(chunk, bytes.size() - at));
    core::Ref<QelNetMsg> m;
    while ((last = d.next(m)) == Status::Message) out.push_back(m);
  }
  return out;
}

// Takes ints so that bytes such as 0xff can be listed without a narrowing error where char is
// signed.
std::string frame(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

}  // namespace

TEST(WireCodec, EveryFieldKindRoundTripsBitExactInAnyChunking) {
  auto sent = everyKind();
  const std::string once = native::wire::encodeFrame(*sent);
  const std::string bytes = once + once;
  // Pieces of 1 and 7 bytes split headers and fields; the full size hands over both frames in one
  // feed.
  for (std::size_t chunk : {std::size_t{1}, std::size_t{7}, bytes.size()}) {
    FrameDecoder d;
    Status last;
    auto got = decodeAll(bytes, chunk, d, last);
    ASSERT_EQ(got.size(), 2u) << "chunk " << chunk;
    EXPECT_EQ(last, Status::NeedMore);
    EXPECT_FALSE(d.midFrame());
    for (auto& m : got) {
      EXPECT_EQ(m->type(), -3);
      EXPECT_EQ(native::wire::encodeFrame(*m), once);
      // Field 1 counted from 0 is the -0.0. Equality would miss a lost sign, since 0.0 == -0.0.
      EXPECT_TRUE(std::signbit(std::get<double>(m->fields()[1]))) << "-0 keeps its sign";
    }
  }
}

TEST(WireCodec, BadFramesGiveClearErrors) {
  struct Case {
    const char* what;
    std::string bytes;
    Status status;
    const char* error;
  };
  // The length leaves out its own four bytes, and offsets in the errors count within the payload,
  // so the first tag after the message number is at byte 4. {0, 0x10, 0, 1} is 0x100001 = 1048577,
  // one above the maximum, and is refused from the header alone.
  const Case cases[] = {
      {"truncated frame waits", frame({0, 0, 0, 13, 0, 0, 0, 1, 1, 0, 0}), Status::NeedMore, ""},
      {"truncated header waits", frame({0, 0}), Status::NeedMore, ""},
      {"oversized length", frame({0, 0x10, 0, 1}), Status::Error,
       "frame length 1048577 exceeds the maximum of 1048576"},
      {"too short for a number", frame({0, 0, 0, 2, 0, 0}), Status::Error,
       "frame of 2 bytes is too short for a message number"},
      {"unknown tag", frame({0, 0, 0, 5, 0, 0, 0, 9, 7}), Status::Error, "message 9: unknown field tag 0x07 at byte 4"},
      {"number overruns the frame", frame({0, 0, 0, 8, 0, 0, 0, 9, 1, 0, 0, 0}), Status::Error,
       "message 9: field 1 at byte 4 overruns the frame"},
      {"text overruns the frame", frame({0, 0, 0, 10, 0, 0, 0, 9, 3, 0, 0, 0, 2, 'a'}), Status::Error,
       "message 9: field 1 at byte 4 overruns the frame"},
      {"text length cut short", frame({0, 0, 0, 7, 0, 0, 0, 9, 3, 0, 0}), Status::Error,
       "message 9: field 1 at byte 4 overruns the frame"},
      {"trailing garbage", frame({0, 0, 0, 6, 0, 0, 0, 9, 0xff, 0xff}), Status::Error,
       "message 9: unknown field tag 0xff at byte 4"},
  };
  for (const auto& c : cases) {
    FrameDecoder d;
    Status last;
    // Going byte by byte shows the decoder each partial state, and a frame that is merely
    // incomplete must not pass for a bad one.
    auto got = decodeAll(c.bytes, 1, d, last);
    EXPECT_TRUE(got.empty()) << c.what;
    EXPECT_EQ(last, c.status) << c.what;
    EXPECT_EQ(d.error(), c.error) << c.what;
    if (c.status == Status::NeedMore) {
      EXPECT_TRUE(d.midFrame()) << c.what;
    }
  }
}

TEST(WireCodec, ErrorIsFinalAndGoodFramesBeforeItArrive) {
  auto m = QelNetMsg::create();
  m->WriteType(5);
  // The four 0xff bytes read as a length far above the maximum, so the good frame behind them is
  // never reached.
  const std::string bytes =
      native::wire::encodeFrame(*m) + frame({0xff, 0xff, 0xff, 0xff}) + native::wire::encodeFrame(*m);
  FrameDecoder d;
  Status last;
  EXPECT_EQ(decodeAll(bytes, bytes.size(), d, last).size(), 1u);
  EXPECT_EQ(last, Status::Error);
  core::Ref<QelNetMsg> out;
  // Good bytes do not revive the decoder: after a bad length there is no telling where the next
  // frame begins.
  d.feed(bytes.data(), bytes.size());
  EXPECT_EQ(d.next(out), Status::Error);
}

TEST(WireCodec, OverlongMessageRefusedWhenSent) {
  auto m = QelNetMsg::create();
  m->WriteType(5);
  // The text alone fills the limit. The message number adds 4 bytes, the tag 1 and the text length
  // 4, which gives 1048576 + 9 = 1048585.
  m->WriteString(std::string(native::wire::kMaxPayload, 'x'));
  try {
    native::wire::encodeFrame(*m);
    FAIL() << "no error";
  } catch (const core::ScriptError& e) {
    EXPECT_EQ(std::string(e.what()), "message 5 is 1048585 bytes, over the frame limit of 1048576");
  }
}
