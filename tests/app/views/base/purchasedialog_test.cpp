// The purchase and item-use dialogs over the real currency, cost, shop,
// item, hero and drop models (the shop items, items and heroes written by
// each test):
// growing prices, limits, MAX and shortages as one table, the sold-out and
// missing-template cases, and the close that starts before each callback.

#include "app/controls/common/localization.hpp"
#include "app/views/base/purchasedialog.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/uialertbuy.hpp"
#include "app/views/base/uialertitembuy.hpp"
#include "app/views/base/uialertlackofmoney.hpp"
#include "app/views/base/uiconfirmitem.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "engine/director.hpp"
#include "engine/layout/layout.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "tests/app/models/currency/economy_fixture.hpp"
#include "tests/support/node_boxes.hpp"
#include "tests/support/purchase_stand_ins.hpp"

namespace {

using app::UIAlertItemBuy;
using app::UIAlertItemBuyBarrack;
using engine::Director;

// Default ids: kShopItem is the shop template that shopItem() names unless told otherwise, and
// kSword the item that shopTmpl() drops, whose template SetUp writes for each test.
constexpr double kShopItem = 31;
constexpr double kSword = 501;

// One cost row. The unit after n earlier purchases costs value + grow x n, so {2, 100, 20} with 3
// already bought asks 100 + 60 = 160 of currency 2.
struct Price {
  int type;
  double value, grow;
};

// A shop item template in the table-file language.
std::string shopTmpl(const std::vector<Price>& prices, double limit, int dropType = 4, double param = kSword) {
  // Each price adds one "{...}, " row. The final "}}" closes first this list and then the
  // template, so an empty price list still gives a well-formed "{}" for cost.
  std::string cost = "{";
  for (const Price& p : prices)
    cost += "{cyType = " + std::to_string(p.type) + ", cyValue = " + core::formatNumber(p.value) +
            ", valueGrow = " + core::formatNumber(p.grow) + "}, ";
  return "{dropType = " + std::to_string(dropType) + ", dropParam = " + core::formatNumber(param) +
         ", dropAmount = 1, buyAmount = " + core::formatNumber(limit) + ", cost = " + cost + "}}";
}

// Each test writes its templates into files_, sets balances or item stacks, opens a dialog under
// scene_ and drives it by slider calls and taps. The shared helpers read back what the dialog
// shows and which views it asked for.
class PurchaseDialogTest : public economytest::EconomyFixture {
 protected:
  void registerMore() override {
    cost::registerCostMgr();
    app::registerPurchaseDialogs();
    files_.registerModels(standIns_);
  }
  void SetUp() override {
    EconomyFixture::SetUp();
    // The dialogs are built from the game's own layouts, so their bound names, such as "ndCost" or
    // "btSure", have to be found in the source tree and its res folder.
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR, GAME_SOURCE_DIR "/res"});
    engine::layout::Layout::clearCache();
    app::ViewUtil::ResetCalls();
    app::registerRichText();
    testsupport::rowInitialisers();
    files_.item(kSword, "{name = \"青锋剑\", desc = \"锋利\", icon = \"sword\", quality = 4}");
    scene_ = engine::Node::create();
    Director::instance().runWithScene(scene_);
  }
  void TearDown() override {
    // The director is reset before the base fixture is torn down, the reverse of SetUp. The table
    // files are emptied last.
    Director::instance().reset();
    EconomyFixture::TearDown();
    files_.files.clear();
  }
  // Balances by currency code, the others 0.
  void balances(const std::map<int, double>& amounts) {
    // Code c lives in slot c - 1, so codes must be 1 to 13; the vector access does not check them.
    // The whole list is sent each time, so a currency absent from the map drops to 0 instead of
    // keeping the previous case's balance.
    std::vector<core::Value> values(13, core::Value(0));
    for (const auto& [code, v] : amounts) values[static_cast<std::size_t>(code - 1)] = core::Value(v);
    sync("player", {{1, std::move(values)}});
  }
  // A shop entry as data passes it. A buyAmount given here wins over the template's: the clamping
  // test sends 5e9 against a template limit of 5 and expects the larger one to count. Without it
  // the key is absent, not 0.
  core::Value shopItem(double bought, std::optional<double> limit = {}, double tmplId = kShopItem) {
    auto t = core::Table::map({{"tmplId", tmplId}, {"amount", bought}});
    if (limit) t->set("buyAmount", *limit);
    return core::Value(t);
  }
  // Puts scene_ in front of the arguments as the parent, so callers list only what follows it. The
  // local handle v ends with the call, so the returned reference is good only while the scene
  // still holds the view; don't use it after the close has run out.
  template <class View>
  View& open(const char* name, std::vector<core::Value> args) {
    args.insert(args.begin(), core::Value(scene_));
    auto v = app_->createView(name, core::Args(args.data(), args.size()));
    auto* view = dynamic_cast<View*>(v.get());
    EXPECT_NE(view, nullptr) << name;
    return *view;
  }
  static engine::ui::Text& label(engine::Node& target, std::string_view name) {
    auto* t = dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(target, name));
    EXPECT_NE(t, nullptr) << name;
    return *t;
  }
  // Rows count from 1, as the layouts' bound nodes do, so k = 1 is the first price.
  static engine::ui::Text& rowValue(app::ViewBase& view, int k) {
    return label(*app::ViewUtil::BoundNode(view, "ndCost", k), "lbVal");
  }
  // Red means exactly 255, 0, 0. A layout colour that is merely reddish doesn't count as a
  // shortage.
  static bool red(const engine::ui::Text& t) {
    const auto c = t.getTextColor();
    return c.r == 255 && c.g == 0 && c.b == 0;
  }
  // Lets the pop-in end, then taps the middle of a bound button.
  static void click(app::ViewBase& view, std::string_view button) {
    // Twelve frames of 1/60 s make 0.2 s. The tap goes to a world position, so the button must
    // have stopped moving before that position is worked out.
    for (int i = 0; i < 12; ++i) Director::instance().step(1.0f / 60);
    engine::Node* b = app::ViewUtil::BoundNode(view, button);
    // A failed ASSERT leaves only this helper, not the test that called it; the test goes on with
    // no tap made.
    ASSERT_NE(b, nullptr) << button;
    const engine::Size s = b->getContentSize();
    Director::instance().eventDispatcher().tap(b->convertToWorldSpace({s.width / 2, s.height / 2}));
  }
  // Each opened view becomes "name(first argument)", and later arguments are dropped. The shortage
  // view for currency 2 ends in "(2)", and a view opened without arguments in "()".
  std::vector<std::string> openedViews() const {
    std::vector<std::string> out;
    for (const auto& o : views.opened)
      out.push_back(o.name + "(" + (o.args.empty() ? "" : core::toDisplayText(o.args[0])) + ")");
    return out;
  }

  core::Ref<engine::Node> scene_;
  testsupport::PurchaseFiles files_;
  testsupport::StandIns standIns_;
};

