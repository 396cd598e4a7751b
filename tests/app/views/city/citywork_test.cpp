// The older queue panel, in a test host: only permanent queues, running
// upgrades in mirror order, the whole remaining time priced on the row and
// the time beyond the free part tested, the hire price on the row, and no
// training tab in a city without a drill ground.

#include <gtest/gtest.h>

#include "app/views/city/uicitywork.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/city/upgrade_fixture.hpp"

namespace {

using city::UICityWork;
namespace tag = native::MSG_TAG;

// Each case starts with building 101 at level 4. The panel is held by reference, so what open()
// returns stays valid until the next open() or the teardown.
class CityWork : public citytest::UpgradeFixture {
 protected:
  void SetUp() override {
    UpgradeFixture::SetUp();
    city::registerCityWork();
    record(101, 4);
  }
  void TearDown() override {
    // The panel leaves the tree before the base fixture takes down what it stands on.
    if (panel_) panel_->removeFromParent();
    panel_ = nullptr;
    UpgradeFixture::TearDown();
  }
  UICityWork& open(int tab = 1) {
    std::vector<core::Value> a{core::Value(root_), core::Value(tab)};
    panel_ = app_->createView(UICityWork::kViewName, core::Args(a.data(), a.size()));
    return *dynamic_cast<UICityWork*>(panel_.get());
  }
  core::Ref<app::ViewBase> panel_;
};

TEST_F(CityWork, The301SecondsRowShowsTheWholePriceAndTestsTheRest) {
  // Both cases show a price of 4, yet 3 gold is enough to send and 2 is not: the row prices all
  // 301 s, while the test of the balance leaves the free part out.
  struct Case {
    double gold;
    bool sends;
  } cases[] = {{2, false}, {3, true}};
  for (const Case& c : cases) {
    // Lines sent in the previous case would otherwise be counted in this one.
    wire.trace.clear();
    lord(0, 0, c.gold);
    upgrading(105, 0, 301, 2);
    UICityWork& p = open();
    EXPECT_EQ(p.shownPrice(1, 1), std::optional<double>(4)) << "the price of 301 s";
    p.onOpt(1, 1);
    EXPECT_EQ(sent(tag::Home_BuildingUpgrade).size(), c.sends ? 1u : 0u) << c.gold;
    if (c.sends) {
      EXPECT_EQ(sent(tag::Home_BuildingUpgrade)[0], "100[105,1,1]") << "slot 0";
      reply(tag::Home_BuildingUpgrade);
    }
    p.close();
  }
}

TEST_F(CityWork, OnlyPermanentQueuesCountAndWithoutADrillGroundNoTrainingTab) {
  testsupport::PaymentsStandIn::card = true;
  lord(0, 0, 0);
  upgrading(105, 0, 600, 1);
  upgrading(106, 0, 700, 2);
  upgrading(107, 0, 800, 3);  // in the month card's queue
  UICityWork& p = open();
  EXPECT_FALSE(visible(app::ViewUtil::BoundNode(p, "btTab", 2))) << "no drill ground built";
  // Rows 1 and 2 belong to the upgrades of 105 and 106, row 3 to the hire offer. The upgrade in
  // the month card's queue gets no row; if it did, the offer would move down to row 4.
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(visible(at(*app::ViewUtil::BoundNode(p, "homeWork", i), "btOpt"))) << i;
  // Both permanent queues are busy, so the tab has no empty ones to count.
  EXPECT_FALSE(visible(app::ViewUtil::BoundNode(*app::ViewUtil::BoundNode(p, "btTab", 1), "emptyAmtBg")));
  engine::Node* four = app::ViewUtil::BoundNode(p, "homeWork", 4);
  EXPECT_FALSE(visible(at(*four, "btOpt"))) << "no hire row beyond worker + 1";
  EXPECT_FALSE(visible(at(*four, "emptyDesc")));
}

TEST_F(CityWork, TheHireRowShowsItsPriceAndBuysWithoutACardOffer) {
  // Row 2 of the worker table sets the price of 50 that the hire row must show; the 100 gold given
  // below covers it.
  files({{city::CityMgr::kBuildingFile, citytest::kUpgradeBuildings},
         {"config/home/worker", "{[2] = {{type = 1, param = 1, value = 50}, vip = 1}}"},
         {"config/home/embassy", "{{help = 5}}"}});
  lord(0, 0, 100);
  UICityWork& p = open();
  EXPECT_EQ(p.shownPrice(1, 3), std::optional<double>(50));
  p.onOpt(1, 3);
  EXPECT_TRUE(alerts.shown.empty()) << "no month-card offer";
  // An assertion and not an expectation, because the next line takes the first dialog from the
  // list. The purchase is sent once that dialog is confirmed.
  ASSERT_EQ(citytest::BuyDialogStandIn::shown.size(), 1u);
  citytest::BuyDialogStandIn::shown[0].press();
  EXPECT_EQ(sent(tag::Home_BuyWorker).size(), 1u);
}

}  // namespace
