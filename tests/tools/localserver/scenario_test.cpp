/*
 * Checks how scenario files are read and how their rules turn a request into replies. parse()
 * takes the text itself and load() a file, which may also bring in a folder of shared rule files;
 * both raise an error that names the place at fault. replies() builds messages from variables the
 * caller passes in, while answer() works on a World and can also report whether a rule ran. Where
 * a test needs another rule to match, it changes its copy of vars() between calls.
 */
#include "tools/localserver/scenario.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "native/msgtag.hpp"
#include "tests/support/errors.hpp"
#include "tests/tools/localserver/request.hpp"

using localserver::Scenario;
using localserver::Vars;
using native::QelNetMsg;

namespace {

using localserver_test::request;

}  // namespace

TEST(Scenario, BadFilesAreRefusedWithThePlaceNamed) {
  struct Case {
    const char* json;
    const char* error;
  };
  // How a number is written counts, not just its value: 1e3 and 1.0 are refused where a whole
  // number is wanted. 18446744073709551615 is 2^64 - 1, which is past the signed 64-bit range.
  const Case cases[] = {
      {"[1]", "scenario: the top level is an object"},
      {R"({"other": 1})", "scenario: unknown key \"other\""},
      {R"({"vars": [1]})", "vars: expected an object"},
      {R"({"vars": {"now": 1}})", "vars.now: a built-in variable cannot be declared"},
      {R"({"vars": {"x": true}})", "vars.x: expected a number or a string"},
      {R"({"vars": {"x": 18446744073709551615}})", "vars.x: number out of the 64-bit range"},
      {R"({"replies": {"NoSuch": []}})", "replies.NoSuch: unknown message name \"NoSuch\""},
      {R"({"replies": {"Shop_Buy": {}}})", "replies.Shop_Buy: expected a list of rules"},
      {R"({"replies": {"Shop_Buy": [{"when": {"x": 1}}]}})", "replies.Shop_Buy[0].when: undeclared variable \"x\""},
      {R"({"replies": {"Shop_Buy": [{"send": [{"fields": [{"float": 1}]}]}]}})",
       "replies.Shop_Buy[0].send[0].fields[0]: unknown field kind \"float\""},
      {R"({"replies": {"Shop_Buy": [{"send": [{"fields": [{"llong": 1.5}]}]}]}})",
       "replies.Shop_Buy[0].send[0].fields[0]: llong wants a whole number"},
      {R"({"replies": {"Shop_Buy": [{"send": [{"fields": [{"text": "$who"}]}]}]}})",
       "replies.Shop_Buy[0].send[0].fields[0]: undeclared variable \"who\""},
      {R"({"replies": {"Shop_Buy": [{"send": [{"fields": [{"field": 0}]}]}]}})",
       "replies.Shop_Buy[0].send[0].fields[0]: field wants the position of a request field, from 1"},
      {R"({"replies": {"Shop_Buy": [{"send": [{"fields": [{"number": 1, "text": "a"}]}]}]}})",
       "replies.Shop_Buy[0].send[0].fields[0]: a field is an object with one of number, llong, text, field"},
      {R"({"replies": {"Shop_Buy": [{"send": [{"type": 1e3}]}]}})",
       "replies.Shop_Buy[0].send[0].type: a message is a name or a whole number"},
      {R"({"replies": {"Shop_Buy": [{"send": [{"fields": [{"llong": 1.0}]}]}]}})",
       "replies.Shop_Buy[0].send[0].fields[0]: llong wants a whole number"},
      {R"({"vars": {"x": 1, "x": 2}})", "vars.x: the key appears twice in one object"},
  };
  for (const auto& c : cases) {
    std::string error;
    // Only a ScenarioError is caught: another exception type would fail the test, and a file that
    // is accepted leaves the string empty, which matches no case.
    try {
      Scenario::parse(c.json);
    } catch (const localserver::ScenarioError& e) {
      error = e.what();
    }
    EXPECT_EQ(error, std::string("line 1: ") + c.error) << c.json;
  }
  EXPECT_EQ(testsupport::errorOf([] { Scenario::parse("{\n"); }),
            "line 2: a key in double quotes was expected, found the end of the text");
  // Whole numbers keep all 64 bits; 1.0 is not whole.
  const Scenario big =
      Scenario::parse(R"({"vars": {"max": 9223372036854775807, "min": -9223372036854775808, "f": 1.0}})");
  // A double cannot hold 9223372036854775807 and would round it up by one, so this fails if the
  // number passes through a double on the way.
  EXPECT_EQ(big.vars().at("max"), localserver::VarValue(std::numeric_limits<std::int64_t>::max()));
  EXPECT_EQ(big.vars().at("min"), localserver::VarValue(std::numeric_limits<std::int64_t>::min()));
  EXPECT_EQ(big.vars().at("f"), localserver::VarValue(1.0));
  EXPECT_EQ(testsupport::errorOf([] { Scenario::load("/nonexistent/x.json"); }),
            "cannot read scenario file /nonexistent/x.json");
}

