/*
 * Checks a message that is written and read through one object. Writes append fields, typed reads
 * walk them in order, and reading the type takes the walk back to the first field. Misuse has to
 * raise an error naming the message number and, for a read, the field's place counted from 1. The
 * last test makes the same calls by name through invoke(), where the arguments are checked as
 * well.
 */
#include "native/qelnetmsg.hpp"

#include <gtest/gtest.h>

#include "core/table.hpp"
#include "native/msgtag.hpp"
#include "tests/support/errors.hpp"

using native::QelNetMsg;
using testsupport::errorOf;

TEST(QelNetMsg, FieldsReadBackInWrittenOrderAndReadTypeRestarts) {
  auto m = QelNetMsg::create();
  m->WriteType(42);
  m->Write(core::Value(1.5));
  m->Write(core::Value("abc"));
  // -2^62 lies far outside the 32-bit range, so a path that narrowed the value would show here.
  m->WriteLLong(-(std::int64_t{1} << 62));
  EXPECT_EQ(m->ReadType(), 42);
  EXPECT_EQ(m->ReadNumber(), 1.5);
  EXPECT_EQ(m->ReadString(), "abc");
  EXPECT_EQ(m->ReadLLong(), -(std::int64_t{1} << 62));
  // Going back to the type makes the next number 1.5 again; without the restart this would be a
  // read past field 3.
  EXPECT_EQ(m->ReadType(), 42);
  EXPECT_EQ(m->ReadNumber(), 1.5);
}

TEST(QelNetMsg, BadReadsAndWritesRaiseNamingMessageAndField) {
  struct Case {
    const char* what;
    std::function<void(QelNetMsg&)> act;
    const char* error;
  };
  // Each case starts from message 7 with the number 1 as field 1 and "x" as field 2. The first
  // case uses up both, so its third read asks for field 3 of 2.
  const Case cases[] = {
      {"past the end", [](QelNetMsg& m) { m.ReadNumber(), m.ReadString(), m.ReadLLong(); },
       "message 7: read of field 3 as a 64-bit number past the end (2 fields)"},
      {"number as string", [](QelNetMsg& m) { m.ReadString(); }, "message 7: field 1 is a number, read as a string"},
      {"string as 64-bit", [](QelNetMsg& m) { m.ReadNumber(), m.ReadLLong(); },
       "message 7: field 2 is a string, read as a 64-bit number"},
      {"write a boolean", [](QelNetMsg& m) { m.Write(core::Value(true)); },
       "QelNetMsg:Write of message 7 expects a number or a string, got boolean"},
      {"write a table", [](QelNetMsg& m) { m.Write(core::Value(core::Table::make())); },
       "QelNetMsg:Write of message 7 expects a number or a string, got table"},
  };
  for (const auto& c : cases) {
    auto m = QelNetMsg::create();
    m->WriteType(7);
    m->WriteNumber(1);
    m->WriteString("x");
    m->ReadType();
    EXPECT_EQ(errorOf([&] { c.act(*m); }), c.error) << c.what;
  }
}

TEST(QelNetMsg, ScriptCallsByName) {
  auto m = QelNetMsg::create();
  m->invoke("WriteType", 9);
  m->invoke("Write", 3);
  m->invoke("Write", "t");
  m->WriteLLong(std::int64_t{1} << 40);
  EXPECT_EQ(m->invoke("ReadType").asNumber(), 9);
  EXPECT_EQ(m->invoke("ReadNumber").asNumber(), 3);
  EXPECT_EQ(m->invoke("ReadString").asText(), "t");
  // A script number is a double, and 2^40 is below 2^53, so the conversion is exact and plain
  // equality holds.
  EXPECT_EQ(m->invoke("ReadLLong").asNumber(), static_cast<double>(std::int64_t{1} << 40));

  EXPECT_EQ(errorOf([&] { m->invoke("WriteType", "x"); }), "QelNetMsg:WriteType expects a number, got string");
  EXPECT_EQ(errorOf([&] { m->invoke("WriteType", 1.5); }),
            "QelNetMsg:WriteType expects a whole message number, got 1.5");
  EXPECT_EQ(errorOf([&] { m->invoke("Send"); }), "attempt to call method 'Send' of QelNetMsg (a nil value)");
  // The message still calls itself 9, so the two refused WriteType calls above changed nothing.
  EXPECT_EQ(errorOf([&] { m->invoke("Write"); }), "QelNetMsg:Write of message 9 expects a number or a string, got nil");
  // Surplus arguments are refused, not dropped, and the error gives the place of the first one too
  // many.
  EXPECT_EQ(errorOf([&] { m->invoke("ReadType", 1); }),
            "bad argument #1 to 'ReadType' (no value expected, got number)");
  EXPECT_EQ(errorOf([&] { m->invoke("Write", 1, 2); }), "bad argument #2 to 'Write' (no value expected, got number)");
}

TEST(MsgTag, NamesAndNumbersLookUpBothWays) {
  EXPECT_EQ(native::msgNumber("Base_TimeSync"), native::MSG_TAG::Base_TimeSync);
  EXPECT_EQ(native::msgName(native::MSG_TAG::BugReport), "BugReport");
  EXPECT_EQ(native::msgNumber("NoSuchMessage"), std::nullopt);
  EXPECT_EQ(native::msgName(-5), "");
  for (const auto& e : native::msgTags()) {
    EXPECT_EQ(native::msgNumber(e.name), e.number) << e.name;
    EXPECT_EQ(native::msgName(e.number), e.name) << e.number;
  }
}
