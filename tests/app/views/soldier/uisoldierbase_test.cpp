// The base panel in a host view: the training maximum over what can be
// paid and the barracks' limit, the totals and time of an amount, the full
// queue refusal and the two-field order.

#include <gtest/gtest.h>

#include <functional>

#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/uisliderbar.hpp"
#include "app/views/soldier/uisoldierbase.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/soldier/soldierviews_fixture.hpp"

namespace {

using soldier::UISoldierBase;
namespace tag = native::MSG_TAG;

class SoldierBase : public soldierviewtest::SoldierViewsFixture {
 protected:
  void SetUp() override {
    SoldierViewsFixture::SetUp();
    files_["config/home/barracks"] =
        "{[1] = {buildAmount = 500, soldierLv = 4, soldierBuildLv = 3}, [2] = {buildAmount = 500, soldierLv = 4, "
        "soldierBuildLv = 3}}";
  }
  UISoldierBase& host() {
    auto& b = make<UISoldierBase>(UISoldierBase::kViewName, {core::Value(data().GetPlayerDataOne("soldier"))});
    scene_->addChild(core::Ref<engine::Node>(&b));
    return b;
  }
  // Every text drawn into the cost nodes shown.
  static std::vector<std::string> costTexts(const UISoldierBase& b) {
    std::vector<std::string> out;
    std::function<void(engine::Node&)> walk = [&](engine::Node& n) {
      if (auto* t = dynamic_cast<engine::ui::Text*>(&n); t && t->isVisible()) out.push_back(t->getString());
      for (auto& c : n.getChildren()) walk(*c);
    };
    for (const auto& n : b.costNodes())
      if (n->isVisible()) walk(*n);
    return out;
  }
};

TEST_F(SoldierBase, TheMaximumIsWhatCanBePaidWithinTheLimit) {
  soldierRow(1, 1101, 2);
  player(2, 0, 1050);
  itemRow(1, 9001, 90);
  UISoldierBase& b = host();
  EXPECT_EQ(b.slider()->maxAmount, 4);
  EXPECT_EQ(b.chosen(), 4);
  // Items read as "x" and the count.
  EXPECT_EQ(costTexts(b), (std::vector<std::string>{"400", "x80"}));
}

TEST_F(SoldierBase, TheTimeIsTheRowTimesTheAmount) {
  soldierRow(1, 1101, 2);
  player(2, 0, 100000);
  itemRow(1, 9001, 100000);
  UISoldierBase& b = host();
  EXPECT_EQ(b.slider()->maxAmount, 500);
  b.slider()->setCurAmount(150);
  EXPECT_EQ(textOf(at(b, "trainTime")), "01:15:00");
  b.pressTrain();
  EXPECT_EQ(sent(tag::Soldier_Build), std::vector<std::string>{"1001[1101,150]"});
  wire.serverSends(tag::Soldier_Build, "");
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0], std::make_pair(std::string(UISoldierBase::kStarted), true));
}

TEST_F(SoldierBase, NoBarracksOrFullQueuesTrainNothing) {
  soldierRow(1, 1101, 2);
  player(2, 0, 100000);
  itemRow(1, 9001, 100000);
  barracks(0);
  UISoldierBase& none = host();
  EXPECT_EQ(none.slider()->maxAmount, 0);
  none.pressTrain();
  EXPECT_TRUE(sent(tag::Soldier_Build).empty());
  EXPECT_TRUE(toasts.shown.empty());

  barracks(2);
  toasts.shown.clear();   // the city model's word on the barracks' new level
  orderRow(31, 1101, 0);  // finished orders count too
  orderRow(32, 1101, 0);
  UISoldierBase& full = host();
  EXPECT_TRUE(app::ColorUtil::isGray(*at(full, "btTrain")));
  full.pressTrain();
  EXPECT_TRUE(sent(tag::Soldier_Build).empty());
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0], std::make_pair(std::string(UISoldierBase::kQueuesFull), false));
}

TEST_F(SoldierBase, UpgradeButtonsOpenOnlyWithANextStep) {
  soldierRow(1, 1101, 4, 1);  // top level, top star
  player(2, 0, 100);
  UISoldierBase& top = host();
  EXPECT_TRUE(app::ColorUtil::isGray(*at(top, "btUpgradeLv")));
  EXPECT_TRUE(app::ColorUtil::isGray(*at(top, "btUpgradeStar")));
}

}  // namespace