TEST(Scenario, FirstRuleWhoseVariablesMatchBuildsTheReplies) {
  auto s = Scenario::parse(R"({
    "vars": {"mode": 1, "name": "srv"},
    "replies": {
      "Shop_Buy": [
        {"when": {"mode": 2}, "send": [{"fields": [{"text": "two"}]}]},
        {"send": [
          {"fields": [{"field": 2}, {"text": "$name"}, {"text": "$$name"}, {"llong": "$sessionId"}]},
          {"type": "MsgError", "fields": [{"text": "x"}, {"llong": 600}]}
        ]}
      ],
      "42": [{"send": [{"type": 43}]}]
    }
  })");
  // The scenario does not declare "sessionId", yet "$sessionId" loads, because it is built in; its
  // value has to come from the caller before replies() runs.
  Vars vars = s.vars();
  vars["sessionId"] = std::int64_t{7};
  auto out = s.replies(*request(native::MSG_TAG::Shop_Buy, {1.0, std::string("item")}), vars);
  ASSERT_EQ(out.size(), 2u);
  // With mode 1 the first rule, which wants 2, is passed over. A message without a type takes the
  // request's own, so the first answer is Shop_Buy again.
  EXPECT_EQ(out[0]->type(), native::MSG_TAG::Shop_Buy);
  // Field 2 of the request is copied, "$name" becomes "srv", and the doubled "$$name" stands for
  // the plain text "$name".
  EXPECT_EQ(out[0]->fields(), (std::vector<QelNetMsg::Field>{std::string("item"), std::string("srv"),
                                                             std::string("$name"), std::int64_t{7}}));
  EXPECT_EQ(out[1]->type(), native::MSG_TAG::MsgError);
  EXPECT_EQ(out[1]->fields(), (std::vector<QelNetMsg::Field>{std::string("x"), std::int64_t{600}}));

  vars["mode"] = 2.0;  // a double matches the declared whole number
  out = s.replies(*request(native::MSG_TAG::Shop_Buy, {1.0, std::string("item")}), vars);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0]->fields(), std::vector<QelNetMsg::Field>{std::string("two")});

  // A message may be given by its number, both as a key in "replies" and as a type to send.
  EXPECT_EQ(s.replies(*request(42), vars).at(0)->type(), 43);
  EXPECT_TRUE(s.replies(*request(native::MSG_TAG::War_Enter), vars).empty()) << "no rules, no reply";
}

// A rule with no actions is how a scenario takes a message silently; a
// request with no rule, or none that held, is what leaves a client waiting.
TEST(Scenario, AnswerTellsARuleThatRanFromNoRuleAndNoneHeld) {
  auto s = Scenario::parse(R"({
    "vars": {"mode": 1},
    "replies": {
      "Shop_Buy": [{}],
      "Shop_Refresh": [{"do": []}],
      "Shop_Request": [{"when": {"mode": 2}}, {"if": {"==": [{"field": 1}, 5]}, "send": [{}]}],
      "Raid_Dispatch": [],
      "Mail_Read": [{"if": {"==": [{"field": 1}, 4]}}, {"do": [{"reply": {"text": ""}}]}]
    }
  })");
  using Match = Scenario::Match;
  struct Case {
    int type;
    double field;
    Match match;
    std::size_t messages;
  };
  // An empty list of rules counts as NoneHeld, not NoRule, which is left for messages the scenario
  // does not list. For Mail_Read, a field of 4 meets the first rule, which runs and sends nothing,
  // so the second is not tried; 3 falls through to the second and gets one message, though its
  // text is empty.
  const Case cases[] = {
      {native::MSG_TAG::Shop_Buy, 1, Match::Ran, 0},
      {native::MSG_TAG::Shop_Refresh, 1, Match::Ran, 0},
      {native::MSG_TAG::Shop_Request, 4, Match::NoneHeld, 0},
      {native::MSG_TAG::Shop_Request, 5, Match::Ran, 1},
      {native::MSG_TAG::Raid_Dispatch, 1, Match::NoneHeld, 0},
      {native::MSG_TAG::Mail_Read, 4, Match::Ran, 0},
      {native::MSG_TAG::Mail_Read, 3, Match::Ran, 1},
      {native::MSG_TAG::War_Enter, 1, Match::NoRule, 0},
      {65000, 1, Match::NoRule, 0},
  };
  for (const auto& c : cases) {
    // Starting from each of the three values shows that answer() writes the result itself: with
    // one fixed start, a case that left it untouched could pass by chance.
    for (Match before : {Match::Ran, Match::NoneHeld, Match::NoRule}) {
      localserver::World world = s.start();
      Match match = before;
      const auto out = s.answer(*request(c.type, {c.field}), world, {}, &match);
      EXPECT_EQ(match, c.match) << c.type << " " << c.field;
      EXPECT_EQ(out.size(), c.messages) << c.type << " " << c.field;
    }
  }
}

