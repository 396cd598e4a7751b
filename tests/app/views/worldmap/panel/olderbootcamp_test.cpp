// The older recruit window on a host node: the starting amount by coin,
// price and stock, the amount read back from its text, the tint of the buy
// button and price, minus and plus at the touch's start with the hold
// repeat under an injected frame time, the buy button's checks, the refresh
// on every player-data change and the numbered log lines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/views/base/hint/hintbase.hpp"
#include "app/views/hint/hintsoldier.hpp"
#include "app/views/hint/registration.hpp"
#include "app/views/worldmap/panel/olderbootcamp.hpp"
#include "engine/director.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/slider.hpp"
#include "tests/app/views/worldmap/panel/panel_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace {

using worldmap::OlderBootCamp;
using worldmaptest::shippedText;

// Starts with a price of 30, 1000 coins and 12 soldiers left, and lets a test change any of the
// three before or after opening the window. Touches are sent as separate starts and ends, because
// the plus and minus buttons act while held.
class OlderCampTest : public paneltest::PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    push("soldier", {});
    // Written after the base's set-up, so it replaces the soldier 7 of the shared fixture with one
    // that has a description.
    file("config/soldiers/7",
         worldmaptest::soldierSeven("name = \"枪兵\", desc = \"长枪在手\", upgradelevel = {[1] = {lvTag = 1}}"));
    price(30);
    coin(1000);
    stock(12);
  }
  // Writes two price entries, and the one that counts as coin is the second, with param 2. Taking
  // the first entry would charge 9 a soldier, and the totals in the tests would be wrong.
  void price(double coin) {
    file("config/worldmap/bootcamp/1",
         "{id = 1, soldierTmplId = 7, level = 1, amount = 20, time = 600, price = {[1] = "
         "{{type = 1, param = 3, value = 9}, {type = 1, param = 2, value = " +
             core::formatNumber(coin) + "}}}}");
    // The manager is initialised again after each rewrite, so a price changed in the middle of a
    // test takes effect.
    app_->manager<worldmap::BootCampManager>()->init();
  }
  void coin(double c) { push("player", {{501, {{"playerId", core::Value(501)}, {"coin", core::Value(c)}}}}); }
  // Sets how many soldiers the camp has left, stamped with the current time. Pushed while a window
  // is open, it also makes that window refresh.
  void stock(double n) {
    push("bootcamp", {{1,
                       {{"buildId", core::Value(1070001)},
                        {"amount", core::Value(n)},
                        {"freshTime", core::Value(static_cast<double>(now))}}}});
  }
  // Unlike the shared helper, this passes the building's template first and the host node second.
  // Calling it again moves panel_ to the new window, and node() and remain() then read that one.
  OlderBootCamp& open() {
    const core::Value a[] = {buildings().GetBuildingTmpl(1070001), core::Value(root_)};
    panel_ = app_->createView(OlderBootCamp::kViewName, core::Args(a, 2));
    // The sheet arrives before it is built.
    loadsDone();
    frames(10);
    return dynamic_cast<OlderBootCamp&>(*panel_);
  }
  engine::Node* node(const char* field) const { return panel_ ? panel_->boundNode(field) : nullptr; }
  std::string remain() const { return textOf(node("m_labelRemain")); }
  // Sends the start of a touch and leaves it down, so the hold repeat runs until release ends the
  // touch with the same id, 0.
  void press(const char* field) {
    engine::Director::instance().eventDispatcher().touchesBegan({{0, testsupport::middleOf(*node(field))}});
  }
  // Searches depth first from the given node, itself included, and returns the first view with
  // that name, or null.
  static engine::Node* findNamed(engine::Node* n, const std::string& view) {
    if (!n) return nullptr;
    if (auto* v = dynamic_cast<app::ViewBase*>(n); v && v->getName() == view) return n;
    for (const auto& c : n->getChildren())
      if (engine::Node* f = findNamed(c.get(), view)) return f;
    return nullptr;
  }
  void release(const char* field) {
    engine::Director::instance().eventDispatcher().touchesEnded({{0, testsupport::middleOf(*node(field))}});
  }
};

