/*
 * Checks how values from outside are read as whole numbers within a range. One table row feeds
 * checkInts, which demands that the strict, fallback, clamping and raising reads agree on it, the
 * first three also from a plain double. The later tests cover the bounds of other integer types,
 * the wording of a refusal, and the same read through a data node.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "core/document.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"

namespace {

using core::Value;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kMax = std::numeric_limits<int>::max();

std::string show(const Value& v) { return v.isNumber() ? core::formatNumber(v.asNumber()) : v.kindName(); }

// Every read of the same values as an int: exact (none), with a fallback of
// -7, clamped into the range (NaN and non-numbers give -7).
struct IntCase {
  Value v;
  // Empty when the value is no whole number in the range; then wholeOr must give the fallback and
  // wholeOrRaise must throw.
  std::optional<int> exact;
  // The fraction is dropped toward zero and the result held to the range, so -2.5 gives -2 and
  // infinity the top.
  int clamped;
};

void checkInts(const IntCase* cases, std::size_t n, core::WholeRange<int> range) {
  for (std::size_t i = 0; i < n; ++i) {
    const IntCase& c = cases[i];
    SCOPED_TRACE(show(c.v));
    EXPECT_EQ(core::wholeIn<int>(c.v, range), c.exact);
    // The fallback comes back as it is, never fitted to the range: with {1, 5} it is still -7,
    // which also keeps it apart from a clamped result.
    EXPECT_EQ(core::wholeOr(c.v, -7, range), c.exact.value_or(-7));
    EXPECT_EQ(core::clampWhole(c.v, -7, range), c.clamped);
    // A double has no kind, so the overloads that take one can be checked for numbers only.
    if (c.v.isNumber()) {
      const double d = c.v.asNumber();
      EXPECT_EQ(core::wholeIn<int>(d, range), c.exact);
      EXPECT_EQ(core::wholeOr(d, -7, range), c.exact.value_or(-7));
      EXPECT_EQ(core::clampWhole(d, -7, range), c.clamped);
    }
    if (c.exact) {
      EXPECT_EQ(core::wholeOrRaise<int>(c.v, "limit", range), *c.exact);
    } else {
      EXPECT_THROW(core::wholeOrRaise<int>(c.v, "limit", range), core::ScriptError);
    }
  }
}

TEST(Whole, IntReadsOfOutsideNumbersOverTheWholeType) {
  const IntCase cases[] = {
      {Value(0), 0, 0},
      {Value(-0.0), 0, 0},
      {Value(42), 42, 42},
      {Value(-42), -42, -42},
      {Value(2.5), std::nullopt, 2},
      {Value(-2.5), std::nullopt, -2},
      {Value(kNaN), std::nullopt, -7},
      {Value(-kNaN), std::nullopt, -7},
      {Value(kInf), std::nullopt, kMax},
      {Value(-kInf), std::nullopt, kMin},
      {Value(1e300), std::nullopt, kMax},
      {Value(-1e300), std::nullopt, kMin},
      {Value(static_cast<double>(kMax)), kMax, kMax},
      {Value(static_cast<double>(kMin)), kMin, kMin},
      {Value(2147483648.0), std::nullopt, kMax},   // 2^31
      {Value(-2147483649.0), std::nullopt, kMin},  // -2^31 - 1
      {Value(2147483647.5), std::nullopt, kMax},   // a fraction above the top drops to it
      {Value(-2147483648.5), std::nullopt, kMin},
      {Value(5e9), std::nullopt, kMax},
      {Value(1e-300), std::nullopt, 0},
      {Value(), std::nullopt, -7},
      {Value(true), std::nullopt, -7},
      {Value("3"), std::nullopt, -7},
      {Value(core::Table::make()), std::nullopt, -7},
  };
  checkInts(cases, std::size(cases), {});
}

TEST(Whole, IntReadsInsideAGivenRange) {
  const IntCase cases[] = {
      {Value(1), 1, 1},
      {Value(5), 5, 5},
      {Value(0), std::nullopt, 1},
      {Value(6), std::nullopt, 5},
      {Value(0.5), std::nullopt, 1},
      {Value(5.5), std::nullopt, 5},
      {Value(-1e300), std::nullopt, 1},
      {Value(kInf), std::nullopt, 5},
      {Value(kNaN), std::nullopt, -7},
      {Value("5"), std::nullopt, -7},
  };
  // 0.5 lies below the range and must clamp to 1, not to the 0 that dropping its fraction gives.
  checkInts(cases, std::size(cases), {1, 5});
}

// 64-bit max() is no double: 2^63 itself is out of range.
TEST(Whole, WideAndNarrowTypesKeepTheirOwnBounds) {
  // 2^63 is exact as a double, while the largest int64, 2^63 - 1, is not and rounds up to 2^63. A
  // check of d <= double(max) would thus let this value through to a cast that overflows.
  constexpr double k2p63 = 9223372036854775808.0;
  EXPECT_EQ(core::wholeIn<std::int64_t>(k2p63), std::nullopt);
  EXPECT_EQ(core::wholeIn<std::int64_t>(-k2p63), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(core::wholeIn<std::int64_t>(9007199254740992.0), 9007199254740992);  // 2^53
  EXPECT_EQ(core::clampWhole<std::int64_t>(k2p63, 0), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(core::clampWhole<std::int64_t>(-kInf, 0), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(core::wholeIn<std::uint64_t>(2 * k2p63), std::nullopt);
  EXPECT_EQ(core::wholeIn<std::uint64_t>(-1.0), std::nullopt);
  // Minus zero is whole and equals 0, so an unsigned type takes it although -1 is refused.
  EXPECT_EQ(core::wholeIn<std::uint64_t>(-0.0), 0u);
  EXPECT_EQ(core::clampWhole<std::uint64_t>(1e300, 0), std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(core::wholeIn<std::uint8_t>(255.0), 255);
  EXPECT_EQ(core::wholeIn<std::uint8_t>(256.0), std::nullopt);
  EXPECT_EQ(core::clampWhole<std::uint8_t>(-3.0, 9), 0);
  EXPECT_EQ(core::clampWhole<std::uint8_t>(300.0, 9), 255);
  EXPECT_EQ(core::wholeOr<std::int16_t>(Value(40000), -1), -1);
}

// The message starts with the caller's label and names both bounds. Numbers are shown by value,
// but a text only as its kind: "ten" does not appear.
TEST(Whole, RefusalsSayWhatWasExpectedAndFound) {
  const std::pair<Value, const char*> cases[] = {
      {Value(1e300), "shop limit: expected a whole number from 0 to 100, found 1e+300"},
      {Value(2.5), "shop limit: expected a whole number from 0 to 100, found 2.5"},
      {Value("ten"), "shop limit: expected a whole number from 0 to 100, found a text"},
      {Value(), "shop limit: expected a whole number from 0 to 100, found nothing"},
  };
  for (const auto& [v, text] : cases) {
    try {
      core::wholeOrRaise<int>(v, "shop limit", {0, 100});
      // Reached only if nothing was raised; without it such a read would pass unnoticed.
      ADD_FAILURE() << text;
    } catch (const core::ScriptError& e) {
      EXPECT_STREQ(e.what(), text);
    }
  }
}

TEST(Whole, ADataNodeFailsAtItsPlace) {
  core::Document doc;
  doc.file = "config/shop/1";
  auto root = core::Table::make();
  root->set(Value("limit"), Value(5e9));
  root->set(Value("count"), Value(3));
  doc.root = Value(root);
  const core::DataNode node(doc);
  EXPECT_EQ(node["count"].whole<int>(), 3);
  try {
    node["limit"].whole<int>({0, 1000});
    ADD_FAILURE();
  } catch (const core::DataFailure& e) {
    EXPECT_EQ(e.error().path, "limit");
    // The place travels apart in the path, so the message carries no label. 5e9 has ten digits and
    // prints in full.
    EXPECT_EQ(e.error().message, "expected a whole number from 0 to 1000, found 5000000000");
  }
}

}  // namespace
