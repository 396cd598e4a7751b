// The upgrade window: the block chosen at opening, the costs and their
// shortfall, the request's slot and level field, the speed-up price and
// test, the queue purchase, month-card and finish-the-soonest offers with
// the re-run after each, and closing on a level change.

#include <gtest/gtest.h>

#include <limits>

#include "app/controls/common/localization.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "engine/ui/loading_bar.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/city/upgrade_fixture.hpp"

namespace {

using city::UIHallBuilding;
using State = UIHallBuilding::State;
using citytest::BuyDialogStandIn;
namespace tag = native::MSG_TAG;

// Drives UIHallBuilding from the outside: a test writes the lord's balances and the building rows,
// opens the window, taps through onUpgrade() or onSpeedUp(), then reads the block shown, the
// recorded dialogs, alerts and toasts, and the requests in the wire trace. The rows must be in
// place before window() is called, because the block is picked at opening. reply() ends a waiting
// request, and a test that needs the server's row push writes the rows before it, since the window
// looks at the data again when the reply arrives. The recorders outlive a window, so loops that
// count entries clear them for each case.
class UpgradeWindow : public citytest::UpgradeFixture {
 protected:
  // Puts a queue up for sale at two queues, the number lord() gives by default, for 50 of currency
  // 1; the fixture's own table has a row for nine queues only. With vip set, a tap on full queues
  // brings the month-card offer, without it the purchase dialog.
  void workerRow(bool vip) {
    files({{city::CityMgr::kBuildingFile, citytest::kUpgradeBuildings},
           {"config/home/worker",
            std::string("{[2] = {{type = 1, param = 1, value = 50}, vip = ") + (vip ? "1" : "0") + "}}"},
           {"config/home/embassy", "{{help = 5}}"}});
  }
  // Both queues busy: the smithy ends in 900 s, the drill ground sooner.
  void queuesBusy(double soonestIn = 200) {
    // Neither building is the castle, so the castle itself stays ready to start while both queues
    // are taken. The drill ground is the soonest only while soonestIn stays below 900.
    upgrading(124, 1, 900, 1);
    upgrading(106, 1, soonestIn, 2);
  }
  // Builds the trace entry as sent() returns it: message number, building id, option, packed
  // field. Option 0 starts a step and 1 finishes a running one.
  std::string upgrade(double id, double option, double slot, double level) {
    return std::to_string(tag::Home_BuildingUpgrade) + "[" + core::formatNumber(id) + "," + core::formatNumber(option) +
           "," + core::formatNumber(UIHallBuilding::SlotAndLevel(slot, level)) + "]";
  }
};

TEST(UpgradeRequestField, SlotInBits16To23LevelInBits0To15) {
  // Bits outside each part are dropped rather than carried over: slot 256 has its low eight bits
  // clear and adds nothing, leaving 2, and level 0x10001 keeps only its low 1, so with slot 1 the
  // field is 65536 + 1 = 65537.
  struct Case {
    double slot, level, field;
  } cases[] = {{3, 5, 3 << 16 | 5}, {0, 5, 5}, {1, 1, 65537}, {256, 2, 2}, {1, 0x10001, 65537}};
  for (const Case& c : cases) EXPECT_EQ(UIHallBuilding::SlotAndLevel(c.slot, c.level), c.field) << c.slot;
}

TEST(UpgradeRequestField, ASlotOrLevelBeyondIntIsClampedAndNaNReadsAsZero) {
  // Converting a NaN or an out-of-range double to int is undefined in C++, so these inputs need a
  // result fixed before the bits are packed.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double slot, level, field;
  } cases[] = {
      {nan, 5, 5},
      {3, nan, 3 << 16},
      {3, 1e300, 3 << 16 | 0xffff},  // INT32_MAX: the low 16 bits set
      {1e300, 5, 0xff0000 | 5},      // INT32_MAX << 16: bits 16 to 23 set
      {3, -1e300, 3 << 16},          // INT32_MIN: the low 16 bits clear
  };
  for (const Case& c : cases)
    EXPECT_EQ(UIHallBuilding::SlotAndLevel(c.slot, c.level), c.field) << c.slot << " " << c.level;
}