// The starting amount is what the coins pay for, capped at the number left: 100 coins at 30 give
// 3, so the total is 90 and the slider stands at 3 of 12, 25 percent. A price of 0 must not be
// divided by, and gives all that are left.
TEST_F(OlderCampTest, StartingAmount) {
  const struct {
    const char* name;
    double price, coin, left;
    const char* remain;
    const char* total;
    int percent;
  } cases[] = {
      {"the coin pays for more than are left", 30, 1000, 12, "12/12", "360", 100},
      {"the coin pays for some", 30, 100, 12, "3/12", "90", 25},
      {"not even one", 30, 10, 12, "0/12", "0", 0},
      {"no coin price: all that are left", 0, 10, 12, "12/12", "0", 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Price, coins and stock are all set before the window opens, since the starting amount is
    // worked out on opening.
    price(c.price);
    coin(c.coin);
    stock(c.left);
    OlderBootCamp& p = open();
    EXPECT_TRUE(node("m_panelBuy")->isVisible());
    EXPECT_FALSE(node("m_panelWait")->isVisible());
    EXPECT_EQ(remain(), c.remain);
    EXPECT_EQ(textOf(node("m_labelPrice")), c.total);
    EXPECT_EQ(dynamic_cast<engine::ui::Slider*>(node("m_sliderBuy"))->getPercent(), c.percent);
    EXPECT_EQ(textOf(node("txt_Name")), "新兵营");
    EXPECT_EQ(textOf(node("txt_SoldierName")), "枪兵");
    EXPECT_EQ(textOf(node("txt_Desc")), "长枪在手");
    EXPECT_EQ(p.m_bootCampTmpl.asTable().get("id"), core::Value(1070001)) << "the camp's building, for the purchase";
    // Closed and given frames to leave, so the next case starts without the old window.
    app::SecondaryView::CloseAll();
    frames(20);
  }
}

TEST_F(OlderCampTest, NothingLeftShowsTheWaitGroupAndDividesByNothing) {
  stock(0);
  OlderBootCamp& p = open();
  EXPECT_FALSE(node("m_panelBuy")->isVisible());
  EXPECT_TRUE(node("m_panelWait")->isVisible());
  EXPECT_EQ(textOf(node("txt_SoldierName")), "枪兵") << "read also when none are left";
  // With none left the percentage would be 3 divided by 0; the slider has to stay at 0.
  p.setAmount(3);
  EXPECT_EQ(dynamic_cast<engine::ui::Slider*>(node("m_sliderBuy"))->getPercent(), 0);
}

// 100 coins pay for 3 at 90 but not for 4 at 120. The larger amount is still shown with its total;
// the button goes dark and the price turns red, seen in the green channel falling to 0 while red
// stays at 255.
TEST_F(OlderCampTest, SetAmountTintsTheBuyButtonAndPrice) {
  coin(100);
  OlderBootCamp& p = open();
  auto* buy = dynamic_cast<engine::ui::Button*>(node("m_btnBuy"));
  auto* total = dynamic_cast<engine::ui::Text*>(node("m_labelPrice"));
  p.setAmount(3);
  EXPECT_TRUE(buy->isEnabled());
  EXPECT_TRUE(buy->isBright());
  EXPECT_EQ(total->getTextColor().g, 255);
  p.setAmount(4);
  EXPECT_EQ(remain(), "4/12");
  EXPECT_EQ(textOf(total), "120");
  EXPECT_FALSE(buy->isEnabled());
  EXPECT_FALSE(buy->isBright());
  EXPECT_EQ(total->getTextColor().g, 0);
  EXPECT_EQ(total->getTextColor().r, 255);
}

// The coins are plentiful, so the stock of 12 is the one upper limit. The window opens at 12 of
// 12, which leaves plus no room, hence the amount set by hand first.
TEST_F(OlderCampTest, MinusAndPlusStepAtTheTouchsStartAndRepeatWhileHeld) {
  coin(100000);
  OlderBootCamp& p = open();
  p.setAmount(5);
  press("m_btnPlus");
  EXPECT_EQ(remain(), "6/12") << "at touch began";
  // Letting go adds no second step.
  release("m_btnPlus");
  EXPECT_EQ(remain(), "6/12");
  p.setAmount(0);
  press("m_btnPlus");
  EXPECT_EQ(remain(), "1/12");
  // 0.7 s, then a repeat every 0.11 s: repeats 1 and 2 by 1, 3 to 5 by 2.
  frames(6, 0.1f);
  EXPECT_EQ(remain(), "1/12");
  // Six frames of 0.1 s stay short of the 0.7 s delay; this one brings the hold to 0.75 s and sets
  // off the first repeat.
  frames(1, 0.15f);
  EXPECT_EQ(remain(), "2/12");
  frames(1, 0.11f);
  EXPECT_EQ(remain(), "3/12");
  frames(1, 0.11f);
  EXPECT_EQ(remain(), "5/12") << "the third repeat moves by 2";
  // The steps of 2 and more would run far past the stock in 20 repeats, so this shows the upper
  // limit holding.
  frames(20, 0.11f);
  EXPECT_EQ(remain(), "12/12") << "held at the number left";
  release("m_btnPlus");
  // The finger goes down on minus at 12, and 40 frames of 0.11 s are more than enough to reach the
  // lower limit.
  press("m_btnMinus");
  frames(40, 0.11f);
  EXPECT_EQ(remain(), "0/12") << "held at 0";
  release("m_btnMinus");
}

TEST_F(OlderCampTest, BuyChecksAndNamesTheCamp) {
  coin(100);
  OlderBootCamp& p = open();
  EXPECT_EQ(remain(), "3/12");
  // Drops the messages sent so far, so the next checks see the purchases alone.
  sent();
  // Four cost 120 against 100 coins. buy() is called directly, since a tap could not get through
  // the disabled button.
  p.setAmount(4);
  p.buy();
  EXPECT_TRUE(testsupport::loggedInfo("Not Enough Money!!"));
  EXPECT_TRUE(sent().empty());
  p.setAmount(2);
  p.buy();
  // The request names the camp's building and the amount.
  EXPECT_EQ(sent(), (std::vector<std::string>{"306[1070001,2]"}));
  EXPECT_FALSE(closed()) << "the window stays";
  // A chosen amount of 0 still calls the purchase, which sends nothing: 0 would ask for the refill.
  app::MessageDelegate::UnWaitMsg(306);
  // The wait for message 306 has just been lifted, so an empty trace here is due to the amount of
  // 0 and not to the purchase still waiting for its reply.
  p.setAmount(0);
  p.buy();
  EXPECT_TRUE(testsupport::loggedInfo("button buy clicked"));
  EXPECT_TRUE(sent().empty());
  // Without the player's record there are no coins to compare with, and the purchase ends in a log
  // line.
  data().DeletePlayerData("player", 501);
  p.setAmount(1);
  p.buy();
  EXPECT_TRUE(testsupport::loggedInfo("Can't find player data!!"));
}

TEST_F(OlderCampTest, EveryDataChangeRefreshesAndTheLogLinesAreNumbered) {
  // The counter is static and outlives a test, so it is set back to 1 to make the numbers
  // independent of windows opened earlier.
  OlderBootCamp::test = 1;
  OlderBootCamp& first = open();
  EXPECT_EQ(first.number(), 1);
  EXPECT_TRUE(testsupport::loggedInfo("BootCamp add notify listener 1"));
  // The amount is worked out afresh on each change: 1000 coins pay for 33, more than the 5 now
  // left, so all 5 are chosen.
  stock(5);
  EXPECT_TRUE(testsupport::loggedInfo("BootCamp on update data 1"));
  EXPECT_EQ(remain(), "5/5");
  stock(0);
  EXPECT_TRUE(node("m_panelWait")->isVisible());
  // Holds on to the first window while panel_ moves to the second.
  core::Ref<app::ViewBase> kept = panel_;
  OlderBootCamp& second = open();
  EXPECT_EQ(second.number(), 2);
  EXPECT_TRUE(testsupport::loggedInfo("BootCamp add notify listener 2"));
  frames(20);
  testsupport::tapMiddle(*node("m_btnCancel"));
  frames(20);
  EXPECT_TRUE(testsupport::loggedInfo("button cancel clicked"));
  EXPECT_TRUE(closed());
  // Gives up the test's own reference to the closed window; the line looked for next must carry
  // that window's number, 2, and not the first one's.
  panel_ = nullptr;
  frames(2);
  EXPECT_TRUE(testsupport::loggedInfo("BootCamp remove notify listener 2"));
}

TEST_F(OlderCampTest, AHeadTapShowsTheSoldierTooltipAtItsRightEdge) {
  // The tooltip's layout, its arrow picture, the soldier's attributes and the hint views are not
  // part of the shared set-up, so they are added here before the window opens.
  file("res/ui/soldier/hint_soldier.json", shippedText("ui/soldier/hint_soldier.json"));
  file("res/ui/base/hint_arrow.png", shippedText("ui/base/hint_arrow.png"));
  file("config/soldierattrs/1", "{[1] = {hp = 100, attack = 10, defence = 5, speed = 3, dmgMin = 1, dmgMax = 2}}");
  hint::registerHintViews();
  open();
  engine::Node* head = node("head_parent");
  testsupport::tapMiddle(*head);
  frames(10);
  // The tooltip is not among the window's bound nodes, so it is searched for by view name from the
  // running scene.
  auto* tip = dynamic_cast<app::HintBase*>(
      findNamed(engine::Director::instance().getRunningScene(), hint::HintSoldier::kViewName));
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(textOf(app::ViewUtil::BoundNode(*tip, "labelName")), "枪兵");
  const engine::Size s = head->getContentSize();
  // The middle of the head's right side in world coordinates, the point the tooltip has to be
  // given.
  const engine::Vec2 edge = head->convertToWorldSpace({s.width, s.height / 2});
  ASSERT_TRUE(tip->showPos.has_value());
  EXPECT_NEAR(tip->showPos->x, edge.x, 0.5);
  EXPECT_NEAR(tip->showPos->y, edge.y, 0.5);
}

TEST_F(OlderCampTest, Picture) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  // 100 coins give 3 of 12, so the picture shows a partly filled slider.
  coin(100);
  open();
  frames(20);
  const engine::render::Image shot = testsupport::shootPicture(made, "uirecruit.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *node("m_btnBuy")));
}

}  // namespace