// These recipes load, because the request's fields and the variable's value at that time are not
// known yet. They fail when replies() fills them, so the error has the place but no line number.
TEST(Scenario, RecipesThatCannotBeFilledRaise) {
  auto s = Scenario::parse(R"({
    "vars": {"t": "text"},
    "replies": {"Shop_Buy": [{"send": [{"fields": [{"field": 3}]}]}], "Raid_Dispatch": [{"send": [{"fields": [{"llong": "$t"}]}]}]}
  })");
  struct Case {
    int type;
    const char* error;
  };
  const Case cases[] = {
      {native::MSG_TAG::Shop_Buy, "replies.Shop_Buy[0].send[0].fields[0]: message 600 has no field 3 to copy"},
      {native::MSG_TAG::Raid_Dispatch,
       "replies.Raid_Dispatch[0].send[0].fields[0]: variable \"t\" is not a whole number"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(testsupport::errorOf([&] { s.replies(*request(c.type, {1.0}), s.vars()); }), c.error) << c.type;
}

// The range test comes before any cast (a cast of 1e300 is undefined; the
// sanitizer build traps it).
TEST(Scenario, AnLLongOfANumberBeyondSixtyFourBitsRaises) {
  // 9.3e18 is just past the limit of about 9.223e18, which makes it the close case. 0.5 is in
  // range but not whole, and gets the same error.
  for (const char* value : {"1e300", "-1e300", "9.3e18", "-9.3e18", "0.5"}) {
    // A variable may hold each of these doubles, so parsing succeeds, and only the use as an llong
    // is refused.
    auto s = Scenario::parse(std::string(R"({"vars": {"t": )") + value +
                             R"(}, "replies": {"Raid_Dispatch": [{"send": [{"fields": [{"llong": "$t"}]}]}]}})");
    EXPECT_EQ(testsupport::errorOf([&] { s.replies(*request(native::MSG_TAG::Raid_Dispatch, {1.0}), s.vars()); }),
              "replies.Raid_Dispatch[0].send[0].fields[0]: variable \"t\" is not a whole number")
        << value;
  }
}

TEST(Scenario, DefaultFileLoads) {
  auto s = Scenario::load(localserver::defaultScenarioPath());
  EXPECT_EQ(s.vars().at("loginResult"), localserver::VarValue(std::int64_t{0}));
}

namespace {

// A scenario folder of its own: the scenario's file and a shared folder.
struct SharedFolder {
  std::filesystem::path root;
  explicit SharedFolder(const std::string& name)
      : root(std::filesystem::temp_directory_path() /
             ("scenario_shared_" + name + "_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()))) {
    // An earlier run that ended before its destructor may have left files, and a leftover rule
    // file in common would be read as shared rules.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "common");
  }
  ~SharedFolder() { std::filesystem::remove_all(root); }
  // Replaces a file of the same name and returns its full path, ready for load(). A subfolder in
  // the name must exist already, as common does from the constructor on.
  std::string write(const std::string& file, const std::string& text) const {
    std::ofstream(root / file) << text;
    return (root / file).string();
  }
};

// Throws when the message has no field or its first one is not a text, which fails the test that
// called it.
std::string textOf(const core::Ref<QelNetMsg>& m) { return std::get<std::string>(m->fields().at(0)); }

}  // namespace

// Every shipped scenario takes the shared rules under its own: its own rule
// for a message is tried first, a shared one answers what it leaves, and a
// variable the scenario declares keeps the scenario's value.
TEST(Scenario, SharedRulesAnswerAfterTheScenariosOwn) {
  SharedFolder f("order");
  f.write("common/a.json", R"({"vars": {"greet": "shared", "mode": 9},
    "replies": {"Shop_Buy": [{"when": {"mode": 1}, "send": [{"fields": [{"text": "$greet"}]}]}],
                "Shop_Refresh": [{"send": [{"fields": [{"text": "a"}]}]}]}})");
  f.write("common/b.json", R"({"replies": {"Shop_Buy": [{"send": [{"fields": [{"text": "b"}]}]}],
                                          "Shop_Refresh": [{"send": [{"fields": [{"text": "b"}]}]}]}})");
  // The text is not JSON, so the load below would fail if it were read as a rule file.
  f.write("common/notes.txt", "not a rule file");
  const Scenario s = Scenario::load(f.write("s.json", R"({"shared": "common", "vars": {"mode": 1},
    "replies": {"Shop_Buy": [{"when": {"mode": 2}, "send": [{"fields": [{"text": "own"}]}]}]}})"));
  Vars vars = s.vars();
  EXPECT_EQ(vars.at("mode"), localserver::VarValue(std::int64_t{1})) << "the scenario's value wins";
  EXPECT_EQ(vars.at("greet"), localserver::VarValue(std::string("shared")));
  // Mode is 1: the scenario's own rule wants 2, so the rule in a.json answers, with the variable
  // that file declares.
  EXPECT_EQ(textOf(s.replies(*request(native::MSG_TAG::Shop_Buy), vars).at(0)), "shared");
  vars["mode"] = std::int64_t{2};
  EXPECT_EQ(textOf(s.replies(*request(native::MSG_TAG::Shop_Buy), vars).at(0)), "own");
  vars["mode"] = std::int64_t{3};
  // Mode 3 fits neither of the conditional rules, which leaves the one in b.json, which has no
  // condition.
  EXPECT_EQ(textOf(s.replies(*request(native::MSG_TAG::Shop_Buy), vars).at(0)), "b") << "files in name order";
  // Both shared files answer this message without a condition, and a.json comes first.
  EXPECT_EQ(textOf(s.replies(*request(native::MSG_TAG::Shop_Refresh), vars).at(0)), "a");
}

