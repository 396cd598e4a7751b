// Global settings: the shipped file, the loader's errors, overrides from
// text, the field-rule vocabulary and the endpoint texts.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/controls/common/globalsettings.hpp"
#include "core/table.hpp"
#include "tests/support/errors.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using core::Value;

// The tests read the real configuration file from the source tree, so a change to a value or
// channel there may need a matching change in the expectations below.
const std::string kShipped = std::string(GAME_SOURCE_DIR) + "/res/config.json";

// Settings are global to the process. Resetting before and after each test keeps one test's loaded
// file or overrides from reaching the next.
class GlobalSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { app::resetGlobalSettings(); }
  void TearDown() override { app::resetGlobalSettings(); }

  // Binary mode keeps the newlines exactly as written. The stream is a temporary that is closed at
  // the end of its statement, so the text is on disk before the path is handed to the loader. A
  // second call in the same directory overwrites the first file.
  std::string writeFile(const std::string& text) {
    std::string path = testsupport::tempDir() + "config.json";
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  static Value get(std::string_view key) { return app::globalSettings().get(key); }
};

TEST_F(GlobalSettingsTest, ShippedFileLoadsWithItsKinds) {
  app::loadGlobalSettings(kShipped);
  // The fallback differs from the expected value, so a missing or non-numeric setting fails here
  // instead of passing by chance.
  EXPECT_EQ(get("DEBUG").numberOr(-1), 2);
  EXPECT_TRUE(get("CC_USE_FRAMEWORK").isBool() && get("CC_USE_FRAMEWORK").asBool());
  EXPECT_TRUE(get("CC_SHOW_FPS").isBool() && !get("CC_SHOW_FPS").asBool());
  EXPECT_EQ(get("LANGUAGE").textOr(""), "zh_cn");
  EXPECT_EQ(get("SERVER_PORT").numberOr(0), 541);
  // An account of digits is still a text.
  ASSERT_TRUE(get("DEVELOPER_ACCOUNT").isText());
  EXPECT_EQ(get("DEVELOPER_ACCOUNT").asText(), "17053");
  EXPECT_TRUE(get("DEVELOPER_PASSWORD").isText());
  EXPECT_TRUE(get("PLACEHOLDER_ART").isBool() && get("PLACEHOLDER_ART").asBool());
  // The fallback "x" tells an empty text apart from a setting that is absent, which a fallback of
  // "" would hide.
  EXPECT_EQ(get("FONT").textOr("x"), "");
  // The developers' server lies inside the developers' network.
  EXPECT_EQ(get("DEVELOPER_SERVER_IP").asText().rfind(get("DEVELOPER_NETWORK_PREFIX").asText(), 0), 0u);

  auto d = app::designResolution();
  EXPECT_EQ(d.width, 1136);
  EXPECT_EQ(d.height, 640);
  EXPECT_EQ(d.autoscale, "FIXED_HEIGHT");

  const char* channels[] = {"ferrowIOS",  "ferrow",   "bastrelIOS", "bastrel",   "kw",    "norvane",
                            "norvaneIOS", "83komIOS", "83komJ3",    "83komJ3QD", "gelmo", "zl742",
                            "pewlit",     "dromak",   "oru",        "morvant"};
  for (const char* c : channels) {
    SCOPED_TRACE(c);
    EXPECT_TRUE(app::channelEndpoint("PLATFORM_LOGINURL", c));
    EXPECT_TRUE(app::channelEntry("PLATFORM_LOGINPARAM", c).isTable());
    EXPECT_TRUE(app::channelEntry("PLATFORM_PAYDATA", c).isTable());
    EXPECT_TRUE(app::channelEntry("PLATFORM_PAYCOSTMONEY", c).isText());
    // One channel follows another payment flow: "morvant" has a commit address and no order,
    // cancel or order-parameter entries, while the other channels have those three and no commit
    // address.
    bool orders = std::string(c) != "morvant";
    EXPECT_EQ(app::channelEndpoint("PLATFORM_PAYURL", c).has_value(), orders);
    EXPECT_EQ(app::channelEndpoint("PLATFORM_PAYCANCELURL", c).has_value(), orders);
    EXPECT_EQ(app::channelEntry("PLATFORM_PAYURLPARAM", c).isTable(), orders);
    EXPECT_EQ(app::channelEndpoint("PLATFORM_PAYCOMMITURL", c).has_value(), !orders);
  }
  // The size equals the length of the list above, so a channel added to the file without being
  // added to the list fails here.
  EXPECT_EQ(get("PLATFORM_LOGINURL").asTable().size(), 16u);
  // These two tables must be present though empty, since asTable() is called on the value itself.
  EXPECT_TRUE(get("PLATFORM_INITURL").asTable().empty());
  EXPECT_TRUE(get("PLATFORM_INITPARAM").asTable().empty());
}

