// The country shop tab: it asks for its shop and draws only from the push;
// goods by template id at their growing prices, the count-down to the next
// refresh hour, the manual refresh price, the hidden refresh area, and the
// purchases through the item dialog or the confirmation.

#include <gtest/gtest.h>

#include "app/controls/common/recordfields.hpp"
#include "app/views/war/country/uicountryshop.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/war/country/exchange_fixture.hpp"

namespace countryviewtest {
namespace {

using app::nodebits::bound;
using war::country::UICountryShop;
namespace tag = native::MSG_TAG;

// The shop record's id. Goods rows name it in shopId, so shopRecord and goods have to agree on it;
// a row with another number would belong to some other shop.
constexpr double kShopRecord = 50;
constexpr double kHour = 3600;

class CountryShop : public ExchangeViews {
 protected:
  // The config files are written after the base set-up and before any tab is made. A test that
  // wants other refresh hours calls shopTypes again before it opens the tab.
  void SetUp() override {
    ExchangeViews::SetUp();
    // Shop type 2 refreshes at 5:00 and 21:00; 20 gold a manual refresh,
    // 10 more for each one made that day.
    shopTypes("{5, 21}");
    // A price is cyValue plus valueGrow for each purchase already made. 9001 has one price entry
    // in gold; 9002 has two, a gold price that never grows and a silver one that does, so the pair
    // covers both the one-widget and the two-widget layouts.
    file("config/shopitem/9001", R"({id = 9001, dropType = 1, dropParam = 13, dropAmount = 500, quality = 3,
      cost = {{cyType = 1, cyValue = 100, valueGrow = 50}}})");
    file("config/shopitem/9002", R"({id = 9002, dropType = 1, dropParam = 2, dropAmount = 1000, quality = 2,
      cost = {{cyType = 1, cyValue = 30, valueGrow = 0}, {cyType = 13, cyValue = 200, valueGrow = 10}}})");
  }
  void shopTypes(const std::string& hours) {
    // The first row only fills index 1, so that the tested row lands at index 2, the shop type the
    // tab is opened with. The hours are pasted in as table text, which lets a case pass a list
    // such as {5, 21} or a bare number such as 18.
    file("config/shoptype/shop", "{\n {refreshHour = 0, refreshCost = 5, refreshCostGrow = 5},\n {refreshHour = " +
                                     hours + ", refreshCost = 20, refreshCostGrow = 10},\n}");
  }
  // The clock at that hour of the test's day (2026-03-10, UTC).
  void at(double hour) { now = static_cast<std::int64_t>(kNoon + (hour - 12) * kHour); }
  // Both numbers matter together: amount counts manual refreshes and only raises the price when
  // timeRefresh falls on the current day.
  void shopRecord(double timeRefresh = 0, double amount = 0) {
    push("shop",
         {{kShopRecord, {{"tmplId", Value(2)}, {"timeRefresh", Value(timeRefresh)}, {"amount", Value(amount)}}}});
  }
  // Goods records 1, 2, ... of the shop: template id and times bought.
  void goods(const std::vector<std::pair<double, double>>& rows) {
    std::vector<std::pair<double, campaignmaptest::Fields>> out;
    // Ids follow the order of the rows, starting at 1. Tests rely on that when they delete records
    // by id and when they expect a purchase to name goods record 1.
    double id = 1;
    for (const auto& [tmpl, bought] : rows)
      out.push_back({id++, {{"shopId", Value(kShopRecord)}, {"tmplId", Value(tmpl)}, {"amount", Value(bought)}}});
    push("shopitem", out);
  }
  // The argument is the shop type, not the record id 50; it comes back in the requests as 601[2]
  // and 602[2].
  UICountryShop& tab() { return make<UICountryShop>(UICountryShop::kViewName, {Value(2)}); }
  engine::Node* slot(UICountryShop& t, int i) { return bound(t, "ndShopItem", i); }
  engine::Node* price(UICountryShop& t, int i, int k) { return bound(*slot(t, i), "lyCost", k); }
};

