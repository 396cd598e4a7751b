// Replay records from their pieces and dotted items, and the cache of
// pushed war battles per war city.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/models/combat/control/replayrecord.hpp"
#include "app/models/combat/control/watchcache.hpp"
#include "core/error.hpp"
#include "native/qelnetmsg.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using combat::DottedItem;
using combat::WatchCache;

// Follows the keys one table at a time. A step into something that is not a table gives nil, so a
// wrong path fails the expectation that follows instead of breaking the walk.
core::Value at(const core::Ref<core::Table>& t, std::initializer_list<core::Value> path) {
  core::Value v(t);
  for (const core::Value& k : path) v = v.isTable() ? v.asTable().get(k) : core::Value();
  return v;
}

// The second piece overrides seed and maxTime and adds fieldId. Its atkTeam does not replace the
// first one: entry 1 ends as teamId 4 from the second piece and playerId 8 from the first.
TEST(ReplayRecord, PiecesMergeInOrderAndNestedTablesMergeKeyByKey) {
  auto r = combat::mergePieces({"{seed = 5, maxTime = 90, atkTeam = {[1] = {teamId = 3, playerId = 8}}}",
                                "{seed = 7, maxTime = 60, atkTeam = {[1] = {teamId = 4}}, fieldId = 1001}"});
  ASSERT_TRUE(r);
  EXPECT_EQ(at(r, {core::Value("seed")}).numberOr(0), 7);
  EXPECT_EQ(at(r, {core::Value("maxTime")}).numberOr(0), 60);
  EXPECT_EQ(at(r, {core::Value("fieldId")}).numberOr(0), 1001);
  EXPECT_EQ(at(r, {core::Value("atkTeam"), core::Value(1), core::Value("teamId")}).numberOr(0), 4);
  EXPECT_EQ(at(r, {core::Value("atkTeam"), core::Value(1), core::Value("playerId")}).numberOr(0), 8)
      << "the other keys of the nested table stay";
}

TEST(ReplayRecord, PiecesAreDataOnly) {
  // The seed shows which pieces were used. With {seed = 3} followed by a piece holding seed 9 and
  // a nested function, 3 is expected: a refused piece leaves none of its fields behind, not even
  // the plain ones.
  struct Case {
    const char* what;
    std::vector<std::string> pieces;
    double seed;  // -1: no record
  } cases[] = {
      {"single-quoted texts read", {"{seed = 3, name = 'a b'}"}, 3},
      {"quotes of the other kind inside", {"{seed = 3, a = 'say \"hi\"', b = \"it's\"}"}, 3},
      {"a comment with a quote", {"{seed = 3, -- it's here\n b = 1}"}, 3},
      {"a piece that does not read is skipped", {"{seed = 3", "{seed = 4}"}, 4},
      {"a function value skips its piece", {"{seed = 3}", "{seed = function() return 9 end}"}, 3},
      {"a function deep inside skips its piece", {"{seed = 3}", "{seed = 9, a = {b = {function() end}}}"}, 3},
      {"a value that is not a table is skipped", {"5", "{seed = 6}"}, 6},
      {"a call is not data", {"{seed = os.exit()}"}, -1},
      {"nothing that reads gives no record", {"{", ""}, -1},
  };
  for (const Case& c : cases) {
    auto r = combat::mergePieces(c.pieces);
    // A negative seed marks the cases where no piece can be read; the result is then null, not an
    // empty record.
    if (c.seed < 0) {
      EXPECT_FALSE(r) << c.what;
      continue;
    }
    ASSERT_TRUE(r) << c.what;
    // The fallback of -2 is no case's seed, so a record without a seed cannot pass by chance.
    EXPECT_EQ(at(r, {core::Value("seed")}).numberOr(-2), c.seed) << c.what;
  }
  // The reader sees it\'s inside single quotes: the doubled backslash is the C++ spelling of one,
  // and the escaped quote does not end the text.
  auto quoted = combat::mergePieces({"{name = 'a b', say = 'he said \"no\"', its = 'it\\'s'}"});
  ASSERT_TRUE(quoted);
  EXPECT_EQ(at(quoted, {core::Value("name")}).textOr(""), "a b");
  EXPECT_EQ(at(quoted, {core::Value("say")}).textOr(""), "he said \"no\"");
  EXPECT_EQ(at(quoted, {core::Value("its")}).textOr(""), "it's");
}

