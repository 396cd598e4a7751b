// The event pages: sign-in cells, touches and the popup only after the
// server agrees; the dinner takes and their texts; the daily sale pack,
// discount, sold-out state and purchase replies; the first payment page's
// claim, store and hero reveal. Pictures of each page.

#include <gtest/gtest.h>

#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/views/activity/uiactivitycheckin.hpp"
#include "app/views/activity/uiactivitydinner.hpp"
#include "app/views/activity/uiactivitysales.hpp"
#include "app/views/activity/uifirstblood.hpp"
#include "native/msgtag.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/app/views/activity/eventpages_fixture.hpp"
#include "tests/support/settle_loads.hpp"
#include "tests/support/stand_ins.hpp"

namespace {

using core::Value;
namespace tag = native::MSG_TAG;

// The rare-hero reveal: what it was made with and where it went.
class RevealStandIn final : public app::ViewBase {
 public:
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "RevealStandIn"; }
  // Static, so the test can read it without holding the view, and so it outlives each test; SetUp
  // must empty it. One entry per reveal, holding that reveal's arguments in order.
  static inline std::vector<std::vector<Value>> made;

 protected:
  // Copies the arguments into a vector of their own, because the test reads them after the call
  // that made the view has returned.
  void onCreate(core::Args args) override { made.emplace_back(args.begin(), args.end()); }
};

class ActivityPagesTest : public activityviewtest::EventPageFixture {
 protected:
  // The table tests also call this by hand between cases, so everything a case leaves behind, the
  // static reveal list included, has to be reset here.
  void SetUp() override {
    EventPageFixture::SetUp();
    hero::registerHeroManager();
    reveal_.view<RevealStandIn>("tavern.uitavernrarehero");
    RevealStandIn::made.clear();
  }
  // The reward list popups on the scene, by mode.
  std::vector<int> popups() {
    // Looks at direct children of the scene only and keeps their order, so the modes come out in
    // the order the popups were opened.
    std::vector<int> out;
    for (const auto& c : scene_->getChildren())
      if (auto* p = dynamic_cast<activity::UIActivityGet*>(c.get())) out.push_back(p->mode());
    return out;
  }
  // Finds the day cells at whatever depth the list nests them and sorts them by day, so callers
  // don't depend on how the list arranges its rows.
  std::vector<activity::UIActivityCheckInNode*> dayCells(activity::UIActivityCheckIn& p) {
    std::vector<activity::UIActivityCheckInNode*> out;
    // A std::function rather than auto, because the lambda calls itself by name for the children.
    std::function<void(engine::Node&)> walk = [&](engine::Node& n) {
      if (auto* c = dynamic_cast<activity::UIActivityCheckInNode*>(&n)) out.push_back(c);
      for (const auto& child : n.getChildren()) walk(*child);
    };
    walk(*p.list());
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->day() < b->day(); });
    return out;
  }
  double signDays() {
    // Counts the days of the sign template by probing keys 1, 2, 3 and so on until one is nil. The
    // keys must run without a gap, since a hole would end the count early.
    double n = 0;
    const Value& d = app_->manager<activity::ActivityManager>()->m_tSignTemplate();
    while (!d.asTable().get(n + 1).isNil()) ++n;
    return n;
  }
  // Writes the one sign-in record into the mirror: how many days are signed, and when the last
  // was, in seconds. Call it before making the page when the first drawing should use it.
  void sign(double amount, double last) {
    testsupport::syncRecord(mirror(), "sign", 1, {{"amount", Value(amount)}, {"lastSignTime", Value(last)}});
  }

 private:
  testsupport::StandIns reveal_;
};

// The fixture's integer time as a double, so it mixes with record values and day offsets without
// casts.
constexpr double kNoon = activityviewtest::kNoon;