TEST_F(UpgradeWindow, TheBlockIsChosenOnceFromTheRecordAndConditions) {
  struct Case {
    // The tavern without a record stands at step 0, which asks for castle level 2. The same unmet
    // condition in the running case is passed over, because a step under way wins. The castle has
    // steps for levels 1 to 4, so level 5 is the top.
    const char* what;
    double id;
    double castle, tavern;  // record levels, -1 none
    double lordLevel;
    bool tavernRunning;
    State state;
    bool go;
    const char* condition;
    const char* title;
  } cases[] = {
      {"no condition: ready", 101, 1, -1, 1, false, State::Ready, false, "", UIHallBuilding::kUpgradeTitle},
      {"lord level only: Go hidden", 124, 1, -1, 1, false, State::BlockedByLord, false, "需要领主达到5级",
       UIHallBuilding::kUpgradeTitle},
      {"a building first", 102, 1, -1, 9, false, State::BlockedByBuilding, true, "将城堡升至2级",
       UIHallBuilding::kZeroTitle},
      {"running despite the condition", 102, 1, 0, 1, true, State::Running, false, "", UIHallBuilding::kZeroTitle},
      {"the top", 101, 5, -1, 1, false, State::Highest, false, "", UIHallBuilding::kMaxTitle},
  };
  for (const Case& c : cases) {
    // Drops the previous case's rows, so that a tavern left running there cannot reach the next
    // one.
    data().resetData();
    lord(1000, 1000, 0, c.lordLevel);
    if (c.castle >= 0) record(101, c.castle);
    if (c.tavern >= 0) upgrading(102, c.tavern, c.tavernRunning ? 500 : 0);
    UIHallBuilding& w = window(c.id);
    EXPECT_EQ(w.state(), c.state) << c.what;
    EXPECT_EQ(visible(at(w, "nodeNormal")), c.state == State::Ready) << c.what;
    // The same node is read once more through the window's member value. isHost() comes first, so
    // a member that is no host object counts as hidden instead of being cast.
    EXPECT_EQ(
        w.member("nodeNormal").isHost() && dynamic_cast<engine::Node&>(w.member("nodeNormal").asHost()).isVisible(),
        c.state == State::Ready)
        << c.what;
    EXPECT_EQ(visible(at(w, "nodeSpeedUp")), c.state == State::Running) << c.what;
    const bool blocked = c.state == State::BlockedByBuilding || c.state == State::BlockedByLord;
    EXPECT_EQ(visible(at(w, "nodeCondition")), blocked) << c.what;
    EXPECT_EQ(visible(at(w, "nodeMaxLv")), c.state == State::Highest) << c.what;
    // The Go button and the condition text matter only inside a visible condition block; a missing
    // lord level has no building to go to, so Go is hidden there.
    if (blocked) {
      EXPECT_EQ(visible(at(w, "btnGo")), c.go) << c.what;
      EXPECT_EQ(textOf(at(w, "upgradeCondition")), c.condition) << c.what;
    }
    EXPECT_EQ(textOf(at(w, "labelEffectName")), app::Localization::GetDescText(c.title)) << c.what;
    // The fixture keeps a reference to each window until TearDown, so w stays valid after closing.
    w.close();
  }
}

TEST_F(UpgradeWindow, TheTopShowsTheHintAndTheHallItsMinesButton) {
  lord(0, 0, 0);
  record(101, 5);
  UIHallBuilding& w = window(101);
  EXPECT_EQ(textOf(at(w, "labelMaxLv")), "已达到最高等级");
  EXPECT_TRUE(visible(at(w, "btnShow"))) << "the castle carries the hall function";
  EXPECT_EQ(textOf(at(w, "lbBuildTitle")), "城堡");
  EXPECT_EQ(textOf(at(w, "labelFunction")), "城市的中心");
  UIHallBuilding& smithy = window(124);
  EXPECT_FALSE(visible(at(smithy, "btnShow")));
}

