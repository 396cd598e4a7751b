#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/random.hpp"
#include "core/sanitizer.hpp"
#include "core/table.hpp"
#include "core/text.hpp"
#include "tests/support/counting_new.hpp"

using core::Kind;
using core::Table;
using core::Value;

TEST(Value, KindsTruthAndNames) {
  struct Case {
    Value v;
    Kind kind;
    bool truthy;
    const char* name;
  };
  const Case cases[] = {
      {Value(), Kind::Nil, false, "nil"},
      {Value(false), Kind::Boolean, false, "boolean"},
      {Value(true), Kind::Boolean, true, "boolean"},
      {Value(0), Kind::Number, true, "number"},
      {Value(""), Kind::Text, true, "string"},
      {Value(Table::make()), Kind::Table, true, "table"},
      {Value(core::function([](core::Args) {})), Kind::Callable, true, "function"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.v.kind(), c.kind) << c.name;
    EXPECT_EQ(c.v.truthy(), c.truthy) << c.name;
    EXPECT_STREQ(c.v.kindName(), c.name);
  }
  // A pointer must never turn into a boolean.
  const char* text = "abc";
  EXPECT_TRUE(Value(text).isText());
}

TEST(Value, EqualityKeepsKindsApart) {
  EXPECT_EQ(Value(1), Value(1.0));
  EXPECT_FALSE(Value(1) == Value("1"));
  EXPECT_FALSE(Value(false) == Value());
  EXPECT_FALSE(Value(0) == Value(false));
  EXPECT_EQ(Value("ab"), Value(std::string("ab")));
  EXPECT_FALSE(Value(Table::make()) == Value(Table::make()));  // tables by identity
  EXPECT_EQ(Value(0.0).hash(), Value(-0.0).hash());
}

TEST(Value, CopiesShareAndReleaseObjects) {
  auto t = Table::make();
  EXPECT_EQ(t->referenceCount(), 1u);
  {
    Value a(t);
    Value b = a;
    Value c = std::move(b);
    EXPECT_TRUE(b.isNil());
    EXPECT_EQ(t->referenceCount(), 3u);
    a = Value(5);
    EXPECT_EQ(t->referenceCount(), 2u);
  }
  EXPECT_EQ(t->referenceCount(), 1u);
}

TEST(Format, NumbersTakeTheShortestFormWithFourteenDigits) {
  const std::pair<double, const char*> cases[] = {
      {3, "3"},
      {0.5, "0.5"},
      {-2, "-2"},
      {1e15, "1e+15"},
      {4.5, "4.5"},
      {0.1 + 0.2, "0.3"},
      {123456789012345.0, "1.2345678901234e+14"},
  };
  for (auto [n, text] : cases) EXPECT_EQ(core::formatNumber(n), text);
}

// Whole numbers take a quicker way than printf; both must write the same.
TEST(Format, WholeNumbersWriteAsPrintfWritesThem) {
  // clang-format off
  const double cases[] = {0.0, -0.0, 1, -1, 9, 10, -10, 99999999999999.0, -99999999999999.0, 1e14, -1e14,
                          123456789012.0, 4294967296.0, 4294967295.0, 4294967295.5, 4294967297.0, -2147483648.0,
                          1e300, -1e-300, 2.5, 1e-320};
  // clang-format on
  const auto same = [](double n) {
    char want[32];
    std::snprintf(want, sizeof want, "%.14g", n);
    EXPECT_EQ(core::formatNumber(n), want) << want;
  };
  for (double n : cases) same(n);
  // Every digit count's first and last number.
  for (double p = 1; p <= 1e11; p *= 10) {
    same(p);
    same(p - 1);
    same(p + 1);
    same(2 * p - 1);
  }
}

TEST(Table, NumberAndTextKeysStayApart) {
  auto t = Table::make();
  t->set(Value(1), "number");
  t->set("1", "text");
  EXPECT_EQ(t->get(1.0), Value("number"));
  EXPECT_EQ(t->get("1"), Value("text"));
  EXPECT_EQ(t->size(), 2u);
}

TEST(Table, NilRemovesAndBadKeysRaise) {
  auto t = Table::make();
  t->set("a", 1);
  t->set("a", Value());
  EXPECT_TRUE(t->empty());
  EXPECT_THROW(t->set(Value(), 1), core::ScriptError);
  EXPECT_THROW(t->set(Value(std::nan("")), 1), core::ScriptError);
}

