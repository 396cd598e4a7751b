// The resource collection panel over the real city, cost, action-point and
// world-map models: the hourly figures and the lump of each row, a row
// without production, the order of the three checks of a gather, taps
// while cooling, the clearing price and the clear button, the token
// purchase without a tier or without a month card, the highlight; its
// picture.

#include <gtest/gtest.h>

#include <string>

#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/actpoint/registration.hpp"
#include "app/models/cost/registration.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/worldmap/respoint/registration.hpp"
#include "app/views/worldmap/respoint/uimapcollection.hpp"
#include "engine/director.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/ui/text.hpp"
#include "tests/app/models/worldmap/worldmap_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/source_files.hpp"
#include "tests/support/touches.hpp"

namespace {

using worldmap::UIMapCollection;

// The storage (level 1) and a coin mine of the city at level 1: 10 a minute.
constexpr const char* kHome = R"({
  [108] = {id = 108, tmplId = 108, func = 8, type = 1},
  [201] = {id = 201, tmplId = 2001, func = 0, type = 3, param = 2},
})";

// The models run on pushed records, as if the server had sent them. Coin is the currency with
// production, 600 an hour in the city and 100 from a held point, so row 1 carries the figures
// while wood in row 2 is the empty case.
class CollectionTest : public worldmaptest::WorldMapFixture {
 protected:
  void SetUp() override {
    WorldMapFixture::SetUp();
    file("config/home/building", kHome);
    // Ten coins per 60 s make the city's 600 an hour.
    file("config/home/ore", "{[2001] = {[1] = {buildTime = 60, buildAmt = 10}}}");
    // The coin capacity is the limit the gather cases work against: 1000 coins count as full, 999
    // do not.
    file("config/home/storage", "{[1] = {coin = 1000, wood = 1000, stone = 1000, iron = 1000, crystal = 100}}");
    // One token per 3600 s up to 30: with a record refreshed just now, the next token is a full
    // 01:00:00 away.
    file("config/actpoint/actpointrecover",
         "{{currencyType = 9, recoverTime = 3600, recoverPoint = 1, maxPoint = 30}}");
    // A tier is found by the purchases already made: 0 is open to everyone, 1 is marked vip, and a
    // count of 2 has no row, which means that none are left.
    file("config/actpoint/actpointbuy",
         "{{currencyType = 9, buyAmt = 0, costType = 1, costParam = 1, costValue = 25, point = 10},"
         " {currencyType = 9, buyAmt = 1, costType = 1, costParam = 1, costValue = 25, point = 10, vip = true}}");
    file("res/ui/worldmap/map_collection.json", shipped("ui/worldmap/map_collection.json"));
    for (const char* p : {"ui/city/btn_blue.png", "ui/city/btn_red.png", "ui/city/btn_green.png"}) file(p, shipped(p));
    cost::registerCostModels();
    actpoint::registerActPointModels();
    worldmap::registerWorldMapResPointViews();
    standIns_.service<app::Alerts>(alerts);
    engine::Director::instance().setFrameSize({1136, 640});
    // The panel is handed this node when it is opened, so the scene has to be running before a
    // test calls open().
    root_ = engine::Node::create();
    engine::Director::instance().runWithScene(root_);
    balances(5, 100, 50);
    // Held coin point 3001: 100 an hour.
    building(3001, "respoint", "param = 11");
    file("config/worldmap/respoint/11", "{id = 11, yieldType = 2, yield = 100, yieldPeriod = 3600}");
    occupation(1, 3001, 1);
    push("respoint", {{1, {{"buildId", core::Value(3001)}}}});
  }
  // Views are closed while the scene still stands. The two references are dropped here because the
  // members' own destructors run only after the base TearDown.
  void TearDown() override {
    app::SecondaryView::CloseAll();
    panel_ = nullptr;
    root_ = nullptr;
    WorldMapFixture::TearDown();
  }
  static std::string shipped(const std::string& name) { return testsupport::sourceText("res/" + name); }
  // cdIn counts seconds from the fixture's clock, while the record stores the absolute end. With 0
  // the end equals now, which the panel treats as ready. The action-point record is refreshed at
  // now and names no purchases, so each call also starts the day's count at none.
  void balances(double tokens, double coin, double gold, double cdIn = 0) {
    push("player", {{501,
                     {{"playerId", core::Value(501)},
                      {"token", core::Value(tokens)},
                      {"coin", core::Value(coin)},
                      {"gold", core::Value(gold)},
                      {"gatherCdTime", core::Value(static_cast<double>(now) + cdIn)}}}});
    push("actPoint", {{1, {{"currencyType", core::Value(9)}, {"freshTime", core::Value(static_cast<double>(now))}}}});
  }
  // Ten steps of 0.05 s give the panel half a second to build itself. panel_ owns the view, so the
  // returned reference is good until the next open() or TearDown.
  UIMapCollection& open(double glow = 0) {
    const core::Value a[] = {core::Value(root_), core::Value(glow)};
    panel_ = app_->createView(UIMapCollection::kViewName, core::Args(a, 2));
    for (int i = 0; i < 10; ++i) engine::Director::instance().step(0.05f);
    return dynamic_cast<UIMapCollection&>(*panel_);
  }
  // Row 0 asks for a node bound without an index; the rows themselves count from 1.
  engine::Node* at(const std::string& name, double row = 0) {
    return row ? app::ViewUtil::BoundNode(*panel_, name, row) : app::ViewUtil::BoundNode(*panel_, name);
  }
  // A missing node or one that is no text yields "?", so a wrong name shows up as a failed
  // comparison and not as a crash.
  std::string text(engine::Node* n) {
    auto* t = dynamic_cast<engine::ui::Text*>(n);
    return t ? t->getString() : "?";
  }
  std::string rowText(int row, const std::string& name) {
    return text(app::ViewUtil::BoundNode(*at("ndmiddle", row), name));
  }
  // A null node counts as hidden.
  bool visible(engine::Node* n) { return n && n->isVisible(); }
  void tap(engine::Node* n) {
    ASSERT_NE(n, nullptr);
    testsupport::tapMiddle(*n);
  }
  // Keeps the requests and drops the other trace entries: "sent 310[2]" becomes "310[2]", the
  // message number followed by its arguments.
  std::vector<std::string> sent() {
    std::vector<std::string> out;
    for (const std::string& t : wire.trace)
      if (t.rfind("sent ", 0) == 0) out.push_back(t.substr(5));
    return out;
  }

