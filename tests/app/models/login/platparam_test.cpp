// The channel field maps as shipped in res/config.json, resolved against
// sample records, and the actions and per-channel rules they use.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/controls/common/globalsettings.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/models/login/platparam.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/skill/skilltmpl.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "core/table.hpp"
#include "engine/file_utils.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/errors.hpp"
#include "tests/support/payments_stand_in.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/roster_tables.hpp"
#include "tests/support/stand_ins.hpp"

namespace {

using core::Table;
using core::Value;
using login::ResolvePlatParam;

// The tests that loop over channels see just these sixteen names. A channel added to the settings
// but not here stays outside the checks for event codes, order signs and currency.
const char* const kChannels[] = {"ferrowIOS",  "ferrow",   "bastrelIOS", "bastrel",   "kw",    "norvane",
                                 "norvaneIOS", "83komIOS", "83komJ3",    "83komJ3QD", "gelmo", "zl742",
                                 "pewlit",     "dromak",   "oru",        "morvant"};

// The soldier model's total, as a channel report asks it.
class PowerSoldiers final : public soldier::SoldierManager {
 public:
  // The model starts from the test roster's start tables, so no real soldier data has to be loaded
  // before it can be asked for a total.
  PowerSoldiers(app::MyApp& app, std::string key)
      : SoldierManager(app, std::move(key), {testsupport::soldierStartTables, false}) {}
  // The fixed total differs from the 98765 that the sample report carries, so a test can tell
  // which of the two sources a field was filled from.
  double GetTotalFightPower() override { return 1234; }
};

// Reloads the shipped settings for each test and offers sample records plus a resolve helper.
// Payments and the running app are opt-in: a test calls provideActivity or provideSoldiers when it
// needs them, and until then the fields that depend on them are expected to be left out.
class PlatParamTest : public ::testing::Test {
 protected:
  // Some tests overwrite settings or edit a settings table in place, so each one starts from a
  // cleared state and a fresh load of the shipped file.
  void SetUp() override {
    app::resetGlobalSettings();
    app::loadGlobalSettings(std::string(GAME_SOURCE_DIR) + "/res/config.json");
  }
  // Runs after every test, whether or not it installed anything, so the app is dropped only if
  // provideSoldiers created one. The empty time source takes away the fixed clock one test sets,
  // which would otherwise carry over into later tests.
  void TearDown() override {
    app::uninstallService<app::Payments>(payments_);
    if (app_) testsupport::dropApp(app_);
    app::setServerTimeSource({});
    app::resetGlobalSettings();
  }

