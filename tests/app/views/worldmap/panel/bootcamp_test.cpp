// The recruiting camp's window over the sample map: what stops it unseen,
// the stock and the suggested amount as a table of camps and players, the
// price row, the recruit button's checks and request, the count-down and
// its restock requests, the restock push, and its picture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/views/worldmap/panel/uibootcamp.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/ui/slider.hpp"
#include "tests/app/views/worldmap/panel/panel_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/node_boxes.hpp"
#include "tests/support/pictures.hpp"

namespace {

using worldmap::UIBootCamp;

// Camp 1 sells soldier 7; a soldier costs 20 coin and 5 wood at its level 2.
constexpr const char* kCamp =
    "{id = 1, soldierTmplId = 7, level = 2, amount = 20, time = 600, "
    "price = {[1] = {{type = 1, param = 2, value = 999}}, [2] = {{type = 1, param = 2, value = 20}, "
    "{type = 1, param = 3, value = 5}}}}";

// A case pushes a stock record and a wallet, opens the window through camp(), then changes
// records, the clock or the picker and checks the state, the labels and the requests. The record
// decides between the recruiting and the sold-out view; the count-down only asks for a restock and
// leaves the switch to the next record change. Restocks and purchases share message 306 with
// building and amount, a restock having amount 0. The remaining time follows now, which cases move
// by hand, while the count-down ticks with the frames, so both must advance for a restock to fall
// due.
class CampPanelTest : public paneltest::PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    file("config/worldmap/bootcamp/1", kCamp);
    // Enough for any stock used here: all 20 soldiers cost 400 coin and 100 wood. A case that
    // needs a short wallet pushes its own.
    wallet(1000, 1000);
  }
  void wallet(double coin, double wood) {
    push("player", {{501, {{"playerId", core::Value(501)}, {"coin", core::Value(coin)}, {"wood", core::Value(wood)}}}});
  }
  // The age is in seconds since the last refresh. The camp's time is 600, so an age of 600 or more
  // makes a reset due and 60 does not.
  void stock(double id, double building, double amount, double age) {
    push("bootcamp", {{id,
                       {{"buildId", core::Value(building)},
                        {"amount", core::Value(amount)},
                        {"freshTime", core::Value(static_cast<double>(now) - age)}}}});
  }
  // Requests from entering the map are dropped before the window opens, so the next sent() shows
  // what the window asked for at its creation.
  UIBootCamp& camp() {
    enterAt(2500, 500);
    sent();
    return open<UIBootCamp>(UIBootCamp::kViewName, 1070001);
  }
};

TEST_F(CampPanelTest, WhatStopsItUnseen) {
  // Has a building template but no camp file 77, so the window gets past the first two checks and
  // stops at the third.
  building(1079001, "bootcamp", "param = 77");
  const struct {
    const char* name;
    double id;
    const char* error;
  } cases[] = {
      {"no building template", 1079999, "can't find building template 1079999"},
      {"another kind", 1030001, "building template 1030001 not bootcamp"},
      {"no camp template", 1079001, "can't find bootcamp template 77"},
  };
  enterAt(2500, 500);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::clearLog();
    UIBootCamp& p = open<UIBootCamp>(UIBootCamp::kViewName, c.id);
    EXPECT_FALSE(p.opened());
    EXPECT_TRUE(errorsContain(c.error));
    frames(2);
    EXPECT_TRUE(closed());
  }
}

