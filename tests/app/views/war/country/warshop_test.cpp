// The war exchange: the day's price tier, the cooldown and its clearing,
// the goods at the day's rate, the float of each progress gain over the
// panel, the purchase with its currency flight, the midnight redraw, the
// rules dialog and the dot.

#include <gtest/gtest.h>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/models/nation/warshoprules.hpp"
#include "app/views/war/country/uicountrywarshop.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/war/country/exchange_fixture.hpp"

namespace countryviewtest {
namespace {

using app::nodebits::bound;
using war::country::UICountry;
using war::country::UICountryWarshop;
using war::country::UICountryWarshopFloatMsg;
using war::country::UICountryWarshopRule;
namespace tag = native::MSG_TAG;

// The cooldown text is red above the limit and green otherwise; red also marks a price the player
// can't pay.
constexpr engine::Color3B kRed{255, 0, 0}, kGreen{40, 238, 40};

// Fixture for the exchange tab. A test pushes balance, goods and record first and then builds the
// tab, so that the first draw already sees them; later pushes are followed by frames() to let the
// redraw run. Use tab() for the exchange alone and inPanel() when floats or flights matter, since
// those hang on the nation panel and its scene. SetUp() writes the four options again for each
// test, so a test may replace the tiers without restoring them.
class Exchange : public ExchangeViews {
 protected:
  void SetUp() override {
    ExchangeViews::SetUp();
    // 500 silver for 100 honour; three iron ores, a specialty, for 60.
    file("config/shopitem/9101", R"({id = 9101, dropType = 1, dropParam = 13, dropAmount = 500, quality = 3,
      cost = {{cyType = 11, cyValue = 100, valueGrow = 0}}})");
    // The second price entry is there to be ignored: GoodsByTemplateIdGreyWhenUnpayableWithoutHint
    // has 0 gold and 80 honour and still expects this button to be usable.
    file("config/shopitem/9102", R"({id = 9102, dropType = 4, dropParam = 101, dropAmount = 3, quality = 4,
      isSpecial = 1, cost = {{cyType = 11, cyValue = 60, valueGrow = 0}, {cyType = 1, cyValue = 5, valueGrow = 0}}})");
    // Progress is measured against this 10, so a count of 9 reads 90%, and it starts over at 10.
    options().WarShop_CriticalMax = 10;
    // One gold is charged per started 60 seconds: 600 seconds cost 10, and 3601 seconds cost 61.
    options().WarShop_ClearCdCost = 60;
    // Buying stays possible up to and including 600 seconds of cooldown; 601 blocks it.
    options().WarShop_CdTimeLimit = 600;
    // Each key is the number of purchases today from which a tier applies, and each value is its
    // price rate. With 15 purchases the tier at 10 holds, so a price of 100 becomes 120.
    options().WarShop_SellExpensive = {{0, 1}, {10, 1.2}, {20, 1.5}};
  }
  static nation::WarShopOptions& options() { return nation::warShopOptions(); }
  // The exchange record: cooldown left, purchases and their day's time,
  // progress.
  void record(double cdLeft, double bought = 0, double boughtAt = kNoon, double progress = 0) {
    // The record stores the moment the cooldown ends, not its length, so a negative cdLeft means
    // it is already over. It is worked out from the current value of now: a test that moves the
    // clock must do so before calling this.
    push("warshop", {{1,
                      {{"buyCdTime", Value(static_cast<double>(now) + cdLeft)},
                       {"buyAmount", Value(bought)},
                       {"refreshTime", Value(boughtAt)},
                       {"specialCount", Value(progress)}}}});
  }
  // The row keys run against the template ids: row 7 holds 9102 and row 8 holds 9101. This lets
  // the tests tell sorting by template id from sorting by row, and a row id in a request from a
  // slot number.
  void goods() { push("warshopitem", {{7, {{"tmplId", Value(9102)}}}, {8, {{"tmplId", Value(9101)}}}}); }
  UICountryWarshop& tab() { return make<UICountryWarshop>(UICountryWarshop::kViewName); }
  // The exchange inside the nation panel.
  UICountryWarshop& inPanel() {
    // The function is opened before the panel is built, and the argument 8 then brings up the
    // exchange as the panel's tab.
    testsupport::FuncOpenGuideStandIn::open = {nation::FuncDef_CountryWarShop};
    UICountry& p = panel({Value(8)});
    auto* t = dynamic_cast<UICountryWarshop*>(p.tabView());
    EXPECT_TRUE(t);
    panel_ = &p;
    return *t;
  }
  engine::Node* slot(UICountryWarshop& t, int i) { return bound(t, "slot", i); }
  // The floats over the panel, newest last.
  std::vector<UICountryWarshopFloatMsg*> floats() {
    // Looks at the panel's direct children in their order. Without a panel the list is empty
    // whatever the scene holds, so an empty result proves something only after inPanel().
    std::vector<UICountryWarshopFloatMsg*> out;
    if (panel_)
      for (const auto& c : panel_->getChildren())
        if (auto* f = dynamic_cast<UICountryWarshopFloatMsg*>(c.get())) out.push_back(f);
    return out;
  }
  // What flies over the scene beside the panel: the currency icons and
  // their rising amount.
  std::size_t flying() { return scene_->getChildrenCount() - 1; }
  // Null until inPanel() sets it. flying() takes one scene child off for this panel, so its count
  // has a meaning only once the panel stands.
  UICountry* panel_ = nullptr;
};