// What the player does in a shop dialog before OK.
enum class Act { None, Amount, Max, SliderEnd };

// One row of the table: what the shop entry and the player hold, what the player does, then what
// must be shown and happen. The fields are filled by position, so a new field has to be added to
// each row in the same place.
struct ShopCase {
  const char* what;
  const char* view;  // one purchase or with an amount
  std::vector<Price> prices;
  double bought, limit;
  // Currency code to balance. A code left out counts as 0, which is how the case with an empty map
  // comes up short.
  std::map<int, double> held;
  Act act;
  // Read only for Act::Amount. It may lie beyond the maximum on purpose, to see the slider cut it
  // back.
  int actAmount;
  // Expected: amount and maximum (amount dialog), the rows' texts and red
  // flags, and what OK did.
  int amount, max;
  // One text per price, in price order. shownRed must have the same length, because the loop reads
  // both with one index.
  std::vector<std::string> shown;
  std::vector<bool> shownRed;
  bool paid;
  std::vector<std::string> opened;
  std::vector<std::string> toasted;
};

// Amounts add up unit by unit: after 3 purchases at 100 + 20 each, three more cost 160 + 180 + 200
// = 540. In the two-currency MAX case the second price runs 10 + 20 + 30 + 40 = 100, exactly what
// is held, so MAX stops at 4 although 1000 of the first currency would pay for 100.
TEST_F(PurchaseDialogTest, ShopPricesLimitsMaxAndShortages) {
  const char* one = UIAlertItemBuy::kViewName;
  const char* many = UIAlertItemBuyBarrack::kViewName;
  const std::string lack = std::string(cost::CostMgr::kLackOfMoneyView);
  // clang-format off
  const ShopCase cases[] = {
      {"one purchase: 100 + 20 x 3",            one,  {{2, 100, 20}}, 3, 0, {{2, 1000}}, Act::None, 0,
       0, 0, {"160"}, {false}, true, {}, {}},
      {"amount 1",                              many, {{2, 100, 20}}, 3, 0, {{2, 1000}}, Act::Amount, 1,
       1, 99, {"160"}, {false}, true, {}, {}},
      {"amount 2: 160 + 180",                   many, {{2, 100, 20}}, 3, 0, {{2, 1000}}, Act::Amount, 2,
       2, 99, {"340"}, {false}, true, {}, {}},
      {"amount 3",                              many, {{2, 100, 20}}, 3, 0, {{2, 1000}}, Act::Amount, 3,
       3, 99, {"540"}, {false}, true, {}, {}},
      {"limit 5, bought 2: at most 3",          many, {{2, 10, 0}},   2, 5, {{2, 1000}}, Act::Amount, 9,
       3, 3, {"30"}, {false}, true, {}, {}},
      {"no limit: at most 99",                  many, {{2, 1, 0}},    7, 0, {{2, 1000}}, Act::Amount, 500,
       99, 99, {"99"}, {false}, true, {}, {}},
      {"MAX: the second currency runs out first", many, {{2, 10, 0}, {3, 10, 10}}, 0, 0, {{2, 1000}, {3, 100}},
       Act::Max, 0, 4, 99, {"40", "100"}, {false, false}, true, {}, {}},
      {"MAX with nothing affordable",           many, {{1, 100, 0}},  0, 0, {{1, 50}},   Act::Max, 0,
       1, 99, {"100"}, {true}, false, {lack + "(1)"}, {}},
      {"the slider's left end snaps back to 1", many, {{2, 100, 20}}, 3, 0, {{2, 1000}}, Act::SliderEnd, 0,
       1, 99, {"160"}, {false}, true, {}, {}},
      {"one purchase short of coins",           one,  {{2, 100, 20}}, 3, 0, {{2, 100}},  Act::None, 0,
       0, 0, {"160"}, {true}, false, {lack + "(2)"}, {}},
      {"short of a currency above 6: a toast",  one,  {{11, 5, 0}},   0, 0, {},          Act::None, 0,
       0, 0, {"5"}, {true}, false, {}, {"{1}不足"}},
  };
  // clang-format on
  // The shop model keeps each template it read: each case its own.
  double id = 100;
  for (const ShopCase& c : cases) {
    SCOPED_TRACE(c.what);
    views.opened.clear();
    toasts.shown.clear();
    files_.shopItem(++id, shopTmpl(c.prices, c.limit));
    // Set before the dialog opens, since the rows are coloured by what the player holds.
    balances(c.held);
    int paid = 0, paidAmount = 0;
    app::ShopItemDialog* dialog = nullptr;
    // This compares pointers, not text. It works because the table rows use these same two
    // variables; a row that spelled out the name itself might not match.
    if (c.view == one) {
      // The single-purchase dialog gets no limit in its entry and has no slider, so amount and max
      // stay 0 in its rows and are not checked.
      dialog = &open<UIAlertItemBuy>(
          one, {shopItem(c.bought, {}, id), core::Value(core::function([&](core::Args) { ++paid; }))});
    } else {
      auto& d = open<UIAlertItemBuyBarrack>(
          many, {shopItem(c.bought, c.limit, id), core::Value(core::function([&](core::Args a) {
                   ++paid;
                   // The amount dialog hands the chosen amount to the callback. A missing or
                   // non-numeric argument becomes -1, which matches no expected amount.
                   paidAmount = static_cast<int>(core::arg(a, 0).numberOr(-1));
                 }))});
      dialog = &d;
      EXPECT_EQ(d.buyAmount, 1) << "the slider starts at 1";
      // The slider cuts the request to the allowed range: 9 becomes 3 when 2 of 5 are bought, and
      // 500 becomes 99 when there is no limit.
      if (c.act == Act::Amount) d.slider()->setCurAmount(c.actAmount);
      if (c.act == Act::Max) click(d, "btnMax");
      if (c.act == Act::SliderEnd) {
        // Moves off 1 first, so that ending at 1 with a price of 160 shows a real change back from
        // 340 and not just the opening state.
        d.slider()->setCurAmount(2);
        d.onAmountChange(0);  // what a drag to 0 % reports
      }
      EXPECT_EQ(d.buyAmount, c.amount);
      EXPECT_EQ(d.maxAmount, c.max);
    }
    for (std::size_t k = 0; k < c.shown.size(); ++k) {
      EXPECT_EQ(rowValue(*dialog, static_cast<int>(k + 1)).getString(), c.shown[k]) << "row " << k + 1;
      EXPECT_EQ(red(rowValue(*dialog, static_cast<int>(k + 1))), c.shownRed[k]) << "row " << k + 1;
    }
    // The layout's second cost row stays hidden unless there is a second price. Each case has one
    // or two prices, so this row settles it.
    EXPECT_EQ(app::ViewUtil::BoundNode(*dialog, "ndCost", 2)->isVisible(), c.shown.size() == 2);
    click(*dialog, "btSure");
    EXPECT_EQ(paid, c.paid ? 1 : 0);
    if (c.paid && c.view == many) {
      EXPECT_EQ(paidAmount, c.amount);
    }
    EXPECT_EQ(app::SecondaryView::isClosing(dialog), c.paid) << "a refused purchase leaves the dialog open";
    EXPECT_EQ(openedViews(), c.opened);
    std::vector<std::string> toasted;
    for (const auto& t : toasts.shown) toasted.push_back(t.first);
    EXPECT_EQ(toasted.size(), c.toasted.size());
    // Closes the dialog whether OK was accepted or refused, then runs 20 frames, a third of a
    // second, so that it does not lie over the next case's dialog and catch its taps.
    app::SecondaryView::CloseSecondaryView(scene_.get(), dialog);
    for (int i = 0; i < 20; ++i) Director::instance().step(1.0f / 60);
  }
}

