// Payment templates by kind, prices in the channel's currency, the purchase
// flow (pre-pay branch, confirmation, purchase record) and the store's badge
// and bonus rules.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/common/globalsettings.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/models/activity/activityrules.hpp"
#include "app/models/login/loginmanager.hpp"
#include "tests/app/models/activity/activity_fixture.hpp"

namespace {

using activitytest::paymentTmpl;
using PT = activity::ACTIVITY_PAYMENT_TYPE;

// Every test starts with the global settings of res/config.json, which tie channels to currencies.
// They are loaded after the base fixture is ready and cleared before it is torn down.
class PaymentTest : public activitytest::ActivityFixture {
 protected:
  void SetUp() override {
    ActivityFixture::SetUp();
    app::resetGlobalSettings();
    app::loadGlobalSettings(std::string(GAME_SOURCE_DIR) + "/res/config.json");
  }
  void TearDown() override {
    app::resetGlobalSettings();
    ActivityFixture::TearDown();
  }
  // Joins ready-made template texts into one JSON array, with commas only between entries, and
  // stores it as the payment file. Call it before acts() is first asked for a template, because
  // the parsed file is kept.
  void payments_(std::vector<std::string> tmpls) {
    std::string text = "[";
    for (std::size_t i = 0; i < tmpls.size(); ++i) text += (i ? "," : "") + tmpls[i];
    files["config/payment/payment.json"] = text + "]";
  }
  // Keeps the order of the list, so comparing the result checks the sorting as well as the
  // content.
  std::vector<double> ids(const std::vector<core::Value>& list) {
    std::vector<double> out;
    for (const auto& t : list) out.push_back(app::numberField(t, "id"));
    return out;
  }
};

// The file is out of order on purpose. The store's list comes back by id, 5, 2, 1 turning into 1,
// 2, 5, and so do the cards. Of two growth plans the later one in the file wins, here 10 over 9.
TEST_F(PaymentTest, TemplatesAreSortedByKind) {
  payments_({paymentTmpl(5, PT::PayType_First, 600), paymentTmpl(103, PT::PayType_Monthly, 600),
             paymentTmpl(9, PT::PayType_GrowPlan, 600), paymentTmpl(2, PT::PayType_DailyFirst, 600),
             paymentTmpl(102, PT::PayType_Monthly, 600), paymentTmpl(10, PT::PayType_GrowPlan, 900),
             paymentTmpl(1, 7, 600)});
  EXPECT_EQ(app::numberField(acts().GetPaymentTmpl({}, PT::PayType_GrowPlan), "id"), 10) << "the last kind 4";
  EXPECT_EQ(ids(acts().cardTemplates()), (std::vector<double>{102, 103}));
  EXPECT_EQ(ids(acts().GetPaymentAry()), (std::vector<double>{1, 2, 5})) << "no month card nor growth plan";
  EXPECT_EQ(app::numberField(acts().GetPaymentTmpl(5, {}), "id"), 5);
  EXPECT_EQ(app::numberField(acts().GetPaymentTmpl(103, {}), "id"), 103) << "by id, whatever its kind";
  // An id without a template gives nil, and so does a call with neither id nor kind; there is no
  // default template.
  EXPECT_TRUE(acts().GetPaymentTmpl(6, {}).isNil());
  EXPECT_TRUE(acts().GetPaymentTmpl({}, {}).isNil());

  // The store's list is a new list each time.
  std::vector<core::Value> a = acts().GetPaymentAry();
  // Emptying the caller's copy must leave the next answer at its three entries.
  a.clear();
  EXPECT_EQ(acts().GetPaymentAry().size(), 3u);
}

TEST_F(PaymentTest, ABadPaymentFileIsTheReadersErrorAndEmptyCaches) {
  // In turn: JSON that breaks off, an object where an array is needed, an empty file, and an array
  // whose entries are not templates. All four must end in empty lists and an error that names the
  // file.
  const char* texts[] = {"[{\"id\": 1,", "{\"id\": 1}", "", "[1, 2]"};
  for (const char* text : texts) {
    // One test body covers several files, so the fixture is cycled by hand. Without new singletons
    // the result of the previous text would still be held, and the text must be set after SetUp()
    // has run.
    testsupport::resetAppSingletons();
    TearDown();
    SetUp();
    files["config/payment/payment.json"] = text;
    EXPECT_TRUE(acts().GetPaymentAry().empty()) << text;
    EXPECT_TRUE(acts().cardTemplates().empty()) << text;
    EXPECT_FALSE(acts().HaveMonthlyCard()) << text;
    bool logged = false;
    for (const std::string& line : testsupport::takeErrors())
      logged = logged || line.find("payment.json") != std::string::npos;
    EXPECT_TRUE(logged) << text;
  }
}

// Amounts are in cents: 600 gives ¥6.00 and 99 gives $0.99. A channel without a currency of its
// own uses yuan, but a dollar channel does not fall back to it, so pack 2 has no price on norvane.
// Fractions of a cent (600.5) and negative amounts give no price either.
TEST_F(PaymentTest, ThePriceComesInTheChannelsCurrencyWithTwoDecimals) {
  payments_({paymentTmpl(1, 3, 600, 99), paymentTmpl(2, 3, 99), paymentTmpl(3, 3, 600.5), paymentTmpl(4, 3, -1),
             R"({"id": 5.5, "type": 3, "title": "t", "costmoney": {"CNY": {"symbol": "¥", "value": 600}}})",
             R"({"type": 3, "title": "t", "costmoney": {"CNY": {"symbol": "¥", "value": 600}}})"});
  struct Case {
    const char* channel;
    double id;
    const char* text;  // "" for no price
  } cases[] = {
      {"", 1, "¥6.00"},   {"norvane", 1, "$0.99"}, {"norvaneIOS", 1, "$0.99"}, {"unlisted", 1, "¥6.00"},
      {"kw", 1, "¥6.00"}, {"", 2, "¥0.99"},        {"norvane", 2, ""},         {"", 3, ""},
      {"", 4, ""},
  };
  for (const Case& c : cases) {
    channel = c.channel;
    const auto price = acts().GetPaymentCost(acts().GetPaymentTmpl(c.id, {}));
    EXPECT_EQ(price ? activity::priceText(*price) : "", c.text) << c.channel << " " << c.id;
  }
  // Without a whole id there is no price, whatever the table says.
  for (const core::Value& t : acts().GetPaymentAry()) {
    // Both templates hold a valid amount of 600 and differ from the others only in the id, which
    // is missing in one and 5.5 in the other. This shows that the id alone rules the price out.
    if (!app::recordField(t, "id").isNumber() || app::numberField(t, "id") == 5.5) {
      EXPECT_FALSE(acts().GetPaymentCost(t)) << app::numberField(t, "id");
    }
  }
}

// Two steps: DoPaymentBuy() only puts up the question, and the record is made when its ok callback
// runs. The order of the keys is part of what is checked, which is why they are collected by
// iteration and not looked up by name.
TEST_F(PaymentTest, ThePurchaseAsksThenHandsTheRecordInTheChannelsOrder) {
  payments_({paymentTmpl(3, 3, 99, {}, 60)});
  data().m_nServerID = core::Value(12);
  data().m_sServerName = "一区";
  data().m_nPlayerID = core::Value(70001);
  sync("player", {{70001, {core::Value("lord"), core::Value(17), core::Value(0), core::Value(0)}}});
  acts().DoPaymentBuy(acts().GetPaymentTmpl(3, {}));
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_EQ(alerts.shown[0].text, "是否确认花费¥0.99购买pack 3");
  EXPECT_EQ(alerts.shown[0].title, "确定购买");
  EXPECT_EQ(alerts.shown[0].cancelTitle, "取消");
  EXPECT_TRUE(payments.empty()) << "nothing before the confirmation";
  alerts.shown[0].ok();
  ASSERT_EQ(payments.size(), 1u);
  std::vector<std::string> keys;
  std::vector<std::string> values;
  payments[0]->forEach([&](const core::Value& k, const core::Value& v) {
    keys.push_back(core::toDisplayText(k));
    // The added apostrophe marks text values, so the text "12" and the number 12 can't be mistaken
    // for each other. It shows that serverId and roleId are handed over as text although they were
    // set as numbers, while priceCent and roleLevel stay numbers.
    values.push_back(core::toDisplayText(v) + (v.isText() ? "'" : ""));
  });
  EXPECT_EQ(keys, (std::vector<std::string>{"productId", "productName", "productDesc", "price", "priceCent", "ratio",
                                            "buyNum", "coinNum", "serverId", "serverName", "roleId", "roleName",
                                            "roleLevel", "iosProductId"}));
  EXPECT_EQ(values, (std::vector<std::string>{"3'", "pack 3'", "pack 3'", "0", "99", "0", "1", "60", "12'", "一区'",
                                              "70001'", "lord'", "17", "ios.3'"}));
}

// Where pre-pay is on, DoPaymentBuy() only sends option 108 to the platform and the question waits
// for ExecutePaymentBuy(). That call works on the template of the latest buy: after buys of 1 and
// 2 it asks about pack 2 alone. Cancelling doesn't forget the template, so pack 4 is asked about
// twice. With no earlier buy, a nil template or no price in the channel's currency, nothing is
// asked.
TEST_F(PaymentTest, TheFlowsEdgeCases) {
  payments_({paymentTmpl(1, 3, 600, 99), paymentTmpl(2, 3, 64800), paymentTmpl(4, 3, 600)});
  struct Case {
    const char* name;
    bool prePay;
    const char* channel;
    std::vector<double> buys;  // DoPaymentBuy of these ids, each cancelled
    bool stray;                // then ExecutePaymentBuy, as "prepay_succ" does
    std::vector<std::string> questions;
    std::vector<int> opts;
  } cases[] = {
      {"CNY", false, "", {1}, false, {"是否确认花费¥6.00购买pack 1"}, {}},
      {"USD channel", false, "norvane", {1}, false, {"是否确认花费$0.99购买pack 1"}, {}},
      {"large", false, "", {2}, false, {"是否确认花费¥648.00购买pack 2"}, {}},
      {"no USD price", false, "norvane", {2}, false, {}, {}},
      {"pre-pay only asks the SDK", true, "", {1}, false, {}, {108}},
      {"pre-pay answered", true, "", {1}, true, {"是否确认花费¥6.00购买pack 1"}, {108}},
      {"a second buy replaces the first", true, "", {1, 2}, true, {"是否确认花费¥648.00购买pack 2"}, {108, 108}},
      {"cancelled then a stray answer",
       false,
       "",
       {4},
       true,
       {"是否确认花费¥6.00购买pack 4", "是否确认花费¥6.00购买pack 4"},
       {}},
      {"a stray answer before any buy", false, "", {}, true, {}, {}},
      {"a template of no table", false, "", {99}, true, {}, {}},
  };
  for (const Case& c : cases) {
    alerts.shown.clear();
    platformOpts.clear();
    onPrePayPlatform = c.prePay;
    channel = c.channel;
    for (double id : c.buys) acts().DoPaymentBuy(acts().GetPaymentTmpl(id, {}));
    // Runs before the stray answer, so the question that answer raises is left open and the
    // earlier one is already cancelled.
    for (auto& shown : alerts.shown)
      if (shown.cancel) shown.cancel();
    if (c.stray) {
      acts().call("ExecutePaymentBuy", {});
    }
    std::vector<std::string> questions;
    for (const auto& shown : alerts.shown) questions.push_back(shown.text);
    EXPECT_EQ(questions, c.questions) << c.name;
    EXPECT_EQ(platformOpts, c.opts) << c.name;
    EXPECT_TRUE(payments.empty()) << c.name << ": nothing confirmed";
    // The template of the last buy lives in the singletons, and the case "a stray answer before
    // any buy" would find one without this reset. The payment file has to be written again after
    // SetUp().
    testsupport::resetAppSingletons();
    TearDown();
    SetUp();
    payments_({paymentTmpl(1, 3, 600, 99), paymentTmpl(2, 3, 64800), paymentTmpl(4, 3, 600)});
  }
}

// Id n owns the bit 1 << (n - 1): 2 gives 2 and 31 gives 0x40000000. Everything else gives 0,
// including fractions and 1e300, which does not fit an integer and must be turned away before it
// is converted.
TEST(FirstPayBits, OnlyIdsOneToThirtyOneOwnABit) {
  struct Case {
    double id;
    std::uint32_t bit;
  } cases[] = {{1, 1}, {2, 2}, {31, 0x40000000u}, {32, 0}, {33, 0}, {64, 0}, {0, 0}, {-1, 0}, {1.5, 0}, {1e300, 0}};
  for (const Case& c : cases) EXPECT_EQ(activity::firstPayBit(c.id), c.bit) << c.id;
}

// The badge disappears only when all three hold: something was paid, there is a payinfo, and the
// pack's bit is set. For id 3 the bit is 0b100. Ids 32 and 40 own no bit, so their badge stays
// even with all 32 bits set.
TEST(StoreBadges, FirstDoubleBadgeFollowsThePaidTotalAndTheBits) {
  struct Case {
    const char* name;
    double payment;
    bool payInfo;
    double firstPay;
    double id;
    bool badge;
  } cases[] = {
      {"never paid, bit set", 0, true, 0b100, 3, true},
      {"never paid, no payinfo", 0, false, 0, 3, true},
      {"paid, no payinfo", 600, false, 0, 3, true},
      {"paid, bit set", 600, true, 0b100, 3, false},
      {"paid, bit clear", 600, true, 0b011, 3, true},
      {"paid, no bits at all", 600, true, 0, 3, true},
      {"paid, id 31 set", 600, true, 1073741824.0, 31, false},
      {"paid, id 32", 600, true, 4294967295.0, 32, true},
      {"paid, id 40", 600, true, 4294967295.0, 40, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(activity::firstDoubleBadge(c.payment, c.payInfo, c.firstPay, c.id), c.badge) << c.name;
}

// The limit is the start of the day, included: a purchase at exactly today's 00:00 hides the
// badge, one a second earlier does not. A last time of 0 lies before every day and so means never.
TEST(StoreBadges, DailyFirstBadgeShowsUntilADailyFirstPurchaseToday) {
  const double today = 1773100800;
  struct Case {
    const char* name;
    bool payInfo;
    double last;
    bool badge;
  } cases[] = {
      {"no payinfo", false, today + 10, true},
      {"bought yesterday", true, today - 1, true},
      {"bought at today's start", true, today, false},
      {"bought later today", true, today + 3600, false},
      {"never bought", true, 0, true},
  };
  for (const Case& c : cases) EXPECT_EQ(activity::dailyFirstBadge(c.payInfo, c.last, today), c.badge) << c.name;
}

// ratio is a percentage of which the first 100 is the normal amount: the bonus is value * (ratio -
// 100) / 100, rounded down. 65 at 150 gives 32.5 and so 32; a ratio of 100 gives no bonus.
TEST(StoreBadges, TheDailyFirstBonusIsFloored) {
  struct Case {
    double value, ratio, bonus;
  } cases[] = {{60, 200, 60}, {65, 150, 32}, {60, 100, 0}, {7, 133, 2}};
  for (const Case& c : cases) EXPECT_EQ(activity::dailyFirstBonus(c.value, c.ratio), c.bonus) << c.value;
}

}  // namespace
