/*
 * Exercises the localserver's rule language, from single expressions up to whole scenarios.
 * Expressions are parsed against a set of declared variables and evaluated against a request,
 * while scenarios are loaded from a temp file, parsed from a string or taken from the fixture
 * folder. The behaviour tests call start() for a World, which holds the rows and variables, then
 * pass it with a clock to answer() or tick() and compare the messages returned and the state left
 * behind. Calls within such a test share that World, so their order matters.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "native/msgtag.hpp"
#include "native/playerdata_wire.hpp"
#include "tests/support/errors.hpp"
#include "tests/tools/localserver/request.hpp"
#include "tools/localserver/scenario.hpp"

using localserver::Expression;
using localserver::Scenario;
using localserver::Vars;
using localserver::VarValue;
using native::QelNetMsg;

namespace {

using localserver_test::request;

// Errors that begin with a line number come from parsing, the others from evaluating. A literal
// shift count of 64 is refused at parsing, but {"-": 1} as a count is only worked out, and
// refused, when it runs.
TEST(RuleExpression, EvaluatesOrRefusesClearly) {
  struct Case {
    const char* json;
    VarValue want;      // when error is empty
    const char* error;  // at load or while it runs
  };
  using I = std::int64_t;
  // The expected values tell whole from fractional: 1 + 2 + 3 is the whole 6, but request field 1
  // is 4.0, so adding 2 gives 6.0. 7 / 2 gives 3.5 though both are whole, and floor rounds down,
  // not towards zero, so -0.5 becomes -1.
  const Case cases[] = {
      {"7", I{7}, ""},
      {"1.5", 1.5, ""},
      {R"("$$x")", std::string("$x"), ""},
      {R"("$gold")", I{250}, ""},
      {R"("$now")", I{1000}, ""},
      {R"({"field": 2})", std::string("item"), ""},
      {R"({"field": 3})", I{9}, ""},
      {R"({"+": [{"field": 1}, 2]})", 6.0, ""},
      {R"({"+": [1, 2, 3]})", I{6}, ""},
      {R"({"-": [10, 3]})", I{7}, ""},
      {R"({"-": 4})", I{-4}, ""},
      {R"({"*": ["$gold", 2]})", I{500}, ""},
      {R"({"/": [7, 2]})", 3.5, ""},
      {R"({"floor": {"/": [7, 2]}})", I{3}, ""},
      {R"({"floor": -0.5})", I{-1}, ""},
      {R"({"min": [3, 1.5, 2]})", 1.5, ""},
      {R"({"max": [3, "$gold"]})", I{250}, ""},
      {R"({"&": [{"field": 1}, 6]})", I{4}, ""},
      {R"({"|": [1, 4]})", I{5}, ""},
      {R"({"<<": [1, 40]})", I{1} << 40, ""},
      {R"({">>": [25857, 8]})", I{101}, ""},
      {R"({">>": [-8, 1]})", I{-4}, ""},
      {R"({"==": [{"field": 1}, 4]})", I{1}, ""},
      {R"({"==": ["a", 1]})", I{0}, ""},
      {R"({"and": [{">": ["$gold", 100]}, {"<=": [1, 1]}]})", I{1}, ""},
      {R"({"or": [0, {"not": 1}]})", I{0}, ""},
      // Refused while it runs.
      {R"({"/": [1, 0]})", {}, "division by zero"},
      {R"({"/": [1, {"-": ["$gold", 250]}]})", {}, "division by zero"},
      {R"({"<<": [1, {"field": 3}]})", I{512}, ""},
      {R"({"<<": [1, {"+": [{"field": 3}, 55]}]})", {}, "shift count 64 is out of range 0..63"},
      {R"({">>": [1, {"-": 1}]})", {}, "shift count -1 is out of range 0..63"},
      {R"({"+": [9223372036854775807, 1]})", {}, "\"+\" overflows the 64-bit range"},
      {R"({"*": [1e308, 10]})", {}, "\"*\" gives no finite number"},
      {R"({"&": [1.5, 1]})", {}, "\"&\" wants whole numbers; got 1.5"},
      {R"({"+": [1, {"field": 2}]})", {}, "\"+\" wants numbers; got the text \"item\""},
      {R"({"floor": 1e300})", {}, "floor of 1.0000000000000001e+300 is out of the 64-bit range"},
      {R"({"field": 4})", {}, "message 600 has no field 4"},
      {R"({"not": "x"})", {}, "a condition wants a number; got the text \"x\""},
      // Refused at load.
      {R"({"pow": [2, 3]})", {}, "line 1: expression: unknown operator \"pow\""},
      {R"({"<<": [1, 64]})", {}, "line 1: expression.<<[1]: shift count 64 is out of range 0..63"},
      {R"({">>": [1, -1]})", {}, "line 1: expression.>>[1]: shift count -1 is out of range 0..63"},
      {R"({"/": [1]})", {}, "line 1: expression: \"/\" wants 2 operands, not 1"},
      {R"({"-": [1, 2, 3]})", {}, "line 1: expression: \"-\" wants 1 or 2 operands, not 3"},
      {R"({"+": [1]})", {}, "line 1: expression: \"+\" wants 2 or more operands, not 1"},
      {R"("$nobody")", {}, "line 1: expression: undeclared variable \"nobody\""},
      {R"({"max": [1, {"floor": [true]}]})",
       {},
       "line 1: expression.max[1].floor[0]: an expression is a number, a text, a "
       "\"$variable\" or an object of one operator"},
      {R"({"field": 0})", {}, "line 1: expression: field wants the position of a request field, from 1"},
      {R"({"row": "level"})", {}, "line 1: expression: there is no row here to read"},
      {"18446744073709551615", {}, "line 1: expression: number out of the 64-bit range"},
  };
  // Parsing and evaluating get the same variables, so "$nobody" fails at parsing while "$gold"
  // resolves. "now" is not declared here, yet "$now" parses, and its value comes from the context.
  const Vars vars = {{"gold", std::int64_t{250}}};
  // Fields count from 1, so {"field": 4} is one past the end. Field 3 is 9, which makes 1 << 9 =
  // 512 a valid shift and 9 + 55 = 64 the first count out of range.
  auto msg = request(native::MSG_TAG::Shop_Buy, {4.0, std::string("item"), std::int64_t{9}});
  localserver::EvalContext ctx;
  ctx.request = msg.get();
  ctx.vars = &vars;
  ctx.now = 1000;
  for (const auto& c : cases) {
    VarValue got;
    // Both stages share one lambda, so an error of either ends up in the same string. An empty
    // string means nothing was thrown, and only then does got hold a result.
    const std::string error = testsupport::errorOf([&] { got = Expression::parseText(c.json, vars).evaluate(ctx); });
    EXPECT_EQ(error, c.error) << c.json;
    if (error.empty()) {
      EXPECT_EQ(got, c.want) << c.json;
    }
  }
  // A hundred nested negations are well-formed and each has a legal operand count, so only the
  // depth is at fault. Just the first 19 characters, the length of the expected prefix, are
  // compared, which leaves the depth limit and the wording open.
  EXPECT_EQ(testsupport::errorOf([] {
              std::string deep;
              for (int i = 0; i < 100; ++i) deep += R"({"-": )";
              deep += "1" + std::string(100, '}');
              Expression::parseText(deep, {});
            }).substr(0, 19),
            "line 1: expression.");
}

// Each bad file is refused with the file and the place in it.
TEST(RuleScenario, BadRulesAreRefusedWithFileAndPlace) {
  const std::string head =
      R"({"vars": {"v": 1}, "playerdata": {"schema": "tests/fixtures/localserver/structs.json"}, )";
  struct Case {
    const char* body;
    const char* error;
  };
  // Places are built from keys and list indexes: in the first case two good actions precede the
  // bad one, so it is do[2]. {"row": ...} is checked against the table being walked or edited:
  // "level" is a field of building but is refused in an update of player.
  const Case cases[] = {
      {R"("replies": {"Home_BuildingUpgrade": [{"do": [{"reply": {}}, {"var": {"v": 2}}, {"update": "building", "id": 1, "set": {"level": {"pow": [2, 3]}}}]}]})",
       "replies.Home_BuildingUpgrade[0].do[2].set.level: unknown operator \"pow\""},
      {R"("replies": {"Shop_Buy": [{"do": [{"upsert": "item"}]}]})",
       "replies.Shop_Buy[0].do[0]: unknown action \"upsert\""},
      {R"("replies": {"Shop_Buy": [{"do": [{"insert": "ghost", "row": {"dataId": 1}}]}]})",
       "replies.Shop_Buy[0].do[0].insert: the schema has no table \"ghost\""},
      {R"("replies": {"Shop_Buy": [{"do": [{"insert": "item", "row": {"count": 1}}]}]})",
       "replies.Shop_Buy[0].do[0].row: a row needs its dataId"},
      {R"("replies": {"Shop_Buy": [{"do": [{"insert": "item", "row": {"dataId": 1, "power": 2}}]}]})",
       "replies.Shop_Buy[0].do[0].row.power: table \"item\" has no field \"power\""},
      {R"("replies": {"Shop_Buy": [{"do": [{"update": "player", "id": 1, "set": {"name": 5}}]}]})",
       "replies.Shop_Buy[0].do[0].set.name: field \"name\" of \"player\" holds a text"},
      {R"("replies": {"Shop_Buy": [{"do": [{"update": "player", "id": 1, "add": {"name": "x"}}]}]})",
       "replies.Shop_Buy[0].do[0].add.name: add wants a number field; \"name\" holds a text"},
      {R"("replies": {"Shop_Buy": [{"do": [{"update": "player", "id": 1, "set": {"dataId": 2}}]}]})",
       "replies.Shop_Buy[0].do[0].set.dataId: the dataId of a row cannot change"},
      {R"("replies": {"Shop_Buy": [{"do": [{"update": "player", "set": {"gold": 1}}]}]})",
       "replies.Shop_Buy[0].do[0]: which row: \"id\" is missing"},
      {R"("replies": {"Shop_Buy": [{"do": [{"update": "player", "id": 1}]}]})",
       "replies.Shop_Buy[0].do[0]: update wants \"set\" or \"add\""},
      {R"("replies": {"Shop_Buy": [{"do": [{"update": "player", "id": 1, "set": {"gold": {"row": "level"}}}]}]})",
       "replies.Shop_Buy[0].do[0].set.gold: table \"player\" has no field \"level\""},
      {R"("replies": {"Shop_Buy": [{"do": [{"delete": "item", "id": 1, "set": {}}]}]})",
       "replies.Shop_Buy[0].do[0]: unknown key \"set\" in delete"},
      {R"("replies": {"Shop_Buy": [{"do": [{"var": {"w": 1}}]}]})",
       "replies.Shop_Buy[0].do[0].var.w: undeclared variable \"w\""},
      {R"("replies": {"Shop_Buy": [{"do": [{"var": {"now": 1}}]}]})",
       "replies.Shop_Buy[0].do[0].var.now: a built-in variable cannot be set"},
      {R"("replies": {"Shop_Buy": [{"do": [{"error": 5}]}]})", "replies.Shop_Buy[0].do[0].error: error wants a text"},
      {R"("replies": {"Shop_Buy": [{"do": [{"reply": {"text": 0}}]}]})",
       "replies.Shop_Buy[0].do[0].reply.text: text wants a text"},
      {R"("replies": {"Shop_Buy": [{"do": [{"reply": {"fields": [{"number": "x"}]}}]}]})",
       "replies.Shop_Buy[0].do[0].reply.fields[0]: number wants a number"},
      {R"("replies": {"Shop_Buy": [{"do": [{"reply": {"code": 1}}]}]})",
       "replies.Shop_Buy[0].do[0].reply: unknown key \"code\""},
      {R"("replies": {"Shop_Buy": [{"do": [{"sync": ["ghost"]}]}]})",
       "replies.Shop_Buy[0].do[0].sync[0]: the schema has no table \"ghost\""},
      {R"("replies": {"Shop_Buy": [{"if": {"==": [{"field": 1}]}}]})",
       "replies.Shop_Buy[0].if: \"==\" wants 2 operands, not 1"},
      {R"("replies": {"Shop_Buy": [{"replyFirst": 1}]})", "replies.Shop_Buy[0].replyFirst: expected true or false"},
      {R"("replies": {"Shop_Buy": [{"do": [], "send": []}]})", "replies.Shop_Buy[0]: a rule has do or send, not both"},
      {R"("replies": {"Shop_Buy": [{"if": {"get": ["ghost", 1, "gold"]}}]})",
       "replies.Shop_Buy[0].if: the schema has no table \"ghost\""},
      {R"("replies": {"Shop_Buy": [{"if": {"get": ["player", 1, "power"]}}]})",
       "replies.Shop_Buy[0].if: table \"player\" has no field \"power\""},
      {R"("replies": {"Shop_Buy": [{"if": {"get": ["player", 1]}}]})",
       "replies.Shop_Buy[0].if: get wants [table, id, field]"},
      {R"("replies": {"Shop_Buy": [{"if": {"has": [1, 1]}}]})", "replies.Shop_Buy[0].if.has[0]: a table's name"},
      {R"("replies": {"Shop_Buy": [{"if": {"find": ["item"]}}]})",
       "replies.Shop_Buy[0].if: find wants [table, condition]"},
      {R"("replies": {"Shop_Buy": [{"if": {"find": ["ghost", 1]}}]})",
       "replies.Shop_Buy[0].if: the schema has no table \"ghost\""},
      {R"("replies": {"Shop_Buy": [{"if": {"find": ["item", {"row": "gold"}]}}]})",
       "replies.Shop_Buy[0].if.find[1]: table \"item\" has no field \"gold\""},
      {R"("replies": {"Shop_Buy": [{"do": [{"each": "item", "as": "w", "do": []}]}]})",
       "replies.Shop_Buy[0].do[0].as: undeclared variable \"w\""},
      {R"("replies": {"Shop_Buy": [{"do": [{"each": "item", "as": "v"}]}]})",
       "replies.Shop_Buy[0].do[0]: each wants \"do\""},
      {R"("replies": {"Shop_Buy": [{"do": [{"each": "item", "if": {"row": "gold"}, "do": []}]}]})",
       "replies.Shop_Buy[0].do[0].if: table \"item\" has no field \"gold\""},
      {R"("replies": {"Shop_Buy": [{"do": [{"each": "item", "do": [{"upsert": 1}]}]}]})",
       "replies.Shop_Buy[0].do[0].do[0]: unknown action \"upsert\""},
      {R"("timers": {})", "timers: expected a list of timed rules"},
      {R"("timers": [{"table": "building", "at": "level", "do": [{"reply": {}}]}])",
       "timers[0].do[0]: a timed rule only edits rows and sets variables"},
      {R"("timers": [{"table": "building", "at": "when", "do": []}])",
       "timers[0].at: table \"building\" has no field \"when\""},
      {R"("timers": [{"table": "player", "at": "name", "do": []}])", "timers[0].at: a time field holds a number"},
      {R"("timers": [{"table": "building", "at": "upgradeTime", "do": [{"update": "player", "set": {"gold": 1}}]}])",
       "timers[0].do[0]: which row: \"id\" is missing"},
      {R"("timers": [{"table": "building", "at": "upgradeTime", "do": [{"var": {"v": {"field": 1}}}]}])",
       "timers[0].do[0].var.v: a timed rule has no request to read"},
  };
  // One folder per process: test runs of several checkouts share the temp folder.
  const auto dir = std::filesystem::path(::testing::TempDir()) / ("localserver_rules_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "x.json").string();
  for (const auto& c : cases) {
    // The stream is a temporary that closes at the end of the statement, so the whole text is
    // written before load() opens the file.
    std::ofstream(path, std::ios::trunc) << head << c.body << "}";
    EXPECT_EQ(testsupport::errorOf([&] { Scenario::load(path); }), path + ":1: " + c.error) << c.body;
  }
  // The line is the line of the value at fault.
  std::ofstream(path, std::ios::trunc) << head
                                       << "\"replies\": {\n  \"Shop_Buy\": [\n    {\"do\": [{\"upsert\": 1}]}]}}";
  EXPECT_EQ(testsupport::errorOf([&] { Scenario::load(path); }),
            path + ":3: replies.Shop_Buy[0].do[0]: unknown action \"upsert\"");
  // Edits without a schema have no tables to edit.
  EXPECT_EQ(testsupport::errorOf(
                [] { Scenario::parse(R"({"replies": {"Shop_Buy": [{"do": [{"delete": "item", "id": 1}]}]}})"); }),
            "line 1: replies.Shop_Buy[0].do[0].delete: record edits need a \"playerdata\" schema");
}

// Each call loads the file anew, so tests share no state. They rely on what it holds: player 501,
// one item row, a nextItemId of 1 and rules for Home_BuildingUpgrade, Shop_Buy and message 699.
Scenario fixture() { return Scenario::load(std::string(GAME_FIXTURES_DIR) + "/localserver/rules.json"); }

// The rows a sync message holds, as "tag:id" and "-tag:id" for deletions.
std::vector<std::string> syncContent(const QelNetMsg& m, const Scenario& s) {
  // The reader moves forward through the message, so the calls must keep this order: header,
  // tables, delete count, deletions. The scenario must have a schema, since schema() is
  // dereferenced here.
  native::playerdata::SyncReader r(m, *s.schema());
  std::vector<std::string> out;
  std::uint64_t n = 0;
  const native::playerdata::DataStruct* st = nullptr;
  EXPECT_EQ(r.header(n), native::playerdata::SyncReader::Status::Ok);
  for (std::uint64_t i = 0; i < n; ++i) {
    native::playerdata::SyncTable t;
    EXPECT_EQ(r.table(t, false, st), native::playerdata::SyncReader::Status::Ok) << r.error();
    for (const auto& row : t.rows) out.push_back(t.tag + ":" + std::to_string(static_cast<int>(row.dataId)));
  }
  EXPECT_EQ(r.deleteCount(n), native::playerdata::SyncReader::Status::Ok);
  for (std::uint64_t i = 0; i < n; ++i) {
    native::playerdata::SyncDelete d;
    EXPECT_EQ(r.deletion(d, st), native::playerdata::SyncReader::Status::Ok) << r.error();
    // The id is a double, and the cast makes 9.0 print as "9" and not "9.000000".
    for (double id : d.ids) out.push_back("-" + d.tag + ":" + std::to_string(static_cast<int>(id)));
  }
  return out;
}

// A rule reads any held row: whether it is there, and its fields; a field
// of a row that is not there fails the rule as an edit of it does.
TEST(RuleScenario, ARuleReadsAnyHeldRow) {
  // Field 1 of the request picks the item row. The first rule guards its reads with "has"; the
  // rule for message 699 reads the same row with no guard, so a missing row reaches "get".
  auto s = Scenario::parse(R"({
    "vars": {"playerId": 501},
    "playerdata": {"schema": "tests/fixtures/localserver/structs.json",
                   "rows": {"player": [{"dataId": "$playerId", "name": "tester", "gold": 1000}],
                            "item": [{"dataId": 900, "tmplId": 7, "count": 3}]}},
    "replies": {
      "Shop_Buy": [
        {"if": {"has": ["item", {"field": 1}]},
         "do": [{"reply": {"text": {"get": ["player", "$playerId", "name"]},
                           "fields": [{"number": {"get": ["item", {"field": 1}, "count"]}},
                                      {"number": {"get": ["item", {"field": 1}, "dataId"]}}]}}]},
        {"do": [{"reply": {"text": "none"}}]}
      ],
      "699": [{"do": [{"reply": {"fields": [{"number": {"get": ["item", {"field": 1}, "count"]}}]}}]}]
    }
  })");
  auto world = s.start();
  const localserver::Clock clock{1000, 1};
  const auto held = s.answer(*request(native::MSG_TAG::Shop_Buy, {900.0}), world, clock);
  ASSERT_EQ(held.size(), 1u);
  // The text comes first, then the fields in their listed order. "number" sends a double, so the
  // count declared as 3 goes out as 3.0.
  EXPECT_EQ(held[0]->fields(), (std::vector<QelNetMsg::Field>{std::string("tester"), 3.0, 900.0}));
  const auto missing = s.answer(*request(native::MSG_TAG::Shop_Buy, {5.0}), world, clock);
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_EQ(missing[0]->fields(), std::vector<QelNetMsg::Field>{std::string("none")});
  // The row id is known only once the request arrives, so this fails in answer() and not at load,
  // and the place carries no line number.
  EXPECT_EQ(testsupport::errorOf([&] { s.answer(*request(699, {5.0}), world, clock); }),
            "replies.699[0].do[0].reply.fields[0]: table \"item\" has no row 5");
}

// A rule finds rows by what they hold ("find": the smallest id the
// condition holds for, 0 for none) and runs actions for each row that
// matches ("each"), every turn seeing the rows as the turns before left them.
TEST(RuleScenario, ARuleFindsRowsByWhatTheyHoldAndWalksThem) {
  // The item rows are listed out of id order, so a smallest id cannot come from the order of the
  // text. Rows 7 and 9 both meet the condition of "each" at the start, which lets the test show a
  // row losing its turn.
  auto s = Scenario::parse(R"({
    "vars": {"playerId": 501, "at": 0, "walked": 0},
    "playerdata": {"schema": "tests/fixtures/localserver/structs.json",
                   "rows": {"player": [{"dataId": "$playerId", "name": "tester", "gold": 0}],
                            "item": [{"dataId": 7, "tmplId": 30, "count": 2}, {"dataId": 3, "tmplId": 20, "count": 5},
                                     {"dataId": 9, "tmplId": 30, "count": 4}, {"dataId": 12, "tmplId": 40, "count": 1}]}},
    "replies": {
      "Shop_Buy": [{"do": [{"reply": {"fields": [
        {"number": {"find": ["item", {"==": [{"row": "tmplId"}, {"field": 1}]}]}},
        {"number": {"find": ["item", {"and": [{"==": [{"row": "tmplId"}, {"field": 1}]}, {">": [{"row": "dataId"}, 7]}]}]}}]}}]}],
      "Shop_Refresh": [{"do": [
        {"each": "item", "as": "at", "if": {"and": [{">=": [{"row": "count"}, 2]}, {"==": [{"row": "tmplId"}, 30]}]},
         "do": [{"update": "player", "id": "$playerId", "add": {"gold": {"get": ["item", "$at", "count"]}}},
                {"delete": "item", "id": {"find": ["item", {"and": [{"==": [{"row": "tmplId"}, 30]}, {"!=": [{"row": "dataId"}, "$at"]}]}]}},
                {"var": {"walked": {"+": ["$walked", 1]}}}]},
        {"reply": {"fields": [{"number": "$walked"}, {"number": "$at"}]}}]}]
    }
  })");
  auto world = s.start();
  const localserver::Clock clock{1000, 1};
  struct Case {
    double tmplId;
    std::vector<QelNetMsg::Field> want;  // the first match, the first past id 7
  };
  // For 30 the smallest match is 7, and asking for ids above 7 leaves 9. For 20 only row 3
  // matches, which is not above 7, hence 0; 99 matches nothing in either search.
  const Case cases[] = {{30, {7.0, 9.0}}, {20, {3.0, 0.0}}, {99, {0.0, 0.0}}};
  for (const Case& c : cases) {
    const auto out = s.answer(*request(native::MSG_TAG::Shop_Buy, {c.tmplId}), world, clock);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]->fields(), c.want) << c.tmplId;
  }
  // Row 7's turn deletes the other 30, row 9, which then takes no turn;
  // the variable is left at the last row tried, 12.
  const auto out = s.answer(*request(native::MSG_TAG::Shop_Refresh), world, clock);
  ASSERT_EQ(out.size(), 2u);
  // Rows are tried by rising id: 3 has the wrong tmplId, 7 matches and runs the actions, 9 is
  // gone, 12 fails the condition. So "walked" is 1, while "at" is set for each row tried, not just
  // for a match.
  EXPECT_EQ(out[1]->fields(), (std::vector<QelNetMsg::Field>{1.0, 12.0}));
  // Just what changed is sent: the player's gold and the deletion of row 9. Items 3, 7 and 12 were
  // read but not edited.
  EXPECT_EQ(syncContent(*out[0], s), (std::vector<std::string>{"player:501", "-item:9"}));
  // Gold began at 0 and gained row 7's count of 2; the count of 4 in row 9 was not added.
  EXPECT_TRUE(localserver::sameValue(world.tables.at("player").rows.at(501).values[1], VarValue(std::int64_t{2})));
  EXPECT_EQ(world.tables.at("item").rows.size(), 3u);
}

// One upgrade succeeds first, so the state differs from the start: a failed rule must go back to
// the values before its own request, not to those start() gave.
TEST(RuleScenario, AFailingRuleChangesNothing) {
  auto s = fixture();
  auto world = s.start();
  localserver::Clock clock{1000, 1};
  ASSERT_EQ(s.answer(*request(native::MSG_TAG::Home_BuildingUpgrade, {25857.0}), world, clock).size(), 2u);
  // Selling an item that is not there fails at the delete: no reply, no edit.
  EXPECT_EQ(testsupport::errorOf([&] { s.answer(*request(699, {5.0}), world, clock); }),
            "replies.699[0].do[0]: table \"item\" has no row 5");
  // The count is copied from the request, so its kind is known only when the rule runs; the text
  // "two" then cannot go into a number field.
  EXPECT_EQ(testsupport::errorOf([&] {
              s.answer(*request(native::MSG_TAG::Shop_Buy, {7.0, std::string("two")}), world, clock);
            }),
            "replies.Shop_Buy[0].do[0].row.count: field \"count\" holds a number");
  EXPECT_EQ(world.tables.at("item").rows.size(), 1u) << "the insert was undone";
  // The counter stays at 1, so the next purchase that succeeds still gets id 1, as the one in the
  // next test does.
  EXPECT_EQ(world.vars.at("nextItemId"), VarValue(std::int64_t{1}));
  EXPECT_EQ(world.tables.at("player").rows.at(501).values[1], VarValue(std::int64_t{900}))
      << "gold as the upgrade left it";
}

// The upgrade at 1000 sets a deadline of 1060: a tick at 1059 finds nothing due, and one at 1060
// fires, so the bound is included.
TEST(RuleScenario, ATimedRuleFiresOnceWhenTheClockPassesItsField) {
  auto s = fixture();
  auto world = s.start();
  std::vector<std::string> errors;
  // Even at 5000, past each time used later, nothing is due yet. The clock can then go back to
  // 1000, because each call takes its time from its argument.
  EXPECT_TRUE(s.tick(world, {5000, 0}, errors).empty()) << "no rows before the first request";
  auto out = s.answer(*request(native::MSG_TAG::Home_BuildingUpgrade, {25857.0}), world, {1000, 0});
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(syncContent(*out[0], s), (std::vector<std::string>{"player:501", "building:1"}));
  EXPECT_TRUE(s.tick(world, {1059, 0}, errors).empty());
  out = s.tick(world, {1060, 0}, errors);
  // A timed rule has no request to reply to, so its only message is the sync of the edited row.
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(syncContent(*out[0], s), std::vector<std::string>{"building:1"});
  EXPECT_TRUE(localserver::sameValue(world.tables.at("building").rows.at(1).values[1], VarValue(2.0)));
  EXPECT_TRUE(s.tick(world, {2000, 0}, errors).empty()) << "the rule cleared its field";
  EXPECT_TRUE(errors.empty());

  // Bought and sold in one go: the row's deletion is announced, not the row.
  out = s.answer(*request(native::MSG_TAG::Shop_Buy, {7.0, 1.0}), world, {2000, 0});
  // The purchase puts its sync last, where the upgrade and the sale put theirs first.
  EXPECT_EQ(syncContent(*out.back(), s), (std::vector<std::string>{"item:1", "player:501"}));
  out = s.answer(*request(699, {1.0}), world, {2000, 0});
  // The sale is a request of its own, so its sync names the deletion of item 1 alone.
  EXPECT_EQ(syncContent(*out.front(), s), std::vector<std::string>{"-item:1"});
}

}  // namespace