TEST_F(Exchange, TheDaysTierByThePurchasesToday) {
  struct Case {
    const char* what;
    std::map<double, double> tiers;
    // Purchases count only if their time falls on the current server day.
    double bought, boughtAt;
    std::string stock;
    bool dear;  // lbJiage and lbExpensive shown
    std::string rise, price;
    bool midnight;  // the count-down to midnight runs
  };
  // Exactly 24 hours before noon, so it lies on the day before.
  const double yesterday = kNoon - 86400;
  // Below the lowest threshold the plain price holds, as with 0 purchases against a first tier at
  // 5. The 30 purchases of yesterday would reach rate 1.5 but count as 0. In the last case 9
  // purchases pass all six thresholds, giving 1.5 and a price of 150, while the stock text is
  // empty.
  const std::vector<Case> cases = {
      {"15 of tiers 0, 10, 20",
       {{0, 1}, {10, 1.2}, {20, 1.5}},
       15,
       kNoon,
       "出售过半",
       true,
       "价格上涨20%",
       "120",
       true},
      {"none today of tiers 5, 10", {{5, 1}, {10, 1.2}}, 0, kNoon, "库存充盈", false, "", "100", false},
      {"30 of the previous day", {{0, 1}, {10, 1.2}, {20, 1.5}}, 30, yesterday, "库存充盈", false, "", "100", false},
      {"the first tier, bought today", {{0, 1}, {10, 1.2}}, 3, kNoon, "库存充盈", false, "", "100", true},
      {"a sixth tier has no stock text",
       {{0, 1}, {1, 1.1}, {2, 1.2}, {3, 1.3}, {4, 1.4}, {5, 1.5}},
       9,
       kNoon,
       "",
       true,
       "价格上涨50%",
       "150",
       true},
  };
  balance(0, 1000);
  goods();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Tiers and record are in place before the tab is made, because each round checks its first
    // draw.
    options().WarShop_SellExpensive = c.tiers;
    record(0, c.bought, c.boughtAt);
    UICountryWarshop& t = tab();
    EXPECT_EQ(text(bound(t, "lbJiageDesc")), c.stock);
    // The label stays visible even in the sixth tier, where its text is empty.
    EXPECT_TRUE(shown(bound(t, "lbJiageDesc")));
    EXPECT_EQ(shown(bound(t, "lbJiage")), c.dear);
    EXPECT_EQ(shown(bound(t, "lbExpensive")), c.dear);
    if (c.dear) {
      EXPECT_EQ(text(bound(t, "lbExpensive")), c.rise);
    }
    EXPECT_EQ(text(bound(*slot(t, 1), "lbValCY")), c.price) << "9101 first: 100 at the rate";
    // The count-down is attached to the label even while that is hidden: one purchase today is
    // enough to start it, although the first tier raises no price.
    EXPECT_EQ(app::TimeUtil::IsCountingDown(*bound(t, "lbJiage")), c.midnight);
  }
}