TEST_F(UpgradeWindow, AZeroCostIsTestedButNotDrawnAndTheFirstShortfallLeads) {
  lord(0, 50, 0);
  record(101, 3);  // next: 0 coin and 100 wood
  UIHallBuilding& w = window(101);
  ASSERT_TRUE(w.shortfall().has_value());
  // The costs are tested in table order: 0 coin against a balance of 0 is enough, then 50 wood
  // against 100 falls short and is reported.
  EXPECT_EQ(w.shortfall()->param, 3) << "0 coin passes";
  EXPECT_EQ(w.shortfallText(), currencies().GetCurrencyName(3) + "不足");
  EXPECT_EQ(at(w, "upgradeCost")->getChildren().size(), 1u) << "only the wood is drawn";
  EXPECT_TRUE(visible(at(w, "ndPlayerExp")));
  // The step's buildTime of 960 s is 16 minutes.
  EXPECT_EQ(textOf(at(w, "upgradeCostValue")), "00:16:00");
}

TEST_F(UpgradeWindow, AShortfallNeverReachesTheServer) {
  struct Case {
    double id;
    const char* view;   // the lack-of-money view, or none
    const char* toast;  // else this red toast
  } cases[] = {
      {101, "base.view.uialertlackofmoney", nullptr},  // coin, code 2
      {106, nullptr, "未知物品不足"},                  // an item without template
      {107, nullptr, nullptr},                         // skill experience, code 7: a toast of its name
  };
  // Each case expects exactly one view or one toast, so what the case before recorded has to go.
  for (const Case& c : cases) {
    views.opened.clear();
    toasts.shown.clear();
    lord(0, 0, 0);
    UIHallBuilding& w = window(c.id);
    ASSERT_EQ(w.state(), State::Ready) << c.id;
    w.onUpgrade();
    EXPECT_TRUE(sent(tag::Home_BuildingUpgrade).empty()) << c.id;
    if (c.view) {
      ASSERT_EQ(views.opened.size(), 1u) << c.id;
      EXPECT_EQ(views.opened[0].name, c.view);
      EXPECT_EQ(views.opened[0].args.at(0).numberOr(0), 2);
      EXPECT_TRUE(toasts.shown.empty());
    } else {
      EXPECT_TRUE(views.opened.empty()) << c.id;
      ASSERT_EQ(toasts.shown.size(), 1u) << c.id;
      EXPECT_EQ(toasts.shown[0].first, c.toast ? std::string(c.toast) : currencies().GetCurrencyName(7) + "不足");
      EXPECT_FALSE(toasts.shown[0].second);
    }
    w.close();
  }
}

TEST_F(UpgradeWindow, StartCarriesTheSlotAndTheNextLevelThenCloses) {
  // The request names the level to reach, not the present one: level 4 in slot 3 asks for 5. The
  // balance covers both steps, 10 coin at level 4 and 1800 coin or less below it.
  struct Case {
    double level, slot;
  } cases[] = {{4, 3}, {1, 0}};
  for (const Case& c : cases) {
    wire.trace.clear();
    lord(1000, 1000, 0);
    record(101, c.level);
    UIHallBuilding& w = window(101, c.slot);
    w.onUpgrade();
    ASSERT_EQ(sent(tag::Home_BuildingUpgrade), std::vector<std::string>{upgrade(101, 0, c.slot, c.level + 1)});
    EXPECT_FALSE(w.closing()) << "the reply closes it";
    // An error text marks a refusal, and the second tap below shows that the window can send again
    // after one; an empty text is success.
    reply(tag::Home_BuildingUpgrade, "建造队列已满");
    EXPECT_FALSE(w.closing()) << "a refusal leaves it open";
    w.onUpgrade();
    reply(tag::Home_BuildingUpgrade);
    EXPECT_TRUE(w.closing());
  }
  // The window and the helper both pack through SlotAndLevel(), so a literal is needed to pin the
  // wire form: 3 * 65536 + 5 = 196613.
  EXPECT_EQ(upgrade(101, 0, 3, 5), "100[101,0,196613]");
}