// With 400 coins and 3 already bought, three more cost 540 and two cost 160 + 180 = 340, so a
// single step of the slider crosses the balance.
TEST_F(PurchaseDialogTest, AnUnaffordableAmountTurnsRedAndBackWhenLowered) {
  files_.shopItem(kShopItem, shopTmpl({{2, 100, 20}}, 0));
  balances({{2, 400}});
  auto& d = open<UIAlertItemBuyBarrack>(UIAlertItemBuyBarrack::kViewName, {shopItem(3), core::Value()});
  d.slider()->setCurAmount(3);
  EXPECT_TRUE(red(rowValue(d, 1))) << "540 > 400";
  d.slider()->setCurAmount(2);
  EXPECT_EQ(rowValue(d, 1).getString(), "340");
  EXPECT_FALSE(red(rowValue(d, 1))) << "the layout's colour comes back";
}

// Sold out: bought up to the limit. The slider cannot go below 1, so the
// dialog shows one purchase, but OK buys nothing and asks nothing.
TEST_F(PurchaseDialogTest, ASoldOutItemBuysNothing) {
  files_.shopItem(kShopItem, shopTmpl({{2, 10, 0}}, 5));
  balances({{2, 1000}});
  int paid = 0;
  auto& d = open<UIAlertItemBuyBarrack>(UIAlertItemBuyBarrack::kViewName,
                                        {shopItem(5, 5), core::Value(core::function([&](core::Args) { ++paid; }))});
  // The maximum is limit minus bought, 5 - 5 = 0, while the chosen amount stays at 1. The dialog
  // therefore counts as being at its maximum even though the two differ.
  EXPECT_EQ(d.maxAmount, 0);
  EXPECT_EQ(d.buyAmount, 1);
  EXPECT_TRUE(d.isMax());
  // The same two facts read by name, the way table data reaches the dialog, must agree with the
  // C++ members above.
  EXPECT_EQ(d.member("maxAmount"), core::Value(0)) << "as data reads it";
  EXPECT_EQ(d.call("isMax", {}), core::Value(true));
  // MAX must neither raise the amount nor drop it to 0 when nothing is left.
  click(d, "btnMax");
  EXPECT_EQ(d.buyAmount, 1);
  click(d, "btSure");
  EXPECT_EQ(paid, 0);
  EXPECT_FALSE(app::SecondaryView::isClosing(&d));
  // The 1000 coins would pay for one, so the refusal comes from the limit and must not send the
  // player to the shortage view.
  EXPECT_TRUE(views.opened.empty());
}