TEST_F(Exchange, TheCooldownsPriceColourAndLimit) {
  struct Case {
    const char* what;
    double cdLeft;
    std::string clear;  // "" when hidden
    bool speedGrey, limited;
    std::string shows;
  };
  // 3601 / 60 is just above 60 and rounds up to 61, while 600 / 60 is exactly 10 and is not
  // rounded further. An overrun of 30 seconds is shown as zero, not as a negative time.
  const std::vector<Case> cases = {
      {"an hour and a second", 3601, "61", false, true, "01:00:01"},
      {"at the limit", 600, "10", false, false, "00:10:00"},
      {"over", -30, "", true, false, "00:00:00"},
  };
  balance(1000, 1000);
  goods();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    record(c.cdLeft);
    UICountryWarshop& t = tab();
    EXPECT_EQ(shown(bound(t, "lbValSpeed")), !c.clear.empty());
    EXPECT_EQ(shown(bound(t, "iconCostSpeed")), !c.clear.empty());
    if (!c.clear.empty()) {
      EXPECT_EQ(text(bound(t, "lbValSpeed")), c.clear);
    }
    EXPECT_EQ(greyed(bound(t, "btSpeed")), c.speedGrey);
    EXPECT_EQ(colour(bound(t, "lbBuyCD")), c.limited ? kRed : kGreen);
    EXPECT_EQ(text(bound(t, "lbBuyCD")), c.shows);
    // The limit swaps the two captions of the buy button on every filled slot; lbCDTip stays
    // hidden in both states.
    for (int i = 1; i <= 2; ++i) {
      engine::Node* bt = bound(*slot(t, i), "btBuy");
      EXPECT_EQ(greyed(bt), c.limited) << i;
      EXPECT_EQ(shown(bound(*slot(t, i), "lbBtBuy1")), !c.limited) << i;
      EXPECT_EQ(shown(bound(*slot(t, i), "lbBtBuy2")), c.limited) << i;
      EXPECT_FALSE(shown(bound(*slot(t, i), "lbCDTip"))) << i;
    }
  }
}

TEST_F(Exchange, AFallToTheLimitRedrawsAndFreesTheButtons) {
  balance(1000, 1000);
  goods();
  // One second above the limit, so that a single second brings the cooldown down to 600.
  record(601);
  UICountryWarshop& t = tab();
  const int drawn = t.redraws();
  engine::Node* bt = bound(*slot(t, 1), "btBuy");
  EXPECT_TRUE(greyed(bt));
  tap(bt);
  EXPECT_TRUE(sent(tag::WarShop_Buy).empty()) << "a greyed button does nothing";
  later(1);
  EXPECT_EQ(t.redraws(), drawn + 1) << "the tick at the limit redraws";
  EXPECT_FALSE(greyed(bound(*slot(t, 1), "btBuy")));
  EXPECT_EQ(colour(bound(t, "lbBuyCD")), kGreen);
  // 600 seconds were left, so this runs 100 seconds past zero. A redraw at zero as well as at the
  // limit would raise the count.
  later(700);
  EXPECT_EQ(t.redraws(), drawn + 1) << "the ticks go on after zero and redraw nothing more";
  EXPECT_EQ(text(bound(t, "lbBuyCD")), "00:00:00");
}

TEST_F(Exchange, GoodsByTemplateIdGreyWhenUnpayableWithoutHint) {
  balance(0, 80);
  goods();
  record(0);
  UICountryWarshop& t = tab();
  // Stops here on a wrong size, since the next line reads the first element.
  ASSERT_EQ(t.goods().size(), 2u);
  EXPECT_EQ(app::numberField(t.goods()[0], "tmplId"), 9101);
  engine::Node* silver = slot(t, 1);
  engine::Node* iron = slot(t, 2);
  EXPECT_TRUE(greyed(bound(*silver, "btBuy"))) << "100 honour of 80";
  EXPECT_EQ(colour(bound(*silver, "lbValCY")), kRed);
  EXPECT_FALSE(greyed(bound(*iron, "btBuy"))) << "only the first price entry counts";
  EXPECT_NE(colour(bound(*iron, "lbValCY")), kRed);
  EXPECT_FALSE(shown(bound(*silver, "isSpecial")));
  EXPECT_TRUE(shown(bound(*iron, "isSpecial")));
  EXPECT_TRUE(shown(bound(*iron, "lbAmt")));
  EXPECT_FALSE(shown(slot(t, 3))) << "a slot without goods";
  tap(bound(*silver, "btBuy"));
  EXPECT_TRUE(sent(tag::WarShop_Buy).empty());
  EXPECT_TRUE(views.opened.empty()) << "no hint";
  EXPECT_TRUE(toasts.shown.empty());
}

