// The academy: the scene and its host (the holder, the tabs made anew, the
// dots from the pages' classes, the renewal grid), and the shop tab (slots
// by itemIdx, prices, units left, sold-out marks, discounts, the two
// countdowns asking once per daily renewal, buying with its reward, and the
// refresh behind a confirmation the player may tick away).

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/viewstack.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/tab.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/barrack/renewalgrid.hpp"
#include "app/views/barrack/barrackscene.hpp"
#include "app/views/barrack/registration.hpp"
#include "app/views/barrack/uibarrackdrawshop.hpp"
#include "app/views/base/alertview.hpp"
#include "app/views/shop/uibarrackdrawexchange.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/shop/shopview_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/touches.hpp"

namespace {

using barrack::BarrackDraw;
using barrack::BarrackScene;
using barrack::BEGIN_TIME;
using barrack::UIBarrackDrawShop;
using core::Value;
namespace tag = native::MSG_TAG;

// Runs the academy's scene, its tabbed host and its shop page on small made-up price tables and a
// clock the tests set. A test pushes a shop record and its goods, makes the view, then taps, lets
// seconds pass or plays the server's answer. Results are read from the nodes drawn, the requests
// sent, the popups opened and the toasts shown. Goods refer to the shop by its record id 30, while
// requests name the shop type 3.
constexpr double kDay = 86400;

// Every test starts with 1000 gold and 1000 soldierium, so a purchase fails only where a test
// lowers the amount or has the server refuse.
class Academy : public shoptest::ShopViews {
 protected:
  void SetUp() override {
    // Small tables are used so that the expected prices can be worked out by hand: 3101 costs 50
    // plus 10 for each one already bought, and a fixed 20 as its second cost.
    files_ = {
        // a limit of 5 with two cost entries
        {"config/shopitem/3101",
         "{id = 3101, dropType = 4, dropParam = 1101, dropAmount = 1, buyAmount = 5,"
         " cost = {{cyType = 1, cyValue = 50, valueGrow = 10}, {cyType = 10, cyValue = 20, valueGrow = 0}}}"},
        // ten of an ordinary item
        {"config/shopitem/3102",
         "{id = 3102, dropType = 4, dropParam = 1201, dropAmount = 10, buyAmount = 0,"
         " cost = {{cyType = 1, cyValue = 30, valueGrow = 0}}}"},
        // a chest of the silver look, and one of no look
        {"config/shopitem/3103",
         "{id = 3103, dropType = 4, dropParam = 5401, dropAmount = 1, buyAmount = 0,"
         " cost = {{cyType = 1, cyValue = 100, valueGrow = 0}}}"},
        {"config/shopitem/3104",
         "{id = 3104, dropType = 4, dropParam = 201, dropAmount = 1, buyAmount = 0,"
         " cost = {{cyType = 1, cyValue = 100, valueGrow = 0}}}"},
        {"config/shoptype/shop",
         "{{refreshHour = 0}, {refreshHour = 0}, {refreshHour = 0, refreshCost = 30, refreshCostGrow = 10},"
         " {refreshHour = 0, refreshCost = 20, refreshCostGrow = 10}}"},
    };
    ShopViews::SetUp();
    app::registerUIAlert();
    barrack::registerBarrackViews();
    for (const char* icon : {"icon/item/5301.png", "icon/item/5302.png", "icon/item/163.png", "icon/item/201.png"})
      writePng(icon);
    row("player", 1, {{"gold", Value(1000)}, {"soldierium", Value(1000)}});
    // One hour past a renewal, away from the grid's points, so that no countdown ends by chance
    // during a test that is not about time.
    now_ = BEGIN_TIME + kDay * 100 + 3600;
  }
  // The record's id is 30 and its shop type 3. The type picks the third row of the shop table,
  // with a refresh cost of 30.
  void shop() { row("barrackshop", 30, {{"tmplId", Value(3)}}); }
  // Puts one sold article into slot idx. A sale of 0 means no discount, and a limit of 0 means no
  // limit. Leaving out the limit gives 5 for 3101 and 0 for the others, so passing 0 differs from
  // passing nothing. Calling again with the same id updates the record, as a push would.
  void goods(double id, double idx, double tmpl, double bought = 0, double sale = 0, double limit = -1) {
    std::map<std::string, Value> f = {{"shopId", Value(30)},
                                      {"itemIdx", Value(idx)},
                                      {"tmplId", Value(tmpl)},
                                      {"amount", Value(bought)},
                                      {"sale", Value(sale)}};
    // The server's record carries the limit of its template unless told.
    f["buyAmount"] = Value(limit >= 0 ? limit : tmpl == 3101 ? 5 : 0);
    row("barrackItem", id, f);
  }
  // Makes the shop page without its host, so requests and popups come from the page alone. Goods
  // may be put in before or after this call.
  UIBarrackDrawShop& tab(double type = 3) {
    auto& t = make<UIBarrackDrawShop>(UIBarrackDrawShop::kViewName, {Value(type)});
    scene_->addChild(&t);
    return t;
  }
  static engine::Node* slot(engine::Node& t, int n) { return app::ViewUtil::BoundNode(t, "lyShopItem", n); }
  // A null node gives null back, so lookups can be nested without a check at each step.
  static engine::Node* in(engine::Node* n, const char* name) {
    return n ? app::ViewUtil::BoundNode(*n, name) : nullptr;
  }
  static engine::Node* costRow(engine::Node* s, int i) {
    return s ? app::ViewUtil::BoundNode(*s, "lyCost", i) : nullptr;
  }
  // Hidden alerts are left out, so an empty result means the player sees no question.
  std::vector<app::UIAlert*> alertsOnScene() const {
    std::vector<app::UIAlert*> out;
    for (const core::Ref<engine::Node>& c : scene_->getChildren())
      if (auto* a = dynamic_cast<app::UIAlert*>(c.get()); a && a->isVisible()) out.push_back(a);
    return out;
  }
  // Returns void because ASSERT_NE needs that. A failed lookup ends only this helper; the calling
  // test runs on and is marked as failed.
  static void press(engine::Node& view, const char* name) {
    engine::Node* n = app::ViewUtil::BoundNode(view, name);
    ASSERT_NE(n, nullptr) << name;
    testsupport::tapMiddle(*n);
  }
};

// ---- the host ----

TEST_F(Academy, TheSceneHoldsTheHostBelowItsHolderAndClosesToTheRoot) {
  shop();
  auto& s = make<BarrackScene>(BarrackScene::kViewName);
  scene_->addChild(&s);
  engine::Node* holder = app::ViewUtil::BoundNode(s, "nodeDraw", 1);
  ASSERT_NE(holder, nullptr);
  BarrackDraw* host = nullptr;
  // The host is found by its type among the holder's children, as the scene offers no accessor
  // here.
  for (const core::Ref<engine::Node>& c : holder->getChildren())
    if (auto* d = dynamic_cast<BarrackDraw*>(c.get())) host = d;
  ASSERT_NE(host, nullptr);
  // A negative order draws the host before the holder's own content, so what the layout puts in
  // the holder stays on top.
  EXPECT_EQ(host->getLocalZOrder(), -1);
  EXPECT_EQ(host->shopType(), 3);
  EXPECT_NE(dynamic_cast<UIBarrackDrawShop*>(host->page()), nullptr);
  int popped = 0;
  // Counts the jumps to the root view instead of making them; one press of the close button must
  // give exactly one.
  app::ViewStack::setPopToRoot([&] { ++popped; });
  press(s, "btnClose");
  EXPECT_EQ(popped, 1);
}

TEST_F(Academy, TheShopTypeChoosesTheFirstTabAndEachChoiceMakesThePageAnew) {
  struct Case {
    std::vector<Value> args;
    const char* page;  // nullptr: none
  };
  // The second argument is the shop type. None given means 3 and the shop tab, 4 means the
  // exchange tab. Types 5 and 2 belong to no tab, so no page is made and the chosen index stays 0.
  for (const Case& c :
       {Case{{}, UIBarrackDrawShop::kViewName}, Case{{Value(), Value(4)}, "barrack.uibarrackdrawexchange"},
        Case{{Value(), Value(5)}, nullptr}, Case{{Value(), Value(2)}, nullptr}}) {
    auto& d = make<BarrackDraw>(BarrackDraw::kViewName, c.args);
    scene_->addChild(&d);
    auto* page = dynamic_cast<app::ViewBase*>(d.page());
    if (!c.page) {
      EXPECT_EQ(page, nullptr);
      EXPECT_EQ(d.tab()->GetIdx(), 0);
      continue;
    }
    ASSERT_NE(page, nullptr) << c.page;
    EXPECT_EQ(page->getName(), c.page);
  }
  // The hosts made in the loop have sent their own requests, which must not be counted below.
  wire.trace.clear();
  auto& d = make<BarrackDraw>(BarrackDraw::kViewName, {Value(), Value(3)});
  scene_->addChild(&d);
  // Holding the first page keeps its memory in use. A new page can then never get the same
  // address, and the comparisons of pointers below mean what they say.
  core::Ref<engine::Node> first(d.page());
  auto* bt1 = dynamic_cast<engine::ui::Button*>(app::ViewUtil::BoundNode(d, "btTab", 1));
  auto* bt2 = dynamic_cast<engine::ui::Button*>(app::ViewUtil::BoundNode(d, "btTab", 2));
  d.tab()->ClickTabButton(bt1);
  EXPECT_EQ(d.page(), first.get()) << "the chosen tab again does nothing";
  d.tab()->ClickTabButton(bt2);
  d.tab()->ClickTabButton(bt1);
  EXPECT_NE(d.page(), first.get());
  EXPECT_EQ(first->getParent(), nullptr);
  // One request when the host was made and one on coming back to the first tab. The repeated tap
  // on the chosen tab adds none.
  EXPECT_EQ(sent(tag::BarrackShop_Request).size(), 2u) << "a fresh shop page asks again";
  EXPECT_EQ(sent(tag::Shop_Request).size(), 1u);
}

TEST_F(Academy, TheDotsStayOffAndFollowThePagesClasses) {
  auto& d = make<BarrackDraw>(BarrackDraw::kViewName);
  scene_->addChild(&d);
  for (int i = 1; i <= 2; ++i)
    EXPECT_FALSE(visible(app::ViewUtil::BoundNode(*app::ViewUtil::BoundNode(d, "btTab", i), "imgDot"))) << i;
  EXPECT_FALSE(BarrackDraw::IsHaveDot());
  // The host has a page class of its own, so a view outside the academy can ask for its dot
  // without making the host.
  const app::Tab::PageClass* bar = app::Tab::pageClass(BarrackDraw::kViewName);
  ASSERT_NE(bar, nullptr) << "the world-map bar reads the host's class";
  ASSERT_TRUE(bar->IsHaveDot);
  EXPECT_FALSE(bar->IsHaveDot());
  EXPECT_EQ(d.call("IsHaveDot", core::Args{}).truthy(), false);
  // The by-name call must take stray arguments without minding them.
  const Value junk[] = {Value(3), Value("x")};
  EXPECT_EQ(d.call("IsHaveDot", core::Args(junk, 2)).truthy(), false);
  // A page class that tells of something new lights its tab and the bar.
  app::Tab::setPageClass(BarrackDraw::kShopPage, {.IsHaveDot = [] { return true; }, .ListenTag = nullptr});
  // A new host is made, since the one above drew its dots with the old page class.
  auto& lit = make<BarrackDraw>(BarrackDraw::kViewName);
  scene_->addChild(&lit);
  EXPECT_TRUE(visible(app::ViewUtil::BoundNode(*app::ViewUtil::BoundNode(lit, "btTab", 1), "imgDot")));
  // Only the first tab's class reports something new, so the second stays dark, while the host's
  // own answer becomes true as soon as one tab has a dot.
  EXPECT_FALSE(visible(app::ViewUtil::BoundNode(*app::ViewUtil::BoundNode(lit, "btTab", 2), "imgDot")));
  EXPECT_TRUE(bar->IsHaveDot());
}

TEST_F(Academy, TheRenewalGridAtAndAroundItsPoints) {
  // Points lie at BEGIN_TIME plus whole multiples of the interval. Exactly on a point, previous
  // and next are both that point; one second later, next moves on a full interval. The last case
  // lies before BEGIN_TIME: one second earlier must round down to BEGIN_TIME less a day, where
  // cutting towards zero would give BEGIN_TIME itself.
  struct Case {
    double now, interval, previous, next;
  };
  const Case cases[] = {
      {BEGIN_TIME + kDay * 10, kDay, BEGIN_TIME + kDay * 10, BEGIN_TIME + kDay * 10},
      {BEGIN_TIME + kDay * 10 - 1, kDay, BEGIN_TIME + kDay * 9, BEGIN_TIME + kDay * 10},
      {BEGIN_TIME + kDay * 10 + 1, kDay, BEGIN_TIME + kDay * 10, BEGIN_TIME + kDay * 11},
      {BEGIN_TIME + 2 * kDay + 1, 2 * kDay, BEGIN_TIME + 2 * kDay, BEGIN_TIME + 4 * kDay},
      {BEGIN_TIME - 1, kDay, BEGIN_TIME - kDay, BEGIN_TIME},
  };
  for (const Case& c : cases) {
    now_ = c.now;
    // The host and the shop page each offer the calculation, and both must give the same result.
    EXPECT_EQ(BarrackDraw::GetPreRefreshTime(c.interval), c.previous) << c.now;
    EXPECT_EQ(UIBarrackDrawShop::GetPreRefreshTime(c.interval), c.previous) << c.now;
    EXPECT_EQ(UIBarrackDrawShop::GetNextRefreshTime(c.interval), c.next) << c.now;
  }
}

// ---- the shop tab ----

TEST_F(Academy, TheTabAsksForItsShopAndWaitsForThePush) {
  auto& t = tab();
  EXPECT_EQ(sent(tag::BarrackShop_Request),
            (std::vector<std::string>{std::to_string(tag::BarrackShop_Request) + "[3]"}));
  // The page does not block on this request; the goods arrive later as a push.
  EXPECT_FALSE(app::MessageDelegate::isWaiting(tag::BarrackShop_Request));
  EXPECT_TRUE(visible(slot(t, 1))) << "the slots keep their layout state";
  shop();
  // Only slot 2 gets an article, so the first push has to hide slot 1 as well as fill slot 2.
  goods(41, 2, 3102);
  frames(2);
  EXPECT_FALSE(visible(slot(t, 1)));
  EXPECT_TRUE(visible(slot(t, 2)));
}

// A server may count past the limit or send a "discount" of 100% or more:
// nothing is left then, and no badge offers a price at or above the full one.
TEST_F(Academy, OddServerCountsAndSalesReadSanely) {
  shop();
  // 5 less 11 would be -6; the count left stops at 0, and the slot is sold out.
  goods(41, 1, 3101, 11);      // 11 bought of 5
  goods(42, 2, 3102, 0, 150);  // "15折"
  goods(43, 3, 3102, 0, 100);  // "10折": the full price
  goods(44, 4, 3102, 0, 95);
  auto& t = tab();
  struct Case {
    int n;
    const char* left;  // nullptr: hidden
    const char* sale;  // nullptr: hidden
  } cases[] = {{1, "剩余0次", nullptr}, {2, nullptr, nullptr}, {3, nullptr, nullptr}, {4, nullptr, "9.5折"}};
  for (const Case& c : cases) {
    engine::Node* s = slot(t, c.n);
    ASSERT_NE(s, nullptr) << c.n;
    EXPECT_EQ(visible(in(s, "lbAmt")), c.left != nullptr) << c.n;
    if (c.left) {
      EXPECT_EQ(textOf(in(s, "lbAmt")), c.left) << c.n;
    }
    EXPECT_EQ(visible(in(s, "lySale")), c.sale != nullptr) << c.n;
    if (c.sale) {
      EXPECT_EQ(textOf(in(s, "lbSale")), c.sale) << c.n;
    }
  }
  EXPECT_TRUE(visible(in(slot(t, 1), "imgEmpty"))) << "sold out";
}

TEST_F(Academy, EachSlotShowsItsGoods) {
  shop();
  goods(41, 1, 3101, 2);        // 3 of 5 left, two price rows
  goods(43, 3, 3101, 5);        // sold out
  goods(44, 4, 3102, 0, 80);    // ten, discounted
  // An article whose template cannot be found leaves its slot hidden, just like a slot with no
  // article at all.
  goods(45, 5, 3999);           // no template
  goods(46, 6, 3102, 0, 0, 0);  // no limit, no discount
  goods(47, 99, 3102);          // no slot for it
  // The record's limit of 3 wins over the 5 in the template, so 剩余3次 is shown with nothing bought
  // yet.
  goods(48, 7, 3101, 0, 0, 3);  // the record's own limit
  auto& t = tab();
  struct Case {
    int n;
    bool shown;
    const char* left;  // nullptr: hidden
    bool soldOut;
    const char* sale;  // nullptr: hidden
    std::vector<const char*> prices;
  };
  // With 2 bought, the first price is 50 + 2 x 10 = 70; with 5 bought it is 100. The second cost
  // has a growth of 0 and stays at 20. A sale of 80 shows as 8折, but the 30 on the price row stays
  // as it is.
  const Case cases[] = {
      {1, true, "剩余3次", false, nullptr, {"70", "20"}},
      {2, false, nullptr, false, nullptr, {}},
      {3, true, "剩余0次", true, nullptr, {"100", "20"}},
      {4, true, nullptr, false, "8折", {"30"}},
      {5, false, nullptr, false, nullptr, {}},
      {6, true, nullptr, false, nullptr, {"30"}},
      {7, true, "剩余3次", false, nullptr, {"50", "20"}},
  };
  for (const Case& c : cases) {
    engine::Node* s = slot(t, c.n);
    ASSERT_NE(s, nullptr) << c.n;
    EXPECT_EQ(visible(s), c.shown) << c.n;
    if (!c.shown) continue;
    EXPECT_EQ(visible(in(s, "lbAmt")), c.left != nullptr) << c.n;
    if (c.left) {
      EXPECT_EQ(textOf(in(s, "lbAmt")), c.left) << c.n;
    }
    EXPECT_EQ(visible(in(s, "imgEmpty")), c.soldOut) << c.n;
    EXPECT_EQ(app::ColorUtil::isGray(*in(s, "lyBg")), c.soldOut) << c.n;
    EXPECT_EQ(visible(in(s, "lySale")), c.sale != nullptr) << c.n;
    if (c.sale) {
      EXPECT_EQ(textOf(in(s, "lbSale")), c.sale) << c.n;
    }
    // Both rows are checked, so an article with one price must also hide the second row.
    for (int i = 1; i <= 2; ++i) {
      const bool has = i <= static_cast<int>(c.prices.size());
      EXPECT_EQ(visible(costRow(s, i)), has) << c.n << " row " << i;
      if (has) {
        EXPECT_EQ(textOf(in(costRow(s, i), "lbVal")), c.prices[i - 1]) << c.n << " row " << i;
      }
    }
  }
  EXPECT_EQ(textOf(in(slot(t, 4), "lbName")), textOf(in(slot(t, 6), "lbName")));
  // 3102 gives ten a unit and its name says so; 3101 gives one and its name carries no count.
  EXPECT_NE(textOf(in(slot(t, 4), "lbName")).find("x10"), std::string::npos) << textOf(in(slot(t, 4), "lbName"));
  EXPECT_EQ(textOf(in(slot(t, 1), "lbName")).find("x"), std::string::npos);
  // A sold-out slot takes no tap; another opens the amount dialog.
  t.tapSlot(3);
  t.tapSlot(2);
  EXPECT_TRUE(views.opened.empty());
  t.tapSlot(1);
  EXPECT_EQ(opened(), std::vector<std::string>{UIBarrackDrawShop::kBuyView});
}

TEST_F(Academy, TheCountdownsRunToTheirGridAndTheDailyOneAsksOncePerRenewal) {
  const double point = BEGIN_TIME + 2 * kDay * 50;  // a point of both grids
  // Two seconds before the point, so that the last second and the renewal itself can each be
  // stepped through.
  now_ = point - 2;
  shop();
  goods(41, 1, 3102);
  // Cleared before the page is made, so the count starts with the request it sends on creation.
  wire.trace.clear();
  auto& t = tab();
  passSeconds(1);
  EXPECT_EQ(textOf(app::ViewUtil::BoundNode(t, "lbRefreshTime")), "00:00:01");
  EXPECT_EQ(sent(tag::BarrackShop_Request).size(), 1u) << "on create";
  // At the renewal the daily countdown ends and asks.
  passSeconds(1);
  EXPECT_EQ(sent(tag::BarrackShop_Request).size(), 2u);
  // Every push at that instant restarts the countdown to the same instant: no more asks.
  for (double bought : {1, 2}) {
    // The bought count changes each time, so every push really alters the record and makes the
    // page draw again.
    goods(41, 1, 3102, bought);
    frames(2);
  }
  EXPECT_EQ(sent(tag::BarrackShop_Request).size(), 2u);
  // A second later both count to their next points.
  passSeconds(1);
  goods(41, 1, 3102, 3);
  frames(2);
  passSeconds(1);
  // Two seconds after the point, 172800 - 2 seconds are left for the rare goods and 86400 - 2 for
  // the daily ones.
  EXPECT_EQ(textOf(app::ViewUtil::BoundNode(t, "rareRefreshTime")), "47:59:58");
  EXPECT_EQ(textOf(app::ViewUtil::BoundNode(t, "lbRefreshTime")), "23:59:58");
  EXPECT_EQ(sent(tag::BarrackShop_Request).size(), 2u);
}

TEST_F(Academy, BuyingSendsTheAmountAndShowsTheRewardByKind) {
  struct Case {
    const char* what;
    double tmpl, amount;
    std::string reply;
    std::vector<std::string> opened;
  };
  const Case cases[] = {
      {"ten of an ordinary item, three times", 3102, 3, "", {UIBarrackDrawShop::kRewardView}},
      {"the silver chest", 3103, 1, "", {UIBarrackDrawShop::kChestView}},
      {"a chest of no look", 3104, 1, "", {UIBarrackDrawShop::kBagGetView}},
      {"refused", 3102, 1, "金币不足", {}},
  };
  for (const Case& c : cases) {
    // Each case starts from empty records, so articles and rewards of the case before cannot show
    // up in this one.
    data().resetData();
    row("player", 1, {{"gold", Value(1000)}});
    // What the server dropped: two of 1105. The chest view has to show this record and not the
    // article bought.
    row("tempdrop", 1, {{"droptype", Value(4)}, {"dropparam", Value(1105)}, {"dropamount", Value(2)}});
    shop();
    goods(41, 1, c.tmpl);
    views.opened.clear();
    toasts.shown.clear();
    wire.trace.clear();
    auto& t = tab();
    t.tapSlot(1);
    ASSERT_EQ(views.opened.size(), 1u) << c.what;
    ASSERT_EQ(views.opened[0].args.size(), 2u);
    // The popup gets one table: the record's own id together with the template's drop fields.
    EXPECT_EQ(app::numberField(views.opened[0].args[0], "dataId"), 41) << "the merged goods";
    EXPECT_EQ(app::numberField(views.opened[0].args[0], "dropType"), 4) << "over its template";
    const Value n(c.amount);
    // Plays the amount dialog's confirmation by calling the callback it was given with the chosen
    // amount.
    views.opened[0].args[1].callableRef()->call(core::Args(&n, 1));
    // Forgets the amount dialog, so what is opened from here on is due to the server's answer.
    views.opened.clear();
    EXPECT_EQ(sent(tag::BarrackShop_ItemBuy), (std::vector<std::string>{std::to_string(tag::BarrackShop_ItemBuy) +
                                                                        "[41," + core::formatNumber(c.amount) + "]"}))
        << c.what;
    EXPECT_TRUE(app::MessageDelegate::isWaiting(tag::BarrackShop_ItemBuy));
    // An empty reply means success. Any other text is a refusal and appears as the toast.
    answer(tag::BarrackShop_ItemBuy, c.reply);
    frames(1);
    EXPECT_EQ(opened(), c.opened) << c.what;
    ASSERT_EQ(toasts.shown.size(), 1u) << c.what;
    EXPECT_EQ(toasts.shown[0].first, c.reply.empty() ? "购买成功" : c.reply);
    EXPECT_EQ(toasts.shown[0].second, c.reply.empty());
    // A refused purchase opens nothing, so there are no arguments to look at.
    if (c.opened.empty()) continue;
    // A copy, because the list of opened views is cleared further down while these arguments, the
    // callback among them, are still needed.
    const std::vector<Value> args = views.opened[0].args;
    if (c.opened[0] == UIBarrackDrawShop::kRewardView) {
      const Value entry = args[0].asTable().get(1.0);
      // The reward is units bought times the template's dropAmount: 3 x 10 = 30.
      EXPECT_EQ(app::numberField(entry, "amount"), 30) << "ten a unit, three units";
    } else if (c.opened[0] == UIBarrackDrawShop::kChestView) {
      EXPECT_EQ(core::toDisplayText(args[0]), "ui/barrack/barrack_draw_baoxiang_yin");
      EXPECT_EQ(app::numberField(args[1].asTable().get(1.0), "param"), 1105);
      views.opened.clear();
      // The chest view is handed the next step as its third argument. Calling it stands for the
      // end of the chest's animation, and only then does the popup with the items open.
      args[2].callableRef()->call({});
      EXPECT_EQ(opened(), std::vector<std::string>{UIBarrackDrawShop::kBagGetView}) << "the popup after the chest";
    }
  }
}

TEST_F(Academy, TheChestLooksByIcon) {
  // 161 and 165 are left out on purpose: neighbours of the known icons must give no look, shown
  // here as "-".
  const std::map<double, const char*> looks = {{162, "tong"}, {163, "yin"}, {164, "jin"}, {168, "f"}};
  for (double icon : {161.0, 162.0, 163.0, 164.0, 165.0, 168.0}) {
    auto it = looks.find(icon);
    EXPECT_EQ(UIBarrackDrawShop::chestLook(icon).value_or("-"), it == looks.end() ? "-" : it->second) << icon;
  }
}

TEST_F(Academy, TheRefreshAsksUntilTheTickAndShortGoldSendsNothing) {
  shop();
  auto& t = tab();
  ASSERT_EQ(t.refreshCost(), 30);
  EXPECT_EQ(textOf(app::ViewUtil::BoundNode(t, "lbCostVal")), "30");
  t.pressRefresh();
  auto shown = alertsOnScene();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(sent(tag::BarrackShop_Refresh).empty());
  // The tick alone sends nothing; it is taken up together with the confirmation that follows.
  press(*shown[0], "lySkipTag");
  press(*shown[0], "btSure");
  EXPECT_EQ(sent(tag::BarrackShop_Refresh),
            (std::vector<std::string>{std::to_string(tag::BarrackShop_Refresh) + "[3]"}));
  // The first refresh is answered before the next press, so the second is tried with no reply
  // outstanding.
  answer(tag::BarrackShop_Refresh, "");
  frames(30);
  t.pressRefresh();
  EXPECT_TRUE(alertsOnScene().empty()) << "ticked: no more asking";
  EXPECT_EQ(sent(tag::BarrackShop_Refresh).size(), 2u);
  answer(tag::BarrackShop_Refresh, "");
  // One short of the price of 30. The count must stay at the two requests sent before.
  row("player", 1, {{"gold", Value(29)}});
  t.pressRefresh();
  EXPECT_EQ(sent(tag::BarrackShop_Refresh).size(), 2u);
}

TEST_F(Academy, WithoutAShopTypeRowNoRefreshPriceShowsAndTheTapDoesNothing) {
  // The table is replaced before the page is made. It has a single row, so shop type 3 finds none
  // and has no refresh price.
  files_["config/shoptype/shop"] = "{{refreshHour = 0}}";
  auto& t = tab();
  EXPECT_FALSE(t.refreshCost());
  EXPECT_FALSE(visible(app::ViewUtil::BoundNode(t, "lbCostVal")));
  t.pressRefresh();
  EXPECT_TRUE(alertsOnScene().empty());
  EXPECT_TRUE(sent(tag::BarrackShop_Refresh).empty());
}

TEST_F(Academy, TheBagButtonOpensTheBagOnItsSecondPage) {
  auto& t = tab();
  press(t, "gotoViewBag");
  ASSERT_EQ(opened(), std::vector<std::string>{UIBarrackDrawShop::kBagView});
  EXPECT_EQ(views.opened[0].args[0].numberOr(0), 2);
}

// As the player sees it: a sold-out slot, a discount, a hidden slot.
TEST_F(Academy, PictureOfTheShopTab) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  shop();
  // Slot 5 gets no article and stays hidden, slot 3 is sold out, and slots 4 and 8 carry
  // discounts, so the picture holds each state of a slot.
  goods(41, 1, 3101, 2);
  goods(42, 2, 3103);
  goods(43, 3, 3101, 5);
  goods(44, 4, 3102, 0, 80);
  goods(46, 6, 3102);
  goods(47, 7, 3101);
  goods(48, 8, 3102, 0, 50);
  auto& s = make<BarrackScene>(BarrackScene::kViewName);
  scene_->addChild(&s);
  // One tick of the clock puts the running countdown texts into the picture.
  passSeconds(1);
  frames(40);
  EXPECT_TRUE(testsupport::drawnOver(testsupport::shootPicture(made, "barrack_shop.png"), s)) << "the shop tab";
}