// The records are already there when the tab opens, yet nothing may be drawn from them. The same
// goods pushed again afterwards are what fills the slot.
TEST_F(CountryShop, ItAsksForItsShopAndDrawsOnlyFromThePush) {
  shopRecord();
  goods({{9001, 0}});
  UICountryShop& t = tab();
  EXPECT_EQ(sent(tag::Shop_Request), (std::vector<std::string>{"601[2]"})) << "not waiting";
  EXPECT_FALSE(shown(slot(t, 1))) << "nothing drawn before the push";
  // The label still holds its unfilled placeholder, since no count-down has been written yet.
  EXPECT_EQ(text(bound(t, "lbRefreshTime")), "{1}");
  goods({{9001, 0}});
  frames(1);
  EXPECT_TRUE(shown(slot(t, 1)));
  EXPECT_EQ(t.goods().size(), 1u);
}

TEST_F(CountryShop, TheCountDownToTheNextRefreshHour) {
  struct Case {
    const char* what;
    std::string hours;
    double hour;
    std::string shows;
    std::size_t requests;  // Shop_Request sent by the first frames
  };
  // The first request in each count is the one made on opening. Only the case that starts exactly
  // at its refresh hour has a count-down of zero, and that adds the second. With -1 there is no
  // hour to count to, so the label keeps its placeholder.
  const std::vector<Case> cases = {
      {"22:00 towards 5:00 of the next day", "{5, 21}", 22, "07:00:00", 1},
      {"04:00 towards 5:00", "{5, 21}", 4, "01:00:00", 1},
      {"exactly 12:00:00 at the hour 12", "{12, 18}", 12, "00:00:00", 2},
      {"one hour as a number", "18", 12, "06:00:00", 1},
      {"no hours", "-1", 12, "{1}", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh app each: the shop tables are read once.
    TearDown();
    // SetUp writes the default hours, so the case's own hours must follow it, and they must
    // precede the tab that reads them. Ending each round set up also leaves the framework's final
    // TearDown something to take down.
    SetUp();
    shopTypes(c.hours);
    at(c.hour);
    // Setting now moves only the device clock; the server clock has to be given the same moment.
    wire.serverClockAt(now);
    shopRecord();
    UICountryShop& t = tab();
    goods({{9001, 0}});
    frames(2);
    EXPECT_EQ(text(bound(t, "lbRefreshTime")), c.shows);
    EXPECT_EQ(sent(tag::Shop_Request).size(), c.requests);
  }
}

// The clock stands still at noon with a refresh hour of 12, so the count-down is zero in every
// frame. Without a memory of the moment already asked for, each frame or each push would send
// another request.
TEST_F(CountryShop, ACountDownAtZeroAsksOnceForItsMoment) {
  shopTypes("{12}");
  wire.serverClockAt(kNoon);
  shopRecord();
  UICountryShop& t = tab();
  goods({{9001, 0}});
  frames(2);
  // One request from opening the tab and one from the count-down reaching zero.
  ASSERT_EQ(sent(tag::Shop_Request).size(), 2u);
  goods({{9001, 0}});  // the push that answers, within the same second
  frames(2);
  EXPECT_EQ(sent(tag::Shop_Request).size(), 2u) << "the same moment is asked for once";
  EXPECT_EQ(t.nextRefresh(), std::optional<double>(kNoon));
}

TEST_F(CountryShop, PricesOfGoodsAndOfTheManualRefresh) {
  struct Case {
    const char* what;
    double timeRefresh, refreshes;
    std::string refreshPrice;
  };
  // The count of three is the same in each case and only the time differs. Today it gives 20 + 3 *
  // 10 = 50; with a time of zero or of yesterday the count is ignored and the price is back at 20.
  const std::vector<Case> cases = {
      {"never refreshed by hand", 0, 3, "20"},
      {"last refreshed yesterday", kNoon - 24 * kHour, 3, "20"},
      {"three refreshes today", kNoon - kHour, 3, "50"},
  };
  // Forty gold pays 20 but not 50. The colour check after the loop therefore depends on the 50
  // gold case being the last one.
  balance(40);
  UICountryShop& t = tab();
  for (const Case& c : cases) {
    shopRecord(c.timeRefresh, c.refreshes);
    goods({{9001, 2}, {9002, 1}});
    frames(1);
    EXPECT_EQ(text(bound(t, "lbCostVal")), c.refreshPrice) << c.what;
  }
  EXPECT_EQ(colour(bound(t, "lbCostVal")), (engine::Color3B{255, 0, 0})) << "50 gold of 40: red";
  // Bought twice at 100 + 50 a purchase: 200.
  EXPECT_EQ(text(bound(*price(t, 1, 1), "lbVal")), "200");
  EXPECT_FALSE(shown(price(t, 1, 2))) << "one price entry";
  EXPECT_TRUE(shown(price(t, 2, 1)));
  EXPECT_TRUE(shown(price(t, 2, 2))) << "two price entries, two widgets";
  EXPECT_EQ(text(bound(*price(t, 2, 2), "lbVal")), "210");
  EXPECT_TRUE(shown(bound(*slot(t, 1), "lbAmount"))) << "500 silver";
}

TEST_F(CountryShop, SevenGoodsInSixSlotsShowTheLowestTemplateIds) {
  shopRecord();
  // The order is shuffled and 3001 comes first, so neither arrival order nor record id can produce
  // the expected 1001 to 1006; the highest template id is the one left out.
  goods({{3001, 0}, {1006, 0}, {1001, 0}, {1005, 0}, {1002, 0}, {1004, 0}, {1003, 0}});
  UICountryShop& t = tab();
  goods({{3001, 0}, {1006, 0}, {1001, 0}, {1005, 0}, {1002, 0}, {1004, 0}, {1003, 0}});
  frames(1);
  ASSERT_EQ(t.goods().size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(app::numberField(t.goods()[i], "tmplId"), 1001 + i);
  for (int i = 1; i <= 6; ++i) EXPECT_TRUE(shown(slot(t, i))) << i;
  // This push overwrites record 1, which held 3001. With records 2 to 7 deleted, 1001 is the only
  // good left.
  goods({{1001, 0}});
  remove("shopitem", {2, 3, 4, 5, 6, 7});
  frames(1);
  EXPECT_TRUE(shown(slot(t, 1)));
  EXPECT_FALSE(shown(slot(t, 2))) << "a slot without goods is hidden";
}

TEST_F(CountryShop, TheRefreshAreaHidesWhileTheServersHintSaysSo) {
  // The hint's param is compared with the tab's shop type: 2 hides the area, while 4 further down
  // leaves it shown. The tab must follow the deletion and the new record without being reopened.
  push("lsTempData", {{1, {{"type", Value(2)}, {"param", Value(2)}}}});
  UICountryShop& t = tab();
  EXPECT_FALSE(shown(bound(t, "ndBottom")));
  remove("lsTempData", {1});
  frames(1);
  EXPECT_TRUE(shown(bound(t, "ndBottom")));
  push("lsTempData", {{1, {{"type", Value(2)}, {"param", Value(4)}}}});
  frames(1);
  EXPECT_TRUE(shown(bound(t, "ndBottom"))) << "another shop's hint";
}

TEST_F(CountryShop, AnItemIsBoughtThroughTheItemDialog) {
  balance(1000, 0, 1000);
  shopRecord();
  goods({{3001, 0}});
  UICountryShop& t = tab();
  goods({{3001, 0}});
  frames(1);
  tap(bound(*slot(t, 1), "btBuy"));
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "base.view.uialertitembuy");
  ASSERT_EQ(views.opened[0].args.size(), 2u);
  EXPECT_EQ(app::numberField(views.opened[0].args[0], "tmplId"), 3001);
  EXPECT_EQ(app::numberField(views.opened[0].args[0], "dropParam"), 1105) << "the goods over its template";
  EXPECT_TRUE(alerts.shown.empty()) << "no confirmation of the tab's own";
  EXPECT_TRUE(sent(tag::Shop_Buy).empty()) << "nothing before the dialog confirms";
  ASSERT_TRUE(views.opened[0].args[1].isCallable());
  // Calling the second argument plays the part of the dialog's confirmation. The message then
  // carries the goods record's id 1, not the template id 3001.
  views.opened[0].args[1].asCallable().call({});
  EXPECT_EQ(sent(tag::Shop_Buy), (std::vector<std::string>{"600[1]"}));
  // An empty text in the answer means success; any other text is shown as the failure.
  reply(tag::Shop_Buy, "");
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"购买成功"}));
}

