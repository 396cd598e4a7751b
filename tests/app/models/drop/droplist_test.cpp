// Reward lists: root and sub types, what merges, the display order, the
// merge, and the decoder of the keyed push.

#include "app/models/drop/droplist.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using drop::Drop;

constexpr double kSub1 = 1 << 16;  // sub type 1

// The root is the low 16 bits and the sub type the 8 bits above them: 0x1FF0000 + 13 gives 13 and
// 0xFF, the higher bit being dropped. Fractions are cut off, so 4.9 is 4. NaN and 1e300 fit no
// integer and give 0 for both.
TEST(DropTypes, RootAndSubTypesComeFromTheWholeTypeNumber) {
  struct Case {
    double type;
    int root, sub;
  };
  const std::vector<Case> cases = {{4, 4, 0},
                                   {kSub1 + 4, 4, 1},
                                   {0x2A0000 + 1001, 1001, 0x2A},
                                   {0x1FF0000 + 13, 13, 0xFF},
                                   {4.9, 4, 0},
                                   {std::nan(""), 0, 0},
                                   {1e300, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(drop::GetRootDropType(c.type), c.root);
    EXPECT_EQ(drop::GetSubDropType(c.type), c.sub);
  }
}

TEST(DropTypes, MergeableRootTypesAreExactlyTheListedOnes) {
  for (int type : {1, 3, 4, 5, 11, 13, 20, 21, 23, 1001}) EXPECT_TRUE(drop::isDropCanMerge(type)) << type;
  // Heroes (2), contribution under 26 and soldier losses (1002) are known types that must stay
  // separate entries; the rest check that unlisted numbers are refused.
  for (int type : {2, 6, 26, 1002, 0, 7, 22, 999}) EXPECT_FALSE(drop::isDropCanMerge(type)) << type;
  EXPECT_TRUE(drop::isDropCanMerge(kSub1 + 4)) << "by root type";
}

// Types 13 and 21 come first, in that order, and the others follow by ascending type number, then
// param, then amount. The whole type is compared, so 13 with sub type 1 counts as 65549 and sorts
// behind 1.
TEST(DropSort, ExperienceFirstThenTypeParamAndAmount) {
  struct Case {
    const char* what;
    std::vector<Drop> list, expected;
  };
  const std::vector<Case> cases = {
      {"the worked example",
       {{20, 0, 5}, {13, 0, 100}, {1, 2, 50}, {21, 0, 7}, {4, 1001, 1}},
       {{13, 0, 100}, {21, 0, 7}, {1, 2, 50}, {4, 1001, 1}, {20, 0, 5}}},
      {"currencies by param", {{1, 3, 10}, {1, 2, 900}}, {{1, 2, 900}, {1, 3, 10}}},
      {"then amount", {{4, 7, 9}, {4, 7, 2}}, {{4, 7, 2}, {4, 7, 9}}},
      {"a 13 with a sub type has no first place", {{kSub1 + 13, 0, 1}, {1, 2, 3}}, {{1, 2, 3}, {kSub1 + 13, 0, 1}}},
      {"hero experience 20 sorts by number",
       {{20, 0, 1}, {21, 0, 1}, {13, 0, 1}, {5, 1, 1}},
       {{13, 0, 1}, {21, 0, 1}, {5, 1, 1}, {20, 0, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // SortDropList sorts in place, so it works on a copy of the constant row.
    std::vector<Drop> list = c.list;
    drop::SortDropList(list);
    EXPECT_EQ(list, c.expected);
  }
}

TEST(DropSort, NaNFieldsSortLastWithoutBreakingTheOrder) {
  std::vector<Drop> list;
  // Every third entry has a NaN type, and each of the 40 has a NaN param. A plain < finds NaN
  // neither below nor above any number, which breaks the ordering a standard sort requires, so the
  // comparison must give NaN a fixed place.
  for (int i = 0; i < 40; ++i) list.push_back({i % 3 ? 4.0 : std::nan(""), std::nan(""), double(i)});
  list.push_back({13, 0, 1});
  drop::SortDropList(list);
  // Added last but expected first: the lead of type 13 must hold among NaN entries too.
  EXPECT_EQ(list.front(), (Drop{13, 0, 1}));
  EXPECT_TRUE(std::isnan(list.back().type));
}

// Entries that cannot merge come out first, in input order, and the sums follow. In the worked
// example both {2, 5, 1} entries move ahead of {1, 2, 150}, which is 100 + 50 from two lists. Type
// and param must both match: with param 9, type 4 adds up to 1 + 3 = 4, while 65540 keeps its own
// 2.
TEST(DropMerge, LikeEntriesAddUpAndOthersStayInInputOrder) {
  struct Case {
    const char* what;
    std::vector<std::vector<Drop>> lists;
    std::vector<Drop> expected;
  };
  const std::vector<Case> cases = {
      {"the worked example",
       {{{1, 2, 100}, {2, 5, 1}}, {{1, 2, 50}, {2, 5, 1}, {4, 7, 3}}},
       {{2, 5, 1}, {2, 5, 1}, {1, 2, 150}, {4, 7, 3}}},
      {"hero experience", {{{20, 0, 300}}, {{20, 0, 200}}}, {{20, 0, 500}}},
      {"contribution 26 never merges", {{{26, 0, 10}, {26, 0, 20}}}, {{26, 0, 10}, {26, 0, 20}}},
      {"the whole type is the key", {{{4, 9, 1}, {kSub1 + 4, 9, 2}, {4, 9, 3}}}, {{4, 9, 4}, {kSub1 + 4, 9, 2}}},
      {"soldier losses stay apart", {{{1002, 3, -5}, {1002, 3, -7}}}, {{1002, 3, -5}, {1002, 3, -7}}},
      {"nothing", {{}, {}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(drop::MergeDropAry(c.lists), c.expected);
  }
}

// Fills the fields directly, so a row can mix doubles, 64-bit integers and texts.
core::Ref<native::QelNetMsg> push(std::vector<native::QelNetMsg::Field> fields) {
  auto msg = native::QelNetMsg::create();
  msg->fields() = std::move(fields);
  return msg;
}

// A push is a key, a count, then type, param and amount for each entry. Count 2 therefore needs 6
// fields after the first two, and the row with six fields in all has only 4 left. Field numbers in
// the errors start at 1.
TEST(RemoteDropInfoDecoder, ReadsAWholePushOrRefusesIt) {
  using F = native::QelNetMsg::Field;
  struct Case {
    const char* what;
    std::vector<F> fields;
    std::string error;  // "" when it decodes
    std::vector<Drop> drops;
  };
  const double nan = std::nan("");
  // A bad push is refused whole: the row cut short holds one complete entry, yet yields no drops.
  // The huge count is turned down by comparing the 3e18 fields it needs with the 0 present.
  const std::vector<Case> cases = {
      {"two entries", {F(5.0), F(2.0), F(1.0), F(2.0), F(50.0), F(4.0), F(7.0), F(1.0)}, "", {{1, 2, 50}, {4, 7, 1}}},
      {"count 0", {F(5.0), F(0.0)}, "", {}},
      {"64-bit fields", {F(std::int64_t{5}), F(std::int64_t{1}), F(1.0), F(std::int64_t{3}), F(9.0)}, "", {{1, 3, 9}}},
      {"no key", {}, "Remote_DropInfo: cut short at field 1 of 0", {}},
      {"no count", {F(5.0)}, "Remote_DropInfo: cut short at field 2 of 1", {}},
      {"an entry cut short",
       {F(5.0), F(2.0), F(1.0), F(2.0), F(50.0), F(4.0)},
       "Remote_DropInfo: count 2 needs 6 fields, the push has 4",
       {}},
      {"fields after the entries",
       {F(5.0), F(1.0), F(1.0), F(2.0), F(50.0), F(4.0)},
       "Remote_DropInfo: 1 fields after 1 entries",
       {}},
      {"a text for a number",
       {F(5.0), F(1.0), F(1.0), F(std::string("2")), F(50.0)},
       "Remote_DropInfo: field 4 is a text, not a number",
       {}},
      {"not finite", {F(5.0), F(1.0), F(1.0), F(2.0), F(nan)}, "Remote_DropInfo: field 5 is not a finite number", {}},
      {"negative count", {F(5.0), F(-1.0)}, "Remote_DropInfo: count -1 is not a whole number from 0 up", {}},
      {"fractional count",
       {F(5.0), F(0.5), F(1.0), F(2.0), F(3.0)},
       "Remote_DropInfo: count 0.5 is not a whole number from 0 up",
       {}},
      {"a huge count", {F(5.0), F(1e18)}, "Remote_DropInfo: count 1e+18 needs 3e+18 fields, the push has 0", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto msg = push(c.fields);
    auto decoded = drop::decodeRemoteDropInfo(*msg);
    // The full text is compared, so a change of wording in the decoder has to be made here as
    // well.
    EXPECT_EQ(decoded.errorText(), c.error);
    // Key and drops exist only after a successful decode; for the refused rows the error text is
    // the whole check.
    if (decoded) {
      // Each row that decodes was given the key 5.
      EXPECT_EQ(decoded->key, 5);
      EXPECT_EQ(decoded->drops, c.drops);
    }
  }
}

}  // namespace