TEST_F(Academy, PictureOfTheExchangeTab) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  // The exchange tab reads shop and shopitem records, not the academy's own, so both are put in
  // here under shop 4.
  row("shop", 4, {{"tmplId", Value(4)}, {"refreshTime", Value(now_ - 3600)}});
  row("shopitem", 51, {{"tmplId", Value(3102)}, {"shopId", Value(4)}});
  auto& s = make<BarrackScene>(BarrackScene::kViewName);
  scene_->addChild(&s);
  BarrackDraw* host = nullptr;
  for (const core::Ref<engine::Node>& c : app::ViewUtil::BoundNode(s, "nodeDraw", 1)->getChildren())
    if (auto* d = dynamic_cast<BarrackDraw*>(c.get())) host = d;
  ASSERT_NE(host, nullptr);
  host->tab()->ClickTabButton(dynamic_cast<engine::ui::Button*>(app::ViewUtil::BoundNode(*host, "btTab", 2)));
  passSeconds(1);
  frames(40);
  // Makes sure the second tab really holds the exchange page; a picture with something drawn in it
  // would not prove that.
  EXPECT_NE(dynamic_cast<shop::UIBarrackdrawExchange*>(host->page()), nullptr);
  EXPECT_TRUE(testsupport::drawnOver(testsupport::shootPicture(made, "barrack_exchange_tab.png"), s))
      << "the exchange tab";
}

}  // namespace