// A limit from outside beyond int is clamped: 5e9 left is not sold out, and
// MAX stops at what the coins pay. A NaN limit or count buys nothing.
TEST_F(PurchaseDialogTest, AShopLimitFromOutsideIsClampedNotWrapped) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  constexpr int kIntMax = std::numeric_limits<int>::max();
  struct Case {
    const char* what;
    double limit, bought;
    int max, afterMax;
    bool buys;
  } cases[] = {
      {"a limit of 5e9", 5e9, 0, kIntMax, 100, true},
      {"a limit of 1e300", 1e300, 2, kIntMax, 100, true},
      {"an infinite limit", inf, 0, kIntMax, 100, true},
      {"a limit of NaN", nan, 0, 0, 1, false},
      {"bought NaN times", 5, nan, 0, 1, false},
      {"a limit of -1e300", -1e300, 0, std::numeric_limits<int>::min(), 1, false},
  };
  files_.shopItem(kShopItem, shopTmpl({{2, 10, 0}}, 5));
  balances({{2, 1000}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int paid = 0;
    auto& d = open<UIAlertItemBuyBarrack>(
        UIAlertItemBuyBarrack::kViewName,
        {shopItem(c.bought, c.limit), core::Value(core::function([&](core::Args) { ++paid; }))});
    EXPECT_EQ(d.maxAmount, c.max);
    EXPECT_EQ(d.buyAmount, 1);
    click(d, "btnMax");
    EXPECT_EQ(d.buyAmount, c.afterMax) << "1000 coins pay 100 at 10";
    // Back to a single unit costing 10, so the balance cannot be the reason when OK refuses.
    d.slider()->setCurAmount(1);
    click(d, "btSure");
    EXPECT_EQ(paid, c.buys ? 1 : 0);
    app::SecondaryView::CloseSecondaryView(scene_.get(), &d);
    for (int i = 0; i < 20; ++i) Director::instance().step(1.0f / 60);
  }
}