TEST_F(ActivityPagesTest, SignInCellsByDaysSigned) {
  struct Case {
    const char* what;
    std::optional<std::pair<double, double>> record;  // amount, lastSignTime
    std::string count;
    // Empty means that no cell at all may be highlighted.
    std::optional<double> highlighted;
    // Cells up to and including this day show the taken mark, later ones don't; 0 means none is
    // taken.
    double takenUpTo;
  };
  // The next day opens only if the last sign-in was on an earlier day. Five days signed with the
  // last four days back highlights day 6; the same five with the last one 60 seconds before noon
  // highlights nothing until tomorrow.
  const Case cases[] = {
      {"no record", std::nullopt, "已签到：0次", 1, 0},
      {"day 5 several days back", std::make_pair(5.0, kNoon - 4 * 86400), "已签到：5次", 6, 5},
      {"signed today", std::make_pair(5.0, kNoon - 60), "已签到：5次", std::nullopt, 5},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh app, or the sign record of the case before would still be in the
    // mirror. The pair stays balanced: the framework's own SetUp ran before the body and its
    // TearDown follows the last case.
    TearDown();
    SetUp();
    if (c.record) sign(c.record->first, c.record->second);
    auto& p = page<activity::UIActivityCheckIn>();
    EXPECT_EQ(label(p, "skName"), c.count) << c.what;
    auto cells = dayCells(p);
    // Without this an empty list would pass the loop below without checking a cell.
    ASSERT_FALSE(cells.empty()) << c.what;
    for (auto* cell : cells) {
      // The optional is tested before it is read, so a case without a highlighted day expects
      // false for every cell.
      EXPECT_EQ(shown(*cell, "sprHighlight"), c.highlighted && cell->day() == *c.highlighted)
          << c.what << " day " << cell->day();
      EXPECT_EQ(shown(*cell, "getIcon"), cell->day() <= c.takenUpTo) << c.what << " day " << cell->day();
    }
  }
}

TEST_F(ActivityPagesTest, EveryDaySignedMarksAllTakenNoneHighlighted) {
  // Every day is signed, the last one yesterday. Today is thus still unsigned, and the highlight
  // is missing because no day is left, not because today's sign-in is done.
  sign(signDays(), kNoon - 86400);
  auto& p = page<activity::UIActivityCheckIn>();
  for (auto* cell : dayCells(p)) {
    EXPECT_TRUE(shown(*cell, "getIcon")) << cell->day();
    EXPECT_FALSE(shown(*cell, "sprHighlight")) << cell->day();
  }
}

TEST_F(ActivityPagesTest, SignInTouchesOpenThePopupByModeAndTheOpenDayWaitsForTheServer) {
  // Days 1 to 5 are taken and the last sign-in was four days ago, so day 6 is the open one. Day 3
  // then opens mode 1 (already taken), day 9 mode 2 (still to come), and only day 6 asks the
  // server and ends in mode 0.
  sign(5, kNoon - 4 * 86400);
  auto& p = page<activity::UIActivityCheckIn>();
  p.touchDay(3);
  p.touchDay(9);
  step(0.1f);
  EXPECT_EQ(popups(), (std::vector<int>{1, 2}));
  EXPECT_TRUE(wire->sent(tag::Activity_SignIn).empty());

  p.touchDay(6);
  step(0.1f);
  // The wire notes a request as its tag number with the fields in brackets; a sign-in carries no
  // fields, as the server knows which day is next.
  EXPECT_EQ(wire->sent(tag::Activity_SignIn), (std::vector<std::string>{"1203[]"}));
  EXPECT_EQ(popups().size(), 2u) << "nothing before the reply";
  wire->serverSends(tag::Activity_SignIn, "");
  step(0.1f);
  EXPECT_EQ(popups(), (std::vector<int>{1, 2, 0}));
}

// With no sign record day 1 is open, so the touch sends a request and waits. Ending that wait
// without a reply must not run the step that opens the popup.
TEST_F(ActivityPagesTest, ARefusedSignInOpensNoPopup) {
  auto& p = page<activity::UIActivityCheckIn>();
  p.touchDay(1);
  app::MessageDelegate::UnWaitMsg(tag::Activity_SignIn);  // what MsgError does
  step(0.1f);
  EXPECT_TRUE(popups().empty());
}

TEST_F(ActivityPagesTest, SignedTodayTouchSendsNothingAndOpensPlain) {
  // Day 3 is next in line, but the last sign-in was a minute ago, so it is treated like any day
  // still to come: mode 2 and no request.
  sign(2, kNoon - 60);
  auto& p = page<activity::UIActivityCheckIn>();
  p.touchDay(3);
  step(0.1f);
  EXPECT_TRUE(wire->sent(tag::Activity_SignIn).empty());
  EXPECT_EQ(popups(), (std::vector<int>{2}));
}