// The number in the middle of an item says how its text is read: 1 a number, 2 a text, 3 a
// boolean, 4 a table literal. Dots part the path, and a part in brackets is a number key, so
// atkTeam.[1].teamId creates the two tables on its way.
TEST(ReplayRecord, DottedItems) {
  auto r = core::Table::make();
  // A plain number on purpose, so that the item for defTeam.teamId meets something it cannot step
  // into.
  r->set("defTeam", core::Value(3));
  r->set("drops", core::Value(core::Table::map({{core::Value("a"), core::Value(1)}})));
  combat::applyDottedItems(*r, {
                                   {"atkTeam.[1].teamId", 1, "42"},
                                   {"otherPlayerName", 2, "某人"},
                                   {"isCamera", 3, "true"},
                                   {"isWin", 3, "yes"},
                                   {"defTeam.teamId", 1, "9"},  // through a number: skipped
                                   {"drops", 4, "{b = 2}"},     // merged into the table there
                                   {"newTable", 4, "{c = 3}"},  // set where none stands
                                   {"broken", 4, "{c ="},       // does not read: skipped
                                   {"[2]", 1, "7"},             // a number key at the last part
                                   {"unknown", 9, "1"},         // unknown kind: skipped
                               });
  EXPECT_EQ(at(r, {core::Value("atkTeam"), core::Value(1), core::Value("teamId")}).numberOr(0), 42);
  EXPECT_EQ(at(r, {core::Value("otherPlayerName")}).textOr(""), "某人");
  EXPECT_TRUE(at(r, {core::Value("isCamera")}).isBool() && at(r, {core::Value("isCamera")}).truthy());
  // Any text may stand in a boolean item; "yes" gives false. The isBool check tells that stored
  // false from a field that is absent, which would not be truthy either.
  EXPECT_TRUE(at(r, {core::Value("isWin")}).isBool() && !at(r, {core::Value("isWin")}).truthy());
  // The number stays as it was; the skipped item does not turn it into a table.
  EXPECT_EQ(at(r, {core::Value("defTeam")}).numberOr(0), 3);
  EXPECT_EQ(at(r, {core::Value("drops"), core::Value("a")}).numberOr(0), 1);
  EXPECT_EQ(at(r, {core::Value("drops"), core::Value("b")}).numberOr(0), 2);
  EXPECT_EQ(at(r, {core::Value("newTable"), core::Value("c")}).numberOr(0), 3);
  EXPECT_TRUE(at(r, {core::Value("broken")}).isNil());
  EXPECT_EQ(at(r, {core::Value(2)}).numberOr(0), 7);
  EXPECT_TRUE(at(r, {core::Value("unknown")}).isNil());
}

// The whole text has to be one finite number, with spaces allowed around it: " 12 " gives 12 and
// "0x10" gives 16, while "12abc" is not cut down to 12.
TEST(ReplayRecord, ANumberItemTakesOnlyAWholeNumber) {
  struct Case {
    const char* text;
    std::optional<double> number;  // none: the field is removed
  } cases[] = {
      {"123", 123},       {" 12 ", 12},          {"-1.5e2", -150},      {"0x10", 16},         {"12abc", std::nullopt},
      {"", std::nullopt}, {"abc", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt}};
  for (const Case& c : cases) {
    auto r = core::Table::make();
    // Set beforehand so that a text that is no number shows its effect: the field is removed, and
    // neither keeps 7 nor becomes 0.
    r->set("seed", core::Value(7));
    combat::applyDottedItems(*r, {{"seed", 1, c.text}});
    if (c.number)
      EXPECT_EQ(r->get("seed"), core::Value(*c.number)) << c.text;
    else
      EXPECT_TRUE(r->get("seed").isNil()) << c.text;
  }
}

