/*
 * Checks how classes that bind their members through a core::MemberTable share the work between
 * that table and the base they name. Small classes over Plain cover a table used for reads and
 * calls, one used for writes too, a bound class on top of another, and a base whose name holds a
 * comma. Their tables are built once, in memberTable, and Plain answers or records what gets past
 * them, so the result shows which level handled a name.
 */
#include "core/bound.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/errors.hpp"

using core::Args;
using core::Value;
using testsupport::errorOf;

namespace {

// Answers every name with its own mark, so a test sees which class answered.
class Plain : public core::HostObject {
 public:
  std::string_view typeName() const override { return "Plain"; }
  // Reads are marked with a dot and calls with a colon, so a result also tells which of the two
  // paths reached the base.
  Value member(std::string_view name) override { return Value("base." + std::string(name)); }
  void setMember(std::string_view name, const Value&) override { baseWrites.emplace_back(name); }
  Value call(std::string_view method, Args) override { return Value("base:" + std::string(method)); }
  std::vector<std::string> baseWrites;
};

// Reads and calls through its table; writes go to the base.
class Reader : public Plain {
 public:
  int hp = 5;
  int twice(int x) const { return 2 * x; }
  CORE_BOUND_MEMBERS(Reader, Plain)
};
const core::MemberTable<Reader>& Reader::memberTable() {
  static const auto table = [] {
    core::MemberTable<Reader> t;
    // hp is bound as writable although the class takes only reads and calls from its table. The
    // write test can then show that the macro decides where writes go, not the table entry.
    t.writable("hp", &Reader::hp).method("twice", &Reader::twice);
    return t;
  }();
  return table;
}

// Writes through its table too.
class Writer : public Plain {
 public:
  int hp = 5;
  int level = 1;
  CORE_BOUND_WRITABLE_MEMBERS(Writer, Plain)
};
const core::MemberTable<Writer>& Writer::memberTable() {
  static const auto table = [] {
    core::MemberTable<Writer> t;
    // level has no setter, so writing it is an error; it is not passed on to the base as an
    // unlisted name would be.
    t.writable("hp", &Writer::hp).field("level", &Writer::level);
    return t;
  }();
  return table;
}

// Bound over a bound class: a name it does not list reaches the parent's table.
class Leaf : public Reader {
 public:
  int mana = 3;
  CORE_BOUND_MEMBERS(Leaf, Reader)
};
const core::MemberTable<Leaf>& Leaf::memberTable() {
  static const auto table = [] {
    core::MemberTable<Leaf> t;
    // Shares its name with Reader's method, so a call on a Leaf stops here and does not reach 2 *
    // x.
    t.field("mana", &Leaf::mana).method("twice", [](Leaf&, Args) { return Value("leaf twice"); });
    return t;
  }();
  return table;
}

// A base named with a comma in it.
template <class A, class B>
class Pair : public Plain {
 public:
  Value member(std::string_view name) override { return Value("pair." + std::string(name)); }
};
class OnPair : public Pair<int, long> {
 public:
  int hp = 8;
  // The preprocessor splits the base at its comma, so the macro gets three arguments and must put
  // the last two together again.
  CORE_BOUND_MEMBERS(OnPair, Pair<int, long>)
};
const core::MemberTable<OnPair>& OnPair::memberTable() {
  static const auto table = [] {
    core::MemberTable<OnPair> t;
    t.field("hp", &OnPair::hp);
    return t;
  }();
  return table;
}

TEST(Bound, ReadsAndCallsTheTableFirstThenTheNamedBase) {
  auto reader = core::make<Reader>();
  auto leaf = core::make<Leaf>();
  auto onPair = core::make<OnPair>();
  struct Case {
    core::HostObject* object;
    const char* name;
    Value member;
    Value call;
  };
  // Fields and methods are looked up apart: calling hp and reading twice both miss the tables and
  // fall through to Plain.
  const Case cases[] = {
      {reader.get(), "hp", Value(5), Value("base:hp")},
      {reader.get(), "twice", Value("base.twice"), Value(6)},
      {reader.get(), "other", Value("base.other"), Value("base:other")},
      {leaf.get(), "mana", Value(3), Value("base:mana")},
      {leaf.get(), "hp", Value(5), Value("base:hp")},
      {leaf.get(), "twice", Value("base.twice"), Value("leaf twice")},
      {leaf.get(), "other", Value("base.other"), Value("base:other")},
      {onPair.get(), "hp", Value(8), Value("base:hp")},
      {onPair.get(), "other", Value("pair.other"), Value("base:other")},
  };
  const Value three[] = {Value(3)};
  for (const Case& c : cases) {
    EXPECT_EQ(c.object->member(c.name), c.member) << c.name;
    EXPECT_EQ(c.object->call(c.name, Args(three, 1)), c.call) << c.name;
  }
}

TEST(Bound, WritesGoThroughTheTableOnlyWhenTheClassAsksForIt) {
  auto reader = core::make<Reader>();
  reader->setMember("hp", Value(9));
  EXPECT_EQ(reader->hp, 5);
  EXPECT_EQ(reader->baseWrites, std::vector<std::string>{"hp"});

  auto writer = core::make<Writer>();
  writer->setMember("hp", Value(9));
  writer->setMember("other", Value(1));
  EXPECT_EQ(writer->hp, 9);
  EXPECT_EQ(writer->baseWrites, std::vector<std::string>{"other"});
  // Writer inherits typeName from Plain, so the message names Plain.
  EXPECT_EQ(errorOf([&] { writer->setMember("level", Value(2)); }), "field 'level' of Plain is read-only");
  EXPECT_EQ(writer->level, 1);
}

// Never called before the question: reading a name is enough for
// memberKindOf to know the table's methods.
class Fresh : public Plain {
 public:
  void go() {}
  CORE_BOUND_MEMBERS(Fresh, Plain)
};
const core::MemberTable<Fresh>& Fresh::memberTable() {
  static const auto table = [] {
    core::MemberTable<Fresh> t;
    t.method("go", &Fresh::go);
    return t;
  }();
  return table;
}

TEST(Bound, MemberKindKnowsTheMethodsOfAClassNeverCalled) {
  auto fresh = core::make<Fresh>();
  EXPECT_EQ(core::memberKindOf(*fresh, "go"), core::MemberKind::Method);
  // A name the table does not hold as a method is reported as a field, even if nothing binds it.
  EXPECT_EQ(core::memberKindOf(*fresh, "other"), core::MemberKind::Field);
}

}  // namespace