TEST_F(Exchange, AFloatOverThePanelForEachGain) {
  struct Step {
    const char* what;
    // Each gain is taken from the step before, so the steps can't be reordered.
    double progress;
    std::string percent;
    bool number;
    std::string gain;
  };
  // From 9 to 2 the difference is -7, and the 10 of a full round makes it 3, shown as 30%. The
  // number line appears with the wrap alone; a gain of 1 shows just its percentage, and an
  // unchanged count still gives a float.
  const std::vector<Step> steps = {
      {"9 to 2 wraps: a gain of 3", 2, "特产进度+30%", true, "特产+3"},
      {"2 to 3", 3, "特产进度+10%", false, ""},
      {"unchanged, a gain of 0", 3, "特产进度+0%", false, ""},
  };
  balance(1000, 1000);
  goods();
  record(0, 0, kNoon, 9);
  UICountryWarshop& t = inPanel();
  EXPECT_TRUE(floats().empty()) << "none at the first redraw";
  EXPECT_EQ(text(bound(t, "lbProgress")), "90%");
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    record(0, 0, kNoon, s.progress);
    // The push is drawn in the next frame, and the float is made by that redraw.
    frames(1);
    ASSERT_FALSE(floats().empty());
    UICountryWarshopFloatMsg* f = floats().back();
    EXPECT_EQ(text(bound(*f, "lbdurtext")), s.percent);
    EXPECT_EQ(shown(bound(*f, "lbdevotetext")), s.number);
    if (s.number) {
      EXPECT_EQ(text(bound(*f, "lbdevotetext")), s.gain);
    }
  }
  // The first two floats are still up after the third step, since a new float does not replace an
  // old one.
  EXPECT_EQ(floats().size(), 3u);
  frames(100);
  EXPECT_TRUE(floats().empty()) << "each goes at its frame event";
}

TEST_F(Exchange, AClearedCooldownRedrawsOnceWithOneFloat) {
  balance(1000, 1000);
  goods();
  record(700, 0, kNoon, 4);
  UICountryWarshop& t = inPanel();
  const int drawn = t.redraws();
  // This push gives two reasons to redraw at once, the changed record and the end of the limit.
  // They must merge into one, or a second float would appear.
  record(-1, 0, kNoon, 4);  // the clear's push: limited no more
  frames(1);
  EXPECT_EQ(t.redraws(), drawn + 1);
  ASSERT_EQ(floats().size(), 1u) << "one redraw, one float";
  EXPECT_EQ(text(bound(*floats()[0], "lbdurtext")), "特产进度+0%");
  EXPECT_FALSE(greyed(bound(*slot(t, 1), "btBuy")));
}

TEST_F(Exchange, NoFloatWithoutTheNationPanel) {
  balance(1000, 1000);
  record(0, 0, kNoon, 1);
  UICountryWarshop& t = tab();
  // A gain of 3 would give a float inside the panel. The scene is searched directly here because
  // floats() is empty without a panel.
  record(0, 0, kNoon, 4);
  frames(1);
  for (const auto& c : scene_->getChildren()) EXPECT_FALSE(dynamic_cast<UICountryWarshopFloatMsg*>(c.get()));
  EXPECT_EQ(text(bound(t, "lbProgress")), "40%");
}

TEST_F(Exchange, ABoughtCurrencyFliesToTheExchangeBarAndAnItemOnlyToasts) {
  balance(1000, 1000);
  goods();
  record(0);
  UICountryWarshop& t = inPanel();
  tap(bound(*slot(t, 1), "btBuy"));
  // The request carries the goods' row id, 8 for template 9101 in the first slot.
  EXPECT_EQ(sent(tag::WarShop_Buy), (std::vector<std::string>{"1927[8]"}));
  // An empty reply means success; any text in it is the refusal, shown as the toast, as at the end
  // of this test.
  reply(tag::WarShop_Buy, "");
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"购买成功"}));
  EXPECT_EQ(flying(), 5u) << "four icons for 500 silver and the amount";
  // Long enough for the icons and the amount to land and remove themselves.
  frames(150);
  EXPECT_EQ(flying(), 0u) << "landed";
  tap(bound(*slot(t, 2), "btBuy"));
  reply(tag::WarShop_Buy, "");
  EXPECT_EQ(toastTexts().size(), 2u);
  EXPECT_EQ(flying(), 0u) << "no flight for an item";
  tap(bound(*slot(t, 2), "btBuy"));
  reply(tag::WarShop_Buy, "冷却中");
  EXPECT_EQ(toasts.shown.back(), (std::pair<std::string, bool>{"冷却中", false}));
}

