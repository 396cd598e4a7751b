/*
 * Feeds hand-built server replies to the collect reader and compares the gains, the server's error
 * text and the reason for a refusal. A reply is an error text, a count with that many pairs of
 * currency type and amount for the city, then the same for the field. Two kinds of bad input are
 * kept apart: a reply whose shape is wrong is refused as a whole, while a pair with an unusable
 * currency type is skipped and the rest is read. The second kind leaves an information line in the
 * log and no error.
 */
#include "app/views/city/collectreply.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "tests/support/log_capture.hpp"

namespace {

// The type 101 given here comes back in the expected texts as "message 101".
core::Ref<native::QelNetMsg> reply(std::vector<native::QelNetMsg::Field> fields) {
  auto m = native::QelNetMsg::create();
  m->WriteType(101);
  m->fields() = std::move(fields);
  return m;
}

TEST(CollectReply, ReadsTheGainsOrRefusesAReplyShortOfItsCounts) {
  using Pairs = std::vector<std::pair<int, double>>;
  // In the first row the count 1 takes the pair (2, 120) for the city, and the count 2 takes (3,
  // 40) and (5, 9) for the field. Refused rows expect both lists empty, even where the city part
  // was readable, as in the row without a field count: no partial gains get out.
  struct Case {
    const char* what;
    std::vector<native::QelNetMsg::Field> fields;
    std::string error;
    Pairs city, field;
    // Defaults to an empty text, so the rows that are accepted can leave it off.
    const char* refused = "";
  } cases[] = {
      {"city and field", {std::string(), 1.0, 2.0, 120.0, 2.0, 3.0, 40.0, 5.0, 9.0}, "", {{2, 120}}, {{3, 40}, {5, 9}}},
      {"castle only", {std::string(), 1.0, 2.0, 120.0, 0.0}, "", {{2, 120}}, {}},
      {"empty", {std::string(), 0.0, 0.0}, "", {}, {}},
      {"an error text", {std::string("仓库已满")}, "仓库已满", {}, {}},
      {"no counts at all", {std::string()}, "", {}, {}, "read of field 2 as a number past the end (1 fields)"},
      {"a count of five with one pair",
       {std::string(), 5.0, 2.0, 120.0, 0.0},
       "",
       {},
       {},
       "field 2: count 5 needs 10 fields, 3 are left"},
      {"a half pair", {std::string(), 1.0, 2.0}, "", {}, {}, "field 2: count 1 needs 2 fields, 1 are left"},
      {"no field count",
       {std::string(), 1.0, 2.0, 120.0},
       "",
       {},
       {},
       "read of field 5 as a number past the end (4 fields)"},
      {"a huge count",
       {std::string(), 1e9},
       "",
       {},
       {},
       "field 2: count 1000000000 is not a whole number from 0 to 100"},
      {"an amount of text",
       {std::string(), 1.0, 2.0, std::string("120"), 0.0},
       "",
       {},
       {},
       "field 4 is a string, read as a number"},
      {"no error text", {1.0, 2.0, 120.0, 0.0}, "", {}, {}, "field 1 is a number, read as a string"},
  };
  for (const Case& c : cases) {
    auto m = reply(c.fields);
    const city::CollectGains g = city::ReadCollectReply(*m);
    EXPECT_EQ(g.error, c.error) << c.what;
    EXPECT_EQ(g.city, c.city) << c.what;
    EXPECT_EQ(g.field, c.field) << c.what;
    // An empty text in the table means that no refusal is expected at all; otherwise the common
    // prefix is put before it.
    EXPECT_EQ(g.refused, *c.refused ? std::string("collect reply: message 101: ") + c.refused : "") << c.what;
  }
}

// The server's number, not a fault of the client: that pair is left out with
// an information line, the rest is read.
TEST(CollectReply, ACurrencyTypeThatIsNotAWholeNumberLeavesItsPairOut) {
  using Pairs = std::vector<std::pair<int, double>>;
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  // A skipped pair still uses up both its fields. In the -inf row the amount 5 goes with its type,
  // so the following 0 is read as the field count; in the row beyond int the pair (3, 9) after the
  // bad one is kept.
  struct Case {
    const char* what;
    std::vector<native::QelNetMsg::Field> fields;
    const char* found;
    Pairs city, field;
  } cases[] = {
      {"1e300 in the city", {std::string(), 1.0, 1e300, 120.0, 0.0}, "1e+300", {}, {}},
      {"NaN in the city", {std::string(), 1.0, nan, 120.0, 0.0}, "nan", {}, {}},
      {"-inf after a good pair", {std::string(), 2.0, 2.0, 120.0, -inf, 5.0, 0.0}, "-inf", {{2, 120}}, {}},
      {"beyond int in the field",
       {std::string(), 1.0, 2.0, 120.0, 2.0, 2147483648.0, 40.0, 3.0, 9.0},
       "2147483648",
       {{2, 120}},
       {{3, 9}}},
      {"a fraction in the field", {std::string(), 0.0, 1.0, 2.5, 40.0}, "2.5", {}, {}},
  };
  for (const Case& c : cases) {
    // The line searched for below must come from this case and not from an earlier one.
    testsupport::clearLog();
    auto m = reply(c.fields);
    const city::CollectGains g = city::ReadCollectReply(*m);
    EXPECT_EQ(g.refused, "") << c.what;
    EXPECT_EQ(g.city, c.city) << c.what;
    EXPECT_EQ(g.field, c.field) << c.what;
    EXPECT_TRUE(testsupport::loggedInfo(
        std::string("collect reply: message 101: currency type: expected a whole number from -2147483648 to "
                    "2147483647, found ") +
        c.found + ", the pair is left out"))
        << c.what;
    EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{}) << c.what;
  }
}

}  // namespace
