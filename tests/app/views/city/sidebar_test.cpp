// The city sidebar, in a test host: its entries (running upgrades, idle
// build queues up to worker, orders, idle training up to worker + 3), the
// training bar, the shown price of the whole time against the tested price
// beyond the free part, and a stop-training OK that sends nothing.

#include <gtest/gtest.h>

#include "app/views/city/uicitysidebar.hpp"
#include "engine/ui/loading_bar.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/city/upgrade_fixture.hpp"

namespace {

using city::UICitySideBar;
namespace tag = native::MSG_TAG;

// The bar is created as a view and hung under the test's root, which plays its host. The rows it
// returns are in the same order as its entries, builds before training, and tests pick them by
// index.
class SideBar : public citytest::UpgradeFixture {
 protected:
  void SetUp() override {
    UpgradeFixture::SetUp();
    city::registerCitySideBar();
    lord(1000, 1000, 0, 1);
    record(101, 4);
  }
  void TearDown() override {
    if (bar_) bar_->removeFromParent();
    bar_ = nullptr;
    UpgradeFixture::TearDown();
  }
  UICitySideBar& open() {
    bar_ = app_->createView(UICitySideBar::kViewName);
    root_->addChild(bar_);  // the host
    return *dynamic_cast<UICitySideBar*>(bar_.get());
  }
  void order(double id, double amount, double endsIn) {
    sync("trainsoldier",
         {{id, {core::Value(1101), core::Value(1), core::Value(amount), core::Value(economytest::kNoon + endsIn)}}});
  }
  // Each entry is reduced to its kind, 1 for building and 2 for training, and whether a record is
  // behind it. An idle queue has none.
  static std::vector<std::pair<int, bool>> shape(const UICitySideBar& s) {
    std::vector<std::pair<int, bool>> out;
    for (const auto& e : s.entries()) out.push_back({e.kind, static_cast<bool>(e.record)});
    return out;
  }
  core::Ref<app::ViewBase> bar_;
};

TEST_F(SideBar, TheEntriesFillBuildQueuesToWorkerAndTheListToWorkerPlusThree) {
  upgrading(105, 0, 600);
  order(7, 10, 300);
  UICitySideBar& s = open();
  EXPECT_EQ(shape(s), (std::vector<std::pair<int, bool>>{{1, true}, {1, false}, {2, true}, {2, false}, {2, false}}));
  s.close();
  bar_ = nullptr;

  // The reset also drops the lord record from SetUp, so it has to be written again before the bar
  // is opened.
  data().resetData();
  lord(1000, 1000, 0, 1);
  upgrading(105, 0, 600, 1);
  upgrading(106, 0, 700, 2);
  upgrading(107, 0, 800, 3);  // the month card's queue
  UICitySideBar& t = open();
  // The list still has five entries. A third running upgrade takes one place, so two idle training
  // entries remain.
  EXPECT_EQ(shape(t), (std::vector<std::pair<int, bool>>{{1, true}, {1, true}, {1, true}, {2, false}, {2, false}}));
}

TEST_F(SideBar, TheTrainingBarFillsAsTheOrderRuns) {
  order(7, 10, 300);
  UICitySideBar& s = open();
  // Row 2 is the order: the two build entries come first. Ten soldiers take 300 s, so with 300 s
  // left the bar is empty and at 150 s it stands at 50.
  auto* bar = dynamic_cast<engine::ui::LoadingBar*>(at(*s.rows()[2], "upgradeTimeBar"));
  ASSERT_NE(bar, nullptr);
  EXPECT_FLOAT_EQ(bar->getPercent(), 0);
  clockAt(economytest::kNoon + 150);
  frames(40);
  EXPECT_FLOAT_EQ(bar->getPercent(), 50);
}

TEST_F(SideBar, ThePriceShownIsTheWholeTimeTheTestIsBeyondTheFreePart) {
  // With 301 s left the shown price is 4, for the whole time, but the gold is tested against the 1
  // s beyond the free 300, which costs 3. So 3 gold sends the request although the row says 4, and
  // 2 gold does not.
  struct Case {
    double gold;
    bool sends;
  } cases[] = {{2, false}, {3, true}};
  for (const Case& c : cases) {
    wire.trace.clear();
    lord(0, 0, c.gold);
    upgrading(105, 0, 301);
    UICitySideBar& s = open();
    city::UITinySidebar* row = s.rows()[0];
    EXPECT_EQ(row->price(), std::optional<double>(4));
    row->onOpt();
    EXPECT_EQ(sent(tag::Home_BuildingUpgrade).size(), c.sends ? 1u : 0u) << c.gold;
    if (c.sends) {
      EXPECT_EQ(sent(tag::Home_BuildingUpgrade)[0], "100[105,1,1]");
      reply(tag::Home_BuildingUpgrade);
    }
    s.close();
    frames(10);
  }
}

TEST_F(SideBar, StopTrainingAsksAndItsOkSendsNothing) {
  order(7, 10, 300);
  UICitySideBar& s = open();
  s.rows()[2]->onEmpty();
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_EQ(alerts.shown[0].text, city::UITinySidebar::kStopText);
  EXPECT_EQ(alerts.shown[0].title, "终 止");
  // Pressing OK runs the dialog's callback, and the two checks show that neither an
  // instant-training nor an upgrade request comes out of it.
  alerts.shown[0].ok();
  EXPECT_TRUE(sent(tag::Soldier_InstantBuild).empty());
  EXPECT_TRUE(sent(tag::Home_BuildingUpgrade).empty());
}

TEST_F(SideBar, SlidesInFromTheRightAndOutAgain) {
  UICitySideBar& s = open();
  const float width = engine::Director::instance().getVisibleSize().width;
  EXPECT_FLOAT_EQ(s.getPosition().x, width);
  frames(20);
  EXPECT_FLOAT_EQ(s.getPosition().x, width - UICitySideBar::kSlide);
  // Closing starts the slide back, and the bar leaves its parent when that ends. The fixture's
  // bar_ still holds a reference, so asking for the parent afterwards is valid.
  s.close();
  frames(20);
  EXPECT_EQ(s.getParent(), nullptr) << "removed at the end of its slide";
}

}  // namespace
