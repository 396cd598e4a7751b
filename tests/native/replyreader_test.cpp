/*
 * Checks a reader that walks a reply message and remembers its first failure instead of raising.
 * After a failure the reads give an empty text, zero or no value, so a caller can read a whole
 * reply and ask ok() once at the end. Counts are checked against a limit and against the fields
 * left, optional reads look at the kind before taking a field, and a null message counts as a
 * failed reply.
 */
#include "native/replyreader.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using native::QelNetMsg;
using native::ReplyReader;

namespace {

// Message 7 holding: "" 2 "a" 5 <int64 9>.
core::Ref<QelNetMsg> sample() {
  auto m = QelNetMsg::create();
  m->WriteType(7);
  m->WriteString("");
  m->WriteNumber(2);
  m->WriteString("a");
  m->WriteNumber(5);
  m->WriteLLong(9);
  return m;
}

}  // namespace

TEST(ReplyReader, ReadsInOrderWhatTheReplyHolds) {
  auto m = sample();
  ReplyReader r(m.get());
  // The empty first text means no error and is consumed, so the count below is read from field 2.
  EXPECT_EQ(r.errorText(), "");
  // Up to 10 entries of at least 1 field each: 2 entries need 2 fields and 3 are left, so the
  // count passes.
  EXPECT_EQ(r.count(10, 1), 2);
  EXPECT_EQ(r.text(), "a");
  EXPECT_EQ(r.number(), 5);
  // anyNumber() takes the 64-bit field that number() refuses in the next test.
  EXPECT_EQ(r.anyNumber(), 9);
  EXPECT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r.remaining(), 0u);
  // At the end an optional read gives no value and is not a failure, unlike text() or number().
  EXPECT_EQ(r.numberIfAny(), std::nullopt);
  EXPECT_TRUE(r.ok());
}

TEST(ReplyReader, TheFirstFailureSticksAndLaterReadsGiveNothing) {
  struct Case {
    const char* what;
    std::function<void(ReplyReader&)> act;
    const char* error;
  };
  // In the last count case 2 entries of 3 fields need 6, while only "a", 5 and the 64-bit 9 are
  // left. A caller's own failure text gets the message number in front but no field.
  const Case cases[] = {
      {"text read as a number", [](ReplyReader& r) { r.number(); }, "message 7: field 1 is a string, read as a number"},
      {"a 64-bit number is not a plain number",
       [](ReplyReader& r) { r.text(), r.number(), r.text(), r.number(), r.number(); },
       "message 7: field 5 is a 64-bit number, read as a number"},
      {"read past the last field",
       [](ReplyReader& r) { r.text(), r.number(), r.text(), r.number(), r.llong(), r.text(); },
       "message 7: read of field 6 as a string past the end (5 fields)"},
      {"a count above the most", [](ReplyReader& r) { r.text(), r.count(1); },
       "message 7: field 2: count 2 is not a whole number from 0 to 1"},
      {"a count the fields left cannot hold", [](ReplyReader& r) { r.text(), r.count(100, 3); },
       "message 7: field 2: count 2 needs 6 fields, 3 are left"},
      {"the caller's own rule", [](ReplyReader& r) { r.fail("city 0 is unknown"); }, "message 7: city 0 is unknown"},
  };
  for (const Case& c : cases) {
    auto m = sample();
    ReplyReader r(m.get());
    c.act(r);
    EXPECT_FALSE(r.ok()) << c.what;
    EXPECT_EQ(r.error(), c.error) << c.what;
    // Nothing more is read, and nothing raises.
    EXPECT_EQ(r.text(), "") << c.what;
    EXPECT_EQ(r.number(), 0) << c.what;
    EXPECT_EQ(r.textIfAny(), std::nullopt) << c.what;
    // A failed reader reports nothing left even where fields are unread, so a loop on remaining()
    // ends.
    EXPECT_EQ(r.remaining(), 0u) << c.what;
    EXPECT_EQ(r.error(), c.error) << c.what;
  }
}

TEST(ReplyReader, CountsThatAreNotWholeNumbersInRangeFail) {
  // The last value is one above the largest int. Converting it, NaN, infinity or 1e300 to int is
  // undefined in C++, so the range has to be checked on the double first.
  const double bad[] = {-1,           2.5,
                        std::nan(""), std::numeric_limits<double>::infinity(),
                        1e300,        static_cast<double>(std::numeric_limits<int>::max()) + 1};
  for (double n : bad) {
    auto m = QelNetMsg::create();
    m->WriteType(3);
    m->WriteNumber(n);
    ReplyReader r(m.get());
    // With 0 fields needed per entry the fields-left check cannot refuse, which leaves the range
    // and whole-number rule alone.
    EXPECT_EQ(r.count(std::numeric_limits<int>::max(), 0), 0) << n;
    EXPECT_FALSE(r.ok()) << n;
  }
  auto empty = QelNetMsg::create();
  ReplyReader zero(empty.get());
  // Written after the reader was made, so the reader has to look at the message as it is at each
  // read. Zero entries need 0 fields and pass with nothing left.
  empty->WriteNumber(0);
  EXPECT_EQ(zero.count(5, 4), 0);
  EXPECT_TRUE(zero.ok()) << zero.error();
}

TEST(ReplyReader, OptionalFieldsAreTakenOnlyWhenOfTheirKind) {
  auto m = sample();
  ReplyReader r(m.get());
  EXPECT_EQ(r.numberIfAny(), std::nullopt);  // field 1 is a text: left unread
  EXPECT_EQ(r.textIfAny(), "");
  EXPECT_EQ(r.errorText(), "");  // field 2 is a number: no error text, unread
  EXPECT_EQ(r.numberIfAny(), 2);
  EXPECT_TRUE(r.ok());
}

TEST(ReplyReader, NoMessageIsARefusedReply) {
  ReplyReader r(nullptr);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.error(), "no reply message");
  EXPECT_EQ(r.type(), 0);
  // errorText() is empty here just as on a good reply, so it cannot replace a check of ok().
  EXPECT_EQ(r.errorText(), "");

  const core::Value notAMessage[] = {core::Value(1.0)};
  EXPECT_EQ(ReplyReader::messageOf(core::Args(notAMessage, 1)), nullptr);
  auto m = sample();
  const core::Value args[] = {core::Value(m)};
  ReplyReader fromArgs{core::Args(args, 1)};
  EXPECT_EQ(fromArgs.type(), 7);
  EXPECT_TRUE(fromArgs.ok());
}
