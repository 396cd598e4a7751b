// The building on the city scene: a paid finish asks first, and a tap
// plays the press feedback before the glide.

#include <gtest/gtest.h>

#include "app/controls/common/localization.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/city/upgrade_fixture.hpp"

namespace {

using citytest::BuyDialogStandIn;
namespace tag = native::MSG_TAG;

// Every test opens the scene through the fixture first and then drives one building's node
// directly, so the click and tap handlers run without a simulated touch.
class BuildingPress : public citytest::UpgradeFixture {
 protected:
  // Dereferences the lookup unchecked: open() must have run, and the id must be a building that
  // stands in the scene.
  city::UICityMainBuilding& node(double id) { return *city_->buildingView(id); }
};

TEST_F(BuildingPress, APaidFinishAsksWithItsPriceBeforeSending) {
  // The third argument is what the player can pay with: 100 is enough for the dialog to open,
  // while 0 in the next test leads to no dialog at all.
  lord(0, 0, 100);
  upgrading(101, 1, 4000);
  open();
  frames(2);
  ASSERT_EQ(node(101).collectStyle(), city::CollectStyle::Style_UpgradeGold);
  node(101).collectClickFunc();
  ASSERT_EQ(BuyDialogStandIn::shown.size(), 1u);
  // The expected price comes from the same cost function, fed with 4000 - 300 = 3700, so a change
  // to the cost formula does not break this test.
  const double price = city::CityMgr::GetFastBuildCostGold(4000 - 300);
  EXPECT_EQ(BuyDialogStandIn::shown[0].amount, price);
  EXPECT_EQ(BuyDialogStandIn::shown[0].currency, 1);
  EXPECT_EQ(
      BuyDialogStandIn::shown[0].text,
      app::Localization::GetDescText("是否要花费{2}{1}快速完成？", app::Localization::GetDescText("gold"), price));
  EXPECT_TRUE(sent(tag::Home_BuildingUpgrade).empty()) << "nothing before the OK";
  BuyDialogStandIn::shown[0].press();
  EXPECT_EQ(sent(tag::Home_BuildingUpgrade), std::vector<std::string>{"100[101,1,2]"});
}

TEST_F(BuildingPress, APaidFinishThePlayerCannotPayOpensNothingButTheLackView) {
  lord(0, 0, 0);
  upgrading(101, 1, 4000);
  open();
  frames(2);
  node(101).collectClickFunc();
  EXPECT_TRUE(BuyDialogStandIn::shown.empty());
  EXPECT_TRUE(sent(tag::Home_BuildingUpgrade).empty());
}

TEST_F(BuildingPress, ATapGrowsTheImageForAMomentAndSettlesBack) {
  lord(0, 0, 0);
  record(101, 1);
  city::CityScene& s = open();
  glideOut();
  city::UICityMainBuilding& b = node(101);
  engine::Node* holder = b.image()->getParent();
  // Read after the entry glide and before the tap, so the growth is measured as a ratio to the
  // holder's own resting scale.
  const float rest = holder->getScaleX();
  city().SetTouchUsed(core::Value(false));
  b.onTap();
  // Three frames of 1/60 s are 0.05 s, early enough to catch the image while it is still enlarged.
  frames(3, 1.0f / 60);
  EXPECT_GT(holder->getScaleX(), rest * 1.05f);
  for (int i = 0; i < 20; ++i) frames(1, 1.0f / 60);
  glideOut();
  const engine::Color3B settled = b.image()->getColor();
  EXPECT_TRUE(settled == (engine::Color3B{128, 128, 128})) << "the overlay's neutral tint";
  (void)s;
}

TEST_F(BuildingPress, TheWallsProtectionPlaysUntilItsEnd) {
  lord(0, 0, 0);
  record(121, 1);
  sync("raid", {{1, {core::Value(economytest::kNoon + 2)}}});
  open();
  frames(2);
  city::UICityMainBuilding& wall = node(121);
  ASSERT_EQ(wall.collectStyle(), city::CollectStyle::Style_UseWallProtect);
  EXPECT_TRUE(wall.protectShown());
  EXPECT_EQ(app::PortraitUtil::SkeletonPath(wall.protectEffect()),
            std::optional<std::string>("skeleton/war/wallprotect"));
  // Moves the clock three seconds past the protection's end at kNoon + 2; the frames after it give
  // the count-down time to run out.
  clockAt(economytest::kNoon + 5);
  frames(45);
  EXPECT_FALSE(wall.protectShown()) << "the count-down's end looked again";
  EXPECT_FALSE(app::PortraitUtil::SkeletonPath(wall.protectEffect()).has_value());
}

}  // namespace