  // The events feature's payments, with the template of product 1001.
  void provideActivity() {
    // The inner map is keyed by channel name. One id is text and the other a number, so the tests
    // can show that each keeps its kind. norvaneIOS has no id here on purpose: a test relies on
    // that gap.
    auto ids = Table::map({{Value("norvane"), Value("com.nrv.gem60")}, {Value("83komIOS"), Value(77)}});
    payments_.templates[1001] = Value(Table::map({{Value("id"), Value(1001)}, {Value("productId"), Value(ids)}}));
    app::installService<app::Payments>(payments_);
  }
  // A running app whose soldier model totals 1234.
  void provideSoldiers() {
    testsupport::resetAppSingletons();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR});
    playerdata::registerPlayerDataMgr();
    standIns_.manager<PowerSoldiers>(soldier::SoldierManager::kKey);
    app_ = app::MyApp::create();
  }

  // Shorthand for building a source record. The result is a fresh table, so a test may change it
  // without touching another test's data.
  static core::Ref<Table> record(std::initializer_list<std::pair<Value, Value>> entries) { return Table::map(entries); }
  // Looks up the channel's field map in the named settings table and resolves it against the
  // records in the order given, which matters because the first record holding a name wins. A
  // missing row is a non-fatal failure: the nil map then resolves to an empty record, and later
  // checks fail as well.
  static core::Ref<Table> resolve(const char* table, const char* channel,
                                  std::initializer_list<core::Ref<Table>> sources) {
    Value map = app::channelEntry(table, channel);
    EXPECT_TRUE(map.isTable()) << table << " has no row for " << channel;
    return ResolvePlatParam(map, sources);
  }
  // A role-event report record for code smTp.
  static core::Ref<Table> report(int smTp) {
    // The player id is 4294967301, which is 2^32 + 5. It does not fit in 32 bits, so a conversion
    // through a 32-bit integer would show up as a wrong id, such as 5.
    return record({{Value("smTp"), Value(smTp)},
                   {Value("playerId"), Value(4294967301.0)},
                   {Value("playerName"), Value("阿尔")},
                   {Value("playerLevel"), Value(12)},
                   {Value("playerCreateTime"), Value(1700000000)},
                   {Value("currency_1"), Value(300)},
                   {Value("currencyName_1"), Value("金币")},
                   {Value("totalFightPower"), Value(98765)}});
  }
  // The product id is text while the player id is a number, so the sign and template lookups have
  // to cope with both kinds. The price appears as 6 and as 600 cents, which shows which one a
  // channel reads. The ready-made sign differs from the computed one, so copying it into a pay
  // request would fail the OrderSign test.
  static core::Ref<Table> payInfo() {
    return record({{Value("productId"), Value("1001")},
                   {Value("productName"), Value("60 gems")},
                   {Value("productDesc"), Value("a pile of gems")},
                   {Value("price"), Value(6)},
                   {Value("priceCent"), Value(600)},
                   {Value("buyNum"), Value(1)},
                   {Value("roleId"), Value("77")},
                   {Value("roleName"), Value("阿尔")},
                   {Value("roleLevel"), Value(12)},
                   {Value("playerId"), Value(77)},
                   {Value("currency_1"), Value(300)},
                   {Value("cpOrderId"), Value("ORD-9")},
                   {Value("sign"), Value("backend-sign")}});
  }
  // Compares kind as well as content, so the number 1 does not pass for the text "1". An absent
  // field reads as nil, which means an expected Value() checks that the field was left out. The
  // message prints both kinds because the two texts can look the same.
  static void expectValue(const core::Ref<Table>& out, const char* field, const Value& expected) {
    Value v = out->get(field);
    EXPECT_TRUE(core::deepEqual(v, expected))
        << field << ": " << v.kindName() << " " << core::toDisplayText(v) << ", expected " << expected.kindName() << " "
        << core::toDisplayText(expected);
  }

  testsupport::PaymentsStandIn payments_;
  testsupport::StandIns standIns_;
  core::Ref<app::MyApp> app_;
};

// A space becomes a plus, and other escapes are written per byte in upper-case hex, so the
// two-byte letter é gives %C3%A9. Dot and hyphen stay as they are, but the underscore is escaped
// to %5F, which many URL encoders would leave alone. Swapping in another encoder would therefore
// change the sign that is sent.
TEST_F(PlatParamTest, FormEncoding) {
  EXPECT_EQ(login::FormEncode("a b/c_d="), "a+b%2Fc%5Fd%3D");
  EXPECT_EQ(login::FormEncode("v1.2-rc"), "v1.2-rc");
  EXPECT_EQ(login::FormEncode("é+"), "%C3%A9%2B");
  EXPECT_EQ(login::FormEncode(""), "");

  // Only the sign is encoded; the other login fields go as they are.
  auto channel = record(
      {{Value("nruserid"), Value("u 1")}, {Value("timestamp"), Value("t/2")}, {Value("sign"), Value("a b/c_d=")}});
  auto out = resolve("PLATFORM_LOGINPARAM", "norvane", {channel});
  expectValue(out, "sign", Value("a+b%2Fc%5Fd%3D"));
  expectValue(out, "nruserid", Value("u 1"));
  expectValue(out, "timestamp", Value("t/2"));
  // dromak takes its sign from gameAuthSign under a different output name, and that value is
  // encoded too: "x=y" becomes "x%3Dy". The numeric uid passes through as a number.
  auto dromak =
      resolve("PLATFORM_LOGINPARAM", "dromak",
              {record({{Value("uid"), Value(5)}, {Value("gameAuthSign"), Value("x=y")}, {Value("ts"), Value(9)}})});
  expectValue(dromak, "playerSSign", Value("x%3Dy"));
  expectValue(dromak, "playerId", Value(5));
  EXPECT_FALSE(dromak->has(Value("playerLevel")));
}

