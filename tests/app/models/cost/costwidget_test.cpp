/*
 * Checks how prices are drawn and how their touch area opens a hint. The fixture puts a container
 * into a running scene; SetCost fills named child slots in it, or two widgets the caller made, and
 * returns the size, or nothing for a type it can't draw. Drawing again reuses the slots, so the
 * tests count children by name. AddHint is also tested alone, with a tap sent through the
 * dispatcher and the recorded hint compared.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/controls/component/portraitutil.hpp"
#include "app/models/cost/costmgr.hpp"
#include "core/format.hpp"
#include "engine/director.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"
#include "tests/app/models/cost/cost_items.hpp"
#include "tests/app/models/currency/economy_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using cost::Cost;
using cost::CostMgr;
using engine::ui::Color4B;
using engine::ui::Text;

constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kRed{255, 0, 0, 255};
// Built from the icon name hammer, so it must follow the row set in registerMore.
constexpr const char* kHammerIcon = "icon/item/hammer.png";

class CostWidgetTest : public economytest::EconomyFixture {
 protected:
  void registerMore() override {
    cost::registerCostMgr();
    costtest::itemRows = {{501, {"铁锤", "hammer"}}};
    standIns_.manager(item::ItemManager::kKey, costtest::makeItems);
  }
  // The base sets up first, since the tests need its app. The container hangs in the running scene
  // so that a tap can reach it, and its position (100, 200) enters the hint coordinates checked
  // below.
  void SetUp() override {
    EconomyFixture::SetUp();
    scene_ = engine::Node::create();
    engine::Director::instance().runWithScene(scene_);
    container = engine::Node::create();
    container->setPosition(100, 200);
    scene_->addChild(container);
  }
  CostMgr& costs() { return *app_->manager<CostMgr>(); }
  // Needs a successful SetCost on the container first: without the slot there is no node to
  // dereference, and the cast throws if the node is not a Text.
  Text& amountLabel() { return dynamic_cast<Text&>(*container->getChildByName(CostMgr::kValueSlot)); }
  int children(const char* name) const {
    int n = 0;
    for (const auto& c : container->getChildren()) n += c->getName() == name;
    return n;
  }

  core::Ref<engine::Node> container;

 private:
  core::Ref<engine::Node> scene_;
  testsupport::StandIns standIns_;
};

TEST_F(CostWidgetTest, ACurrencyPriceFillsTheSlotsAndSizesTheWidget) {
  balance(currency::CURRENCY_TYPE::Coin, 40000);
  std::optional<engine::Size> size = costs().SetCost(*container, Cost{1, 2, 30000});
  ASSERT_TRUE(size);
  engine::Node* icon = container->getChildByName(CostMgr::kIconSlot);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->getPosition().x, 21);
  EXPECT_FLOAT_EQ(icon->getScale(), 0.4375f);
  EXPECT_EQ(amountLabel().getString(), "30.0K");
  EXPECT_EQ(amountLabel().getPosition(), engine::Vec2(42, -4));
  EXPECT_EQ(amountLabel().getTextColor(), kWhite);
  // 42 for the icon, then the text; the icon's x of 21 is half of that 42.
  EXPECT_EQ(size->width, amountLabel().getContentSize().width + 42);
  EXPECT_EQ(size->height, 42);
  EXPECT_EQ(children(CostMgr::kTouchSlot), 1);
  // Beyond the balance: red; the slots are reused.
  costs().SetCost(*container, Cost{1, 2, 50000});
  EXPECT_EQ(amountLabel().getTextColor(), kRed);
  EXPECT_EQ(children(CostMgr::kValueSlot), 1);
  EXPECT_EQ(children(CostMgr::kTouchSlot), 1);
}

TEST_F(CostWidgetTest, HeroPricesAreRedUnlessTheCheckIsOff) {
  // clang-format off
  const struct { std::optional<bool> checkHave; double value; Color4B colour; const char* text; } cases[] = {
      {std::nullopt, 0, kRed,   "x1"},
      {true,         2, kRed,   "x2"},
      {false,        0, kWhite, "x1"},
  };
  // clang-format on
  for (const auto& c : cases) {
    // Leaving the check out works like true, and a value of 0 is written x1. CheckCost fails for a
    // hero even at price 0, so with the check on the text turns red.
    ASSERT_TRUE(costs().SetCost(*container, Cost{2, 101, c.value}, c.checkHave, true));
    EXPECT_EQ(amountLabel().getTextColor(), c.colour);
    EXPECT_EQ(amountLabel().getString(), c.text);
  }
  EXPECT_EQ(children(CostMgr::kTouchSlot), 0) << "skipHint";
}

TEST_F(CostWidgetTest, AnUnknownTypeLogsAndLeavesTheEarlierDrawing) {
  ASSERT_TRUE(costs().SetCost(*container, Cost{1, 2, 12345}, false, true));
  // The refused call must leave the label alone: the 12.3K below is still the 12345 of the call
  // above.
  EXPECT_FALSE(costs().SetCost(*container, Cost{3, 1, 5}, false, true));
  EXPECT_TRUE(testsupport::loggedInfo("[cost] Unknown Cost Type:3"));
  EXPECT_EQ(amountLabel().getString(), "12.3K");
}

TEST_F(CostWidgetTest, TheHeldAmountComesAndGoesWithShowCurValue) {
  stack(501, 7);
  // The second round draws over the first and must still leave one held label.
  for (int i = 0; i < 2; ++i) {
    std::optional<engine::Size> size = costs().SetCost(*container, Cost{4, 501, 3}, false, true, true);
    ASSERT_TRUE(size);
    auto& held = dynamic_cast<Text&>(*container->getChildByName(CostMgr::kHeldSlot));
    EXPECT_EQ(held.getString(), "(7)");
    EXPECT_EQ(held.getTextColor(), (Color4B{0x28, 0xEE, 0x28, 255}));
    EXPECT_EQ(size->width, amountLabel().getContentSize().width + 42 + held.getContentSize().width);
    EXPECT_EQ(children(CostMgr::kHeldSlot), 1);
  }
  EXPECT_EQ(app::PortraitUtil::PortraitName(container->getChildByName(CostMgr::kIconSlot)), kHammerIcon)
      << "drawn by the item manager";
  EXPECT_EQ(amountLabel().getString(), "x3");
  // Called without the last flag, SetCost takes away the label that the loop left.
  costs().SetCost(*container, Cost{1, 2, 5}, false, true);
  EXPECT_EQ(children(CostMgr::kHeldSlot), 0);
}

TEST_F(CostWidgetTest, TwoExistingWidgetsAreDrawnIntoWithoutATouchArea) {
  auto icon = engine::Node::create();
  auto label = Text::create("");
  container->addChild(icon);
  container->addChild(label);
  // The caller's widgets need no slot names and get no touch area, although the hint is not
  // switched off here.
  std::optional<engine::Size> size = costs().SetCost(cost::CostWidgets{icon.get(), label.get()}, Cost{1, 2, 10});
  ASSERT_TRUE(size);
  EXPECT_EQ(label->getString(), "10");
  EXPECT_EQ(label->getTextColor(), kRed) << "no coins held";
  EXPECT_EQ(children(CostMgr::kTouchSlot), 0);
  EXPECT_EQ(children(CostMgr::kIconSlot), 0);
}

TEST_F(CostWidgetTest, TheTouchAreaIsOnePerContainerAndOpensTheHint) {
  costs().AddHint(*container, Cost{1, 8, 5}, {50, 42}, 21);
  // The second call changes the area's size and the cost it opens, but not its position: a height
  // of 30 has not moved it from -21.
  costs().AddHint(*container, Cost{4, 501, 2}, {80, 30}, 10, true);
  ASSERT_EQ(children(CostMgr::kTouchSlot), 1);
  auto& touch = dynamic_cast<engine::ui::Layout&>(*container->getChildByName(CostMgr::kTouchSlot));
  EXPECT_EQ(touch.getContentSize(), engine::Size(80, 30));
  EXPECT_EQ(touch.getPosition(), engine::Vec2(0, -21)) << "placed by the first call";
  // 170 is 70 to the right of the container, past the first width of 50 and inside the new 80, so
  // the tap lands because the area grew.
  engine::Director::instance().eventDispatcher().tap({170, 195});
  ASSERT_EQ(views.hints.size(), 1u);
  const auto& hint = views.hints[0];
  EXPECT_EQ(hint.name, "hint.hintcost");
  EXPECT_EQ(hint.args.at(0).asTable().get("type").asNumber(), 4) << "bound by the second call";
  EXPECT_EQ(hint.args.at(0).asTable().get("param").asNumber(), 501);
  // The container's 100 plus the 10 passed as the fourth argument.
  EXPECT_EQ(hint.x, 110);
  EXPECT_EQ(hint.y, 200) << "the area's middle";
  EXPECT_EQ(hint.direction, std::nullopt) << "the hint chooses its side";
  EXPECT_EQ(hint.touched, engine::Size(80, 30)) << "and stands clear of the area";
  // Without the automatic side: up from the area's top, with no size.
  costs().AddHint(*container, Cost{4, 501, 2}, {80, 30}, 10);
  engine::Director::instance().eventDispatcher().tap({170, 195});
  ASSERT_EQ(views.hints.size(), 2u);
  // 200 plus half the height of 30.
  EXPECT_EQ(views.hints[1].y, 215);
  EXPECT_EQ(views.hints[1].direction, std::optional<int>(3)) << "up";
  EXPECT_EQ(views.hints[1].touched, std::nullopt);
}

TEST_F(CostWidgetTest, OnlyPlainNodesGetATouchArea) {
  auto text = Text::create("");
  container->addChild(text);
  costs().AddHint(*text, Cost{1, 2, 5}, {50, 42}, 21);
  EXPECT_EQ(text->getChildByName(CostMgr::kTouchSlot), nullptr);
}

TEST_F(CostWidgetTest, SetCostCompDrawsItemsWithTheirNameAndLeavesHeroesAlone) {
  auto icon = engine::Node::create();
  auto amount = Text::create("");
  auto name = Text::create("");
  costs().SetCostComp(icon.get(), amount.get(), name.get(), nullptr, Cost{4, 501, 2}, false);
  EXPECT_EQ(name->getString(), "铁锤") << "drawn by the item manager";
  EXPECT_EQ(app::PortraitUtil::PortraitName(icon.get()), kHammerIcon);
  EXPECT_EQ(amount->getString(), "x2");
  // A hero is not drawn here, but the amount's colour still follows the check: left at its default
  // it is on and fails, hence red.
  costs().SetCostComp(icon.get(), amount.get(), name.get(), nullptr, Cost{2, 101, 1});
  EXPECT_TRUE(testsupport::loggedInfo("[cost] Unknown Cost Type:2"));
  EXPECT_EQ(amount->getTextColor(), kRed);
}

}  // namespace

namespace {

TEST_F(CostWidgetTest, DataDrawsIntoANodeOrARecordOfTwoWidgets) {
  auto drop = core::Table::map({{core::Value("type"), core::Value(1)},
                                {core::Value("param"), core::Value(2)},
                                {core::Value("amount"), core::Value(5)}});
  const core::Value r = costs().invoke("SetCost", core::Ref<core::HostObject>(container.get()), core::Value(drop));
  // Entry 2 of the returned table is the size.
  EXPECT_EQ(r.asTable().get(core::Value(2)).asTable().get("height").asNumber(), 42);
  EXPECT_EQ(amountLabel().getString(), "5") << "a reward's amount stands for the value";
  auto label = Text::create("");
  auto record =
      core::Table::map({{core::Value(CostMgr::kValueSlot), core::Value(core::Ref<core::HostObject>(label.get()))}});
  // The record names its widgets by slot; with just the value slot filled, the text is drawn and
  // the absent icon is passed over.
  costs().invoke("SetCost", core::Value(record), core::Value(drop));
  EXPECT_EQ(label->getString(), "5");
  EXPECT_TRUE(costs()
                  .invoke("SetCost", core::Ref<core::HostObject>(container.get()),
                          core::Value(core::Table::map({{core::Value("type"), core::Value(3)}})))
                  .isNil());
}

}  // namespace