TEST(Table, ArrayPartGrowsAcrossKeysSetOutOfOrder) {
  auto t = Table::make();
  t->set(Value(3), "c");
  t->set(Value(2), "b");
  EXPECT_EQ(t->length(), 0u);
  t->set(Value(1), "a");
  EXPECT_EQ(t->length(), 3u);
  t->set(Value(3), Value());
  EXPECT_EQ(t->length(), 2u);
  t->set(Value(1), Value());  // a hole below the border
  EXPECT_EQ(t->size(), 1u);
  EXPECT_EQ(t->get(2.0), Value("b"));
  t->set(Value(1.5), "x");
  t->set(Value(-1), "y");
  t->set(Value(0), "z");
  EXPECT_EQ(t->get(1.5), Value("x"));
  EXPECT_EQ(t->get(-1.0), Value("y"));
  EXPECT_EQ(t->get(-0.0), Value("z"));
}

TEST(Table, WalkIsArrayThenInsertionOrder) {
  auto t = Table::make();
  t->set("z", 1);
  t->set(Value(2), 2);
  t->set("a", 3);
  t->set(Value(1), 4);
  std::vector<std::string> keys;
  t->forEach([&](const Value& k, const Value&) { keys.push_back(core::toDisplayText(k)); });
  EXPECT_EQ(keys, (std::vector<std::string>{"1", "2", "z", "a"}));
}

TEST(Table, RemovingDuringAWalkVisitsEveryOtherKeyOnce) {
  auto t = Table::make();
  for (int i = 0; i < 40; ++i) t->set("k" + std::to_string(i), i);
  std::size_t cursor = 0, visited = 0;
  Value k, v;
  while (t->next(cursor, k, v)) {
    t->set(k, Value());
    ++visited;
  }
  EXPECT_EQ(visited, 40u);
  EXPECT_TRUE(t->empty());
}

// The table against std::map under a long random sequence of sets and
// removals, with keys that collide in kind (1 and "1") and cross the
// small/indexed boundary.
TEST(Table, MatchesAReferenceMapUnderRandomEdits) {
  std::mt19937 rng(7);
  auto t = Table::make();
  std::map<std::pair<int, std::string>, int> ref;  // (0, number) or (1, text)
  for (int step = 0; step < 50000; ++step) {
    int k = static_cast<int>(rng() % 64) - 8;
    bool text = rng() % 2;
    bool remove = rng() % 4 == 0;
    int v = static_cast<int>(rng() % 1000);
    Value key = text ? Value(std::to_string(k)) : Value(k);
    auto refKey = std::make_pair(text ? 1 : 0, std::to_string(k));
    // Text keys are set by value or by name, which takes its own road for
    // a key already held.
    const bool byName = text && rng() % 2;
    const std::string name = std::to_string(k);
    if (remove) {
      byName ? t->set(std::string_view(name), Value()) : t->set(key, Value());
      ref.erase(refKey);
    } else {
      byName ? t->set(std::string_view(name), Value(v)) : t->set(key, v);
      ref[refKey] = v;
    }
    if (step % 97 == 0) {
      ASSERT_EQ(t->size(), ref.size());
      std::size_t seen = 0;
      t->forEach([&](const Value& key2, const Value& val) {
        auto rk = std::make_pair(key2.isText() ? 1 : 0, core::toDisplayText(key2));
        auto it = ref.find(rk);
        ASSERT_NE(it, ref.end());
        EXPECT_EQ(val, Value(it->second));
        ++seen;
      });
      ASSERT_EQ(seen, ref.size());
      // Every positional key below the border is set.
      for (std::size_t i = 1; i <= t->length(); ++i) {
        if (t->arrayPart()[i - 1].isNil()) {
          EXPECT_EQ(ref.count({0, std::to_string(i)}), 0u);
        }
      }
      EXPECT_EQ(ref.count({0, std::to_string(t->length() + 1)}), 0u);
    }
  }
}

// Fields set again by name every few seconds (a count's character sizes)
// make no key text, in a small table and in one with an index.
TEST(Table, SettingAHeldTextKeyByNameMakesNoText) {
  for (int keys : {3, 40}) {
    auto t = Table::make();
    std::vector<std::string> names;
    for (int i = 0; i < keys; ++i) names.push_back("frameWidth" + std::to_string(i));
    for (const std::string& name : names) t->set(name, Value(1.0));
    t->set(names[1], Value());
    const long long before = testsupport::allocations();
    for (const std::string& name : names) t->set(std::string_view(name), Value(2.0));
    EXPECT_EQ(testsupport::allocations() - before, 0) << keys << " keys";
    EXPECT_EQ(t->size(), static_cast<std::size_t>(keys)) << "the removed key is back";
    EXPECT_EQ(t->get(std::string_view(names[1])), Value(2.0));
    std::vector<std::string> order;
    t->forEach([&](const Value& k, const Value&) { order.push_back(std::string(k.asText())); });
    EXPECT_EQ(order, names) << "in the order first set";
  }
}