TEST(ReplayRecord, TableLiteralsAreReadAsData) {
  // Each literal is applied as a table item under the key t. Escaped digits count as decimal, so
  // \065\66 gives characters 65 and 66, "AB". In {'a', nil, 'c'} the nil takes index 2 without
  // storing anything, which leaves keys 1 and 3.
  struct Case {
    const char* what;
    const char* literal;
    std::vector<std::pair<core::Value, core::Value>> fields;  // empty: nothing set
  } cases[] = {
      {"semicolons and a trailing separator",
       "{a = 1; b = 2;}",
       {{core::Value("a"), core::Value(1)}, {core::Value("b"), core::Value(2)}}},
      {"boolean and number keys",
       "{[true] = 1, [2] = 'x', [\"k\"] = false}",
       {{core::Value(true), core::Value(1)},
        {core::Value(2), core::Value("x")},
        {core::Value("k"), core::Value(false)}}},
      {"bare values count from 1, a nil uses its index",
       "{'a', nil, 'c'}",
       {{core::Value(1), core::Value("a")}, {core::Value(3), core::Value("c")}}},
      {"the later of a key given twice wins", "{a = 1, a = 2}", {{core::Value("a"), core::Value(2)}}},
      {"escapes",
       "{a = 'x\\ty', b = \"\\065\\66\", c = 'l1\\\nl2'}",
       {{core::Value("a"), core::Value("x\ty")},
        {core::Value("b"), core::Value("AB")},
        {core::Value("c"), core::Value("l1\nl2")}}},
      {"hexadecimal and exponents",
       "{0x1F, 2e3, -0.5}",
       {{core::Value(1), core::Value(31)}, {core::Value(2), core::Value(2000)}, {core::Value(3), core::Value(-0.5)}}},
      {"a function is refused", "{a = function() return 1 end}", {}},
      {"a call is refused", "{a = os.time()}", {}},
      {"text after the value", "{a = 1} x", {}},
      {"an unclosed text", "{a = 'x}", {}},
  };
  for (const Case& c : cases) {
    auto r = core::Table::make();
    combat::applyDottedItems(*r, {{"t", 4, c.literal}});
    const core::Value t = r->get("t");
    // A refused literal must leave t unset; a half-read table would fail here.
    if (c.fields.empty()) {
      EXPECT_TRUE(t.isNil()) << c.what;
      continue;
    }
    // Tested before asTable is used, and reported without ending the test, so the remaining
    // literals are still tried.
    if (!t.isTable()) {
      ADD_FAILURE() << c.what << ": not read";
      continue;
    }
    // The size catches fields that should not be there, which looking up the expected keys alone
    // would miss.
    EXPECT_EQ(t.asTable().size(), c.fields.size()) << c.what;
    for (const auto& [k, v] : c.fields) EXPECT_EQ(t.asTable().get(k), v) << c.what << " " << core::toDisplayText(k);
  }
}

// Both items aim at the same key, so the second meets the table the first one set. nested is a
// table on both sides and becomes {x = 1, y = 3}; list is {5} against 6 and is simply replaced.
TEST(ReplayRecord, TwoDropsItemsMerge) {
  auto r = core::Table::make();
  combat::applyDottedItems(*r, {{"drops", 4, "{a = 1, nested = {x = 1, y = 2}, list = {5}}"},
                                {"drops", 4, "{b = 2, nested = {y = 3}, list = 6}"}});
  const core::Table& d = r->get("drops").asTable();
  EXPECT_EQ(d.get("a"), core::Value(1));
  EXPECT_EQ(d.get("b"), core::Value(2));
  EXPECT_EQ(d.get("nested").asTable().get("x"), core::Value(1)) << "tables on both sides merge";
  EXPECT_EQ(d.get("nested").asTable().get("y"), core::Value(3));
  EXPECT_EQ(d.get("list"), core::Value(6)) << "otherwise the later value wins";
}

// An item list is a count followed by path, kind and value for each item. Here 2 announces ("a.b",
// 1, "1") and ("c", 2, "x").
TEST(ReplayRecord, ItemsAndPiecesAreReadFromTheirCounts) {
  auto m = native::QelNetMsg::create();
  m->WriteNumber(2);
  m->WriteString("a.b");
  m->WriteNumber(1);
  m->WriteString("1");
  m->WriteString("c");
  m->WriteNumber(2);
  m->WriteString("x");
  const auto items = combat::readDottedItems(*m);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].path, "a.b");
  EXPECT_EQ(items[1].value, "x");

  // A count below zero is taken as an empty list, not as an error.
  auto negative = native::QelNetMsg::create();
  negative->WriteNumber(-4);
  EXPECT_TRUE(combat::readPieceList(*negative).empty());
  auto large = native::QelNetMsg::create();
  // Three pieces are announced and one is written. Reading on past the end throws, so a short
  // message does not pass as a short list.
  large->WriteNumber(3);
  large->WriteString("{}");
  EXPECT_THROW(combat::readPieceList(*large), core::ScriptError);
}