// YuanText turns cents into text with two decimals, padding where needed: 1 gives "0.01" and 605
// gives "6.05".
TEST_F(PlatParamTest, PriceTexts) {
  EXPECT_EQ(login::YuanText(600), "6.00");
  EXPECT_EQ(login::YuanText(1), "0.01");
  EXPECT_EQ(login::YuanText(605), "6.05");

  // morvant's amount is the cents divided by ten, as text without a trailing zero: 600 gives "60"
  // and 605 gives "60.5". It must not be mixed up with the two-decimal yuan text the channels
  // below use.
  for (auto [cents, amount] : {std::pair{600, "60"}, std::pair{605, "60.5"}}) {
    auto out = resolve("PLATFORM_PAYDATA", "morvant", {record({{Value("priceCent"), Value(cents)}})});
    expectValue(out, "amount", Value(amount));
  }
  auto info = payInfo();
  expectValue(resolve("PLATFORM_PAYDATA", "dromak", {info}), "amount", Value("6.00"));
  expectValue(resolve("PLATFORM_PAYDATA", "oru", {info}), "amount", Value("6.00"));
  expectValue(resolve("PLATFORM_PAYURLPARAM", "dromak", {info}), "amount", Value("6.00"));
  expectValue(resolve("PLATFORM_PAYURLPARAM", "dromak", {info}), "sdkChannel", Value(3));
}

TEST_F(PlatParamTest, WhichChannelsHearWhichEvents) {
  // Only channels with a report map send anything.
  auto reached = [](int code) {
    // Both conditions are needed. ChannelReportsEvent alone also answers true for channels without
    // a rule row, such as gelmo, which has no report map to send.
    std::set<std::string> out;
    for (const char* c : kChannels)
      if (app::channelEntry("PLATFORM_GAMEDATA", c).isTable() && login::ChannelReportsEvent(c, code)) out.insert(c);
    return out;
  };
  // Four names from kChannels are missing because they have no report map: ferrowIOS, 83komIOS,
  // gelmo and pewlit.
  const std::set<std::string> all = {"ferrow",  "bastrelIOS", "bastrel", "kw",     "norvane", "norvaneIOS",
                                     "83komJ3", "83komJ3QD",  "zl742",   "dromak", "oru",     "morvant"};
  const std::set<std::string> few = {"83komJ3", "83komJ3QD", "dromak", "oru"};
  EXPECT_EQ(reached(8), std::set<std::string>{});
  EXPECT_EQ(reached(1), few);
  EXPECT_EQ(reached(6), few);
  EXPECT_EQ(reached(7), few);
  // Code 3 reaches every channel that has a map except bastrel.
  EXPECT_EQ(reached(3), (std::set<std::string>{"ferrow", "bastrelIOS", "kw", "norvane", "norvaneIOS", "83komJ3",
                                               "83komJ3QD", "zl742", "dromak", "oru", "morvant"}));
  std::set<std::string> withMap;
  for (const char* c : kChannels)
    if (app::channelEntry("PLATFORM_GAMEDATA", c).isTable()) withMap.insert(c);
  EXPECT_EQ(withMap, all);
  // Without a row a channel hears every code.
  EXPECT_TRUE(login::ChannelReportsEvent("gelmo", 8));
  EXPECT_TRUE(login::ChannelReportsEvent("nosuchchannel", 1));
}