TEST(Scenario, BadSharedFoldersAreRefusedWithTheFileNamed) {
  SharedFolder f("bad");
  const std::string scenario = f.write("s.json", R"({"shared": "common"})");
  const std::string shared = (f.root / "common" / "x.json").string();
  struct Case {
    const char* shared;
    std::string error;
  };
  // The errors name the shared file, not the scenario that asked for it.
  const Case cases[] = {
      {R"({"playerdata": {}})",
       shared + ":1: shared: unknown key \"playerdata\" (a shared file holds vars, replies and timers)"},
      {R"({"replies": {"Shop_Buy": [{"send": [{"fields": [{"text": "$who"}]}]}]}})",
       shared + ":1: replies.Shop_Buy[0].send[0].fields[0]: undeclared variable \"who\""},
      {"[1]", shared + ":1: shared: the top level is an object"},
  };
  for (const Case& c : cases) {
    f.write("common/x.json", c.shared);
    EXPECT_EQ(testsupport::errorOf([&] { Scenario::load(scenario); }), c.error) << c.shared;
  }
  std::filesystem::remove(f.root / "common" / "x.json");
  EXPECT_NO_THROW(Scenario::load(scenario)) << "an empty folder shares nothing";
  // A missing folder is blamed on the scenario file, which names it, and the message gives the
  // full path that was looked for.
  EXPECT_EQ(testsupport::errorOf([&] { Scenario::load(f.write("t.json", R"({"shared": "none"})")); }),
            f.root.string() + "/t.json:1: shared: no folder " + (f.root / "none").string());
  EXPECT_EQ(testsupport::errorOf([] { Scenario::parse(R"({"shared": "common"})"); }),
            "line 1: shared: a scenario read from no file has no folder to share");
  EXPECT_EQ(testsupport::errorOf([&] { Scenario::load(f.write("u.json", R"({"shared": 3})")); }),
            f.root.string() + "/u.json:1: shared: expected the name of a folder of rule files");
}
