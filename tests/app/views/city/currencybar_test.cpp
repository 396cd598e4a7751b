// The currency bar as a view: silver by host, the storage fill, the short
// forms drawn and the places of hidden slots.

#include <gtest/gtest.h>

#include <cmath>

#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/views/base/baseservices.hpp"
#include "app/views/city/uicitymainuicurrency.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "tests/app/views/city/cityscene_fixture.hpp"
#include "tests/support/stand_ins.hpp"

namespace {

using city::UICityMainUiCurrency;

// These are currency types, not slot numbers. The bar's frames are numbered 1 to 7 in an order of
// their own, which the tap test maps back to types.
constexpr int kGold = 1, kCoin = 2, kWood = 3, kStone = 4, kSilver = 13;

class CurrencyBar : public citytest::CitySceneFixture {
 protected:
  void SetUp() override {
    CitySceneFixture::SetUp();
    city::registerCityMainUiCurrency();
  }
  void TearDown() override {
    // The bar is detached and released before the base fixture takes down its host.
    if (bar_) bar_->removeFromParent();
    bar_ = nullptr;
    CitySceneFixture::TearDown();
  }
  UICityMainUiCurrency& open(bool showSilver = false) {
    const core::Value arg(showSilver);
    auto v = app_->createView(UICityMainUiCurrency::kViewName, core::Args(&arg, 1));
    bar_ = v;
    // The app may hand back the view it kept from an earlier call, which has no parent once it was
    // removed; it is attached here so that both a new and a kept view end up on the host.
    if (!v->getParent()) root_->addChild(v);
    return *dynamic_cast<UICityMainUiCurrency*>(v.get());
  }
  core::Ref<app::ViewBase> bar_;
};

TEST_F(CurrencyBar, SilverShowsOnTheWarMapOnly) {
  UICityMainUiCurrency& bar = open(false);
  EXPECT_FALSE(bar.slotVisible(kSilver));
  EXPECT_FALSE(bar.GetResDestPos(kSilver).has_value());
  EXPECT_TRUE(bar.GetResDestPos(kCoin).has_value());
  bar_->removeFromParent();
  // The same object is opened again with the other flag, so the visibility of silver has to follow
  // the argument of each opening and not just the first.
  UICityMainUiCurrency& again = open(true);
  EXPECT_EQ(&again, &bar) << "one view, kept by the app";
  EXPECT_TRUE(bar.slotVisible(kSilver));
  EXPECT_TRUE(bar.GetResDestPos(kSilver).has_value());
  EXPECT_FALSE(bar.GetResDestPos(7).has_value()) << "skill experience has no slot";
}

TEST_F(CurrencyBar, FillAndShortFormsFollowTheBalances) {
  UICityMainUiCurrency& bar = open();
  // The store holds 1000 here: 500 fills 50 percent, 1000 is full, and 10000 stays at 100 instead
  // of 1000 percent. An empty store shows the minimum fill, not 0.
  struct Case {
    double coin;
    const char* text;
    double fill;
    bool full;
  } cases[] = {
      {0, "0", UICityMainUiCurrency::kMinFillPercent, false},
      {500, "500", 50, false},
      {1000, "1000", 100, true},
      {10000, "10.0K", 100, true},
  };
  for (const Case& c : cases) {
    balances(100, c.coin, 0);
    // The shown amounts catch up with the balances over several frames, so the texts are not read
    // straight after the change.
    frames(6);
    EXPECT_EQ(bar.shownText(kCoin), c.text);
    // A slot without a fill would give -1, which matches none of the cases.
    EXPECT_NEAR(bar.fillPercent(kCoin).value_or(-1), c.fill, 1e-9) << c.text;
    EXPECT_EQ(bar.fullShown(kCoin), c.full) << c.text;
  }
  EXPECT_EQ(bar.shownText(kGold), "100");
  EXPECT_FALSE(bar.fillPercent(kGold).has_value()) << "money has no store";
}

TEST_F(CurrencyBar, NoStorageRowMeansAFullStoreNotNaN) {
  // Without a row there is no capacity to divide the 40 coins by. The bar must still give a number
  // for the fill and count the store as full.
  record(108, 9);  // the storage table has no row for level 9
  UICityMainUiCurrency& bar = open();
  balances(0, 40, 0);
  frames(6);
  const double fill = bar.fillPercent(kCoin).value_or(-1);
  EXPECT_FALSE(std::isnan(fill));
  EXPECT_TRUE(bar.fullShown(kCoin));
}

TEST_F(CurrencyBar, AHiddenSlotGivesItsPlaceToTheNextInItsRow) {
  UICityMainUiCurrency& bar = open();
  // The home place of wood is taken while all slots still show, as the reference for both checks
  // below.
  const auto woodAt = bar.GetResDestPos(kWood);
  // Type n owns bit n - 1 of the mask: for wood, 3, the bit 1 << 2 is cleared and all others stay.
  bar.setShowStyle(UICityMainUiCurrency::kShowAll & ~(1u << (kWood - 1)));
  EXPECT_FALSE(bar.slotVisible(kWood));
  const auto stoneAt = bar.GetResDestPos(kStone);
  ASSERT_TRUE(woodAt && stoneAt);
  EXPECT_FLOAT_EQ(stoneAt->x, woodAt->x);
  EXPECT_FLOAT_EQ(stoneAt->y, woodAt->y);
  // Going back to the full set must also undo the shift. Places worked out from the current ones
  // instead of the home places would drift with each call.
  bar.init(false);
  EXPECT_TRUE(bar.slotVisible(kWood));
  EXPECT_FLOAT_EQ(bar.GetResDestPos(kWood)->x, woodAt->x) << "every call starts from the home places";
}

}  // namespace