// Resolves the maps directly, without asking ChannelReportsEvent first. That is why code 8 can be
// tried on morvant although no channel with a map hears it. An action that has no word for a code
// yields nil, and the field is dropped rather than sent empty.
TEST_F(PlatParamTest, EventWordsPerChannel) {
  struct Case {
    const char* channel;
    const char* field;
    int code;
    Value expected;  // nil: left out
  } cases[] = {
      {"ferrow", "op", 3, Value(1)},
      {"ferrow", "op", 4, Value(2)},
      {"ferrow", "op", 5, Value(3)},
      {"ferrow", "type", 5, Value("5")},
      {"kw", "type", 2, Value("create")},
      {"kw", "type", 4, Value("upgrade")},
      {"kw", "type", 3, Value("enter")},
      {"zl742", "type", 2, Value("creaetRole")},
      {"zl742", "type", 3, Value("enterServer")},
      {"zl742", "type", 4, Value("levelUp")},
      {"zl742", "type", 5, Value("exitServer")},
      {"zl742", "type", 1, Value()},
      {"83komJ3", "dataType", 6, Value(6)},
      {"morvant", "level", 3, Value(12)},
      {"morvant", "fight_value", 3, Value("98765")},
      {"morvant", "level", 8, Value()},
      {"morvant", "fight_value", 8, Value()},
  };
  // ferrow's op is the code less two, so 3, 4 and 5 give 1, 2 and 3, while its type is the code
  // itself as text. morvant fills level and fight_value for code 3 but leaves both out for code 8,
  // even though the record holds the values.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.channel) + " " + c.field + " " + std::to_string(c.code));
    auto out = resolve("PLATFORM_GAMEDATA", c.channel, {report(c.code)});
    expectValue(out, c.field, c.expected);
  }
}

// Sibling channels want the same value in different kinds, so the checks pair them up. A change to
// a shared action can alter the kind for one channel while the other still looks right.
TEST_F(PlatParamTest, ReportFieldsKeepTheirKinds) {
  auto channel = record({{Value("nruserid"), Value("n-1")}, {Value("loginPlatAccName"), Value("acc")}});
  auto norvane = resolve("PLATFORM_GAMEDATA", "norvane", {report(3), channel});
  auto ios = resolve("PLATFORM_GAMEDATA", "norvaneIOS", {report(3), channel});
  // Neither record holds a server id, so this value does not come from the sources passed in.
  // norvane gets it as a number and norvaneIOS as text.
  expectValue(norvane, "gameServerID", Value(1));
  expectValue(ios, "gameServerID", Value("1"));
  expectValue(norvane, "gameLevel", Value(12));
  expectValue(ios, "gameLevel", Value("12"));
  expectValue(norvane, "gameAccountId", Value("acc"));
  // The account name is in the channel record, but a source value alone adds nothing: a field
  // appears only if the channel's map asks for it.
  EXPECT_FALSE(ios->has(Value("gameAccountId")));
  // Player ids above 32 bits keep every digit as text.
  expectValue(norvane, "gameRoleID", Value("4294967301"));
  expectValue(norvane, "nruserid", Value("n-1"));

  auto bastrel = resolve("PLATFORM_GAMEDATA", "bastrel", {report(2)});
  expectValue(bastrel, "zoneId", Value(1));
  expectValue(bastrel, "zoneName", Value("Velquorn1区"));
  expectValue(bastrel, "roleid", Value("4294967301"));
  auto ferrow = resolve("PLATFORM_GAMEDATA", "ferrow", {report(3)});
  // ferrow keeps the id as a number. A double holds 4294967301 exactly, so no digit is lost here
  // either.
  expectValue(ferrow, "role_id", Value(4294967301.0));
  auto zl = resolve("PLATFORM_GAMEDATA", "zl742", {report(3)});
  expectValue(zl, "power", Value("98765"));
  expectValue(zl, "currency_1", Value(300));
  expectValue(zl, "currencyName_1", Value("金币"));
  expectValue(zl, "zonename", Value("无"));

  // Absent caller values fall back to their defaults, of their own kinds.
  auto j3 = resolve("PLATFORM_GAMEDATA", "83komJ3QD", {report(6)});
  expectValue(j3, "moneyNum", Value(0));
  expectValue(j3, "item", Value(""));
  expectValue(j3, "itemNumber", Value(0));
  expectValue(j3, "priceInVirtualCurrency", Value(0));
  // The server name depends on the channel: 83komJ3QD gets 2区 here, and 83komJ3 gets 1区 below.
  expectValue(j3, "serverName", Value("Velquorn2区"));
  auto withItem = report(6);
  withItem->set("moneyNum", 30);
  withItem->set("itemName", "gem");
  auto j3b = resolve("PLATFORM_GAMEDATA", "83komJ3", {withItem});
  expectValue(j3b, "moneyNum", Value(30));
  expectValue(j3b, "item", Value("gem"));
  expectValue(j3b, "serverName", Value("Velquorn1区"));
}