// A bad currency drops its own entry and does not end the list. Of the six, 1e300 and -2147483649
// (one below the lowest int) don't fit an int, NaN is no number and 2.5 has a fraction; the 3
// behind them must still come through, in order.
TEST(PriceEntries, ACurrencyThatIsNotAWholeNumberSkipsTheEntry) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  auto cost = core::Table::make();
  for (double type : {2.0, 1e300, nan, 2.5, -2147483649.0, 3.0})
    cost->push(core::Value(core::Table::map({{"cyType", type}, {"cyValue", 10}, {"valueGrow", 1}})));
  const core::Value tmpl(core::Table::map({{"cost", core::Value(cost)}}));
  std::vector<int> types;
  for (const app::PriceEntry& e : app::priceEntries(tmpl)) types.push_back(e.cyType);
  EXPECT_EQ(types, (std::vector<int>{2, 3}));
}

TEST_F(PurchaseDialogTest, AHeroSoulShowsTheHeroAndTheSoulText) {
  files_.hero(7, "{tmplid = 7, name = \"赵云\", icon = \"zhaoyun\", quality = 5}");
  // Drop type 23 makes dropParam a hero id, here 7, instead of an item id. The name gets the soul
  // suffix, the description is the fixed text, and the portrait comes from the head icons.
  files_.shopItem(kShopItem, shopTmpl({{1, 50, 0}}, 0, 23, 7));
  balances({{1, 100}});
  auto& d = open<UIAlertItemBuy>(UIAlertItemBuy::kViewName, {shopItem(0), core::Value()});
  EXPECT_EQ(label(d, "lbName").getString(), "赵云(魂)");
  EXPECT_EQ(label(d, "lbDesc").getString(), app::ShopItemDialog::kHeroSoulDesc);
  EXPECT_EQ(app::PortraitUtil::PortraitName(app::ViewUtil::BoundNode(d, "ndIcon")), "icon/head/zhaoyun.png");
}

// Every button that pays first starts closing its dialog, then calls back.
TEST_F(PurchaseDialogTest, EachCallbackComesAfterTheCloseHasStarted) {
  files_.shopItem(kShopItem, shopTmpl({{2, 10, 0}}, 0));
  balances({{2, 1000}});
  // ConfirmItem refuses when nothing is owned, so its case needs a stack to reach the callback at
  // all.
  stack(kSword, 3);
  // The check lambdas hold this by reference and read it when the callback runs. It must therefore
  // be set to the new dialog before the tap, as the loop below does.
  engine::Node* current = nullptr;
  std::vector<std::string> seen;
  auto check = [&](const char* name) {
    // name is copied because the inner lambda outlives this call; seen and current belong to the
    // test and outlive the dialogs' taps.
    return [&, name] {
      seen.push_back(std::string(name) + (app::SecondaryView::isClosing(current) ? " closing" : " open"));
    };
  };
  struct Case {
    const char* name;
    std::function<app::ViewBase*()> make;
    const char* button;
  };
  const Case cases[] = {
      {"AlertBuy",
       [&] {
         app::BaseUtil::AlertBuy(scene_.get(), "加速", 1, 20, check("AlertBuy"));
         // AlertBuy's own result is not used here: the new dialog is the scene's last child, being
         // the latest one added.
         return dynamic_cast<app::ViewBase*>(scene_->getChildren().back().get());
       },
       "btSure"},
      {"AlertDropBuy",
       [&] {
         app::BaseUtil::AlertDropBuy(scene_.get(), core::Value(core::Table::make()), core::Value(core::Table::make()),
                                     2, check("AlertDropBuy"));
         return dynamic_cast<app::ViewBase*>(scene_->getChildren().back().get());
       },
       "btSure"},
      {"UIAlertItemBuy",
       [&] {
         const auto ok = check("UIAlertItemBuy");
         return &open<UIAlertItemBuy>(UIAlertItemBuy::kViewName,
                                      {shopItem(0), core::Value(core::function([ok](core::Args) { ok(); }))});
       },
       "btSure"},
      {"UIAlertItemBuyBarrack",
       [&] {
         const auto ok = check("UIAlertItemBuyBarrack");
         return &open<UIAlertItemBuyBarrack>(UIAlertItemBuyBarrack::kViewName,
                                             {shopItem(0), core::Value(core::function([ok](core::Args) { ok(); }))});
       },
       "btSure"},
      {"ConfirmItem",
       [&] {
         const auto ok = check("ConfirmItem");
         return app::BaseUtil::ConfirmItem(
                    scene_.get(), kSword, [](int n) { return std::optional<std::string>("使用" + std::to_string(n)); },
                    [] { return 2.0; }, [ok](int) { ok(); })
             .get();
       },
       "btOk"},
  };
  for (const Case& c : cases) {
    app::ViewBase* view = c.make();
    ASSERT_NE(view, nullptr) << c.name;
    current = view;
    click(*view, c.button);
  }
  // One entry per dialog, in case order. This also shows that each callback ran exactly once,
  // since a second call would add another entry.
  EXPECT_EQ(seen, (std::vector<std::string>{"AlertBuy closing", "AlertDropBuy closing", "UIAlertItemBuy closing",
                                            "UIAlertItemBuyBarrack closing", "ConfirmItem closing"}));
}

