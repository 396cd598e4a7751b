// The queue panel: free, hire and busy rows by slot with the month card
// counted, the badges, the speed-up price beyond the free 300 s and its
// request, help while it can be asked, the hire row's month-card offer,
// the training price of the whole order, and the tab it opens on.

#include <gtest/gtest.h>

#include "app/models/soldier/soldiermanager.hpp"
#include "app/views/city/uicitycdgroup.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/city/upgrade_fixture.hpp"

namespace {

using city::UICityCdGroup;
using city::UICityCdGroupNode;
using Look = UICityCdGroupNode::Look;
using citytest::BuyDialogStandIn;
namespace tag = native::MSG_TAG;

// Each test writes records first and then opens the panel, because the rows are judged right after
// creation. The panel is held in panel_, and the rows fetched from it are plain pointers that
// should not be used after it is closed.
class QueuePanel : public citytest::UpgradeFixture {
 protected:
  void SetUp() override {
    UpgradeFixture::SetUp();
    city::registerQueuePanel();
    lord(1000, 1000, 100, 1);
    record(101, 4);
  }
  // The panel is detached and its reference dropped before the base fixture tears down, so it does
  // not outlive what it was created on.
  void TearDown() override {
    if (panel_) panel_->removeFromParent();
    panel_ = nullptr;
    UpgradeFixture::TearDown();
  }
  // The view gets the root node and the tab to open on: 1 for building, 2 for training.
  UICityCdGroup& open(int tab = 1) {
    std::vector<core::Value> a{core::Value(root_), core::Value(tab)};
    panel_ = app_->createView(UICityCdGroup::kViewName, core::Args(a.data(), a.size()));
    return *dynamic_cast<UICityCdGroup*>(panel_.get());
  }
  // The end is stored as a moment, noon plus endsIn, so a negative value makes an order that has
  // already run out.
  void order(double id, double amount, double endsIn) {
    sync("trainsoldier",
         {{id, {core::Value(1101), core::Value(1), core::Value(amount), core::Value(economytest::kNoon + endsIn)}}});
  }
  void country(double id) { sync("dsplayerinfo", {{501, {core::Value(501), core::Value(id)}}}); }
  core::Ref<app::ViewBase> panel_;
};

TEST_F(QueuePanel, TheMonthCardsQueueCountsAndTheRowsFollowTheSlots) {
  testsupport::PaymentsStandIn::card = true;
  upgrading(105, 0, 600, 1);
  upgrading(106, 0, 900, 2);
  UICityCdGroup& p = open();
  // Two upgrades run, the card's queue is free, the next slot can be hired and the last shows
  // nothing. The build badge below counts free queues: three less two running is 1.
  const Look looks[] = {Look::Busy, Look::Busy, Look::Free, Look::Hire, Look::None};
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(p.row(UICityCdGroupNode::kBuild, i)->look(), looks[i - 1]) << i;
  EXPECT_EQ(p.badge(1), std::optional<int>(1));
  EXPECT_EQ(p.badge(2), std::optional<int>(2)) << "a trainer and the card's";
  EXPECT_TRUE(visible(app::ViewUtil::BoundNode(p, "homeWork", 1)));
  EXPECT_FALSE(visible(app::ViewUtil::BoundNode(p, "soldierWork", 1)));
}

TEST_F(QueuePanel, TheSpeedUpPricesWhatIsLeftBeyondTheFreePart) {
  // The first 300 s cost nothing, so 301 is priced on 1 s, 600 on 300 s and 3900 on 3600 s. At
  // exactly 300 there is no price at all and the free label shows instead.
  struct Case {
    double left;
    std::optional<double> price;
    bool free;
  } cases[] = {{301, 3, false}, {600, 4, false}, {3900, 16, false}, {300, std::nullopt, true}};
  for (const Case& c : cases) {
    upgrading(105, 0, c.left, 1);
    UICityCdGroup& p = open();
    UICityCdGroupNode* row = p.row(UICityCdGroupNode::kBuild, 1);
    EXPECT_EQ(row->price(), c.price) << c.left;
    EXPECT_EQ(visible(at(*row, "optCostFree")), c.free) << c.left;
    p.close();
  }
}

TEST_F(QueuePanel, SpeedUpAtTheFreeEndSendsAtOnceAndAboveItAfterTheDialog) {
  upgrading(106, 6, 300, 3);
  UICityCdGroup& p = open();
  p.row(UICityCdGroupNode::kBuild, 3)->onSpeed();
  EXPECT_TRUE(BuyDialogStandIn::shown.empty());
  // The last number packs two values: 196615 is 3 * 65536 + 7, the queue in the upper part and one
  // more than the 6 given to upgrading in the lower. The later 65537 is 1 * 65536 + 1 in the same
  // way.
  EXPECT_EQ(sent(tag::Home_BuildingUpgrade), std::vector<std::string>{"100[106,1,196615]"});
  reply(tag::Home_BuildingUpgrade);

  upgrading(105, 0, 3900, 1);
  p.row(UICityCdGroupNode::kBuild, 1)->onSpeed();
  ASSERT_EQ(BuyDialogStandIn::shown.size(), 1u);
  EXPECT_EQ(BuyDialogStandIn::shown[0].amount, 16);
  // The list of sent requests still holds the first one, so a size of 1 means the dialog has added
  // nothing.
  EXPECT_EQ(sent(tag::Home_BuildingUpgrade).size(), 1u) << "nothing before the OK";
  BuyDialogStandIn::shown[0].press();
  EXPECT_EQ(sent(tag::Home_BuildingUpgrade).back(), "100[105,1,65537]");
}

TEST_F(QueuePanel, HelpShowsWhileItCanBeAskedAndGoesOnceAsked) {
  country(7);
  record(119, 1);
  upgrading(105, 1, 7200, 1);
  UICityCdGroup& p = open();
  UICityCdGroupNode* row = p.row(UICityCdGroupNode::kBuild, 1);
  EXPECT_TRUE(row->helpShown());
  // The row offers either help or a price. The price of the remaining 6900 s appears once help has
  // been asked.
  EXPECT_FALSE(row->price().has_value());
  row->onHelp();
  EXPECT_EQ(sent(tag::Country_HelpCreate), std::vector<std::string>{"1900[501,105]"});
  // The help record arrives before the reply, so the row already finds building 105 asked for when
  // the reply is handled.
  sync("countryBuildingHelp", {{1, {core::Value(501), core::Value(105)}}});
  reply(tag::Country_HelpCreate);
  EXPECT_FALSE(row->helpShown());
  EXPECT_EQ(row->price(), std::optional<double>(city::CityMgr::GetFastBuildCostGold(7200 - 300)));
  ASSERT_FALSE(toasts.shown.empty());
  EXPECT_EQ(toasts.shown.back(), std::make_pair(std::string("已向国家其他成员发送协助请求"), true));
}

TEST_F(QueuePanel, WithoutACountryOrInTheFreeEndNoHelp) {
  record(119, 1);
  upgrading(105, 1, 7200, 1);
  upgrading(106, 1, 200, 2);
  UICityCdGroup& p = open();
  EXPECT_FALSE(p.row(UICityCdGroupNode::kBuild, 1)->helpShown()) << "no country";
  country(7);
  // The row was drawn without a country and nothing here asks it to redraw, so the frames give the
  // panel's own refresh time to pick up the new record.
  frames(40);
  EXPECT_TRUE(p.row(UICityCdGroupNode::kBuild, 1)->helpShown()) << "redrawn within a second";
  EXPECT_FALSE(p.row(UICityCdGroupNode::kBuild, 2)->helpShown()) << "200 s left";
}

TEST_F(QueuePanel, AVipQueueWithoutTheCardOffersTheCardAndSendsNothing) {
  // Worker row 2 carries vip = 1, which turns the hire button into the month-card question.
  // Neither a purchase request nor the price dialog may follow from it.
  files({{city::CityMgr::kBuildingFile, citytest::kUpgradeBuildings},
         {"config/home/worker", "{[2] = {{type = 1, param = 1, value = 50}, vip = 1}}"},
         {"config/home/embassy", "{{help = 5}}"}});
  UICityCdGroup& p = open();
  UICityCdGroupNode* hire = p.row(UICityCdGroupNode::kBuild, 3);
  ASSERT_EQ(hire->look(), Look::Hire);
  hire->onHire();
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_EQ(alerts.shown[0].text, "购买月卡可以额外获得建造队列，你是否需要购买月卡？");
  if (alerts.shown[0].cancel) alerts.shown[0].cancel();
  EXPECT_TRUE(sent(tag::Home_BuyWorker).empty());
  EXPECT_TRUE(BuyDialogStandIn::shown.empty());
}

TEST_F(QueuePanel, TrainingIsPricedOnTheWholeOrder) {
  // Ten soldiers take 300 s in all. The price is the same with 20 s or 300 s left, so neither the
  // time already run nor a free part is taken off, unlike for buildings.
  struct Case {
    double amount, endsIn, price;
  } cases[] = {{10, 20, soldier::SoldierManager::GetFastTrainCostGold(300)},
               {10, 300, soldier::SoldierManager::GetFastTrainCostGold(300)}};
  for (const Case& c : cases) {
    BuyDialogStandIn::shown.clear();
    order(7, c.amount, c.endsIn);
    UICityCdGroup& p = open(2);
    EXPECT_EQ(p.tab(), 2);
    EXPECT_FALSE(visible(app::ViewUtil::BoundNode(p, "homeWork", 1)));
    UICityCdGroupNode* row = p.row(UICityCdGroupNode::kTrain, 1);
    ASSERT_EQ(row->look(), Look::Busy);
    row->onSpeed();
    ASSERT_EQ(BuyDialogStandIn::shown.size(), 1u);
    EXPECT_EQ(BuyDialogStandIn::shown[0].amount, c.price) << c.endsIn;
    p.close();
  }
}

TEST_F(QueuePanel, ATrainingOrderPastItsEndStaysBusyAtZero) {
  // The order ended 20 s ago but its record is still there. The row shows zero rather than a
  // negative time, and speeding it up still sends a request for order 7.
  order(7, 3, -20);
  UICityCdGroup& p = open(2);
  UICityCdGroupNode* row = p.row(UICityCdGroupNode::kTrain, 1);
  EXPECT_EQ(row->look(), Look::Busy);
  EXPECT_EQ(textOf(at(*row, "upgradeTime")), "00:00:00");
  EXPECT_EQ(p.row(UICityCdGroupNode::kTrain, 2)->look(), Look::Hire) << "one trainer, no card";
  p.row(UICityCdGroupNode::kTrain, 1)->onSpeed();
  ASSERT_EQ(BuyDialogStandIn::shown.size(), 1u);
  BuyDialogStandIn::shown[0].press();
  EXPECT_EQ(sent(tag::Soldier_InstantBuild), std::vector<std::string>{"1040[7,1]"});
}

TEST_F(QueuePanel, ABuildRowEndedBeforeThePushIsFreeWhileTheBadgeCountsIt) {
  // The row goes by the end time and shows Free, while the badge goes by the record. Two queues
  // less one record gives 1; counting the ended upgrade as done would give 2.
  upgrading(105, 0, -5, 1);
  UICityCdGroup& p = open();
  EXPECT_EQ(p.row(UICityCdGroupNode::kBuild, 1)->look(), Look::Free);
  EXPECT_EQ(p.badge(1), std::optional<int>(1));
  p.row(UICityCdGroupNode::kBuild, 1)->onAdd();
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "city.uihall");
  EXPECT_EQ(views.opened[0].args.at(0).numberOr(0), 1);
}

}  // namespace