TEST_F(PlatParamTest, MorvantReportUsesSettingsAndServerClock) {
  // The fraction .75 shows that the time is cut down to whole seconds: rounding would give
  // 1700000124.
  app::setServerTimeSource([] { return 1700000123.75; });
  auto out = resolve("PLATFORM_GAMEDATA", "morvant", {report(4), record({{Value("openid"), Value("o-1")}})});
  expectValue(out, "event_time", Value(1700000123));
  // Compared with the setting itself, so the id can change in the settings without touching the
  // test. The next check pins its kind to a number.
  expectValue(out, "appid", app::globalSettings().get("MORVANT_APP_ID"));
  EXPECT_TRUE(out->get("appid").isNumber());
  expectValue(out, "openid", Value("o-1"));
  expectValue(out, "platform", Value(1));
}

// The report already carries totalFightPower 98765, yet kw's power stays out until a soldier
// manager is there, and then reads 1234. The field asks the model and does not fall back to the
// report's figure.
TEST_F(PlatParamTest, TeamFightPowerNeedsTheSoldierManager) {
  EXPECT_FALSE(resolve("PLATFORM_GAMEDATA", "kw", {report(4)})->has(Value("power")));
  provideSoldiers();
  expectValue(resolve("PLATFORM_GAMEDATA", "kw", {report(4)}), "power", Value(1234));
}

TEST_F(PlatParamTest, AbsentSourceLeavesTheFieldOut) {
  auto info = payInfo();
  // No channel record is passed, so cyType, which reads costType, has no source. cyAmount is the
  // price in cents as text, and extrastr joins a fixed word, the order id and the product id with
  // bars.
  auto out = resolve("PLATFORM_PAYDATA", "83komIOS", {info});
  EXPECT_FALSE(out->has(Value("cyType")));
  expectValue(out, "cyAmount", Value("600"));
  expectValue(out, "extrastr", Value("83komios|ORD-9|1001"));
  auto channel = record({{Value("costType"), Value(2)}});
  expectValue(resolve("PLATFORM_PAYDATA", "83komIOS", {info, channel}), "cyType", Value(2));

  // A join with an absent part is left out, not half-built.
  auto noOrder = payInfo();
  // Setting a name to nil makes it count as absent, the same as never having set it.
  noOrder->set("cpOrderId", Value());
  auto ferrow = resolve("PLATFORM_PAYDATA", "ferrowIOS", {noOrder, record({{Value("loginSpName"), Value("sp")}})});
  EXPECT_FALSE(ferrow->has(Value("extendsinfo")));
  auto ferrow2 = resolve("PLATFORM_PAYDATA", "ferrowIOS", {info, record({{Value("loginSpName"), Value("sp")}})});
  expectValue(ferrow2, "extendsinfo", Value("sp|ORD-9"));
}

