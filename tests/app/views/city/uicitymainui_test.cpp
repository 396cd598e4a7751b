// The upper bar: controls of absent features stay hidden, ranking opens at
// lord level 9, and init lifts the lower controls without the activity row.

#include <gtest/gtest.h>

#include "app/views/city/uicitymainui.hpp"
#include "tests/app/views/city/cityscene_fixture.hpp"

namespace {

using city::UICityMainUi;

class UpperBar : public citytest::CitySceneFixture {
 protected:
  void SetUp() override {
    CitySceneFixture::SetUp();
    city::registerCityMainUi();
  }
  void TearDown() override {
    if (bar_) bar_->removeFromParent();
    bar_ = nullptr;
    CitySceneFixture::TearDown();
  }
  UICityMainUi& open(bool showActive) {
    const core::Value arg(showActive);
    bar_ = app_->createView(UICityMainUi::kViewName, core::Args(&arg, 1));
    if (!bar_->getParent()) root_->addChild(bar_);
    return *dynamic_cast<UICityMainUi*>(bar_.get());
  }
  core::Ref<app::ViewBase> bar_;
};

TEST_F(UpperBar, RankingFromLordLevelNine) {
  struct Case {
    double level;
    bool shown;
  } cases[] = {{1, false}, {8, false}, {9, true}, {30, true}};
  UICityMainUi& bar = open(false);
  for (const Case& c : cases) {
    balances(0, 0, 0, c.level);
    bar.onUpdate();
    EXPECT_EQ(bar.rankShown(), c.shown) << c.level;
  }
  for (const char* absent : {"btMail", "btChat", "btTask"})
    EXPECT_FALSE(bar.controlShown(absent)) << absent << ": its feature is not in this build";
  EXPECT_TRUE(bar.controlShown("btActivity")) << "the fixture has an activity manager";
}

TEST_F(UpperBar, InitLiftsTheLowerControlsUnlessTheActivityRowShows) {
  struct Case {
    bool showActive;
    float lift;
  } cases[] = {{false, UICityMainUi::kLift}, {true, 0}, {false, UICityMainUi::kLift}};
  for (const Case& c : cases) {
    if (bar_) bar_->removeFromParent();
    UICityMainUi& bar = open(c.showActive);
    for (const char* lifted : {"btChat", "btRank", "btTask"}) EXPECT_FLOAT_EQ(bar.liftOf(lifted), c.lift) << lifted;
    EXPECT_FLOAT_EQ(bar.liftOf("btMail"), 0);
  }
}

}  // namespace
