// Property: whatever table the writer can write reads back deep-equal.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "tests/core/script/script_test_util.hpp"

using namespace scripttest;
using core::Value;

namespace {

// Random tables drawn from a seeded engine, so the same build meets the same tables on each run
// and a failure can be repeated. Adding or reordering draws changes the tables that follow.
class Gen {
 public:
  explicit Gen(unsigned seed) : rng_(seed) {}

  // Gives 0 to n - 1, both ends included; n must be at least 1, since the distribution requires an
  // ordered range.
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  // A number that %.14g writes exactly: at most 14 significant digits.
  double number() {
    switch (pick(6)) {
      case 0: return pick(2001) - 1000;
      // Eighths are exact in binary and need at most three decimals, here from -1250 to 1250.
      case 1: return (pick(20001) - 10000) / 8.0;
      case 2: return 0;
      default: {
        char buf[64];
        long long mant = std::uniform_int_distribution<long long>(-99999999999999LL, 99999999999999LL)(rng_);
        // Shortens the mantissa to at most this many digits: with digits = 3, div becomes 10^11
        // and 99999999999999 is cut to 999.
        int digits = 1 + pick(14);
        long long div = 1;
        for (int i = digits; i < 14; ++i) div *= 10;
        mant /= div;
        int exp = pick(41) - 20;
        // Going through decimal text gives the double nearest to that short decimal; scaling by a
        // power of ten in floating point could add rounding error.
        std::snprintf(buf, sizeof buf, "%llde%d", mant, exp);
        return std::strtod(buf, nullptr);
      }
    }
  }

  std::string bytes() {
    std::string s;
    int n = pick(12);
    for (int i = 0; i < n; ++i) {
      // Control bytes, quotes and backslashes often; any byte at all.
      switch (pick(4)) {
        case 0: s.push_back(static_cast<char>(pick(32))); break;
        case 1: s.push_back("\"\\\n\r\t'"[pick(6)]); break;
        default: s.push_back(static_cast<char>(pick(256))); break;
      }
    }
    return s;
  }

  // Keys may collide, for instance i + 1 with a drawn small integer; the later set then replaces
  // the earlier value, so a table can end up with fewer entries than were drawn.
  Value key(int i) {
    switch (pick(8)) {
      case 0: return Value(i + 1);                    // array part
      case 1: return Value(std::to_string(pick(5)));  // "1" next to 1
      case 2: return Value(pick(5));
      case 3: return Value(-(pick(50) + 1));
      case 4: return Value((pick(200) - 100) / 4.0);
      case 5: return Value(number());
      default: return Value(bytes());
    }
  }

  Value value(int depth) {
    // Past depth 3 only the scalar cases remain, which ends the recursion between value and table.
    switch (pick(depth > 3 ? 4 : 6)) {
      case 0: return Value(number());
      case 1: return Value(pick(2) == 0);
      case 2:
      case 3: return Value(bytes());
      default: return table(depth + 1);
    }
  }

  Value table(int depth) {
    auto t = core::Table::make();
    int n = pick(depth == 0 ? 14 : 7);
    for (int i = 0; i < n; ++i) t->set(key(i), value(depth));
    return Value(t);
  }

 private:
  std::mt19937 rng_;
};

// The table read back is filled in the order of the text, the original in the order of the draws,
// so equal output also shows that the writer does not depend on insertion order.
TEST(ScriptRoundTrip, GeneratedTablesReadBackDeepEqual) {
  Gen g(20240601);
  for (int i = 0; i < 2000; ++i) {
    Value v = g.table(0);
    std::string text = write(v);
    script::ReadResult r = read(text);
    ASSERT_TRUE(r.ok()) << r.errorText() << "\n" << text;
    ASSERT_TRUE(core::deepEqual(r.value(), v)) << text << "\nread back as\n" << show(r.value());
    // Writing what was read gives the same text.
    ASSERT_EQ(write(r.value()), text);
    // And at another level.
    std::string text3 = write(v, 3);
    script::ReadResult r3 = read(text3);
    ASSERT_TRUE(r3.ok()) << r3.errorText();
    ASSERT_TRUE(core::deepEqual(r3.value(), v));
  }
}

TEST(ScriptRoundTrip, EveryByte) {
  std::string all;
  // The counter is an int because an unsigned char would wrap before reaching 256 and never end
  // the loop.
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  Value v = M({{"all", Value(all)}, {Value(all), 1}, {1, "x"}, {"1", "y"}, {-1.5, "z"}});
  std::string text = write(v);
  script::ReadResult r = read(text);
  ASSERT_TRUE(r.ok()) << r.errorText();
  EXPECT_TRUE(core::deepEqual(r.value(), v));
  EXPECT_EQ(r.value().asTable().get("all").asText(), all);
  // Every byte on its own, also followed by a digit.
  for (int b = 0; b < 256; ++b) {
    std::string s(1, static_cast<char>(b));
    // A digit straight after an escaped byte is the risky case: byte 1 written as \1 and followed
    // by 7 would read back as the single byte 17.
    s += "7";
    std::string w = write(Value(s));
    auto back = read(w);
    ASSERT_TRUE(back.ok()) << b;
    ASSERT_EQ(back.value(), Value(s)) << b;
  }
}

TEST(ScriptRoundTrip, Numbers) {
  // At most 14 significant digits survive %.14g (the format's own limit).
  const double numbers[] = {0, 1, -1, 0.5, -2.25, 1e15, 1e-7, 1234567890123.4, 14602, 3.1415926535898, 1e300, -5e-300};
  for (double n : numbers) {
    auto back = read(write(Value(n)));
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.value(), Value(n)) << n;
  }
}

}  // namespace