TEST_F(UpgradeWindow, ACardOfferDeclinedLeadsToTheSoonestAndIsSkippedOnTheNextTap) {
  workerRow(true);
  lord(1000, 1000, 0);
  record(101, 1);
  queuesBusy();
  UIHallBuilding& w = window(101);
  w.onUpgrade();
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_EQ(alerts.shown[0].text, UIHallBuilding::kCardOffer);
  EXPECT_EQ(alerts.shown[0].title, "购买");
  EXPECT_TRUE(BuyDialogStandIn::shown.empty());
  // Declining does two things at once: it sets skipBuy() for this window and goes straight on to
  // the offer to finish the soonest step, here the drill ground at 200 s against the smithy's 900
  // s.
  alerts.shown[0].cancel();
  EXPECT_TRUE(w.skipBuy());
  ASSERT_EQ(BuyDialogStandIn::shown.size(), 1u);
  EXPECT_EQ(BuyDialogStandIn::shown[0].text, "您的建筑队列已满，是否要立即完成训练场的建造");
  w.onUpgrade();
  EXPECT_EQ(alerts.shown.size(), 1u) << "no second month-card offer";
  EXPECT_EQ(BuyDialogStandIn::shown.size(), 2u);

  // Accepting the recorded first alert leads to the activity view, opened on its card page by the
  // argument.
  alerts.shown[0].ok();
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, UIHallBuilding::kActivityView);
  EXPECT_EQ(core::toDisplayText(views.opened[0].args.at(0)), "card");
}

TEST_F(UpgradeWindow, AQueuePurchaseRunsTheTapAgainAfterThePush) {
  workerRow(false);
  lord(1000, 1000, 100);
  record(101, 1);
  queuesBusy();
  UIHallBuilding& w = window(101);
  w.onUpgrade();
  ASSERT_EQ(BuyDialogStandIn::shown.size(), 1u);
  EXPECT_EQ(BuyDialogStandIn::shown[0].text, "侬只有2个建造队列，是否要购买一个永久的新队列？");
  EXPECT_EQ(BuyDialogStandIn::shown[0].currency, 1);
  EXPECT_EQ(BuyDialogStandIn::shown[0].amount, 50);
  BuyDialogStandIn::shown[0].press();
  ASSERT_EQ(sent(tag::Home_BuyWorker).size(), 1u);
  // The repeated tap counts queues from the player row. With three queues and two busy it can
  // start; were the reply played first, it would still find two of two taken and offer a purchase
  // again.
  lord(1000, 1000, 50, 1, 3);  // the push comes first
  reply(tag::Home_BuyWorker);
  EXPECT_EQ(sent(tag::Home_BuildingUpgrade), std::vector<std::string>{upgrade(101, 0, 0, 2)});
}

TEST_F(UpgradeWindow, TheSoonestFinishPricesWhatIsLeftBeyondTheFreePart) {
  // No queue is for sale here, so the tap goes directly to the finish offer. The last 300 s are
  // free: 300 s costs 0, 301 s costs 3, and an end already past costs 0 rather than a negative
  // amount.
  struct Case {
    double left, price;
  } cases[] = {{200, 0}, {300, 0}, {301, 3}, {-50, 0}};
  for (const Case& c : cases) {
    BuyDialogStandIn::shown.clear();
    lord(1000, 1000, 100);
    record(101, 1);
    queuesBusy(c.left);
    UIHallBuilding& w = window(101, 2);
    w.onUpgrade();
    ASSERT_EQ(BuyDialogStandIn::shown.size(), 1u) << c.left;
    EXPECT_EQ(BuyDialogStandIn::shown[0].amount, c.price) << c.left;
    EXPECT_EQ(BuyDialogStandIn::shown[0].currency, 1) << c.left;
    w.close();
  }
}