namespace {

// Records what it was created with.
struct Made final : app::ViewBase {
  // Shared by all instances and kept between tests, so it is cleared before each use.
  static inline std::vector<std::string> made;
  Made(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, name, args) {
    const core::Value a = core::arg(args, 0);
    // Adds the "param" of a table argument to the name, or -1 if the table has none. A view opened
    // without a table leaves its bare name, as the store does.
    made.push_back(name + (a.isTable() ? "(" + core::formatNumber(a.asTable().get("param").numberOr(-1)) + ")" : ""));
  }
};

TEST_F(CurrencyBar, TheMoneySlotOpensTheStoreAndTheOthersTheirTooltip) {
  // The client's own scene views make the popup, over the recording stand-in.
  app::services().sceneViews = nullptr;
  app::installBaseServices();
  testsupport::StandIns views;
  views.view<Made>("activity.uipurchase").view<Made>("hint.hintcost");
  Made::made.clear();
  UICityMainUiCurrency& bar = open(false);
  struct Case {
    int slot;
    const char* opened;
  } cases[] = {{6, "activity.uipurchase"}, {1, "hint.hintcost(2)"}, {5, "hint.hintcost(6)"}, {7, "hint.hintcost(13)"}};
  for (const Case& c : cases) {
    Made::made.clear();
    engine::Node* frame = app::ViewUtil::BoundNode(bar, "currency", c.slot);
    ASSERT_NE(frame, nullptr);
    // Frames 1 to 5 hold types 2 to 6, frame 6 holds gold and frame 7 silver. So frame 5 is type
    // 6, and its tooltip must be opened with 6.
    const int type = c.slot == 6 ? kGold : c.slot == 7 ? kSilver : c.slot + 1;
    bar.onSlotTap(*frame, type);
    // Comparing the whole list also catches a second view opened by the same tap.
    EXPECT_EQ(Made::made, std::vector<std::string>{c.opened}) << c.slot;
  }
  EXPECT_NE(app::ViewUtil::BoundNode(*app::ViewUtil::BoundNode(bar, "currency", 5), "btBuy"), nullptr)
      << "the crystal slot has its buy button";
}

}  // namespace