// Stock, suggestion and price for a table of records and players.
TEST_F(CampPanelTest, StockAndSuggestedAmount) {
  // The suggestion is the smallest of stock, coin / 20 and wood / 5, but at least 1: 100 coin pays
  // for 5, 10 wood for 2, and 10 coin for none, which becomes 1 with the price in red. In the last
  // row a record at 0 is suggested as 1, although the template's stock of 20 is shown.
  const struct {
    const char* name;
    double amount, age, coin, wood;
    int stock, suggested;
    bool red;
  } cases[] = {
      {"the record's amount", 12, 60, 1000, 1000, 12, 12, false},
      {"coin pays for fewer", 12, 60, 100, 1000, 12, 5, false},
      {"wood pays for fewer", 12, 60, 1000, 10, 12, 2, false},
      {"cannot pay one: still 1, red", 12, 60, 10, 1000, 12, 1, true},
      {"reset due, record at 0: the template's stock, suggestion 1", 0, 600, 1000, 1000, 20, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    stock(1, 1070001, c.amount, c.age);
    wallet(c.coin, c.wood);
    UIBootCamp& p = camp();
    ASSERT_TRUE(p.opened());
    ASSERT_NE(p.picker(), nullptr);
    EXPECT_EQ(p.picker()->maxAmount, c.stock);
    EXPECT_EQ(p.picker()->curAmount, c.suggested);
    EXPECT_EQ(text("labelAmount"), std::to_string(c.suggested) + "/" + std::to_string(c.stock));
    // The camp's level 2 row has two prices and the level 1 row has one, so the count shows which
    // row was taken.
    ASSERT_EQ(p.priceNodes().size(), 2u) << "the row at the camp's own level";
    EXPECT_EQ(textOf(p.priceNodes()[0]->getChildByName("costVal")), std::to_string(20 * c.suggested));
    const auto* coin = dynamic_cast<engine::ui::Text*>(p.priceNodes()[0]->getChildByName("costVal"));
    ASSERT_NE(coin, nullptr);
    // Red is recognised by a text colour without green.
    EXPECT_EQ(coin->getTextColor().g == 0, c.red);
    EXPECT_GT(p.priceNodes()[1]->getPosition().x, p.priceNodes()[0]->getPosition().x + 15);
    EXPECT_TRUE(shown("nodeTrain"));
    EXPECT_FALSE(shown("nodeEmpty"));
    app::SecondaryView::CloseAll();
    frames(20);
    // camp() enters the map again in the next round, so this round's scene has to go first.
    scene_->removeFromParent();
    scene_ = nullptr;
  }
}

TEST_F(CampPanelTest, AResetDueAtCreationIsAskedFor) {
  stock(1, 1070001, 0, 600);
  // Drops what the stock push may have sent, leaving the request of the window's creation to be
  // checked.
  sent();
  camp();
  EXPECT_EQ(sent(), (std::vector<std::string>{"306[1070001,0]"}));
}

TEST_F(CampPanelTest, SeveralCampsDueAskOneAtATimeUntilThisOnesRecordChanges) {
  building(1079002, "bootcamp", "param = 1");
  // Camp 1079002 is 900 s old and due; this window's own camp is empty but fresh, so it is sold
  // out without being due yet.
  stock(2, 1079002, 0, 900);
  stock(3, 1070001, 0, 0);
  sent();
  UIBootCamp& p = camp();
  EXPECT_EQ(sent(), (std::vector<std::string>{"306[1079002,0]"})) << "the first due camp, at creation";
  ASSERT_TRUE(p.soldOut());
  // Now both camps are due, yet each tick sends one request, and it names the same camp because
  // that record has not changed.
  now += 600;
  // Thirty-one frames cover one tick of the count-down, so exactly one request is expected after
  // them.
  frames(31);
  EXPECT_EQ(sent(), (std::vector<std::string>{"306[1079002,0]"})) << "each request names one due camp";
  frames(31);
  EXPECT_EQ(sent(), (std::vector<std::string>{"306[1079002,0]"})) << "asked again a second later";
  EXPECT_TRUE(p.soldOut()) << "only a record change switches the state";
  stock(3, 1070001, 20, 0);
  EXPECT_FALSE(p.soldOut());
  // Camp 1079002 is still due, but this window's count-down has stopped with its own restock, so
  // nothing is asked any more.
  frames(31);
  EXPECT_TRUE(sent().empty());
}

TEST_F(CampPanelTest, NoPriceRowShowsNoPriceAndSendsWithoutATest) {
  // The camp's level 5 has no price row. With nothing to pay, neither the suggestion nor the
  // request is held back by the empty wallet.
  file("config/worldmap/bootcamp/1", "{id = 1, soldierTmplId = 7, level = 5, amount = 20, time = 600, price = {}}");
  stock(1, 1070001, 12, 60);
  wallet(0, 0);
  UIBootCamp& p = camp();
  EXPECT_TRUE(p.priceNodes().empty());
  EXPECT_EQ(p.picker()->curAmount, 12) << "the record's amount";
  sent();
  tap("btnTrain");
  EXPECT_EQ(sent(), (std::vector<std::string>{"306[1070001,12]"}));
}

TEST_F(CampPanelTest, RecruitChecksThenSendsAndToastsEvenAfterClosing) {
  stock(1, 1070001, 12, 60);
  UIBootCamp& p = camp();
  // Differs from the suggested 12, so the request and the toast show that the picked amount is
  // used.
  p.picker()->setCurAmount(3);
  sent();
  tap("btnTrain");
  EXPECT_EQ(sent(), (std::vector<std::string>{"306[1070001,3]"}));
  tap("btnTrain");
  EXPECT_TRUE(sent().empty()) << "one request while the reply is awaited";
  tap("btnClose");
  frames(20);
  EXPECT_TRUE(closed());
  // The window has closed by now, yet the toast still names the soldier and the 3 that were
  // ordered.
  wire.serverSends(306, "");
  ASSERT_FALSE(toasts.shown.empty());
  EXPECT_EQ(toasts.shown.back(), (std::pair<std::string, bool>{"成功招募枪兵x3", true}));
}

TEST_F(CampPanelTest, RecruitRefusals) {
  stock(1, 1070001, 12, 60);
  UIBootCamp& p = camp();
  sent();
  // The slider at its far left reports 0: ignored.
  auto* slider = dynamic_cast<engine::ui::Slider*>(at("sliderBuy"));
  ASSERT_NE(slider, nullptr);
  const engine::Rect bar = testsupport::worldBox(*slider);
  const float y = bar.minY() + bar.size.height / 2;
  // The ball's place follows from the percentage: on a bar from 100 with a width of 200, 60
  // percent is at 220. The drag must start on the ball and ends 40 beyond the left edge to be sure
  // of reaching 0.
  const float ball = bar.minX() + bar.size.width * static_cast<float>(slider->getPercent()) / 100;
  engine::Director::instance().eventDispatcher().drag({ball, y}, {bar.minX() - 40, y}, 10);
  ASSERT_EQ(p.picker()->curAmount, 0) << "dragged to its far left";
  tap("btnTrain");
  EXPECT_TRUE(sent().empty());
  EXPECT_TRUE(toasts.shown.empty());
  // Short of coin: the cost test's own message, nothing sent.
  p.picker()->setCurAmount(12);
  wallet(100, 1000);
  p.recruit();
  EXPECT_TRUE(sent().empty());
  ASSERT_FALSE(views.opened.empty());
  EXPECT_EQ(views.opened.back().name, "base.view.uialertlackofmoney");
  // Nothing left at the moment of the tap.
  data().DeletePlayerData("bootcamp", 1);
  // Called directly because the button is hidden once the camp is sold out. The wallet is still
  // short, yet the message is the one about the stock.
  p.recruit();
  EXPECT_TRUE(sent().empty());
  ASSERT_FALSE(toasts.shown.empty());
  EXPECT_EQ(toasts.shown.back(), (std::pair<std::string, bool>{"士兵已经招募完了", false}));
}

TEST_F(CampPanelTest, EmptiedStockCountsDownAndAsksEachSecondUntilTheRecordChanges) {
  stock(1, 1070001, 2, 60);
  UIBootCamp& p = camp();
  ASSERT_FALSE(p.soldOut());
  // The purchase empties the stock.
  stock(1, 1070001, 0, 0);
  EXPECT_TRUE(p.soldOut());
  EXPECT_FALSE(shown("nodeTrain"));
  EXPECT_TRUE(shown("nodeEmpty"));
  EXPECT_FALSE(at("btnTrain")->isVisible());
  frames(1);
  EXPECT_EQ(text("labelRemainTime"), "00:10:00");
  // One second before the end, so the label reads 00:00:01 and no restock is due.
  now += 599;
  frames(31);
  EXPECT_EQ(text("labelRemainTime"), "00:00:01");
  sent();
  // The last second makes the restock due. The request is repeated at each tick, as the record has
  // not changed.
  now += 1;
  frames(31);
  EXPECT_EQ(text("labelRemainTime"), "00:00:00");
  EXPECT_EQ(sent(), (std::vector<std::string>{"306[1070001,0]"}));
  EXPECT_TRUE(p.soldOut()) << "the count-down never switches the state";
  frames(31);
  EXPECT_EQ(sent(), (std::vector<std::string>{"306[1070001,0]"})) << "again a second later";
  // The restock push.
  stock(1, 1070001, 20, 0);
  // Checked without a frame in between: the push itself switches the view.
  EXPECT_FALSE(p.soldOut());
  EXPECT_TRUE(shown("nodeTrain"));
  EXPECT_EQ(p.picker()->maxAmount, 20) << "the picker kept, its maximum set";
  // The wallet pays for 50 by coin and 200 by wood, so the stock of 20 sets the suggestion.
  EXPECT_EQ(p.picker()->curAmount, 20);
  frames(62);
  EXPECT_TRUE(sent().empty()) << "the count-down stopped";
}

// No record differs from a record at 0: the time stands at zero as if a restock were due, but two
// ticks pass without a request.
TEST_F(CampPanelTest, WithoutItsRecordTheCampIsSoldOutAndAsksNothing) {
  UIBootCamp& p = camp();
  EXPECT_TRUE(p.soldOut());
  sent();
  frames(70);
  EXPECT_EQ(text("labelRemainTime"), "00:00:00");
  EXPECT_TRUE(sent().empty());
}

TEST_F(CampPanelTest, CurrenciesAloneRedrawNothing) {
  stock(1, 1070001, 12, 60);
  UIBootCamp& p = camp();
  EXPECT_EQ(p.picker()->curAmount, 12);
  // Pays for one soldier only, but the picked 12 stays until the max button works out 20 / 20 = 1.
  wallet(20, 1000);
  EXPECT_EQ(p.picker()->curAmount, 12);
  tap("btnMax");
  EXPECT_EQ(p.picker()->curAmount, 1) << "the max button works the suggestion out again";
}

TEST_F(CampPanelTest, SoldierLevelAndStars) {
  push("soldier", {{70, {{"tmplId", core::Value(7)}, {"level", core::Value(3)}, {"star", core::Value(2)}}}});
  stock(1, 1070001, 12, 60);
  camp();
  EXPECT_EQ(text("soldierName"), "枪兵");
  // The stored level 3 is shown as 4, one higher, while the stars are shown as stored.
  EXPECT_EQ(text("labelLevel"), "等级：4");
  EXPECT_EQ(text("labelStar"), "2星");
}

TEST_F(CampPanelTest, Picture) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  stock(1, 1070001, 12, 60);
  camp();
  frames(20);
  const engine::render::Image shot = testsupport::shootPicture(made, "map_recruit.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *at("btnTrain")));
  // Pushed while the window is open, so the second picture shows the change to the sold-out view.
  // It is only saved; the pixel check belongs to the first.
  stock(1, 1070001, 0, 0);
  frames(40);
  testsupport::shootPicture(made, "map_recruit_empty.png");
}

}  // namespace
