// The top-up store: its list (no month card, no growth plan), prices,
// badges by the player's records, the float on a rise of the paid total,
// the balance and its tooltip, a tap handed to the purchase flow, and a
// picture of both cell panels.

#include <gtest/gtest.h>

#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/views/activity/uipurchase.hpp"
#include "tests/app/views/activity/activityviews_fixture.hpp"
#include "tests/support/settle_loads.hpp"

namespace {

using activityviewtest::kTodayStart;
using core::Value;

// Tests the store as a whole through openStore() and single cells through cellFor(), which needs
// no store. Label and visibility are read from the panel that the cell currently uses.
class PurchaseTest : public activityviewtest::ActivityViewFixture {
 protected:
  // A cell carries two panels bound under one name with the numbers 1 and 2. The variant picks the
  // one in use, so it must be read after the cell's update.
  static engine::Node* panelOf(activity::UIPurchaseNode& cell) {
    return app::ViewUtil::BoundNode(cell, "panelcomp", cell.variant());
  }
  // A missing node or one that isn't a text gives "?", which shows up in the failed comparison
  // instead of crashing.
  static std::string label(activity::UIPurchaseNode& cell, const char* name) {
    engine::Node* n = app::ViewUtil::BoundNode(*panelOf(cell), name);
    auto* t = dynamic_cast<engine::ui::Text*>(n);
    return t ? t->getString() : "?";
  }
  // Also false for a node that the panel doesn't have.
  static bool shown(activity::UIPurchaseNode& cell, const char* name) {
    engine::Node* n = app::ViewUtil::BoundNode(*panelOf(cell), name);
    return n && n->isVisible();
  }
  // A cell drawn with the template of that id, on the scene.
  activity::UIPurchaseNode& cellFor(double id) {
    auto view = app_->createView(activity::UIPurchaseNode::kViewName, {});
    auto& cell = dynamic_cast<activity::UIPurchaseNode&>(*view);
    // The scene holds the cell from here on, so the reference returned outlives the local one. The
    // cells of earlier cases stay on the scene beside the new ones.
    scene_->addChild(view);
    cell.onUpdate(app_->manager<activity::ActivityManager>()->GetPaymentTmpl(id, {}));
    return cell;
  }
  // Drops the style flag that each toast carries as its second part; the float test checks that
  // separately.
  std::vector<std::string> toastTexts() const {
    std::vector<std::string> out;
    for (const auto& t : toasts.shown) out.push_back(t.first);
    return out;
  }
};

TEST_F(PurchaseTest, TheListHoldsThePacksByIdWithPricesAndNoCardOrPlan) {
  player(0, 120);
  auto& store = openStore();
  std::vector<double> ids;
  // Reads the list's data, not the drawn cells, so packs outside the visible part are compared
  // too.
  for (const Value& row : store.list()->cellDataAry) ids.push_back(app::numberField(row, "id"));
  EXPECT_EQ(ids, (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8})) << "no 9, 102 or 103";
  EXPECT_EQ(store.type(), 1);
  auto shownCells = cells(store);
  ASSERT_TRUE(shownCells.count(1));
  EXPECT_EQ(label(*shownCells[1], "moneyA"), "60");
  EXPECT_EQ(label(*shownCells[1], "moneyB"), "¥6.00");
  EXPECT_EQ(label(*shownCells[1], "lbTextB"), "购买获得60钻石");
  EXPECT_EQ(shownCells[1]->variant(), 1);
  // The balance in full, the layout's format filled.
  auto* balance = dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(store, "cyValue"));
  ASSERT_TRUE(balance);
  EXPECT_EQ(balance->getString(), "120");
}

TEST_F(PurchaseTest, APackWithASecondAmountUsesTheSecondPanel) {
  // Replaces the payment config before the cells ask for their templates. Pack 4 has a red amount,
  // 5 a direct gift without one, and 6 neither, nor a CNY price.
  files["config/payment/payment.json"] = R"([
    {"id": 4, "type": 3, "title": "t", "costmoney": {"CNY": {"symbol": "¥", "value": 19800}},
     "currencyValue": 1980, "redValue": 200, "resid": 4},
    {"id": 5, "type": 3, "title": "t", "costmoney": {"CNY": {"symbol": "¥", "value": 32800}},
     "currencyValue": 3280, "directCyType": 2, "directCyValue": 50000, "resid": 5},
    {"id": 6, "type": 3, "title": "t", "costmoney": {"USD": {"symbol": "$", "value": 99}},
     "currencyValue": 10, "resid": 6}])";
  player(0, 0);
  std::map<double, activity::UIPurchaseNode*> c{{4, &cellFor(4)}, {5, &cellFor(5)}, {6, &cellFor(6)}};
  // The red amount selects panel 2. The direct gift of pack 5 doesn't: it stays on panel 1 and
  // opens the gift box there.
  EXPECT_EQ(c[4]->variant(), 2);
  // The panel not in use must be hidden, or both would be drawn over each other.
  EXPECT_FALSE(app::ViewUtil::BoundNode(*c[4], "panelcomp", 1)->isVisible());
  EXPECT_EQ(label(*c[4], "goldamt"), "1980");
  EXPECT_EQ(label(*c[4], "redamt"), "200");
  EXPECT_EQ(c[5]->variant(), 1);
  EXPECT_TRUE(shown(*c[5], "ndCard"));
  EXPECT_EQ(label(*c[5], "directvalue"), "+50000");
  EXPECT_FALSE(shown(*c[4], "ndCard") && c[4]->variant() == 1);
  EXPECT_FALSE(shown(*c[6], "ndCard")) << "no gift box without a gift";
  EXPECT_EQ(label(*c[6], "moneyB"), "¥0.00") << "no CNY price: the layout's text stays";
}