// The seed serves as a label that tells which record came back; startTime matters where a city's
// records are popped in order.
core::Ref<core::Table> record(double seed, double startTime = 0) {
  auto t = core::Table::make();
  t->set("seed", core::Value(seed));
  t->set("startTime", core::Value(startTime));
  return t;
}

// The first two numbers of Push are the battle and the city, the next two the attacker and
// defender that make the pair. Within battle 1 the pairs 3/4 and 5/6 stand side by side.
TEST(WatchCache, ANewBattleOfACityDropsTheOldOnesAndAPairKeepsItsLatest) {
  WatchCache cache;
  cache.Push(1, 50, 3, 4, record(1));
  cache.Push(1, 50, 5, 6, record(2));
  cache.Push(1, 50, 3, 4, record(3));  // the same pair: replaced
  // Seed 3 and not 1 shows that the later push of the pair won. The pop removes the record, so
  // asking again gives none.
  EXPECT_EQ(cache.PopWatchCombat(50, 3, 4)->get("seed").numberOr(0), 3);
  EXPECT_FALSE(cache.PopWatchCombat(50, 3, 4)) << "taken out";
  // The pair 5/6 was never popped, so its absence below can only come from the change to battle 2.
  cache.Push(2, 50, 7, 8, record(4));  // another battle of the city
  EXPECT_FALSE(cache.PopWatchCombat(50, 5, 6)) << "the previous battle's records are gone";
  EXPECT_TRUE(cache.IsWatchCombatExist(50));
  EXPECT_FALSE(cache.IsWatchCombatExist(51));
  EXPECT_FALSE(cache.PopWatchCombat(51, 7, 8));
}

// Records are pushed with start times 300, 100 and 100 and come out as seeds 3, 2, 1. The two at
// 100 are told apart by their keys, "1_1" before "2_1", and the one pushed first comes last.
TEST(WatchCache, TheCityOnlyPopGivesEveryRecordEarliestFirstThenNone) {
  WatchCache cache;
  EXPECT_FALSE(cache.PopWatchCombat(50)) << "a city without records gives none at once";
  cache.Push(1, 50, 9, 1, record(1, 300));
  cache.Push(1, 50, 2, 1, record(2, 100));
  cache.Push(1, 50, 1, 1, record(3, 100));  // same time: the lower key "1_1" first
  std::vector<double> seeds;
  while (auto r = cache.PopWatchCombat(50)) seeds.push_back(r->get("seed").numberOr(0));
  EXPECT_EQ(seeds, (std::vector<double>{3, 2, 1}));
  // Popping the last record leaves the city as if nothing had been pushed for it.
  EXPECT_FALSE(cache.IsWatchCombatExist(50));
}

// Writes the fields in the order OnPushWatchCombat takes them: battle, city, attacker, defender,
// start time, then the number of pieces and the pieces. No message type is written, since the
// tests call the handler directly.
core::Ref<native::QelNetMsg> push(double battle, double city, double atk, double def, double start,
                                  std::vector<std::string> pieces) {
  auto m = native::QelNetMsg::create();
  for (double v : {battle, city, atk, def, start}) m->WriteNumber(v);
  m->WriteNumber(static_cast<double>(pieces.size()));
  for (const auto& p : pieces) m->WriteString(p);
  return m;
}

TEST(WatchCache, APushMergesItsPiecesAndStampsTheStartTime) {
  WatchCache cache;
  // The result tells whether a record was stored; the two pieces become one record under the pair
  // 3/4.
  EXPECT_TRUE(cache.OnPushWatchCombat(*push(1, 50, 3, 4, 1000, {"{seed = 5}", "{seed = 7, maxTime = 60}"})));
  auto r = cache.PopWatchCombat(50, 3, 4);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->get("seed").numberOr(0), 7);
  EXPECT_EQ(r->get("maxTime").numberOr(0), 60);
  // Neither piece holds a startTime, so the 1000 comes from the message's own field.
  EXPECT_EQ(r->get("startTime").numberOr(0), 1000);
  EXPECT_FALSE(cache.OnPushWatchCombat(*push(1, 50, 3, 4, 1000, {}))) << "a push without pieces carries nothing";
  // The earlier record was popped above, so the city is empty only if the push without pieces
  // stored nothing.
  EXPECT_FALSE(cache.IsWatchCombatExist(50));
}

}  // namespace