TEST_F(GlobalSettingsTest, EndpointsFollowTheirBackendSetting) {
  app::loadGlobalSettings(kShipped);
  // Names a channel's row in a table together with the backend setting and path its address should
  // be built from. "83komJ3" and "83komJ3QD" share the login path but not the backend, so a mix-up
  // of the two shows.
  struct Case {
    const char* table;
    const char* channel;
    const char* backend;
    const char* path;
  } cases[] = {
      {"PLATFORM_LOGINURL", "ferrowIOS", "CHANNEL_BACKEND_1", "frwIosLogin.do"},
      {"PLATFORM_LOGINURL", "83komJ3QD", "CHANNEL_BACKEND_1", "j3Login.do"},
      {"PLATFORM_LOGINURL", "83komJ3", "CHANNEL_BACKEND_3", "j3Login.do"},
      {"PLATFORM_LOGINURL", "norvaneIOS", "CHANNEL_BACKEND_2", "nrvLogin.do"},
      {"PLATFORM_PAYURL", "83komJ3QD", "CHANNEL_BACKEND_1", "createOrder.do"},
      {"PLATFORM_PAYCANCELURL", "norvane", "CHANNEL_BACKEND_2", "cancelOrder.do"},
      {"PLATFORM_PAYCOMMITURL", "morvant", "CHANNEL_BACKEND_3", "mvPay.do"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.table) + " " + c.channel);
    // The host is read from the loaded settings instead of being written out, so the cases check
    // the link between channel and backend and survive a change of host in the shipped file.
    std::string host(get(c.backend).asText());
    EXPECT_EQ(app::channelEndpoint(c.table, c.channel), "http://" + host + ":9080/" + c.path);
  }
  // Changing the backend after loading changes the address, so endpoints must be put together when
  // they are asked for and not stored at load time.
  app::setSetting("CHANNEL_BACKEND_2", "nrv.example.test");
  EXPECT_EQ(app::channelEndpoint("PLATFORM_LOGINURL", "norvane"), "http://nrv.example.test:9080/nrvLogin.do");
  // An unknown channel or table gives an empty result and not an error, so callers have to test
  // for a value.
  EXPECT_FALSE(app::channelEndpoint("PLATFORM_LOGINURL", "nosuchchannel"));
  EXPECT_FALSE(app::channelEndpoint("PLATFORM_NOSUCHTABLE", "norvane"));
}