  // Declared before standIns_, so that it is destroyed after it.
  testsupport::RecordingAlerts alerts;
  testsupport::StandIns standIns_;
  core::Ref<engine::Node> root_;
  core::Ref<app::ViewBase> panel_;
};

TEST_F(CollectionTest, FiguresOfEachRowAndARowWithoutProduction) {
  open();
  // Coin: city 600 + points 100 an hour; one collection is 1800 s of it.
  EXPECT_EQ(rowText(1, "currencyBuild"), "总产：700/时");
  EXPECT_EQ(rowText(1, "currencyBuildCity"), "城内：600");
  EXPECT_EQ(rowText(1, "currencyBuildOutside"), "城外：100");
  EXPECT_EQ(rowText(1, "currencyBuildCountry"), "国家：0");
  // 700 an hour for 1800 s: 700 * 1800 / 3600 = 350.
  EXPECT_EQ(text(app::ViewUtil::BoundNode(*at("ndgate", 1), "lbYield")), "可采集：350");
  EXPECT_TRUE(visible(at("btget", 1)));
  // Wood yields nothing: its button, gate and cost hide, its breakdown stays.
  for (const char* n : {"btget", "ndgate", "lbgetcost", "icongetcost"}) EXPECT_FALSE(visible(at(n, 2))) << n;
  EXPECT_TRUE(visible(at("ndmiddle", 2)));
  EXPECT_EQ(rowText(2, "currencyBuild"), "总产：0/时");
  EXPECT_EQ(text(at("lbToken")), "采集令：5/30");
  EXPECT_TRUE(visible(at("lyGatherCdTime")));
  EXPECT_EQ(text(at("lbGatherCdTime")), "01:00:00") << "the next token, at the maximum too";
}