TEST_F(PlatParamTest, OrderSign) {
  // The default of -1 makes a missing setting fail the next assertion, which ends the test before
  // a negative shift is used.
  const int shift = static_cast<int>(app::settingNumber("ORDER_SIGN_SHIFT", -1));
  ASSERT_GE(shift, 0);
  // Bit 31 from the shifted product id: the result is negative.
  double product = static_cast<double>(1u << (31 - shift));
  EXPECT_EQ(login::OrderSign(1, product, 0, shift), -2147483647);
  // Spells out the formula: the player id, the product id shifted left and the price in cents,
  // joined by xor in 32 unsigned bits and read as signed at the end.
  EXPECT_EQ(login::OrderSign(5, 1001, 600, shift), static_cast<std::int32_t>(5u ^ (1001u << shift) ^ 600u));
  // Only the low 32 bits of the player id count.
  EXPECT_EQ(login::OrderSign(77, 1001, 600, shift), login::OrderSign(77 + 4294967296.0 * 3, 1001, 600, shift));
  EXPECT_NE(login::OrderSign(77, 1001, 600, shift), login::OrderSign(78, 1001, 600, shift));

  auto channel = record({{Value("loginSpName"), Value("sp")}, {Value("loginPlatAccName"), Value("acc")}});
  auto low = payInfo();
  auto high = payInfo();
  // Adding a multiple of 2^32 leaves the low 32 bits at 77, so both players must end up with the
  // same sign through the maps as well.
  high->set("playerId", 77 + 4294967296.0 * 5);
  for (const char* c : kChannels) {
    // Channels without a pay request row are skipped, as resolve would report a failure for them.
    if (!app::channelEntry("PLATFORM_PAYURLPARAM", c).isTable()) continue;
    SCOPED_TRACE(c);
    auto a = resolve("PLATFORM_PAYURLPARAM", c, {low, channel});
    auto b = resolve("PLATFORM_PAYURLPARAM", c, {high, channel});
    // The record holds the product id as the text "1001", so this also shows that the sign action
    // turns numeric text into a number first.
    expectValue(a, "sign", Value(login::OrderSign(77, 1001, 600, shift)));
    expectValue(b, "sign", a->get("sign"));
    expectValue(a, "sp", Value("sp"));
    expectValue(a, "accountName", Value("acc"));
    expectValue(a, "playerId", Value("77"));
    expectValue(a, "itemId", Value("1001"));
    expectValue(a, "money", Value(600));
    // The cancel request carries the same sign as the order request, computed from the same three
    // values. The field count is pinned at seven, so an extra or dropped field fails even if
    // nobody checks it by name.
    auto cancel = resolve("PLATFORM_PAYCANCELURLPARAM", c, {low, channel});
    expectValue(cancel, "cpOrderId", Value("ORD-9"));
    expectValue(cancel, "sign", a->get("sign"));
    EXPECT_EQ(cancel->size(), 7u);
  }
  // A product id that is no number gives no sign.
  auto bad = payInfo();
  bad->set("productId", "gems");
  EXPECT_FALSE(resolve("PLATFORM_PAYURLPARAM", "kw", {bad, channel})->has(Value("sign")));
}