// Each case holds a file the loader must refuse and a part of the message it must give. Where a
// line is expected it is that of the offending value: in "null deep down" the null follows one
// newline, hence ":2:", and the key path is spelled out as A.b.c.
TEST_F(GlobalSettingsTest, BadFilesNameFileAndPlaceAndChangeNothing) {
  struct Case {
    const char* name;
    const char* text;  // null: no file at all
    const char* expected;
  } cases[] = {
      {"missing", nullptr, "is missing"},
      {"bad JSON", "{\n  \"DEBUG\": 2,\n  oops\n}", ":3: a key in double quotes was expected, found 'o'"},
      {"not an object", "[1, 2]", "the top level must be an object"},
      {"number beyond a double", R"({"DEBUG": 44e540})", ":1: DEBUG: the number 44e540 is too large"},
      {"port as text", R"({"DEBUG": 0, "SERVER_PORT": "541"})", "SERVER_PORT: expected a whole number"},
      {"port out of range", "{\n  \"SERVER_PORT\": 70000}", ":2: SERVER_PORT: expected a whole number from 1 to 65535"},
      {"shift out of range", R"({"ORDER_SIGN_SHIFT": 32})", "ORDER_SIGN_SHIFT: expected a whole number from 0 to 31"},
      {"language with a path", R"({"LANGUAGE": "../x"})", "LANGUAGE: expected a language file name"},
      {"null", R"({"FONT": null})", ":1: FONT: null is not a setting value"},
      {"null deep down", "{\"A\": {\n \"b\": {\"c\": null}}}", ":2: A.b.c: null is not a setting value"},
      {"unknown channel table", R"({"PLATFORM_LOGINURLS": {}})", "PLATFORM_LOGINURLS: unknown channel table"},
      {"unknown rule key", R"({"PLATFORM_GAMEDATA": {"kw": {"roleId": {"source": "playerId", "asTxt": true}}}})",
       "PLATFORM_GAMEDATA.kw.roleId: unknown rule key \"asTxt\""},
      {"unknown action", R"({"PLATFORM_PAYDATA": {"kw": {"sign": {"action": "md5"}}}})",
       "PLATFORM_PAYDATA.kw.sign.action: unknown action \"md5\""},
      {"rule deep in a case", R"({"PLATFORM_GAMEDATA": {"kw": {"type": {"byCode": "smTp", "cases": {"2": true}}}}})",
       "PLATFORM_GAMEDATA.kw.type.cases.2: a rule is"},
      {"backend that is no setting",
       R"({"PLATFORM_LOGINURL": {"kw": {"backend": "CHANNEL_BACKEND_9", "path": "kwLogin.do"}}})",
       "PLATFORM_LOGINURL.kw.backend: backend setting \"CHANNEL_BACKEND_9\""},
      {"code list with text", R"({"PLATFORM_CHECKGAMEDATA": {"kw": [2, "3"]}})",
       "PLATFORM_CHECKGAMEDATA.kw: a list of event codes"},
      {"facebook not true", R"({"PLATFORM_FACEBOOK": {"kw": 1}})", "PLATFORM_FACEBOOK.kw: true"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share the global settings, so each starts again from the defaults and cannot lean
    // on what an earlier one left behind.
    app::resetGlobalSettings();
    // The null text marks the case without a file; it uses a file name that writeFile never
    // creates.
    std::string path = c.text ? writeFile(c.text) : testsupport::tempDir() + "none.json";
    std::string error = testsupport::errorOf([&] { app::loadGlobalSettings(path); });
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    // Keys before the bad one were not applied either.
    EXPECT_EQ(get("DEBUG").numberOr(-1), 1);
  }
}

TEST_F(GlobalSettingsTest, FileKeysReplaceOnlyWhatTheyName) {
  // Set before the load and not named in the file, so it must survive; loading merges into the
  // current settings and does not start over.
  app::setSetting("SERVER_IP", "10.7.0.1");
  app::loadGlobalSettings(writeFile(R"({"SERVER_PORT": 8000, "SOMETHING_ELSE": [1, "a"]})"));
  EXPECT_EQ(get("SERVER_IP").textOr(""), "10.7.0.1");
  EXPECT_EQ(get("SERVER_PORT").numberOr(0), 8000);
  EXPECT_EQ(get("LANGUAGE").textOr(""), "zh_cn");
  // A key the loader has no rule for is accepted and keeps its JSON shape, here a list with a
  // number and a text.
  Value other = get("SOMETHING_ELSE");
  ASSERT_TRUE(other.isTable());
  EXPECT_TRUE(core::deepEqual(other, Value(core::Table::list({1, "a"}))));
}

// The key decides how the text is read. DEVELOPER_ACCOUNT=17053 stays a text because that setting
// is one, while the unknown MY_NUMBER=1.5 becomes a number. The split is at the first equals sign,
// so MY_FLAG=a=b gives "a=b", and an empty right side is a valid empty text.
TEST_F(GlobalSettingsTest, SettingsFromText) {
  struct Case {
    const char* text;
    const char* key;
    Value expected;
  } accepted[] = {
      {"DEBUG=0", "DEBUG", Value(0)},
      {"CC_SHOW_FPS=true", "CC_SHOW_FPS", Value(true)},
      {"SERVER_IP=10.7.0.5", "SERVER_IP", Value("10.7.0.5")},
      {"SERVER_PORT=9000", "SERVER_PORT", Value(9000)},
      {"DEVELOPER_ACCOUNT=17053", "DEVELOPER_ACCOUNT", Value("17053")},
      {"DEVELOPER_PASSWORD=\"quoted\"", "DEVELOPER_PASSWORD", Value("quoted")},
      {"FONT=", "FONT", Value("")},
      {"MY_FLAG=a=b", "MY_FLAG", Value("a=b")},
      {"MY_NUMBER=1.5", "MY_NUMBER", Value(1.5)},
  };
  for (const auto& c : accepted) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_TRUE(app::setSettingFromText(c.text, error)) << error;
    // deepEqual compares kinds as well as content, so the text "17053" would not pass for the
    // number 17053.
    EXPECT_TRUE(core::deepEqual(get(c.key), c.expected)) << core::toDisplayText(get(c.key));
  }
  std::string error;
  // A channel table is given as a JSON object on the right of the equals sign and goes through the
  // same rules as one from a file.
  ASSERT_TRUE(app::setSettingFromText(R"(PLATFORM_FACEBOOK={"kw": true})", error)) << error;
  EXPECT_TRUE(get("PLATFORM_FACEBOOK").asTable().get("kw").asBool());

  // Holds a setting that must be rejected and part of the reason. A flag takes just true or false,
  // so CC_SHOW_FPS=1 is refused, and a PLATFORM_ name must be a known channel table although other
  // unknown names are accepted.
  struct Refused {
    const char* text;
    const char* expected;
  } refused[] = {
      {"DEBUG", "KEY=VALUE"},
      {"=1", "KEY=VALUE"},
      {"SERVER_PORT=secretvalue", "SERVER_PORT: expected a whole number"},
      {"CC_SHOW_FPS=1", "CC_SHOW_FPS: expected true or false"},
      {R"(PLATFORM_PAYDATA={"kw": {"a": {"action": "md5"}}})", "unknown action"},
      {"PLATFORM_NEW=1", "PLATFORM_NEW: unknown channel table"},
      {R"(LOG_LEVELS={"net": null})", "LOG_LEVELS.net: null is not a setting value"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.text);
    app::resetGlobalSettings();
    // The string is reused between rounds; clearing it keeps an earlier message from satisfying
    // the next check.
    error.clear();
    EXPECT_FALSE(app::setSettingFromText(r.text, error));
    EXPECT_NE(error.find(r.expected), std::string::npos) << error;
    // The message may name the setting but must not repeat the refused value, since settings can
    // hold passwords.
    EXPECT_EQ(error.find("secretvalue"), std::string::npos) << error;
    // SERVER_PORT has no default, so Nil after the reset shows that the refused text stored
    // nothing.
    EXPECT_EQ(get("SERVER_PORT").kind(), core::Kind::Nil);
  }
}