// Every row but the last breaks the check it names and those after it, so the single toast proves
// which one comes first. The third row also shows that only the present stock counts: 999 coins
// plus a lump of 350 would pass 1000, yet the gather gets as far as the cooldown.
TEST_F(CollectionTest, TheChecksOfAGatherInTheirOrder) {
  struct Case {
    const char* what;
    double tokens, coin, cdIn;
    std::string toast;
    bool sends;
  } cases[] = {
      {"all three fail: only the tokens", 0, 1000, 60, "令牌不足", false},
      {"storage full at exactly its capacity", 5, 1000, 60, "仓库已满，无法采集", false},
      {"cooling: grey yet tappable", 5, 999, 60, "采集冷却中", false},
      {"all pass", 5, 999, 0, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    balances(c.tokens, c.coin, 50, c.cdIn);
    open();
    // Cleared after opening, so that what is left comes from the tap alone.
    toasts.shown.clear();
    wire.trace.clear();
    tap(at("btget", 1));
    if (c.toast.empty()) {
      EXPECT_TRUE(toasts.shown.empty());
    } else {
      ASSERT_EQ(toasts.shown.size(), 1u);
      EXPECT_EQ(toasts.shown[0].first, c.toast);
    }
    // The argument is the currency, not the row: coin is currency 2 in row 1.
    EXPECT_EQ(sent(), c.sends ? std::vector<std::string>{"310[2]"} : std::vector<std::string>{});
    // The close gets a full second of frames, so the next case opens its panel on an empty scene.
    app::SecondaryView::CloseAll();
    for (int i = 0; i < 20; ++i) engine::Director::instance().step(0.05f);
    app::MessageDelegate::resetAll();
  }
}

TEST_F(CollectionTest, CoolingShowsThePriceAndTheClearButton) {
  balances(5, 100, 50, 61);
  open();
  EXPECT_TRUE(visible(at("nddAccel")));
  EXPECT_TRUE(visible(at("btAccel")));
  EXPECT_FALSE(visible(at("btnShow")));
  EXPECT_EQ(text(at("lbcost")), "2") << "61 s: two started minutes";
  EXPECT_EQ(panel_->member("gatherCdPrice"), core::Value(2));
  // The table is keyed by row, and its coin entry is the same lump the gate shows.
  EXPECT_EQ(panel_->invoke("CalculateComData").asTable().get(core::Value(1)), core::Value(350));
  // The models' clock moves only by hand, while the steps drive the panel's own refresh. Thus 1.25
  // s of frames redraw the price, and the cooldown still reads exactly 60 s.
  now += 1;
  for (int i = 0; i < 25; ++i) engine::Director::instance().step(0.05f);
  EXPECT_EQ(text(at("lbcost")), "1") << "60 s";
  // The panel binds the same name for the token countdown, so the cooldown's label is reached
  // through its parent.
  EXPECT_EQ(text(at("nddAccel")->getChildByName("lbGatherCdTime")), "01:00");
  wire.trace.clear();
  tap(at("btAccel"));
  EXPECT_EQ(sent(), std::vector<std::string>{"311[]"});
}

TEST_F(CollectionTest, ClearingAfterTheCooldownEndedSendsNothing) {
  balances(5, 100, 50, 5);
  open();
  ASSERT_EQ(dynamic_cast<UIMapCollection&>(*panel_).gatherCdPrice(), 1);
  // The record still names the old end; the clock passed it.
  now += 10;
  toasts.shown.clear();
  wire.trace.clear();
  // Called directly and without a step in between, so the panel still holds the price of 1 from
  // its last drawing when the clock is already past the end.
  dynamic_cast<UIMapCollection&>(*panel_).accelerate();
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0], std::make_pair(std::string("没有在冷却"), true));
  EXPECT_TRUE(sent().empty());
  // No frame has run since the call, so accelerate() itself did the redrawing.
  EXPECT_FALSE(visible(at("btAccel"))) << "redrawn: ready";
}

TEST_F(CollectionTest, TokenPurchaseTiers) {
  open();
  // Today's first tier: the purchase dialog.
  tap(at("btBuyToken"));
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "base.view.uialertbuy");
  // The numbers come from the tier and the record: costValue 25, point 10, and no purchases yet.
  EXPECT_EQ(core::toDisplayText(views.opened[0].args.at(0)), "是否要花费25钻石购买10令牌？（今日已购买0次）");
  EXPECT_EQ(views.opened[0].args.at(1), core::Value(1)) << "paid in diamonds";
  EXPECT_EQ(views.opened[0].args.at(2), core::Value(25));
  // The second is a month-card tier, and there is no card.
  push("actPoint", {{1,
                     {{"currencyType", core::Value(9)},
                      {"buyAmt", core::Value(1)},
                      {"freshTime", core::Value(static_cast<double>(now))}}}});
  tap(at("btBuyToken"));
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_TRUE(alerts.shown[0].confirm);
  EXPECT_EQ(alerts.shown[0].title, "购买");
  // None left.
  push("actPoint", {{1,
                     {{"currencyType", core::Value(9)},
                      {"buyAmt", core::Value(2)},
                      {"freshTime", core::Value(static_cast<double>(now))}}}});
  toasts.shown.clear();
  tap(at("btBuyToken"));
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0], std::make_pair(std::string("购买次数不足"), false));
  // The list is not cleared in this test, so one entry means that neither the card tier nor the
  // used-up day opened the dialog.
  EXPECT_EQ(views.opened.size(), 1u);
}

// The argument is a currency and row n stands for currency n + 1: 3 lights row 2, and 0 matches no
// row. Row 2 has its button hidden for want of production, so the flag is read from the skeleton
// itself.
TEST_F(CollectionTest, TheGivenCurrencysRowGlows) {
  for (double glow : {0.0, 3.0}) {
    open(glow);
    for (int row = 1; row <= 5; ++row)
      EXPECT_EQ(visible(app::ViewUtil::BoundNode(*at("btget", row), "bigskeleton")), glow == row + 1)
          << glow << " row " << row;
    app::SecondaryView::CloseAll();
    for (int i = 0; i < 20; ++i) engine::Director::instance().step(0.05f);
  }
}

TEST_F(CollectionTest, Picture) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  // A running cooldown of 125 s brings up the clear button, which the last check looks for.
  balances(5, 100, 50, 125);
  open(2);
  for (int i = 0; i < 20; ++i) engine::Director::instance().step(0.05f);
  const engine::render::Image shot = testsupport::shootPicture(made, "map_collection.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *at("ndmiddle", 1)));
  EXPECT_TRUE(testsupport::drawnOver(shot, *at("btAccel")));
}

}  // namespace
