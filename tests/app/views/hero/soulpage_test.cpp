// The hero exchange shop page and the soul cell: goods in template order,
// the renewal countdown (hour 0 counts as 24; a past end keeps one request
// outstanding), the refresh price, the red dot of a new server day, the
// hidden refresh bar, and souls held against souls needed.

#include <gtest/gtest.h>

#include <set>

#include "app/controls/component/timeutil.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/shop/registration.hpp"
#include "app/views/hero/uiherolistpagesoul.hpp"
#include "app/views/shop/registration.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/app/views/hero/heroview_fixture.hpp"

namespace {

using core::Value;
using heroview::UIHeroListPageSoul;
namespace tag = native::MSG_TAG;

using heroviewtest::GuideStandIn;

// Registers the shop's models and views for each test and counts requests in the wire trace. Tests
// write the records first and make the page afterwards, unless the missing record is the point.
class SoulPage : public heroviewtest::HeroViewFixture {
 protected:
  void SetUp() override {
    HeroViewFixture::SetUp();
    // This list is static and one test replaces it, so it is set afresh here; otherwise a closed
    // function would carry over into the next test.
    GuideStandIn::open = {6, 11};
    shop::registerShopModels();
    shop::registerShopViews();
    app::installService<app::Tutorial>(GuideStandIn::instance());
    for (const char* icon : {"icon/currency/gold.png", "icon/item/3001.png"}) writePng(icon);
  }
  // Writes the single shop record, id 1. The zero defaults stand for a shop that was never viewed
  // and never refreshed by hand.
  void shopRecord(double refreshTime, double viewOpen = 0, double timeRefresh = 0, double amount = 0) {
    row("shop", 1,
        {{"tmplId", Value(1)},
         {"refreshTime", Value(refreshTime)},
         {"viewOpenTime", Value(viewOpen)},
         {"timeRefresh", Value(timeRefresh)},
         {"amount", Value(amount)}});
  }
  // The bought count is stored as the record's amount and comes back from the page as buyAmount.
  void goods(double id, double tmpl, double bought = 0) {
    row("shopitem", id, {{"tmplId", Value(tmpl)}, {"amount", Value(bought)}, {"shopId", Value(1)}});
  }
  // The bracket belongs to the prefix so that whole numbers are compared: counting 90 must not
  // pick up "sent 903[1]".
  int sent(int number) const {
    int n = 0;
    const std::string prefix = "sent " + std::to_string(number) + "[";
    for (const auto& t : wire.trace) n += t.starts_with(prefix);
    return n;
  }
  // As a member it is constructed before SetUp runs, so it is already tracing when a page sends
  // its opening request.
  testsupport::Wire wire;
};

TEST_F(SoulPage, BeforeTheShopArrivesTheListIsEmptyAndRefreshDoesNothing) {
  auto& page = make<UIHeroListPageSoul>(UIHeroListPageSoul::kViewName);
  // Making the page is enough to ask for the shop; no press is needed.
  EXPECT_EQ(sent(tag::Shop_Request), 1);
  EXPECT_TRUE(page.items().empty());
  EXPECT_FALSE(app::TimeUtil::IsCountingDown(*part(page, "refreshtime")));
  page.pressRefresh();
  EXPECT_EQ(sent(tag::Shop_Refresh), 0);
}

TEST_F(SoulPage, GoodsComeInTemplateOrderAndHourZeroCountsDownADay) {
  shopRecord(now_ - 3600);
  // The dearer template number arrives first, so a list in order of arrival would put 1004 ahead
  // of 1001.
  goods(12, 1004);
  goods(11, 1001, 2);
  auto& page = make<UIHeroListPageSoul>(UIHeroListPageSoul::kViewName);
  ASSERT_EQ(page.items().size(), 2u);
  // An item's id is the template number, 1001, and not the record id, 11.
  EXPECT_EQ(page.items()[0].asTable().get("id").numberOr(0), 1001);
  EXPECT_EQ(page.items()[0].asTable().get("buyAmount").numberOr(0), 2);
  pass(1);
  // The refresh was 3600 seconds ago, which leaves 86400 - 3600 = 82800 seconds. One second later
  // 82799 remain, or 22:59:59.
  EXPECT_EQ(textOf(page, "refreshtime"), "22:59:59");
}

TEST_F(SoulPage, APastEndKeepsOneRequestOutstanding) {
  // The countdown ends a day after the refresh, so this one ended ten seconds ago.
  shopRecord(now_ - 86400 - 10);
  make<UIHeroListPageSoul>(UIHeroListPageSoul::kViewName);
  // Three seconds pass without an answer from the server. The first expiry sends a request, and
  // while that one waits the later ticks must add none, which makes two with the opening request.
  pass(3);
  // The opening request goes without a wait; the countdown's one waits.
  EXPECT_EQ(sent(tag::Shop_Request), 2);
  EXPECT_TRUE(app::MessageDelegate::isWaiting(tag::Shop_Request));
}

TEST_F(SoulPage, TheRefreshPriceCountsTodaysManualRefreshes) {
  struct Case {
    const char* what;
    double timeRefresh, amount, price;
  };
  // An amount of 2 raises the price from 20 to 40 only while the last manual refresh lies in the
  // current day. With the refresh 31 days back the same amount is ignored and the price is 20, as
  // for a player who never refreshed.
  for (const Case& c : {Case{"twice today", now_ + 60, 2, 40}, Case{"another day", now_ - 86400 * 31, 2, 20},
                        Case{"never", 0, 0, 20}}) {
    shopRecord(now_, 0, c.timeRefresh, c.amount);
    auto& page = make<UIHeroListPageSoul>(UIHeroListPageSoul::kViewName);
    EXPECT_EQ(page.refreshPrice(), c.price) << c.what;
    EXPECT_EQ(textOf(page, "price"), core::formatNumber(c.price)) << c.what;
  }
}

TEST_F(SoulPage, TheDotShowsFromANewServerDayAndNeverWithAFunctionClosed) {
  struct Case {
    const char* what;
    std::set<double> open;
    bool recordPresent;
    double viewed;
    bool dot;
  };
  // A missing record counts like a shop never viewed, so the dot shows. A closed function wins
  // over that: with 6 or 11 absent the dot stays off although viewed is 0.
  const Case cases[] = {
      {"viewed today", {6, 11}, true, heroviewtest::kDay + 60, false},
      {"viewed yesterday", {6, 11}, true, heroviewtest::kDay - 60, true},
      {"never viewed", {6, 11}, true, 0, true},
      {"no shop yet", {6, 11}, false, 0, true},
      {"tavern closed", {11}, true, 0, false},
      {"exchange closed", {6}, true, 0, false},
  };
  // The clock stands an hour into the server day, so kDay + 60 is a view of today and kDay - 60
  // one of yesterday, though both are little more than an hour old.
  now_ = heroviewtest::kDay + 3600;
  for (const Case& c : cases) {
    // Without the reset the case with no shop would still find the record of the case before it.
    data().resetData();
    GuideStandIn::open = c.open;
    if (c.recordPresent) shopRecord(now_, c.viewed);
    // The dot is worked out from the app's data by a static call, so no page has to be open.
    EXPECT_EQ(UIHeroListPageSoul::IsHaveDot(*app_), c.dot) << c.what;
  }
}

TEST_F(SoulPage, ATemporaryHintHidesTheRefreshBar) {
  shopRecord(now_);
  auto& page = make<UIHeroListPageSoul>(UIHeroListPageSoul::kViewName);
  EXPECT_TRUE(shown(page, "ndRefreshBar"));
  // The hint is added after the page has opened, so the bar has to follow the change in the data
  // and not just its state at creation.
  row("lsTempData", 1, {{"type", Value(2)}, {"param", Value(1)}});
  frames(2);
  EXPECT_FALSE(shown(page, "ndRefreshBar"));
}

TEST_F(SoulPage, ASoulCellShowsTheExchangeOnlyWithEnoughSouls) {
  struct Case {
    double held, needed;
    bool button;
    const char* label;
  };
  // The last case holds 5 souls against a need of 0. Held is not below needed, yet no exchange is
  // offered: a need of zero does not count as met.
  for (const Case c : {Case{20, 20, true, "20/20"}, Case{5, 20, false, "5/20"}, Case{5, 0, false, "5/0"}}) {
    data().resetData();
    row("heroSoul", 1, {{"tmplId", Value(301)}, {"stack", Value(c.held)}});
    auto& cell = make<heroview::UIHeroSoulNode>(heroview::UIHeroSoulNode::kViewName);
    cell.Update(heroviewtest::table(
        {{"tmplId", Value(301)}, {"soulAmount", Value(c.needed)}, {"level", Value(1)}, {"star", Value(0)}}));
    EXPECT_EQ(shown(cell, "btExchange"), c.button) << c.label;
    EXPECT_EQ(shown(cell, "ndSoulProgress"), !c.button) << c.label;
    EXPECT_EQ(textOf(cell, "labelSoul"), c.label);
    // The press is made directly, even where the button is hidden, so the cell itself has to
    // refuse to send.
    cell.pressExchange();
    EXPECT_EQ(sent(tag::Hero_SoulCombine), c.button ? 1 : 0) << c.label;
    // The combine request got no answer, so both the trace and the delegate's waiting state are
    // cleared before the next case counts from zero. The default handler is added again after the
    // reset.
    wire.trace.clear();
    app::MessageDelegate::resetAll();
    app::MessageDelegate::AddDefaultHandler();
  }
}

}  // namespace
