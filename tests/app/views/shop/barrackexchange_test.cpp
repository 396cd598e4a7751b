// The academy's exchange tab: goods in template order from the shop of
// type 4, the price of the next unit asked before buying, the reward shown
// by what was bought, the refresh price of today's refreshes, the renewal
// countdown with one request outstanding past its end, and a dot that
// stays off.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfamily.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/shop/registration.hpp"
#include "app/models/shop/shopmgr.hpp"
#include "app/views/shop/registration.hpp"
#include "app/views/shop/uibarrackdrawexchange.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "native/msgtag.hpp"
#include "native/playerdata_wire.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "tests/app/views/shop/shopview_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/pictures.hpp"

namespace {

using core::Value;
using shop::UIBarrackdrawExchange;
namespace tag = native::MSG_TAG;

// Drives the exchange tab through records, taps and server answers, then reads back its items,
// texts, outgoing requests and opened windows. SetUp supplies small price configs, shopRecord and
// goods write the shop's state, and tab puts a fresh view on the scene. Most tests write records
// first, open the tab, then let frames or seconds pass so that the view can react before anything
// is checked. The wire trace and the lists of alerts, toasts and views build up within a test, so
// looped cases clear what they count.
class BarrackExchange : public shoptest::ShopViews {
 protected:
  // The configs go in before the base SetUp, whose reader looks in files_ before the game's own
  // config. Template 2001 costs 50 plus 10 for each unit already bought, while 2000 and 2002 have
  // no growth and keep one price.
  void SetUp() override {
    // The shop types are a positional list, and the fourth entry belongs to shop type 4. It is the
    // one with a refresh price: 20, growing by 10 with each refresh.
    files_ = {
        {"config/shopitem/2001",
         "{id = 2001, dropType = 4, dropParam = 201, dropAmount = 1, buyAmount = 0,"
         " cost = {{cyType = 1, cyValue = 50, valueGrow = 10}}}"},
        {"config/shopitem/2002",
         "{id = 2002, dropType = 4, dropParam = 101, dropAmount = 10, buyAmount = 0,"
         " cost = {{cyType = 1, cyValue = 30, valueGrow = 0}}}"},
        {"config/shopitem/2000",
         "{id = 2000, dropType = 4, dropParam = 101, dropAmount = 1, buyAmount = 0,"
         " cost = {{cyType = 1, cyValue = 5, valueGrow = 0}}}"},
        {"config/shoptype/shop",
         "{{refreshHour = 0}, {refreshHour = 0}, {refreshHour = 0},"
         " {refreshHour = 0, refreshCost = 20, refreshCostGrow = 10}}"},
    };
    ShopViews::SetUp();
    for (const char* icon : {"icon/item/101.png", "icon/item/201.png"}) writePng(icon);
    row("player", 1, {{"gold", Value(1000)}});
  }
  // With the defaults no refresh has been made. refreshTime is where the renewal countdown starts,
  // while timeRefresh decides whether amount still counts towards today's refresh price.
  void shopRecord(double refreshTime, double timeRefresh = 0, double amount = 0) {
    row("shop", 4,
        {{"tmplId", Value(4)},
         {"refreshTime", Value(refreshTime)},
         {"timeRefresh", Value(timeRefresh)},
         {"amount", Value(amount)}});
  }
  // id is the record's own id, the one a purchase sends, and tmpl picks the config entry. The two
  // are kept apart so that a test can tell record order from template order.
  void goods(double id, double tmpl, double bought = 0) {
    row("shopitem", id, {{"tmplId", Value(tmpl)}, {"amount", Value(bought)}, {"shopId", Value(4)}});
  }
  // Each call makes and adds another tab. Records that the opening view should see have to be
  // written before the call.
  UIBarrackdrawExchange& tab() {
    auto& t = make<UIBarrackdrawExchange>(UIBarrackdrawExchange::kViewName, {Value(7)});
    scene_->addChild(&t);
    return t;
  }
};

TEST_F(BarrackExchange, BeforeTheShopArrivesTheListIsEmptyAndRefreshDoesNothing) {
  auto& t = tab();
  EXPECT_EQ(t.listType(), 4);
  EXPECT_EQ(sent(tag::Shop_Request), (std::vector<std::string>{std::to_string(tag::Shop_Request) + "[4]"}));
  // The opening request is sent without being marked as waiting, unlike the one sent when the
  // countdown runs out.
  EXPECT_FALSE(app::MessageDelegate::isWaiting(tag::Shop_Request));
  EXPECT_TRUE(t.items().empty());
  EXPECT_FALSE(t.needGold());
  // Without a shop record there is no price to pay, so the press must not reach the server.
  t.pressRefresh();
  EXPECT_TRUE(sent(tag::Shop_Refresh).empty());
  EXPECT_FALSE(UIBarrackdrawExchange::IsHaveDot());
  // These are the record tables whose changes the tab follows: the goods and the shop itself.
  EXPECT_EQ(UIBarrackdrawExchange::ListenTag(), (std::vector<std::string>{"shopitem", "shop"}));
}

TEST_F(BarrackExchange, GoodsComeInTemplateOrderAndFollowEveryChange) {
  shopRecord(now_);
  goods(11, 2002);
  goods(12, 2001, 3);
  auto& t = tab();
  ASSERT_EQ(t.items().size(), 2u);
  EXPECT_EQ(app::recordField(t.items()[0], "id").numberOr(0), 2001);
  // An item is the template joined with its record: the template's buyAmount of 0 gives way to the
  // 3 bought in the record.
  EXPECT_EQ(app::recordField(t.items()[0], "buyAmount").numberOr(0), 3);
  EXPECT_EQ(app::recordField(t.items()[0], "shopid").numberOr(0), 4);
  // The newest record has the lowest template id, so it must move to the front; sorting by record
  // id would leave it last.
  goods(13, 2000);
  frames(2);
  ASSERT_EQ(t.items().size(), 3u);
  EXPECT_EQ(app::recordField(t.items()[0], "id").numberOr(0), 2000);
  // Another shop's goods never show.
  row("shopitem", 14, {{"tmplId", Value(1000)}, {"shopId", Value(1)}});
  // Template 1000 would sort ahead of 2000, so a missing shop filter would show in the count once
  // these frames have run.
  frames(2);
  EXPECT_EQ(t.items().size(), 3u);
}

TEST_F(BarrackExchange, TheRefreshPriceCountsTodaysRefreshesAndShortGoldSendsNothing) {
  struct Case {
    const char* what;
    double timeRefresh, amount, gold, price;
    bool sent;
  };
  // Two refreshes today give 20 + 2 * 10 = 40. Three days later the same count no longer matters
  // and the price is back to 20. With 39 gold the price is still shown as 40, but the press sends
  // nothing.
  const Case cases[] = {
      {"twice today", now_ + 60, 2, 1000, 40, true},
      {"another day", now_ - 86400 * 3, 2, 1000, 20, true},
      {"short of gold", now_ + 60, 2, 39, 40, false},
  };
  for (const Case& c : cases) {
    wire.trace.clear();
    row("player", 1, {{"gold", Value(c.gold)}});
    shopRecord(now_, c.timeRefresh, c.amount);
    auto& t = tab();
    EXPECT_EQ(t.needGold(), c.price) << c.what;
    EXPECT_EQ(textOf(app::ViewUtil::BoundNode(t, "price")), core::formatNumber(c.price)) << c.what;
    t.pressRefresh();
    EXPECT_EQ(sent(tag::Shop_Refresh).size(), c.sent ? 1u : 0u) << c.what;
    // A sent refresh is answered before the next case; the empty text means success.
    if (c.sent) answer(tag::Shop_Refresh, "");
    frames(1);
  }
}

TEST_F(BarrackExchange, HourZeroRenewsADayLaterAndAPastEndKeepsOneRequestOutstanding) {
  shopRecord(now_ - 3600);
  auto& t = tab();
  passSeconds(1);
  // Hour 0 is read as 24 hours: 86400 - 3600 - 1 = 82799 seconds left, which is 22:59:59.
  EXPECT_EQ(textOf(app::ViewUtil::BoundNode(t, "refreshtime")), "22:59:59");
  // Drops the request sent on opening, so that the count below holds just those caused by the
  // countdown.
  wire.trace.clear();
  // The renewal was due ten seconds ago, so the countdown is over as soon as the tab reads this
  // record.
  shopRecord(now_ - 86400 - 10);
  frames(2);
  // No answer comes during these three seconds. A tab that asked on each tick would send several
  // requests; the waiting mark holds it to one.
  passSeconds(3);
  EXPECT_EQ(sent(tag::Shop_Request).size(), 1u);
  EXPECT_TRUE(app::MessageDelegate::isWaiting(tag::Shop_Request));
}

TEST_F(BarrackExchange, BuyingAsksTheNextUnitsPriceAndShowsTheRewardByKind) {
  struct Case {
    const char* what;
    double tmpl, bought;
    const char* price;
    std::string reply;
    std::vector<std::string> opened;
  };
  // The chest's price is 50 + 3 * 10 = 80. The reward window depends on what the goods drop, item
  // 101 or item 201, and a non-empty reply means refusal: one toast and no window.
  const Case cases[] = {
      {"ordinary item", 2002, 0, "30", "", {UIBarrackdrawExchange::kActivityGetView}},
      {"chest", 2001, 3, "80", "", {UIBarrackdrawExchange::kBagGetView}},
      {"refused", 2002, 0, "30", "售罄", {}},
  };
  for (const Case& c : cases) {
    // Removes the previous case's goods, so position 1 is this case's only record. The player and
    // shop rows go with them and have to be written again.
    data().resetData();
    row("player", 1, {{"gold", Value(1000)}});
    shopRecord(now_);
    goods(21, c.tmpl, c.bought);
    alerts.shown.clear();
    views.opened.clear();
    toasts.shown.clear();
    wire.trace.clear();
    auto& t = tab();
    t.tapGoods(1);
    ASSERT_EQ(alerts.shown.size(), 1u) << c.what;
    EXPECT_TRUE(alerts.shown[0].confirm);
    EXPECT_NE(alerts.shown[0].text.find(std::string("花费") + c.price), std::string::npos) << alerts.shown[0].text;
    // The tap alone only asks; the request leaves when the alert is confirmed, and it carries
    // record id 21 rather than the template id.
    EXPECT_TRUE(sent(tag::Shop_Buy).empty());
    alerts.shown[0].ok();
    EXPECT_EQ(sent(tag::Shop_Buy), (std::vector<std::string>{std::to_string(tag::Shop_Buy) + "[21]"})) << c.what;
    answer(tag::Shop_Buy, c.reply);
    frames(1);
    EXPECT_EQ(opened(), c.opened) << c.what;
    EXPECT_EQ(toasts.shown.size(), c.reply.empty() ? 0u : 1u) << c.what;
  }
}

TEST_F(BarrackExchange, GoodsThatCannotBePaidAskNothing) {
  row("player", 1, {{"gold", Value(10)}});
  shopRecord(now_);
  goods(21, 2002);
  auto& t = tab();
  t.tapGoods(1);
  t.tapGoods(5);  // past the list
  // An alert may explain the shortage, 10 gold against a price of 30, but none may offer to
  // confirm a purchase.
  for (const auto& a : alerts.shown) EXPECT_FALSE(a.confirm);
  EXPECT_TRUE(sent(tag::Shop_Buy).empty());
}

// As the player sees it.
TEST_F(BarrackExchange, PictureOfTheTab) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  // One refresh made now, so the refresh price in the picture is 20 + 10 = 30.
  shopRecord(now_ - 3600, now_, 1);
  goods(11, 2002);
  goods(12, 2001, 3);
  goods(13, 2000);
  auto& t = tab();
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  t.setPosition({screen.width / 2, screen.height / 2});
  // One second passes on both clocks so that the countdown has ticked; the frames after it let the
  // tab settle before the shot.
  passSeconds(1);
  frames(40);
  EXPECT_TRUE(testsupport::drawnOver(testsupport::shootPicture(made, "barrack_exchange.png"), t)) << "the tab";
  EXPECT_EQ(t.items().size(), 3u);
}

}  // namespace
