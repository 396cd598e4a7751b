/*
 * Exercises core::MemberTable through Unit, whose member, setMember and call ask one shared table
 * first and leave unlisted names to HostObject. The tests follow values out of C++ fields, through
 * typed arguments and results, into the error texts and back in through setters; the last one
 * works on a bare table with 200 names. The fixture makes new units for each test, so writes do
 * not leak between tests, but within a test they build on one another.
 */
#include "core/host.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/callable.hpp"
#include "core/table.hpp"
#include "tests/support/errors.hpp"

using core::Args;
using core::Ref;
using core::Table;
using core::Value;
using testsupport::errorOf;

namespace {

// A base class whose members are bound through the derived class's table.
struct Base {
  // The type of &Unit::baseCount is int Base::*, not int Unit::*, so the table must accept
  // pointers to a base's members as well; the same goes for scaled.
  int baseCount = 3;
  double scaled(double x) const { return x * baseCount; }
};

class Unit final : public core::HostObject, public Base {
 public:
  static constexpr const char* kTypeName = "Unit";
  std::string_view typeName() const override { return kTypeName; }

  // Fields of every convertible kind.
  int hp = 12;
  std::int64_t big = std::int64_t{1} << 40;
  float speed = 1.5f;
  bool alive = true;
  std::string name = "archer";
  Value tag = Value("t");
  std::optional<int> level;
  Ref<Unit> target;
  // A plain pointer holds no reference; in these tests the fixture's friendUnit keeps the unit
  // alive while leader points to it.
  Unit* leader = nullptr;
  Ref<Table> bag;
  int secret = 7;

  bool isAlive() const { return alive; }
  void setAlive(bool on) { alive = on; }

  // Typed methods: each gives back what it received.
  double number(double x) { return x; }
  int whole(int x) { return x; }
  unsigned short small(unsigned short x) { return x; }
  std::int64_t wide(std::int64_t x) { return x; }
  bool flag(bool b) const { return b; }
  std::string text(std::string_view s) const { return "<" + std::string(s) + ">"; }
  std::string copied(const std::string& s) const { return s + s; }
  Value any(const Value& v) { return v; }
  // Adds 1 to show that the value went through the method; an empty one stays empty and comes back
  // as nil.
  std::optional<double> maybe(std::optional<double> x) { return x ? std::optional<double>(*x + 1) : std::nullopt; }
  // A reference cannot stand for nothing, so nil is an argument error here, while the pointer in
  // hostOrNone takes nil as null.
  std::string host(Unit& u) { return u.name; }
  std::string hostOrNone(const Unit* u) { return u ? u->name : "none"; }
  Ref<Unit> hostRef(Ref<Unit> u) { return u; }
  double tableSize(const Table& t) { return static_cast<double>(t.arrayPart().size()); }
  bool tableOrNone(const Table* t) { return t != nullptr; }
  Value callBack(Ref<core::Callable> f) { return f->call({}); }
  // Since C++17 noexcept is part of a function's type, so binding this one checks that the table
  // takes such pointers too.
  bool callableOrNone(core::Callable* f) noexcept { return f != nullptr; }
  std::string pair(std::string_view s, double n) { return std::string(s) + std::to_string(static_cast<int>(n)); }
  // A trailing Args takes whatever follows the typed arguments, so "a", 1, 2 gives 2 and "a" alone
  // gives 0.
  double rest(std::string_view, Args more) { return static_cast<double>(more.size()); }
  void poke() { ++pokes; }
  Unit* self() { return this; }
  Ref<Unit> nobody() { return {}; }
  int pokes = 0;