// The platform number picks both the login word and the token. 1 gives "hv" with the pay token, 2
// gives "rj" with the access token, and anything else gives "none" for both. The text "1" also
// falls into the last group, so the platform must stay a number.
TEST_F(PlatParamTest, MorvantLoginWordsAndCommit) {
  struct Case {
    Value platform;
    const char* loginType;
    Value openKey;
  } cases[] = {
      {Value(1), "hv", Value("pay-tok")}, {Value(2), "rj", Value("acc-tok")},  {Value(3), "none", Value("none")},
      {Value(), "none", Value("none")},   {Value("1"), "none", Value("none")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(core::toDisplayText(c.platform));
    auto channel = record({{Value("openid"), Value("o-1")},
                           {Value("accessToken"), Value("acc-tok")},
                           {Value("payToken"), Value("pay-tok")},
                           {Value("pf"), Value("pf-1")},
                           {Value("pf_key"), Value("pfk")}});
    // A nil platform is not set at all, so that case covers a record that lacks the name.
    if (!c.platform.isNil()) channel->set("platform", c.platform);
    auto login = resolve("PLATFORM_LOGINPARAM", "morvant", {channel});
    expectValue(login, "loginType", Value(c.loginType));
    // At login openkey is the access token whatever the platform. The choice between tokens
    // applies only to the commit request below.
    expectValue(login, "openkey", Value("acc-tok"));
    auto commit = record({{Value("cpOrderId"), Value("ORD-1")},
                          {Value("priceCent"), Value(600)},
                          {Value("playerId"), Value(77)},
                          {Value("productId"), Value("1001")}});
    // The commit record and the channel record are separate sources: order values come from the
    // first, tokens and platform from the second.
    auto out = resolve("PLATFORM_PAYCOMMITPARAM", "morvant", {commit, channel});
    expectValue(out, "loginType", Value(c.loginType));
    expectValue(out, "openkey", c.openKey);
    expectValue(out, "itemId", Value("1001"));
    expectValue(out, "pfkey", Value("pfk"));
    expectValue(out, "sign",
                Value(login::OrderSign(77, 1001, 600, static_cast<int>(app::settingNumber("ORDER_SIGN_SHIFT", 0)))));
  }
}

TEST_F(PlatParamTest, ChannelProductIdComesFromThePaymentTemplate) {
  auto info = payInfo();
  auto channel = record({{Value("platName"), Value("norvane")}, {Value("nruserid"), Value("n-1")}});
  // No activity manager in this build: the field is left out.
  auto without = resolve("PLATFORM_PAYDATA", "norvane", {info, channel});
  EXPECT_FALSE(without->has(Value("productId")));
  expectValue(without, "price", Value(6));
  expectValue(without, "merpriv", Value("n-1"));

  // Installed halfway through, so the same records are resolved once without the payments service
  // and once with it.
  provideActivity();
  auto out = resolve("PLATFORM_PAYDATA", "norvane", {info, channel});
  // The template is found by product id 1001, and platName then picks the channel's own id from
  // the template's productId map.
  expectValue(out, "productId", Value("com.nrv.gem60"));
  ASSERT_FALSE(payments_.calls.empty());
  EXPECT_EQ(payments_.calls.back(), "paymentTemplate 1001");

  // norvaneIOS has no entry in the template, no price and an empty merpriv without nruserid.
  auto ios = resolve("PLATFORM_PAYDATA", "norvaneIOS", {info, record({{Value("platName"), Value("norvaneIOS")}})});
  EXPECT_FALSE(ios->has(Value("productId")));
  EXPECT_FALSE(ios->has(Value("price")));
  expectValue(ios, "merpriv", Value(""));
  auto kom = resolve("PLATFORM_PAYDATA", "83komIOS", {info, record({{Value("platName"), Value("83komIOS")}})});
  // The template's id is passed on as it stands: 77 stays a number.
  expectValue(kom, "itemid", Value(77));
}

// The callback address is built from a backend host in the settings, a fixed port and the
// channel's own path. kw uses the first backend and zl742 the third, so changing one host setting
// moves only the channels tied to it.
TEST_F(PlatParamTest, CallbackEndpointsFollowTheBackends) {
  auto kw = resolve("PLATFORM_PAYDATA", "kw", {payInfo()});
  expectValue(kw, "cpCallbackUrl",
              Value("http://" + std::string(app::settingText("CHANNEL_BACKEND_1", "")) + ":9080/kwPay.do"));
  expectValue(kw, "serverId", Value(1));
  expectValue(kw, "exInfo", Value(""));
  auto zl = resolve("PLATFORM_PAYDATA", "zl742", {payInfo()});
  expectValue(zl, "notify_uri",
              Value("http://" + std::string(app::settingText("CHANNEL_BACKEND_3", "")) + ":9080/zlPay.do"));
  // zl742 takes the amount as cents in text, unlike the yuan text used by dromak and oru.
  expectValue(zl, "amount", Value("600"));
  expectValue(zl, "ROLE_VIP", Value(0));
}

TEST_F(PlatParamTest, CurrencyAndFacebook) {
  EXPECT_EQ(login::ChannelPayCurrency(""), "CNY");
  EXPECT_EQ(login::ChannelPayCurrency("nosuchchannel"), "CNY");
  for (const char* c : kChannels) {
    // A prefix match at position 0, which among the names in kChannels holds for norvane and
    // norvaneIOS.
    bool usd = std::string(c).rfind("norvane", 0) == 0;
    EXPECT_EQ(login::ChannelPayCurrency(c), usd ? "USD" : "CNY") << c;
    EXPECT_EQ(login::ChannelHasFacebook(c), usd) << c;
  }
  // Done after the loop because it removes the whole currency table. Without it even norvane falls
  // back to CNY.
  app::setSetting("PLATFORM_PAYCOSTMONEY", Value());
  EXPECT_EQ(login::ChannelPayCurrency("norvane"), "CNY");
}

// ApplyReviewEndpoints returns how many of the login, pay and cancel entries it replaced: 3 where
// all exist, 1 for morvant and 0 for an unknown channel. It changes the host and leaves other
// channels alone.
TEST_F(PlatParamTest, ReviewEndpointsReplaceOnlyTheThreeEntries) {
  std::string review = app::settingText("REVIEW_BACKEND_HOST", "");
  ASSERT_FALSE(review.empty());
  // Both addresses are noted before any replacement, so the later checks compare with the shipped
  // values rather than with fixed text.
  auto commitBefore = app::channelEndpoint("PLATFORM_PAYCOMMITURL", "morvant");
  auto otherBefore = app::channelEndpoint("PLATFORM_LOGINURL", "norvaneIOS");
  EXPECT_EQ(login::ApplyReviewEndpoints("norvane"), 3);
  EXPECT_EQ(app::channelEndpoint("PLATFORM_LOGINURL", "norvane"), "http://" + review + ":9080/nrvLogin.do");
  EXPECT_EQ(app::channelEndpoint("PLATFORM_PAYURL", "norvane"), "http://" + review + ":9080/createOrder.do");
  EXPECT_EQ(app::channelEndpoint("PLATFORM_PAYCANCELURL", "norvane"), "http://" + review + ":9080/cancelOrder.do");
  EXPECT_EQ(app::channelEndpoint("PLATFORM_LOGINURL", "norvaneIOS"), otherBefore);
  // morvant has a login endpoint only; its commit endpoint stays.
  EXPECT_EQ(login::ApplyReviewEndpoints("morvant"), 1);
  EXPECT_EQ(app::channelEndpoint("PLATFORM_PAYCOMMITURL", "morvant"), commitBefore);
  EXPECT_EQ(login::ApplyReviewEndpoints("nosuchchannel"), 0);
  // A whole-address row keeps its path.
  app::globalSettings().get("PLATFORM_PAYURL").asTable().set("kw", "http://old.example:9080/createOrder.do");
  EXPECT_EQ(login::ApplyReviewEndpoints("kw"), 3);
  EXPECT_EQ(app::channelEndpoint("PLATFORM_PAYURL", "kw"), "http://" + review + ":9080/createOrder.do");

  // Without the review host the call must fail with an error that names the setting, and must
  // leave the login row as it was. The address is read again here so the check does not depend on
  // earlier steps.
  app::setSetting("REVIEW_BACKEND_HOST", Value());
  auto before = app::channelEndpoint("PLATFORM_LOGINURL", "norvaneIOS");
  EXPECT_NE(testsupport::errorOf([] { login::ApplyReviewEndpoints("norvaneIOS"); }).find("REVIEW_BACKEND_HOST"),
            std::string::npos);
  EXPECT_EQ(app::channelEndpoint("PLATFORM_LOGINURL", "norvaneIOS"), before);
}

TEST_F(PlatParamTest, ResolverOrderAndNumberedEntries) {
  // The first record holding a name wins; outputs are searched last.
  auto first = record({{Value("a"), Value("from first")}});
  auto second = record({{Value("a"), Value("from second")}, {Value("b"), Value(2)}});
  auto map = Table::map({{Value("x"), Value("a")}, {Value("y"), Value("b")}, {Value("z"), Value("x")}});
  // The null record in the middle is skipped, so a caller can pass a source it does not have. No
  // record holds the name "x", so z finds it among the outputs and gets "from first".
  auto out = ResolvePlatParam(Value(map), {first, core::Ref<Table>(), second});
  expectValue(out, "x", Value("from first"));
  expectValue(out, "y", Value(2));
  expectValue(out, "z", Value("from first"));

  // Numbered entries run after the named ones, in ascending number, and read earlier outputs.
  map->set(Value(2), Value(Table::list({"late", "early"})));
  // A numbered entry lists the output name first and its source second. Entry 1 copies y, which is
  // 2, into early, and entry 2 then copies early into late. They are added in reverse to show that
  // the number sets the order: running 2 first would leave late out.
  map->set(Value(1), Value(Table::list({"early", "y"})));
  map->set("named", Value("early"));  // runs before the numbered entries: nothing yet
  out = ResolvePlatParam(Value(map), {first, second});
  expectValue(out, "early", Value(2));
  expectValue(out, "late", Value(2));
  EXPECT_FALSE(out->has(Value("named")));

  // A nil map is no error and gives an empty record, whereas an entry of a kind the resolver does
  // not accept, such as a boolean, raises an error that names the field.
  EXPECT_TRUE(ResolvePlatParam(Value(), {first})->empty());
  EXPECT_NE(testsupport::errorOf([&] {
              ResolvePlatParam(Value(Table::map({{Value("f"), Value(true)}})), {first});
            }).find("field f"),
            std::string::npos);
}

}  // namespace