TEST_F(UpgradeWindow, AfterTheSoonestFinishTheStartGoesToAnySlot) {
  lord(1000, 1000, 100);
  record(101, 1);
  queuesBusy(200);
  UIHallBuilding& w = window(101, 2);
  w.onUpgrade();
  ASSERT_EQ(BuyDialogStandIn::shown.size(), 1u);
  BuyDialogStandIn::shown[0].press();
  // The finish request names the drill ground and its next level but carries the slot this window
  // was opened for, 2.
  ASSERT_EQ(sent(tag::Home_BuildingUpgrade), std::vector<std::string>{upgrade(106, 1, 2, 2)});
  // The row has to change before the reply, because the reply runs the tap again and that run must
  // find a free queue.
  record(106, 2);  // the push: the drill ground's step is done
  reply(tag::Home_BuildingUpgrade);
  // The slot given at opening is dropped to 0 once the finish succeeds, so the start that follows
  // packs to 2, the level alone.
  EXPECT_EQ(w.posId(), 0);
  EXPECT_EQ(sent(tag::Home_BuildingUpgrade).back(), upgrade(101, 0, 0, 2));
  EXPECT_FALSE(w.closing());
}

TEST_F(UpgradeWindow, SpeedUpTestsThePriceBeyondTheFreePartAndShowsTheWhole) {
  // Two prices are in play: the tap tests only the time beyond the free 300 s, while the label
  // prices all that is left. At 301 s the label shows 4 but 3 gold is enough, and at 300 s the tap
  // goes through with no gold.
  struct Case {
    double left, gold;
    bool sends;
    bool priceShown;
    double shown;
  } cases[] = {
      {301, 2, false, true, 4},  // tests 3, has 2
      {301, 3, true, true, 4},   // tests 3
      {300, 0, true, true, 4},   // nothing tested, the whole 300 s priced on screen
      {10, 0, true, false, 0},
  };
  for (const Case& c : cases) {
    wire.trace.clear();
    lord(0, 0, c.gold);
    upgrading(101, 1, c.left, 2);
    UIHallBuilding& w = window(101);
    ASSERT_EQ(w.state(), State::Running);
    EXPECT_EQ(visible(at(w, "speedUpCostValue")), c.priceShown) << c.left;
    EXPECT_EQ(visible(at(w, "speedUpCostFree")), !c.priceShown) << c.left;
    if (c.priceShown) {
      EXPECT_EQ(textOf(at(w, "speedUpCostValue")), core::formatNumber(c.shown)) << c.left;
    }
    w.onSpeedUp();
    EXPECT_EQ(sent(tag::Home_BuildingUpgrade).size(), c.sends ? 1u : 0u) << c.left;
    if (c.sends) {
      // The row sits in slot 2, yet the field carries slot 0, the one the window was opened with.
      EXPECT_EQ(sent(tag::Home_BuildingUpgrade)[0], upgrade(101, 1, 0, 2));
      reply(tag::Home_BuildingUpgrade);
      EXPECT_TRUE(w.closing());
    }
    w.close();
  }
}

TEST_F(UpgradeWindow, ALevelChangeClosesAnOtherBuildingsChangeDoesNot) {
  lord(1000, 1000, 0);
  record(101, 1);
  UIHallBuilding& w = window(101);
  // Another building's row reaches the open window as well, and only a change of its own
  // building's level may close it.
  upgrading(124, 1, 600);
  EXPECT_FALSE(w.closing());
  record(101, 2);
  EXPECT_TRUE(w.closing());
}

TEST_F(UpgradeWindow, TheRunningBarStaysWithinItsRangeAndCountsDown) {
  lord(0, 0, 0);
  upgrading(101, 1, 120);  // of 240 s
  UIHallBuilding& w = window(101);
  EXPECT_EQ(textOf(at(w, "buildTime")), "00:02:00");
  auto* bar = dynamic_cast<engine::ui::LoadingBar*>(at(w, "buildTimeBar"));
  ASSERT_NE(bar, nullptr);
  EXPECT_FLOAT_EQ(bar->getPercent(), 50);
  // The clock gives the time left and the frames only trigger the redraw, so both have to move.
  // With 60 of 240 s left, 180 are done, which is 75 percent.
  clockAt(economytest::kNoon + 60);
  frames(40);  // past one second of frames
  EXPECT_EQ(textOf(at(w, "buildTime")), "00:01:00");
  EXPECT_FLOAT_EQ(bar->getPercent(), 75);
}

}  // namespace