TEST_F(PurchaseTest, BadgesFollowThePaidTotalThePurchaseBitsAndToday) {
  // Packs 1, 3 and 32 are of type 3 and follow the purchase bits. Pack 8, of type 2, follows the
  // daily time.
  files["config/payment/payment.json"] = R"([
    {"id": 1, "type": 3, "title": "a", "costmoney": {"CNY": {"symbol": "¥", "value": 600}}, "currencyValue": 60, "resid": 1},
    {"id": 3, "type": 3, "title": "b", "costmoney": {"CNY": {"symbol": "¥", "value": 600}}, "currencyValue": 60, "resid": 1},
    {"id": 8, "type": 2, "title": "d", "costmoney": {"CNY": {"symbol": "¥", "value": 600}}, "currencyValue": 60, "resid": 8},
    {"id": 32, "type": 3, "title": "c", "costmoney": {"CNY": {"symbol": "¥", "value": 600}}, "currencyValue": 60, "resid": 1}])";
  struct Case {
    const char* name;
    // Pack n uses bit n - 1, so 0b101 marks packs 1 and 3 as bought. With a paid total of 0 the
    // bits are ignored and both keep their badge. Pack 8 loses its badge when the daily time is at
    // or after the start of today: one second earlier still shows it.
    double payment;
    std::optional<std::pair<double, double>> payInfo;  // firstPay, dailyFirstPayTime
    std::map<double, bool> badge;
    const char* firstText;  // the badge's first line on pack 1
  } cases[] = {
      {"never paid", 0, std::pair{0b101, kTodayStart}, {{1, true}, {3, true}, {8, false}, {32, true}}, "首次充值"},
      {"paid, no payinfo", 600, std::nullopt, {{1, true}, {3, true}, {8, true}, {32, true}}, "首充"},
      {"paid, bit 1 set", 600, std::pair{0b001, kTodayStart - 1}, {{1, false}, {3, true}, {8, true}, {32, true}}, ""},
      {"paid, both set", 600, std::pair{0b101, kTodayStart + 5}, {{1, false}, {3, false}, {8, false}, {32, true}}, ""},
      {"paid, no bits", 600, std::pair{0, kTodayStart}, {{1, true}, {3, true}, {8, false}, {32, true}}, "首充"},
  };
  for (const Case& c : cases) {
    // Removes the row left by the case before. Otherwise the case without payinfo would run on the
    // old bits and time.
    mirror().DeletePlayerDataAll("payinfo");
    player(c.payment, 0);
    if (c.payInfo) payInfo(c.payInfo->first, c.payInfo->second);
    std::map<double, activity::UIPurchaseNode*> shownCells;
    for (double id : {1, 3, 8, 32}) shownCells[id] = &cellFor(id);
    for (const auto& [id, on] : c.badge) {
      ASSERT_TRUE(shownCells.count(id)) << c.name << " " << id;
      EXPECT_EQ(shown(*shownCells[id], "double"), on) << c.name << ": pack " << id;
    }
    // An empty text marks the cases where pack 1 has no badge, so there is nothing to compare.
    if (*c.firstText) {
      EXPECT_EQ(label(*shownCells[1], "lbleftupTextA"), c.firstText) << c.name;
    }
    // 200 percent of 60 is 120, of which 60 are extra; the badge below gives the same as +100%.
    EXPECT_EQ(label(*shownCells[8], "lbTextB"), "额外获得60钻石") << "ratio 200";
    if (shown(*shownCells[8], "double")) {
      EXPECT_EQ(label(*shownCells[8], "lbleftupTextA"), "每日首充");
      EXPECT_EQ(label(*shownCells[8], "lbleftupTextB"), "+100%");
    }
    EXPECT_FALSE(shown(*shownCells[8], "title"));
  }
}

// The totals run 600, 600, 3600, 3600, 9000. Two of these steps rise, so there are two floats, and
// neither a new balance nor a repeated total adds one.
TEST_F(PurchaseTest, ARiseOfThePaidTotalFloatsOncePerRiseNeverOnOpening) {
  player(600, 60);
  auto& store = openStore();
  EXPECT_TRUE(toastTexts().empty()) << "opening never floats";
  player(600, 200);  // the balance alone
  player(3600, 500);
  player(3600, 500);
  player(9000, 800);
  step(0.1f);
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"充值成功", "充值成功"}));
  for (const auto& t : toasts.shown) EXPECT_FALSE(t.second) << "the plain style";
  // The store keeps the last total it saw, the value that the next rise is measured against.
  EXPECT_EQ(store.payment(), 9000);
  auto* balance = dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(store, "cyValue"));
  EXPECT_EQ(balance->getString(), "800");
}