TEST_F(CountryShop, ACurrencyGoodIsBoughtAfterAConfirmationListingEveryPrice) {
  balance(1000, 0, 1000);
  shopRecord();
  // One earlier purchase leaves the gold price at 30, as it does not grow, and lifts the silver
  // price from 200 to 210. Both figures must appear in the question.
  goods({{9002, 1}});
  UICountryShop& t = tab();
  goods({{9002, 1}});
  frames(1);
  tap(bound(*slot(t, 1), "btBuy"));
  ASSERT_EQ(alerts.shown.size(), 1u);
  const auto& ask = alerts.shown[0];
  EXPECT_TRUE(ask.confirm);
  EXPECT_EQ(ask.text, "是否确认花费30钻石,210银币购买铜钱");
  EXPECT_EQ(ask.title, "确定购买");
  EXPECT_EQ(ask.cancelTitle, "取消");
  EXPECT_TRUE(sent(tag::Shop_Buy).empty());
  alerts.shown[0].press(true);
  EXPECT_EQ(sent(tag::Shop_Buy), (std::vector<std::string>{"600[1]"}));
  reply(tag::Shop_Buy, "商品已售罄");
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0].first, "商品已售罄");
  EXPECT_FALSE(toasts.shown[0].second) << "the server's text as a failure";
}