  Value member(std::string_view n) override;
  void setMember(std::string_view n, const Value& v) override;
  Value call(std::string_view m, Args a) override;
};

// Built on first use and shared by every Unit. An entry made by field with a single accessor is
// read-only; writable, or a second accessor, allows writing. Fields and methods are kept apart, so
// reading hp gives 12 and calling hp gives 24.
const core::MemberTable<Unit>& members() {
  static const auto table = [] {
    core::MemberTable<Unit> t;
    t.field("hp", &Unit::hp)
        .field("big", &Unit::big)
        .writable("speed", &Unit::speed)
        .field("alive", &Unit::isAlive, &Unit::setAlive)
        .writable("name", &Unit::name)
        .writable("tag", &Unit::tag)
        .writable("level", &Unit::level)
        .writable("target", &Unit::target)
        .field("leader", &Unit::leader)
        .field("bag", &Unit::bag)
        .field("baseCount", &Unit::baseCount)
        .field(
            "secretHalf", [](Unit& u) { return Value(u.secret / 2); },
            [](Unit& u, const Value& v) { u.secret = static_cast<int>(v.numberOr(0)) * 2; })
        .field("pokes", [](Unit& u) { return Value(u.pokes); })
        .method("number", &Unit::number)
        .method("whole", &Unit::whole)
        .method("small", &Unit::small)
        .method("wide", &Unit::wide)
        .method("flag", &Unit::flag)
        .method("text", &Unit::text)
        .method("copied", &Unit::copied)
        .method("any", &Unit::any)
        .method("maybe", &Unit::maybe)
        .method("host", &Unit::host)
        .method("hostOrNone", &Unit::hostOrNone)
        .method("hostRef", &Unit::hostRef)
        .method("tableSize", &Unit::tableSize)
        .method("tableOrNone", &Unit::tableOrNone)
        .method("callBack", &Unit::callBack)
        .method("callableOrNone", &Unit::callableOrNone)
        .method("pair", &Unit::pair)
        .method("rest", &Unit::rest)
        .method("poke", &Unit::poke)
        .method("self", &Unit::self)
        .method("nobody", &Unit::nobody)
        .method("scaled", &Unit::scaled)
        .method("raw", [](Unit&, Args a) { return Value(static_cast<double>(a.size())); })
        // A name may be a field and a method at once.
        .method("hp", [](Unit& u, Args) { return Value(u.hp * 2); });
    return t;
  }();
  return table;
}

// The fallback runs for names the table lacks. It must name HostObject's version: an unqualified
// call would reach this override again and recurse without end. The two functions below follow the
// same pattern.
Value Unit::member(std::string_view n) {
  return members().getOr(*this, n, [&] { return HostObject::member(n); });
}
void Unit::setMember(std::string_view n, const Value& v) {
  members().setOr(*this, n, v, [&] { HostObject::setMember(n, v); });
}
Value Unit::call(std::string_view m, Args a) {
  return members().callOr(*this, m, a, [&] { return HostObject::call(m, a); });
}

class Other final : public core::HostObject {
 public:
  std::string_view typeName() const override { return "Other"; }
};

struct HostTest : ::testing::Test {
  Ref<Unit> unit = core::make<Unit>();
  // Renamed from the default "archer", so a result of "knight" proves that the argument was used
  // and not the receiver.
  Ref<Unit> friendUnit = [] {
    auto u = core::make<Unit>();
    u->name = "knight";
    return u;
  }();
  Value fn = Value(core::function([](Args) { return Value("called"); }));
  Value list = Value(Table::list({1, 2, 3}));
  Value other = Value(core::make<Other>());
};

TEST_F(HostTest, FieldsConvertToValues) {
  unit->level = 4;
  unit->target = friendUnit;
  unit->leader = friendUnit.get();
  unit->bag = Table::list({1});
  struct Case {
    const char* name;
    Value expected;
  };
  // secretHalf is 7 / 2 in whole numbers, so 3. leader is a raw pointer, yet it must equal a value
  // made from a Ref to the same unit.
  const Case cases[] = {
      {"hp", Value(12)},
      {"big", Value(static_cast<double>(std::int64_t{1} << 40))},
      {"speed", Value(1.5)},
      {"alive", Value(true)},
      {"name", Value("archer")},
      {"tag", Value("t")},
      {"level", Value(4)},
      {"target", Value(friendUnit)},
      {"leader", Value(friendUnit)},
      {"bag", Value(unit->bag)},
      {"baseCount", Value(3)},
      {"secretHalf", Value(3)},
  };
  for (const auto& c : cases) EXPECT_EQ(unit->member(c.name), c.expected) << c.name;
  // Empty optionals and null references are nil.
  unit->level.reset();
  unit->target = {};
  unit->leader = nullptr;
  unit->bag = {};
  for (const char* n : {"level", "target", "leader", "bag"}) EXPECT_TRUE(unit->member(n).isNil()) << n;
  // Reading an unknown name gives nil, whereas calling or writing one raises an error in the tests
  // below.
  EXPECT_TRUE(unit->member("nosuch").isNil());
}

TEST_F(HostTest, TypedMethodsConvertArgumentsAndResults) {
  struct Case {
    const char* method;
    std::vector<Value> args;
    Value expected;
  };
  // 2147483647 is the largest int, 65535 the largest number small accepts, and 9007199254740992 is
  // 2 to the 53rd, up to which a double holds every whole number. A missing argument acts as nil
  // for flag, any, maybe and tableOrNone. Only nil and false count as false, so 0 and "" give
  // true.
  const Case cases[] = {
      {"number", {Value(2.5)}, Value(2.5)},
      {"whole", {Value(-7)}, Value(-7)},
      {"whole", {Value(2147483647.0)}, Value(2147483647.0)},
      {"small", {Value(65535)}, Value(65535)},
      {"wide", {Value(9007199254740992.0)}, Value(9007199254740992.0)},
      {"flag", {Value(false)}, Value(false)},
      {"flag", {Value()}, Value(false)},
      {"flag", {}, Value(false)},
      {"flag", {Value(0)}, Value(true)},  // truthiness: 0 is true
      {"flag", {Value("")}, Value(true)},
      {"text", {Value("a")}, Value("<a>")},
      {"copied", {Value("ab")}, Value("abab")},
      {"any", {Value("x")}, Value("x")},
      {"any", {}, Value()},
      {"maybe", {Value(1)}, Value(2)},
      {"maybe", {Value()}, Value()},
      {"maybe", {}, Value()},
      {"host", {Value(friendUnit)}, Value("knight")},
      {"hostOrNone", {Value(friendUnit)}, Value("knight")},
      {"hostOrNone", {Value()}, Value("none")},
      {"hostRef", {Value(friendUnit)}, Value(friendUnit)},
      {"tableSize", {list}, Value(3)},
      {"tableOrNone", {list}, Value(true)},
      {"tableOrNone", {}, Value(false)},
      {"callBack", {fn}, Value("called")},
      {"callableOrNone", {fn}, Value(true)},
      {"callableOrNone", {Value()}, Value(false)},
      {"pair", {Value("n"), Value(5)}, Value("n5")},
      {"rest", {Value("a")}, Value(0)},
      {"rest", {Value("a"), Value(1), Value(2)}, Value(2)},
      {"poke", {}, Value()},
      {"self", {}, Value(unit)},
      {"nobody", {}, Value()},
      {"scaled", {Value(2)}, Value(6)},
      {"raw", {Value(1), Value(2)}, Value(2)},
      {"hp", {}, Value(24)},
  };
  for (const auto& c : cases) {
    std::string shown = c.method;
    for (const auto& a : c.args) shown += " " + core::toDisplayText(a);
    EXPECT_EQ(unit->call(c.method, c.args), c.expected) << shown;
  }
  // A single row calls poke, so 1 shows that its nil came from a void method that really ran.
  EXPECT_EQ(unit->pokes, 1);
}

TEST_F(HostTest, ArgumentErrorsShareOneText) {
  struct Case {
    const char* method;
    std::vector<Value> args;
    const char* error;
  };
  // The numbers sit just past the limits: 2147483648 is one over int, 65536 one over small's
  // range, and 9223372036854775808 is 2 to the 63rd, one over std::int64_t. A nil that was passed
  // reads "got nil", an absent argument "got no value". When both arguments of pair are wrong, as
  // with 1 and "n", the first is the one reported.
  const Case cases[] = {
      // Kinds.
      {"number", {Value("1")}, "bad argument #1 to 'number' (number expected, got string)"},
      {"text", {Value(1)}, "bad argument #1 to 'text' (string expected, got number)"},
      {"copied", {Value(true)}, "bad argument #1 to 'copied' (string expected, got boolean)"},
      {"maybe", {Value("x")}, "bad argument #1 to 'maybe' (number expected, got string)"},
      {"tableSize", {Value(1)}, "bad argument #1 to 'tableSize' (table expected, got number)"},
      {"tableOrNone", {Value("x")}, "bad argument #1 to 'tableOrNone' (table expected, got string)"},
      {"callBack", {list}, "bad argument #1 to 'callBack' (function expected, got table)"},
      {"callableOrNone", {Value(2)}, "bad argument #1 to 'callableOrNone' (function expected, got number)"},
      {"host", {Value(1)}, "bad argument #1 to 'host' (Unit expected, got number)"},
      {"host", {Value()}, "bad argument #1 to 'host' (Unit expected, got nil)"},
      {"hostOrNone", {other}, "bad argument #1 to 'hostOrNone' (Unit expected, got Other)"},
      {"hostRef", {other}, "bad argument #1 to 'hostRef' (Unit expected, got Other)"},
      {"pair", {Value(1), Value("n")}, "bad argument #1 to 'pair' (string expected, got number)"},
      {"pair", {Value("n"), Value("n")}, "bad argument #2 to 'pair' (number expected, got string)"},
      // Whole numbers.
      {"whole", {Value(1.5)}, "bad argument #1 to 'whole' (number has no integer representation)"},
      {"whole", {Value(2147483648.0)}, "bad argument #1 to 'whole' (number has no integer representation)"},
      {"whole", {Value(std::nan(""))}, "bad argument #1 to 'whole' (number has no integer representation)"},
      {"small", {Value(-1)}, "bad argument #1 to 'small' (number has no integer representation)"},
      {"small", {Value(65536)}, "bad argument #1 to 'small' (number has no integer representation)"},
      {"wide", {Value(9223372036854775808.0)}, "bad argument #1 to 'wide' (number has no integer representation)"},
      // Arity: too few, too many.
      {"number", {}, "bad argument #1 to 'number' (number expected, got no value)"},
      {"pair", {Value("n")}, "bad argument #2 to 'pair' (number expected, got no value)"},
      {"poke", {Value(1)}, "bad argument #1 to 'poke' (no value expected, got number)"},
      {"pair", {Value("n"), Value(1), Value(fn)}, "bad argument #3 to 'pair' (no value expected, got function)"},
      // Unknown.
      {"nosuch", {}, "attempt to call method 'nosuch' of Unit (a nil value)"},
  };
  for (const auto& c : cases) EXPECT_EQ(errorOf([&] { unit->call(c.method, c.args); }), c.error) << c.method;
  // The surplus argument is refused before the method runs, so the counter stays 0.
  EXPECT_EQ(unit->pokes, 0);
}

TEST_F(HostTest, SettersWriteWhereAllowedAndRefuseReadOnlyFields) {
  struct Write {
    const char* field;
    Value v;
    Value readBack;
  };
  // The rows run in order on one unit: level is set to 2 and then emptied by nil. alive takes nil
  // as false, by the same truthiness as a bool argument.
  const Write writes[] = {
      {"speed", Value(3), Value(3)},
      {"alive", Value(), Value(false)},
      {"name", Value("mage"), Value("mage")},
      {"tag", Value(5), Value(5)},
      {"level", Value(2), Value(2)},
      {"level", Value(), Value()},
      {"target", Value(friendUnit), Value(friendUnit)},
      {"secretHalf", Value(4), Value(4)},
  };
  for (const auto& w : writes) {
    unit->setMember(w.field, w.v);
    EXPECT_EQ(unit->member(w.field), w.readBack) << w.field;
  }
  // Writing 4 to secretHalf stores 4 * 2, and reading it back gives 8 / 2.
  EXPECT_EQ(unit->secret, 8);

  struct Refused {
    const char* field;
    Value v;
    const char* error;
  };
  // Three kinds of refusal: a field without a setter, a value that does not convert, and a name
  // the table lacks. The last has a text of its own, since such a name goes on to
  // HostObject::setMember.
  const Refused refused[] = {
      {"hp", Value(1), "field 'hp' of Unit is read-only"},
      {"leader", Value(friendUnit), "field 'leader' of Unit is read-only"},
      {"pokes", Value(1), "field 'pokes' of Unit is read-only"},
      {"baseCount", Value(1), "field 'baseCount' of Unit is read-only"},
      {"speed", Value("fast"), "bad value for field 'speed' of Unit (number expected, got string)"},
      {"name", Value(), "bad value for field 'name' of Unit (string expected, got nil)"},
      {"level", Value(1.5), "bad value for field 'level' of Unit (number has no integer representation)"},
      {"target", other, "bad value for field 'target' of Unit (Unit expected, got Other)"},
      {"nosuch", Value(1), "Unit has no writable field \"nosuch\""},
  };
  for (const auto& r : refused) EXPECT_EQ(errorOf([&] { unit->setMember(r.field, r.v); }), r.error) << r.field;
  // hp still has its default and name the "mage" written above, so a refused write leaves the old
  // value in place.
  EXPECT_EQ(unit->hp, 12);
  EXPECT_EQ(unit->name, "mage");
}

TEST(MemberTable, FindsEveryNameOfALargeTableAndRefusesTwiceBoundNames) {
  struct Plain final : core::HostObject {
    std::string_view typeName() const override { return "Plain"; }
  };
  core::MemberTable<Plain> t;
  // 73 and 200 share no factor, so i * 73 % 200 gives each number from 0 to 199 once: 0, 73, 146,
  // 19 and so on. A repeated name would make the binding below throw.
  std::vector<std::string> names;
  // Added in no order, found by binary search.
  for (int i = 0; i < 200; ++i) names.push_back("m" + std::to_string((i * 73) % 200));
  for (const auto& n : names) t.method(n, [](Plain&, Args a) { return a.empty() ? Value() : a[0]; });
  Plain p;
  p.retain();  // on the stack: never released to zero
  for (const auto& n : names) {
    Value out;
    const Value arg(n);
    // The returned bool tells whether the name was found; the method's own result arrives in out.
    ASSERT_TRUE(t.call(p, n, Args(&arg, 1), out)) << n;
    EXPECT_EQ(out, arg);
    EXPECT_FALSE(t.hasField(n));
  }
  Value out;
  // In text order "m200" falls between "m20" and "m21", and "" comes before every name, so the
  // search has to miss once in the middle and once at the front.
  EXPECT_FALSE(t.call(p, "m200", {}, out));
  EXPECT_FALSE(t.call(p, "", {}, out));
  EXPECT_THROW(t.method("m5", [](Plain&, Args) { return Value(); }), std::logic_error);
  // The same name is accepted here because it is the first field called m5; only a second field,
  // or a second method, of one name throws.
  t.field("m5", [](Plain&) { return Value(1); });
  EXPECT_THROW(t.field("m5", [](Plain&) { return Value(2); }), std::logic_error);
  // The first getter still answers, so the refused one has not replaced it.
  EXPECT_TRUE(t.get(p, "m5", out));
  EXPECT_EQ(out, Value(1));
}

}  // namespace