TEST_F(ActivityPagesTest, DinnerTextsAndFoodByLevel) {
  struct Case {
    std::optional<double> level;
    std::string food;
  };
  // Level 0 gives 2025, the same amount DinnerTakes sees flown at level 1. Without a player record
  // there is no level to look up, and the page shows 0 instead of failing.
  const Case cases[] = {{0, "粮食：2025"}, {120, "粮食：368325"}, {std::nullopt, "粮食：0"}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    if (c.level) testsupport::syncRecord(mirror(), "player", 1, {{"level", Value(*c.level)}});
    auto& p = page<activity::UIActivityDinner>();
    EXPECT_EQ(label(p, "food"), c.food);
    EXPECT_EQ(label(p, "dinnerTime"), "整点在线时间：8:00 - 24:00");
    EXPECT_EQ(label(p, "rewardtime"), " 12:00-14:00 18:00-20:00");
  }
}

TEST_F(ActivityPagesTest, DinnerTakes) {
  // An acpointGetTime of 0 stands for never taken. Noon is the first moment of the 12:00-14:00
  // window, so this also checks that the window includes its start.
  testsupport::syncRecord(mirror(), "player", 1, {{"level", Value(1)}, {"acpointGetTime", Value(0)}});
  auto& p = page<activity::UIActivityDinner>();
  // Noon, never taken: the window is open.
  EXPECT_FALSE(shown(p, "lbdesc"));
  // The points are read through this optional further down, so the test stops here if the page
  // holds none.
  ASSERT_TRUE(p.rememberedPoints());
  // No dinner record and no full hour counted yet, so the page refuses by itself with a toast.
  p.takeFood();
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"需要整点时在线，才可领取"}));
  p.takeActionPoints();
  EXPECT_EQ(wire->sent(tag::Activity_GetActPointDrop).size(), 1u);
  p.takeActionPoints();  // while waiting: refused by the delegate
  EXPECT_EQ(wire->sent(tag::Activity_GetActPointDrop).size(), 1u);
  wire->serverSends(tag::Activity_GetActPointDrop, "");
  ASSERT_EQ(flights.size(), 1u);
  // A flight is noted as type, param and amount. The amount must be the one the page remembered,
  // so what flies matches what was offered.
  EXPECT_EQ(flights[0], (std::array<double, 3>{1, 8, *p.rememberedPoints()}));
  EXPECT_EQ(toastTexts().back(), "领取成功");

  auto acts = app_->manager<activity::ActivityManager>();
  // Gives the manager one dinner to take. A take the server accepts uses it up, which the check
  // for 0 below confirms.
  acts->dinnerTimes = 1;
  // Three takes today, one under the daily limit of four, so this take still goes out.
  testsupport::syncRecord(mirror(), "activitydinner", 1,
                          {{"getTimes", Value(3)}, {"times", Value(0)}, {"refreshTime", Value(kNoon - 60)}});
  p.takeFood();
  wire->serverSends(tag::Activity_Online_GetDinnerReward, "");
  ASSERT_EQ(flights.size(), 2u);
  EXPECT_EQ(flights[1], (std::array<double, 3>{1, 3, 2025}));
  EXPECT_EQ(acts->dinnerTimes, 0);

  // Four takes today reach the limit, and the page refuses although a dinner is left in times.
  testsupport::syncRecord(mirror(), "activitydinner", 1,
                          {{"getTimes", Value(4)}, {"times", Value(1)}, {"refreshTime", Value(kNoon - 60)}});
  p.takeFood();
  EXPECT_EQ(toastTexts().back(), "今日领取次数已满");
  // Yesterday's four takes count as none today.
  testsupport::syncRecord(mirror(), "activitydinner", 1,
                          {{"getTimes", Value(4)}, {"times", Value(1)}, {"refreshTime", Value(kNoon - 86400)}});
  // The old count no longer blocks, so the request goes out. The server's own text is floated, its
  // flag is false, and the flights stay at two.
  p.takeFood();
  wire->serverSends(tag::Activity_Online_GetDinnerReward, "还不行");
  EXPECT_EQ(toastTexts().back(), "还不行");
  EXPECT_FALSE(toasts.shown.back().second);
  EXPECT_EQ(flights.size(), 2u);
}