TEST_F(CountryShop, AnUnpayablePriceStopsAtItsHintAndSendsNothing) {
  // Every price entry has to be payable: 30 of 1000 gold passes, but 200 silver against 100 stops
  // the purchase before the confirmation.
  balance(1000, 0, 100);  // the gold pays, the silver does not
  shopRecord();
  goods({{9002, 0}});
  UICountryShop& t = tab();
  goods({{9002, 0}});
  frames(1);
  tap(bound(*slot(t, 1), "btBuy"));
  EXPECT_TRUE(alerts.shown.empty()) << "no confirmation";
  EXPECT_TRUE(sent(tag::Shop_Buy).empty());
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"银币不足"})) << "the cost test's hint";
}

TEST_F(CountryShop, TheManualRefreshTestsTheGoldThenSendsWithoutAsking) {
  balance(10);
  shopRecord();
  UICountryShop& t = tab();
  goods({});
  shopRecord();
  frames(1);
  tap(bound(t, "btRefresh"));
  EXPECT_TRUE(sent(tag::Shop_Refresh).empty()) << "10 gold of 20";
  // Missing gold opens a view, whereas missing silver in the purchase test gives only a toast.
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "base.view.uialertlackofmoney");
  // Exactly the price is enough: 20 gold for a refresh that costs 20.
  balance(20);
  frames(1);
  tap(bound(t, "btRefresh"));
  EXPECT_EQ(sent(tag::Shop_Refresh), (std::vector<std::string>{"602[2]"}));
  EXPECT_TRUE(alerts.shown.empty()) << "no confirmation";
}

// IsDot is static and reads the records, so the panel can ask for the dot before any shop tab
// exists; no view is made here.
TEST_F(CountryShop, TheTabsDotAsThePanelAsksIt) {
  EXPECT_FALSE(UICountryShop::IsDot()) << "no records";
  joiner(1);
  push("shop", {{kShopRecord, {{"tmplId", Value(2)}, {"firstDot", Value(0)}}}});
  EXPECT_TRUE(UICountryShop::IsDot());
}

}  // namespace
}  // namespace countryviewtest