TEST_F(GlobalSettingsTest, FixedHeightOnEveryScreen) {
  // The shapes run from a tall 640x1136 to a very wide 2436x1125, with 4:3 screens between, so a
  // policy that switches on aspect ratio would fail for at least one.
  const float sizes[][2] = {{1136, 640}, {1024, 768}, {2048, 1536}, {1334, 1000}, {2436, 1125}, {640, 1136}};
  for (const auto& s : sizes) EXPECT_EQ(app::designResolutionPolicy(s[0], s[1]), "FIXED_HEIGHT") << s[0] << "x" << s[1];
}

// A rule needs exactly one base, such as a source, text or number, and modifiers that fit it. Each
// case breaks one such demand; "no base" and "two bases" share a message because both miss the
// same count.
TEST_F(GlobalSettingsTest, RuleVocabularyRefusesWhatItCannotHold) {
  struct Case {
    const char* name;
    const char* json;
    const char* expected;
  } cases[] = {
      {"no base", R"({"asText": true})", "exactly one of"},
      {"two bases", R"({"text": "a", "number": 1})", "exactly one of"},
      {"number as text", R"({"number": "1"})", "x.number: a number"},
      {"source with a constant", R"({"source": "a", "number": 1})", "cannot go with another base"},
      {"boolean", "true", "a rule is a source name"},
      {"empty join", R"({"join": []})", "x.join: a list of rules"},
      {"code that is no number", R"({"byCode": "smTp", "cases": {"three": 1}})", "not a whole-number code"},
      {"cases without byCode", R"({"source": "a", "cases": {"1": 2}})", "belong to \"byCode\""},
      {"formEncoded without source", R"({"action": "formEncoded"})", "formEncoded needs a \"source\""},
      {"source on another action", R"({"action": "yuanText", "source": "price"})", "only formEncoded"},
      {"bad leaveOutWhen", R"({"source": "a", "leaveOutWhen": {"source": "smTp", "in": 8}})", "x.leaveOutWhen"},
      {"divide by zero", R"({"source": "a", "divideBy": 0})", "x.divideBy"},
      {"table default", R"({"source": "a", "default": [1]})", "x.default"},
      {"endpoint without path", R"({"endpoint": {"backend": "B"}})", "needs both"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Value rule = app::valueFromJson(c.json, "rule");
    // The second argument is the place named in errors, which is why the expected texts begin with
    // paths such as x.number.
    std::string error = testsupport::errorOf([&] { app::parseFieldRule(rule, "x"); });
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
  // Every shape the shipped maps use parses.
  app::FieldRule r = app::parseFieldRule(
      app::valueFromJson(
          R"({"source": "playerLevel", "asText": true, "default": 0, "leaveOutWhen": {"source": "smTp", "in": [8]}})",
          "rule"),
      "x");
  // The source name ends up in name, asText is taken over as a flag, and the "in" list of
  // leaveOutWhen becomes the numbers in leaveOutValues, here the single value 8.
  EXPECT_EQ(r.name, "playerLevel");
  EXPECT_TRUE(r.asText);
  EXPECT_EQ(r.leaveOutValues, std::vector<double>{8});
}

// JSON object keys are always texts, so entries with number keys are written as a list under
// "$after". Its first item becomes entry 1 and its second entry 2, next to the named entry "a".
TEST_F(GlobalSettingsTest, NumberedEntriesFromJson) {
  app::loadGlobalSettings(
      writeFile(R"({"PLATFORM_PAYDATA": {"kw": {"a": "x", "$after": [["b", "a"], ["c", {"join": ["b", "a"]}]]}}})"));
  Value row = app::channelEntry("PLATFORM_PAYDATA", "kw");
  ASSERT_TRUE(row.isTable());
  // The marker key itself must be gone from the loaded row, or code walking the row would take it
  // for a parameter.
  EXPECT_TRUE(row.asTable().get("$after").isNil());
  EXPECT_TRUE(core::deepEqual(row.asTable().get(1.0), Value(core::Table::list({"b", "a"}))));
  // Item 2 pairs the name "c" with a join rule, so the entry stays a table.
  EXPECT_TRUE(row.asTable().get(2.0).isTable());
}

// Whole numbers must come out without a decimal point or exponent. 4294967297 is 2^32 + 1 and
// would turn into 1 in 32 bits; 1234567890123456 lies below 2^53, so a double holds it exactly and
// no digit may be lost.
TEST_F(GlobalSettingsTest, NumberTextKeepsEveryDigit) {
  EXPECT_EQ(app::numberText(60), "60");
  EXPECT_EQ(app::numberText(60.5), "60.5");
  EXPECT_EQ(app::numberText(-3), "-3");
  EXPECT_EQ(app::numberText(0), "0");
  EXPECT_EQ(app::numberText(4294967297.0), "4294967297");
  EXPECT_EQ(app::numberText(1234567890123456.0), "1234567890123456");
}

}  // namespace