TEST_F(Exchange, ClearingTheCooldownForGold) {
  goods();
  record(3601);
  // One gold short of the 61 that 3601 seconds cost.
  balance(60, 1000);
  UICountryWarshop& t = tab();
  tap(bound(t, "btSpeed"));
  EXPECT_TRUE(sent(tag::WarShop_CdClear).empty()) << "61 gold of 60";
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "base.view.uialertlackofmoney");
  // The tab stays open while the gold changes, and the tap must go by the new amount; exactly 61
  // is enough.
  balance(61, 1000);
  tap(bound(t, "btSpeed"));
  EXPECT_EQ(sent(tag::WarShop_CdClear), (std::vector<std::string>{"1928[]"}));
  EXPECT_TRUE(alerts.shown.empty()) << "no confirmation";
  reply(tag::WarShop_CdClear, "");
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"加速冷却成功"}));
  record(-1);
  frames(1);
  EXPECT_TRUE(greyed(bound(t, "btSpeed")));
  tap(bound(t, "btSpeed"));
  EXPECT_EQ(sent(tag::WarShop_CdClear).size(), 1u) << "a greyed button does nothing";
}

TEST_F(Exchange, MidnightRedrawsSixtyFramesLater) {
  balance(1000, 1000);
  goods();
  // The clock is moved before the record is pushed, since record() and the purchase time both
  // depend on it.
  now = static_cast<std::int64_t>(kNoon + 12 * 3600 - 2);  // 23:59:58
  wire.serverClockAt(now);
  record(0, 12, static_cast<double>(now));
  UICountryWarshop& t = tab();
  EXPECT_EQ(text(bound(t, "lbJiageDesc")), "出售过半");
  EXPECT_EQ(text(bound(t, "lbJiage")), "00:00:02后恢复");
  const int drawn = t.redraws();
  // Reaching midnight does not redraw yet; it only starts the wait counted in frames.
  later(2);
  EXPECT_TRUE(t.waitsForDayChange());
  frames(58);
  EXPECT_EQ(t.redraws(), drawn) << "not before 60 frames";
  frames(2);
  EXPECT_EQ(t.redraws(), drawn + 1);
  EXPECT_FALSE(t.waitsForDayChange());
  // No new record has come. The same 12 purchases now belong to the previous day and count as 0.
  EXPECT_EQ(text(bound(t, "lbJiageDesc")), "库存充盈") << "the new day's purchases are 0";
}

TEST_F(Exchange, TheRulesDialogListsTheTiersFromTheSecond) {
  // Four tiers give three rows, because the first raises no price. The percentage is the rate less
  // 1: 1.5 reads 50% and 2 reads 100%.
  options().WarShop_SellExpensive = {{0, 1}, {10, 1.2}, {20, 1.5}, {30, 2}};
  record(0, 15, kNoon);
  UICountryWarshop& t = tab();
  tap(bound(t, "btHint1"));
  tap(bound(t, "btHint2"));
  ASSERT_EQ(views.opened.size(), 2u);
  EXPECT_EQ(views.opened[0].name, "war.country.uicountrywarshoprule");
  EXPECT_EQ(views.opened[1].name, "war.country.uicountrywarshopspecialty");
  auto& rules = make<UICountryWarshopRule>(UICountryWarshopRule::kViewName, {Value(scene_)});
  EXPECT_EQ(text(bound(rules, "lbBuyAmount")), "今日已兑换15次");
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"今日兑换满10次", "价格上涨20%"}, {"今日兑换满20次", "价格上涨50%"}, {"今日兑换满30次", "价格上涨100%"}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(text(bound(rules, "lbAmount", static_cast<double>(i + 1))), rows[i].first) << i;
    EXPECT_EQ(text(bound(rules, "lbCostup", static_cast<double>(i + 1))), rows[i].second) << i;
  }
  // The fourth row is left as the layout has it, placeholder included.
  EXPECT_EQ(text(bound(rules, "lbAmount", 4)), "今日兑换满{1}次") << "a row without a tier";
  record(0, 16, kNoon);
  frames(1);
  EXPECT_EQ(text(bound(rules, "lbBuyAmount")), "今日已兑换16次") << "redrawn on the record";
}

TEST_F(Exchange, TheDot) {
  struct Case {
    const char* what;
    bool record;
    double cdLeft, honour;
    bool dot;
  };
  // 60 honour pays exactly for 9102, the cheaper of the two; 59 pays for neither. A cooldown of
  // 601 suppresses the dot however much honour there is.
  const std::vector<Case> cases = {
      {"no record", false, 0, 1000, false},
      {"cooldown above the limit", true, 601, 1000, false},
      {"payable", true, 0, 60, true},
      {"nothing payable", true, 0, 59, false},
  };
  goods();
  for (const Case& c : cases) {
    balance(0, c.honour);
    if (c.record)
      record(c.cdLeft);
    else
      remove("warshop", {1});
    // The check is static and reads the pushed data; no tab is built in this test.
    EXPECT_EQ(UICountryWarshop::IsDot(), c.dot) << c.what;
  }
}

}  // namespace
}  // namespace countryviewtest