// A script's list made and let go of every tick, with maps made and kept
// between the ticks, finds its room again: make() hands a map the spare
// with no room and the list the one with room.
TEST(Table, AListMadeEveryTickFindsItsRoomWhileMapsAreMadeBetween) {
  if (core::kAddressSanitizer) GTEST_SKIP() << "no table is kept under the address sanitizer";
  std::vector<core::Ref<Table>> kept;
  const Value tip("tip");  // a script's constant, made once
  {
    core::Ref<Table> warm = Table::make(1);
    warm->push(tip);
    core::Ref<Table> map = Table::make();
    map->set("army", Value(1));
  }
  for (int tick = 0; tick < 20; ++tick) {
    core::Ref<Table> map = Table::make();
    map->set("team", Value(tick));
    kept.push_back(map);
    const long long before = testsupport::allocations();
    core::Ref<Table> list = Table::make(1);
    list->push(tip);
    EXPECT_EQ(testsupport::allocations() - before, 0) << "tick " << tick;
    // One spare back for the next tick's map.
    core::Ref<Table> spare = Table::make();
  }
}

// A table let go of may come back from make() (the thread keeps small
// ones): it must come back as a new one would be, whatever it held, and the
// tables it held must be let go of with it.
TEST(Table, ATableLetGoOfComesBackEmpty) {
  const core::Ref<Table> inner = Table::make();
  inner->set("x", Value(1));
  const Table* innerAt = inner.get();
  {
    core::Ref<Table> t = Table::make();
    t->set(Value(1), Value("a"));
    t->set(Value(3), Value("c"));  // a hole below it
    t->set("k", Value(inner));
    t->set(Value(2.5), Value(true));
    t->set("gone", Value());
    EXPECT_EQ(inner->referenceCount(), 2u);
  }
  EXPECT_EQ(inner->referenceCount(), 1u);  // its holder let it go
  for (int round = 0; round < 3; ++round) {
    std::vector<core::Ref<Table>> made;
    for (int i = 0; i < 8; ++i) {
      core::Ref<Table> t = Table::make();
      EXPECT_NE(t.get(), innerAt);  // still held, so never handed out
      EXPECT_EQ(t->referenceCount(), 1u);
      EXPECT_TRUE(t->empty());
      EXPECT_EQ(t->length(), 0u);
      EXPECT_TRUE(t->arrayPart().empty());
      EXPECT_TRUE(t->get("k").isNil());
      EXPECT_TRUE(t->get(1).isNil());
      std::size_t cursor = 0;
      Value k, v;
      EXPECT_FALSE(t->next(cursor, k, v));
      // Used as a new one: positions from 1 again, keys in insertion order.
      t->push(Value("p"));
      t->set("b", Value(2));
      t->set("a", Value(1));
      std::vector<std::string> keys;
      t->forEach(
          [&](const Value& key, const Value&) { keys.push_back(key.isText() ? std::string(key.asText()) : "#"); });
      EXPECT_EQ(keys, (std::vector<std::string>{"#", "b", "a"}));
      EXPECT_EQ(t->length(), 1u);
      made.push_back(std::move(t));
    }
  }
}

TEST(Value, DeepEqualComparesData) {
  auto a = Table::map({{"x", 1}, {Value(1), Value(Table::list({"p", "q"}))}});
  auto b = Table::map({{Value(1), Value(Table::list({"p", "q"}))}, {"x", 1}});
  EXPECT_TRUE(core::deepEqual(Value(a), Value(b)));
  b->set("x", "1");
  EXPECT_FALSE(core::deepEqual(Value(a), Value(b)));
}

TEST(Random, SameSeedSameSequenceAndRangesHold) {
  core::Random a(42), b(42);
  for (int i = 0; i < 1000; ++i) {
    auto x = a.range(-3, 3);
    EXPECT_EQ(x, b.range(-3, 3));
    EXPECT_GE(x, -3);
    EXPECT_LE(x, 3);
    double d = a.nextDouble();
    b.nextDouble();
    EXPECT_GE(d, 0.0);
    EXPECT_LT(d, 1.0);
  }
  EXPECT_EQ(a.range(5, 5), 5);
}

TEST(Text, HashesGoOnFromWhereTheyStopped) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"a", ""}, {"", "b"}, {"line one", "\n"}, {"ab", "cd"}};
  for (const auto& [a, b] : cases) EXPECT_EQ(core::hashBytes(b, core::hashBytes(a)), core::hashBytes(a + b)) << a << b;
  EXPECT_NE(core::hashBytes("ab"), core::hashBytes("ba"));
}

TEST(Text, ShortKeysAreInternedLongTextsAreNot) {
  auto a = core::Text::intern("attributes");
  auto b = core::Text::intern(std::string("attri") + "butes");
  EXPECT_EQ(a.get(), b.get());
  std::string longText(core::Text::kInternMaxBytes + 1, 'x');
  EXPECT_NE(core::Text::intern(longText).get(), core::Text::intern(longText).get());
  EXPECT_EQ(Value(core::Text::intern(longText)), Value(longText));
}