TEST_F(ActivityPagesTest, DailySalePackDiscountAndSoldOut) {
  struct Case {
    const char* what;
    std::optional<std::pair<double, double>> row;  // amount, refreshTime
    std::optional<std::string> gift;               // none: sold out
    std::string discount;
  };
  // Packs follow the number bought today: none shows pack 1, two show pack 3, five are sold out. A
  // count from another day is ignored. Noon less 28 days is 10 February, the same day of the month
  // as today, so comparing only the day number would wrongly find it sold out.
  const Case cases[] = {
      {"no row", std::nullopt, "每日特惠礼包1", "2折"},
      {"two bought today", std::make_pair(2.0, kNoon - 60), "每日特惠礼包3", "1.8折"},
      {"five today", std::make_pair(5.0, kNoon - 60), std::nullopt, ""},
      {"five yesterday", std::make_pair(5.0, kNoon - 86400), "每日特惠礼包1", "2折"},
      {"five a month ago on this day", std::make_pair(5.0, kNoon - 28 * 86400.0), "每日特惠礼包1", "2折"},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    if (c.row)
      testsupport::syncRecord(mirror(), "dailysell", 1,
                              {{"amount", Value(c.row->first)}, {"refreshTime", Value(c.row->second)}});
    // The count-down runs to the server's midnight, so the server clock has to be set before the
    // page is made.
    wire->serverClockAt(static_cast<std::int64_t>(kNoon));
    auto& p = page<activity::UIActivitySales>();
    EXPECT_EQ(shown(p, "nodeSoldout"), !c.gift) << c.what;
    EXPECT_EQ(shown(p, "nodeCanbuy"), c.gift.has_value()) << c.what;
    // The pack's texts belong to the buying state, so a sold-out case has nothing more to check.
    if (!c.gift) continue;
    EXPECT_EQ(label(p, "giftName"), *c.gift) << c.what;
    EXPECT_EQ(label(p, "discount"), c.discount) << c.what;
    EXPECT_EQ(p.itemViewAry().size(), 4u) << c.what;
    // Just over one second, so one tick has passed: twelve hours to midnight become 11:59:59.
    step(1.1f);
    EXPECT_EQ(label(p, "lastTime"), "刷新倒计时：11:59:59") << c.what << ": to the next server midnight";
  }
}

TEST_F(ActivityPagesTest, DailySalePaysOnlyWhatItCanAndFliesOnlyOnSuccess) {
  player(0, 10);  // 10 premium: pack 1 costs 100
  auto& p = page<activity::UIActivitySales>();
  p.buy();
  EXPECT_TRUE(wire->sent(tag::Activity_DailySellBuy).empty());
  EXPECT_TRUE(flights.empty());

  // The same page must see the new balance at the next tap, without being opened again.
  player(0, 1000);
  p.buy();
  wire->serverSends(tag::Activity_DailySellBuy, "已售罄");
  EXPECT_TRUE(flights.empty()) << "a refused purchase flies nothing";
  EXPECT_EQ(toastTexts().back(), "已售罄");
  EXPECT_FALSE(toasts.shown.back().second);

  // The refusal ended the wait, so the page may ask again; this time the pack's four items fly.
  p.buy();
  wire->serverSends(tag::Activity_DailySellBuy, "");
  EXPECT_EQ(flights.size(), 4u);
}

TEST_F(ActivityPagesTest, DailySaleWithoutAListPriceKeepsItsLayoutText) {
  // The managers' reader looks in files first, so the replacement must be in place before the page
  // asks for the table. With showValue 0 there is no price to take a discount from, and the
  // layout's placeholder stays unfilled.
  files["config/activity/dailysell/dailysell"] =
      R"({ {id = 1, worldLevel = 0, desc = "x", cyType = 1, cyValue = 100, showValue = 0,
            dropList = {{type = 1, param = 6, amount = 5, const = true, randamount = 0}}} })";
  auto& p = page<activity::UIActivitySales>();
  EXPECT_EQ(label(p, "discount"), "{1}折");
}

TEST_F(ActivityPagesTest, FirstPaymentButtonByPaymentAndClaim) {
  struct Case {
    const char* what;
    double payment;
    std::optional<double> claimed;
    bool button;
    std::string text;
  };
  // The payment decides the caption and the claim record decides whether the button shows. A
  // claimed reward therefore keeps the claim caption on a hidden button.
  const Case cases[] = {
      {"never paid", 0, std::nullopt, true, "充 值"},
      {"paid, not claimed", 600, std::nullopt, true, "领 奖"},
      {"paid and claimed", 600, 1, false, "领 奖"},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    player(c.payment, 0);
    if (c.claimed) testsupport::syncRecord(mirror(), "firstpay", 1, {{"amount", Value(*c.claimed)}});
    auto& p = page<activity::UIFirstBlood>();
    EXPECT_EQ(shown(p, "btPurchase"), c.button) << c.what;
    EXPECT_EQ(label(p, "lbdesc"), c.text) << c.what;
    for (double i = 1; i <= 4; ++i) EXPECT_TRUE(shown(p, "ndReward", i)) << c.what << i;
  }
}