TEST_F(PurchaseDialogTest, TheDropDialogFillsItsRowsAndHidesAMissingBuyTime) {
  auto rewards =
      core::Value(core::Table::list({core::Value(core::Table::map({{"type", 1}, {"param", 8}, {"amount", 60}}))}));
  auto costs =
      core::Value(core::Table::list({core::Value(core::Table::map({{"type", 1}, {"param", 1}, {"value", 50}}))}));
  // No value and 0 are different: without a count the line is hidden, while 0 is a real count and
  // shows as "今日已购买0次".
  for (std::optional<double> times : {std::optional<double>(), std::optional<double>(0), std::optional<double>(3)}) {
    app::BaseUtil::AlertDropBuy(scene_.get(), rewards, costs, times, {});
    auto* view = dynamic_cast<app::ViewBase*>(scene_->getChildren().back().get());
    ASSERT_NE(view, nullptr);
    // The rows must receive the very lists passed in, rewards to the drop rows and costs to the
    // cost rows, not swapped or rebuilt.
    EXPECT_EQ(testsupport::rowList(*app::ViewUtil::BoundNode(*view, "ndDrop")), rewards);
    EXPECT_EQ(testsupport::rowList(*app::ViewUtil::BoundNode(*view, "ndCost")), costs);
    auto* line = dynamic_cast<app::RichText*>(app::ViewUtil::BoundNode(*view, "lbBuyTime"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->isVisible(), times.has_value());
    if (times) {
      EXPECT_EQ(line->getString(), "今日已购买" + core::formatNumber(*times) + "次");
    }
  }
}

// Type 1 is the one currency with a button to the store; the other five show a hint text in its
// place, so button and text are never visible together.
TEST_F(PurchaseDialogTest, TheShortageDialogOffersTheStoreOnlyForDiamonds) {
  struct Case {
    int type;
    const char* icon;
    bool button;
  };
  const Case cases[] = {{1, "icongold", true},   {2, "iconcoin", false}, {3, "iconwood", false},
                        {4, "iconstone", false}, {5, "iconiron", false}, {6, "iconcrystal", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    views.opened.clear();
    auto& d = open<app::UIAlertLackOfMoney>(app::UIAlertLackOfMoney::kViewName, {core::Value(c.type)});
    for (const char* icon : {"icongold", "iconcoin", "iconwood", "iconstone", "iconiron", "iconcrystal"})
      EXPECT_EQ(app::ViewUtil::BoundNode(d, icon)->isVisible(), std::string(icon) == c.icon) << icon;
    EXPECT_EQ(app::ViewUtil::BoundNode(d, "btnGo")->isVisible(), c.button);
    EXPECT_EQ(app::ViewUtil::BoundNode(d, "textGo")->isVisible(), !c.button);
    // The currency's field name is the key for both texts: the name itself for the title, and the
    // name with "_gotodesc" for the hint.
    const std::string field(currency::CURRENCY_NAME(c.type));
    EXPECT_EQ(label(d, "textTitle").getString(), app::Localization::GetDescText(field) + "不足");
    EXPECT_EQ(label(d, "textGo").getString(), app::Localization::GetDescText(field + "_gotodesc"));
    if (c.button) {
      EXPECT_EQ(label(d, "textBtn").getString(), "立即获取钻石");
      // The store opens over this dialog, which stays open, so the close button below still has
      // something to close.
      click(d, "btnGo");
      EXPECT_EQ(openedViews(), (std::vector<std::string>{"activity.uipurchase()"}));
      EXPECT_FALSE(app::SecondaryView::isClosing(&d)) << "it stays under the store";
    }
    click(d, "btClose");
    EXPECT_TRUE(app::SecondaryView::isClosing(&d));
  }
}

TEST_F(PurchaseDialogTest, TheItemDialogKeepsToWhatIsOwnedAndToTheTextsItIsGiven) {
  stack(kSword, 4);
  std::vector<int> asked;
  // The dialog asks for the text of each amount, and no text means that amount is not allowed. 2
  // gives a long text, 3 is refused and the others give a short one, so each slider step below
  // tests one of the three.
  auto words = [&](int n) -> std::optional<std::string> {
    asked.push_back(n);
    if (n == 3) return std::nullopt;  // refused
    return std::string(
        n == 2 ? "减少疲劳，一段很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长的说明"
               : "减少疲劳");
  };
  int used = 0;
  auto view = app::BaseUtil::ConfirmItem(
      scene_.get(), kSword, words, [] { return 9.0; }, [&](int n) { used = n; });
  auto& d = dynamic_cast<app::UIConfirmItem&>(*view);
  // The callback allows 9 but only 4 are owned, and the smaller counts. The dialog opens at that
  // maximum.
  EXPECT_EQ(d.maxAmount(), 4) << "more allowed than owned";
  EXPECT_EQ(d.amount, 4);
  EXPECT_EQ(label(d, "lbAmount").getString(), "4/4");
  EXPECT_EQ(app::PortraitUtil::PortraitName(app::ViewUtil::BoundNode(d, "ndIcon")), "icon/item/sword.png");
  engine::Node* top = app::ViewUtil::BoundNode(d, "ndTop");
  engine::Node* bgDesc = app::ViewUtil::BoundNode(d, "bgDesc");
  // Measured while the short text for 4 is showing; this is the base the later heights are
  // compared with.
  const float topY = top->getPosition().y;
  const float bgH = bgDesc->getContentSize().height;

  d.slider()->setCurAmount(2);
  EXPECT_EQ(d.amount, 2);
  const float grown = top->getPosition().y - topY;
  EXPECT_GT(grown, 0) << "a long text grows the dialog upward";
  // The background must gain exactly the height by which the top part moves up, or a gap or an
  // overlap would appear between them.
  EXPECT_FLOAT_EQ(bgDesc->getContentSize().height - bgH, grown);

  const std::string before = label(d, "lbDesc").getString();
  d.slider()->setCurAmount(3);
  // Amount, description and counter must all stay at 2; changing one of them before the refusal is
  // known would leave them out of step.
  EXPECT_EQ(d.amount, 2) << "a refused amount changes nothing";
  EXPECT_EQ(label(d, "lbDesc").getString(), before);
  EXPECT_EQ(label(d, "lbAmount").getString(), "2/4");

  d.slider()->setCurAmount(1);
  EXPECT_FLOAT_EQ(top->getPosition().y, topY) << "and shrinks back with a short one";

  // A tap on the icon opens the item's cost tooltip beside it: from its
  // middle, clear of its box on the side the tooltip takes.
  engine::Node* icon = app::ViewUtil::BoundNode(d, "ndIcon");
  // The box is taken in world coordinates, so the pop-in has to finish first or the tap would miss
  // the icon.
  for (int i = 0; i < 12; ++i) Director::instance().step(1.0f / 60);
  const engine::Rect box = testsupport::worldBox(*icon);
  Director::instance().eventDispatcher().tap({box.minX() + box.size.width / 2, box.minY() + box.size.height / 2});
  ASSERT_EQ(views.hints.size(), 1u);
  EXPECT_EQ(views.hints[0].name, cost::CostMgr::kHintView);
  const core::Value& shown = views.hints[0].args.at(0);
  // The tooltip gets the item as a drop, type 4 with the item id as param, the same pair a shop
  // template uses for an item.
  EXPECT_EQ(shown.asTable().get("type"), core::Value(4));
  EXPECT_EQ(shown.asTable().get("param"), core::Value(kSword));
  EXPECT_EQ(views.hints[0].direction, std::nullopt) << "its side chosen by the tooltip";
  const engine::Vec2 middle = icon->convertToWorldSpace({0, 0});
  EXPECT_NEAR(views.hints[0].x, middle.x, 0.5);
  EXPECT_NEAR(views.hints[0].y, middle.y, 0.5);
  ASSERT_TRUE(views.hints[0].touched.has_value()) << "the icon's size, for the tooltip to stand clear of";
  EXPECT_EQ(*views.hints[0].touched, icon->getCascadeBoundingBox().size);
  // Without this, two empty sizes would also pass the comparison above.
  EXPECT_GT(views.hints[0].touched->width, 0) << "measured on the drawn icon";
  click(d, "btOk");
  EXPECT_EQ(used, 1);
}

// Both cases end in the same toast and leave the dialog open, by different routes: id 9 has a
// template but no stack, id 77 has a stack of 5 but no template. Only the second loses its icon
// and logs an error.
TEST_F(PurchaseDialogTest, NothingOwnedOrNoTemplateRefusesOk) {
  struct Case {
    const char* what;
    double tmplId;
    double owned;
    bool icon;
  };
  files_.item(9, "{name = \"药\", icon = \"potion\"}");
  const Case cases[] = {
      {"nothing owned", 9, 0, true},
      {"owned, but no template", 77, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    toasts.shown.clear();
    // Throws away errors logged earlier, so that those taken after the dialog opens belong to this
    // case.
    testsupport::takeErrors();
    if (c.owned > 0) stack(c.tmplId, c.owned);
    int used = 0;
    auto view = app::BaseUtil::ConfirmItem(
        scene_.get(), c.tmplId, [](int) { return std::optional<std::string>("使用"); }, [] { return 3.0; },
        [&](int) { ++used; });
    auto& d = dynamic_cast<app::UIConfirmItem&>(*view);
    EXPECT_EQ(app::PortraitUtil::PortraitName(app::ViewUtil::BoundNode(d, "ndIcon")).has_value(), c.icon);
    const auto errors = testsupport::takeErrors();
    EXPECT_EQ(errors.empty(), c.icon) << "the missing template is logged";
    click(d, "btOk");
    EXPECT_EQ(used, 0);
    ASSERT_EQ(toasts.shown.size(), 1u);
    EXPECT_EQ(toasts.shown[0], (std::pair<std::string, bool>{"物品不存在", false}));
    EXPECT_FALSE(app::SecondaryView::isClosing(&d));
  }
}

// Data reaches the dialogs through the facade with its own values.
TEST_F(PurchaseDialogTest, DataOpensTheDialogsThroughTheFacade) {
  stack(kSword, 2);
  const core::Value util = app::BaseUtil::module();
  // Starts at -1 so that a callback that never ran, or ran without a number, cannot look like an
  // amount.
  int used = -1;
  // The order the facade expects: parent, item id, text for an amount, highest amount allowed,
  // callback. With 2 owned and 5 allowed the dialog opens at 2, hence "x2" below.
  const core::Value confirm[] = {
      core::Value(scene_), core::Value(kSword),
      core::Value(core::function([](core::Args a) { return core::Value("x" + core::toDisplayText(core::arg(a, 0))); })),
      core::Value(core::function([](core::Args) { return core::Value(5); })),
      core::Value(core::function([&](core::Args a) { used = static_cast<int>(core::arg(a, 0).numberOr(-1)); }))};
  const core::Value made = util.asHost().call("ConfirmItem", confirm);
  auto* item = made.isHost() ? dynamic_cast<app::UIConfirmItem*>(&made.asHost()) : nullptr;
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(label(*item, "lbDesc").getString(), "x2");
  click(*item, "btOk");
  EXPECT_EQ(used, 2);

  // Far less than the 12500 asked, so the price would be red if this dialog compared it with the
  // balance.
  balances({{1, 10}});
  int bought = 0;
  const core::Value buy[] = {core::Value(scene_), core::Value("加速建造"), core::Value(1), core::Value(12500),
                             core::Value(core::function([&](core::Args) { ++bought; }))};
  util.asHost().call("AlertBuy", buy);
  auto* alert = dynamic_cast<app::UIAlertBuy*>(scene_->getChildren().back().get());
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(label(*alert, "alertDesc").getString(), "加速建造");
  EXPECT_EQ(label(*alert, "costValue").getString(), "12.5K");
  EXPECT_FALSE(red(label(*alert, "costValue"))) << "callers test the price themselves";
  // Cancel closes the dialog without calling back, which is why bought stays 0.
  click(*alert, "btCancel");
  EXPECT_EQ(bought, 0);
  EXPECT_TRUE(app::SecondaryView::isClosing(alert));
}

}  // namespace