TEST_F(PurchaseTest, ATapHandsThePackToThePurchaseFlowAndTheBalanceOpensItsTooltip) {
  player(0, 0);
  auto& store = openStore();
  auto c = cells(store);
  ASSERT_TRUE(c.count(1));
  // Taps the plate of the panel in use, since the other panel of the cell is hidden.
  tap(*panelOf(*c[1])->getChildByName("plate"));
  step(0.1f);
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_EQ(alerts.shown[0].text, "是否确认花费¥6.00购买60钻石");
  EXPECT_TRUE(store.getParent()) << "buying keeps the store open";
  // Plays the player's consent. The purchase is looked for after this call, and its product id is
  // the text "1", not a number.
  alerts.shown[0].ok();
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(paid[0]->get("productId"), Value("1"));

  engine::Node* gold = app::ViewUtil::BoundNode(store, "currencygold");
  ASSERT_TRUE(gold);
  tap(*gold);
  step(0.1f);
  ASSERT_EQ(activityviewtest::HintStandIn::made.size(), 1u);
  EXPECT_EQ(app::numberField(activityviewtest::HintStandIn::made[0], "type"), 1);
  EXPECT_EQ(app::numberField(activityviewtest::HintStandIn::made[0], "param"), 1);
  ASSERT_TRUE(activityviewtest::HintStandIn::last);
  // The position is optional, so it is asserted before being read; on failure the tooltip's state
  // is printed to show how far it got.
  ASSERT_TRUE(activityviewtest::HintStandIn::last->showPos)
      << static_cast<int>(activityviewtest::HintStandIn::last->state());
  // The expected point is {0, 21} in the balance node's own space, converted to world space so it
  // holds wherever the layout puts the node.
  const engine::Vec2 at = gold->convertToWorldSpace({0, 21});
  EXPECT_FLOAT_EQ(activityviewtest::HintStandIn::last->showPos->x, at.x);
  EXPECT_FLOAT_EQ(activityviewtest::HintStandIn::last->showPos->y, at.y);
  EXPECT_EQ(activityviewtest::HintStandIn::last->showDirection, app::HintBase::DOWN);

  // The close button ends the store and its listener.
  core::Ref<activity::UIPurchase> keep(&store);
  engine::Director::instance().eventDispatcher().tap({20, 20});  // the tooltip goes
  step(1);
  tap(*app::ViewUtil::BoundNode(store, "btnClose"));
  step(1);
  EXPECT_FALSE(keep->getParent());
  toasts.shown.clear();
  // The store last saw a total of 0, so this rise to 600 would float if it were still listening.
  player(600, 0);
  EXPECT_TRUE(toasts.shown.empty());
}

TEST_F(PurchaseTest, BothPanelsPicture) {
  if (!startPicture({70, 110, 80})) GTEST_SKIP() << "no GL context: " << error();
  player(600, 12345);
  // Bit 0 marks pack 1 as bought, so it is drawn without a badge, while pack 4 still has one.
  payInfo(0b1, 0);
  // Pack 1 uses the first panel. Pack 4 has a red amount and so takes the second, even though it
  // also has a direct gift.
  files["config/payment/payment.json"] = R"([
    {"id": 1, "type": 3, "title": "a", "costmoney": {"CNY": {"symbol": "¥", "value": 600}}, "currencyValue": 60, "resid": 1},
    {"id": 4, "type": 3, "title": "b", "costmoney": {"CNY": {"symbol": "¥", "value": 19800}}, "currencyValue": 1980,
     "redValue": 200, "resid": 4, "directCyType": 2, "directCyValue": 50000}])";
  auto& store = openStore();
  testsupport::settleLoads();
  step(0.5f);
  shoot("purchase_both_panels.png");
  auto c = cells(store);
  // Both packs must have a cell, or the loop below would pass with one panel unchecked.
  ASSERT_EQ(c.size(), 2u);
  const engine::Rect screen(0, 0, visible().width, visible().height);
  const engine::Rect bg = testsupport::worldBox(*store.getResourceNode()->getChildByName("bg"));
  EXPECT_TRUE(testsupport::insideWithMargin(bg, screen, 0));
  for (auto& [id, cell] : c) {
    const engine::Rect box = testsupport::worldBox(*panelOf(*cell)->getChildByName("plate"));
    EXPECT_TRUE(testsupport::insideWithMargin(box, bg, 0)) << id;
    // The gold amount text is drawn.
    EXPECT_GT(count(*app::ViewUtil::BoundNode(*panelOf(*cell), "moneyA"), {250, 210, 90}), 10) << id;
  }
}

}  // namespace