TEST_F(ActivityPagesTest, NeverPaidOpensTheStoreForTheFirstPayment) {
  player(0, 0);
  auto& p = page<activity::UIFirstBlood>();
  p.touch();
  step(0.5f);
  activity::UIPurchase* store = nullptr;
  // Touching without a payment opens the store on the scene instead of sending a claim, so the
  // store is looked for among the scene's children.
  for (const auto& c : scene_->getChildren())
    if (auto* s = dynamic_cast<activity::UIPurchase*>(c.get())) store = s;
  ASSERT_TRUE(store);
  EXPECT_EQ(store->type(), 3);
}

TEST_F(ActivityPagesTest, AClaimFliesCurrencyAndItemsAndRevealsTheHero) {
  // Paid and without a firstpay record, so the claim is open.
  player(600, 0);
  auto& p = page<activity::UIFirstBlood>();
  p.touch();
  p.touch();  // a second tap while waiting sends nothing
  EXPECT_EQ(wire->sent(tag::Activity_FirstPay).size(), 1u);
  wire->serverSends(tag::Activity_FirstPay, "");
  step(0.1f);
  // The flights come in reward order: item 100 once, then 60 and 30000 of two currencies. The hero
  // is not among them; it goes to the reveal.
  EXPECT_EQ(flights, (std::vector<std::array<double, 3>>{{4, 100, 1}, {1, 8, 60}, {1, 2, 30000}}));
  // No firstpay record has been synced, so the page hides the button on the reply alone.
  EXPECT_FALSE(shown(p, "btPurchase"));
  ASSERT_EQ(RevealStandIn::made.size(), 1u);
  // The reveal gets a table carrying the hero's template id first, then the number 1.
  EXPECT_EQ(app::numberField(RevealStandIn::made[0][0], "tmplid"), 514);
  EXPECT_EQ(RevealStandIn::made[0][1], Value(1));
  EXPECT_EQ(toastTexts().back(), "兑换成功");
  EXPECT_TRUE(toasts.shown.back().second);
}

TEST_F(ActivityPagesTest, ARefusedClaimFloatsAndChangesNothing) {
  player(600, 0);
  auto& p = page<activity::UIFirstBlood>();
  p.touch();
  wire->serverSends(tag::Activity_FirstPay, "不能领取");
  EXPECT_TRUE(flights.empty());
  EXPECT_TRUE(shown(p, "btPurchase"));
  EXPECT_EQ(toastTexts().back(), "不能领取");
  EXPECT_FALSE(toasts.shown.back().second);
  EXPECT_TRUE(RevealStandIn::made.empty());
}

TEST_F(ActivityPagesTest, PagePictures) {
  struct Shot {
    const char* file;
    // A function rather than a page, because each page must be made after the restart in the loop;
    // one made while the table was built would belong to an app already torn down.
    std::function<app::ViewBase&()> make;
  };
  const Shot shots[] = {
      {"activity_checkin.png", [this]() -> app::ViewBase& { return page<activity::UIActivityCheckIn>(); }},
      {"activity_dinner.png", [this]() -> app::ViewBase& { return page<activity::UIActivityDinner>(); }},
      {"activity_sales.png", [this]() -> app::ViewBase& { return page<activity::UIActivitySales>(); }},
      {"activity_firstblood.png", [this]() -> app::ViewBase& { return page<activity::UIFirstBlood>(); }},
  };
  for (const Shot& s : shots) {
    TearDown();
    SetUp();
    // Skipping returns from the whole test, so without a GL context the remaining shots are left
    // out too.
    if (!startPicture({70, 110, 80})) GTEST_SKIP() << "no GL context: " << error();
    // Paid and with premium currency, so the first payment page is drawn in its claim state.
    player(600, 1000);
    app::ViewBase& v = s.make();
    v.setPosition({148, 50});
    testsupport::settleLoads();
    step(0.5f);
    shoot(s.file);
    // At the offset it was given, the page must not run past the right or top edge of the screen.
    const engine::Rect box = testsupport::worldBox(v);
    EXPECT_LE(box.maxX(), visible().width) << s.file;
    EXPECT_LE(box.maxY(), visible().height) << s.file;
  }
}

}  // namespace
