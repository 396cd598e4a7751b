// The nation panel: the first tab, the locks with their toasts, the greying
// that follows the unlocks, the two currency bars and the flight target,
// the dots and the class dot, the title light and close.

#include <gtest/gtest.h>

#include "app/controls/common/viewstack.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/views/war/country/uicountrycar.hpp"
#include "app/views/war/country/uicountrymine.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "engine/ui/button.hpp"
#include "tests/app/views/war/country/country_fixture.hpp"
#include "tests/support/touches.hpp"

namespace countryviewtest {
namespace {

using war::country::UICountry;

class UICountryTest : public CountryViews {
 protected:
  // Gives null for a tab without a group or button. The click helper dereferences the result, so
  // it may be used only on tabs that have both.
  engine::ui::Button* tabButton(UICountry& p, int tab) {
    engine::Node* g = p.tabGroup(tab);
    return g ? dynamic_cast<engine::ui::Button*>(app::nodebits::bound(*g, "bt")) : nullptr;
  }
  bool marked(UICountry& p, int tab) {
    engine::Node* g = p.tabGroup(tab);
    engine::Node* sel = g ? app::nodebits::bound(*g, "imgSel") : nullptr;
    return sel && sel->isVisible();
  }
  // The title light is a skeleton child of the button, so null means that the button is not lit.
  static engine::skeleton::SkeletonNode* lit(engine::Node& bt) {
    for (const auto& c : bt.getChildren())
      if (auto* sk = dynamic_cast<engine::skeleton::SkeletonNode*>(c.get())) return sk;
    return nullptr;
  }
  bool greyed(UICountry& p, int tab) { return app::ColorUtil::isGray(*p.tabGroup(tab)); }
  void click(UICountry& p, int tab) {
    testsupport::tapMiddle(*tabButton(p, tab));
    frames(1);
  }
};

TEST_F(UICountryTest, AnythingButATabNumberOpensMyCountry) {
  // Nil stands for no argument; 0 and 9 lie just outside the tab range of 1 to 8.
  for (const Value& arg : {Value(), Value(0), Value(9)}) {
    UICountry& p = arg.isNil() ? panel() : panel({arg});
    EXPECT_EQ(p.tabIndex(), 1) << core::toDisplayText(arg);
    EXPECT_NE(dynamic_cast<war::country::UICountryMine*>(p.tabView()), nullptr);
    EXPECT_TRUE(marked(p, 1));
    for (int i = 2; i <= 8; ++i) EXPECT_FALSE(marked(p, i)) << i;
    // Each panel leaves the scene before the next is made, so only one is open at a time.
    p.removeFromParent();
  }
}

TEST_F(UICountryTest, ALockedTabRefusesWithItsToastAndTheShownTabStays) {
  // Title 2 is one below the title that opens the chariots; raising it to 3 further down lifts the
  // lock.
  joiner(2);
  UICountry& p = panel();
  EXPECT_TRUE(greyed(p, 5));
  // Kept so that a refused click can be shown to leave the very same view in place, not a rebuilt
  // one.
  engine::Node* mine = p.tabView();
  click(p, 5);
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"需要爵位将军开启"}));
  EXPECT_EQ(p.tabIndex(), 1);
  EXPECT_EQ(p.tabView(), mine);
  EXPECT_TRUE(marked(p, 1));
  EXPECT_FALSE(marked(p, 5));
  toasts.shown.clear();
  click(p, 3);
  click(p, 4);
  click(p, 8);
  // One toast per refused click, in click order: tab 3 waits for the embassy, tabs 4 and 8 for a
  // task.
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"需要1级大使馆", "需要任务开启", "需要任务开启"}));
  EXPECT_EQ(p.tabIndex(), 1);
  // Raising the title opens the chariots at once.
  joiner(3);
  frames(1);
  EXPECT_FALSE(greyed(p, 5));
  click(p, 5);
  EXPECT_EQ(p.tabIndex(), 5);
  EXPECT_NE(dynamic_cast<war::country::UICountryCar*>(p.tabView()), nullptr);
  EXPECT_FALSE(marked(p, 1)) << "the old mark goes with the old tab";
  EXPECT_FALSE(tabButton(p, 5)->isBright()) << "the selected tab looks selected";
}

TEST_F(UICountryTest, BuildingTheEmbassyWhileOpenUnlocksTheFeed) {
  UICountry& p = panel();
  EXPECT_TRUE(greyed(p, 3));
  embassy(1);
  frames(1);
  EXPECT_FALSE(greyed(p, 3));
  EXPECT_FALSE(marked(p, 3)) << "an unlock marks no tab";
  EXPECT_TRUE(marked(p, 1));
  click(p, 3);
  EXPECT_EQ(p.tabIndex(), 3);
}

TEST_F(UICountryTest, TheExchangeBarAndItsFlightTargetOnlyWithTabEight) {
  // Set before the panel is made, since without this function tab 8 would refuse the click.
  testsupport::FuncOpenGuideStandIn::open = {nation::FuncDef_CountryWarShop};
  UICountry& p = panel();
  engine::Node* bar = app::nodebits::bound(p, "resource");
  engine::Node* exchange = app::nodebits::bound(p, "resourceExchange");
  EXPECT_TRUE(bar->isVisible());
  EXPECT_FALSE(exchange->isVisible());
  EXPECT_FALSE(p.GetResDestPos(13)) << "no target while the exchange bar is hidden";
  click(p, 8);
  EXPECT_EQ(p.tabIndex(), 8);
  ASSERT_TRUE(p.tabView());
  EXPECT_EQ(p.tabView()->getName(), "war.country.uicountrywarshop") << "the exchange tab in the area";
  EXPECT_FALSE(bar->isVisible());
  EXPECT_TRUE(exchange->isVisible());
  const std::optional<engine::Vec2> at = p.GetResDestPos(13);
  ASSERT_TRUE(at);
  engine::Node* icon = exchange->getChildByName("@currencysilver")->getChildByName("cyType");
  // The icon's position is relative to its parent, so the parent converts it to world space, in
  // which the flight target is given.
  const engine::Vec2 want = icon->getParent()->convertToWorldSpace(icon->getPosition());
  EXPECT_FLOAT_EQ(at->x, want.x);
  EXPECT_FLOAT_EQ(at->y, want.y);
  EXPECT_FALSE(p.GetResDestPos(7)) << "no slot of that currency";
  // Called by name, the same method hands the position back as a table.
  const Value byName = p.call("GetResDestPos", core::Args(std::vector<Value>{Value(13)}.data(), 1));
  EXPECT_TRUE(byName.isTable());
  // Leaving tab 8 hides the exchange bar, and the target goes with it.
  click(p, 1);
  EXPECT_FALSE(p.GetResDestPos(13));
}

TEST_F(UICountryTest, TheHudDotCountsALockedShopTabsDotTheTabDoesNot) {
  // The shop view reports a dot while its function is still locked. The panel's tab hides it, but
  // the class-level answer does not look at the lock.
  dots = {"war.country.uicountryshop"};
  UICountry& p = panel();
  EXPECT_FALSE(p.dotShown(4)) << "the shop function is locked";
  EXPECT_TRUE(UICountry::IsDot());
  const app::Tab::PageClass* cls = app::Tab::pageClass(UICountry::kViewName);
  ASSERT_TRUE(cls && cls->IsHaveDot);
  EXPECT_TRUE(cls->IsHaveDot()) << "the HUD asks the class by name";
  testsupport::FuncOpenGuideStandIn::open = {nation::FuncDef_CountryShop};
  // Block 0, bit 11 of its first word: function 12.
  push("openfunc", {{1, {{"index", Value(0)}, {"value0", Value(1 << (nation::FuncDef_CountryShop - 1))}}}});
  frames(1);
  // The unlock and a shop record have both arrived before the tab's dot is expected.
  push("shop", {{1, {{"tmplId", Value(2)}}}});
  frames(1);
  EXPECT_TRUE(p.dotShown(4));
  dots.clear();
  // Asked of the class directly, so the cleared list counts at once, without a frame.
  EXPECT_FALSE(UICountry::IsDot());
  // The chariot dot also shows on a locked tab 5; silver alone redraws no
  // dot, the war record's next change does.
  silver(1000);
  frames(1);
  EXPECT_FALSE(p.dotShown(5));
  // Title 2 keeps tab 5 locked, but the changed war record makes the panel work its dots out
  // again, now with 1000 silver.
  joiner(2);
  frames(1);
  EXPECT_TRUE(p.dotShown(5));
  EXPECT_TRUE(greyed(p, 5));
}

TEST_F(UICountryTest, TheTitleLightOnlyOnARaisableTitle) {
  UICountry& p = panel();
  p.selectTitleAndLightUp();
  frames(1);
  ASSERT_EQ(p.tabIndex(), 2);
  engine::Node* bt = app::nodebits::bound(*app::nodebits::bound(*p.tabView(), "lyWork", 2), "btUpgradeWork");
  EXPECT_FALSE(lit(*bt)) << "a grey button gets no animation";
  // Going to tab 1 and back makes the title tab anew, so that it picks up the flag set below.
  p.selectTab(Value(1));
  frames(1);
  WorkTabStandIn::canRaise = true;
  p.call("selectTitleAndLightUp", {});
  frames(1);
  // Looked up again because the first button belonged to the earlier tab view.
  bt = app::nodebits::bound(*app::nodebits::bound(*p.tabView(), "lyWork", 2), "btUpgradeWork");
  ASSERT_TRUE(lit(*bt)) << "the title light";
  EXPECT_FLOAT_EQ(lit(*bt)->getPosition().x, bt->getContentSize().width / 2) << "centred on the button";
}

TEST_F(UICountryTest, ALockedFirstTabOpensNone) {
  // No embassy has been built, so the starting tab is refused. There is no fallback to tab 1: the
  // index stays 0, no view is made and no tab is marked.
  UICountry& p = panel({Value(3)});
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"需要1级大使馆"}));
  EXPECT_EQ(p.tabIndex(), 0);
  EXPECT_EQ(p.tabView(), nullptr);
  for (int i = 1; i <= 8; ++i) EXPECT_FALSE(marked(p, i)) << i;
  p.selectTab(Value(6));
  EXPECT_EQ(p.tabIndex(), 6) << "an unlocked tab still opens";
}

TEST_F(UICountryTest, CloseEmptiesTheStackAndTheTopUpOpensTheStore) {
  UICountry& p = panel();
  // A function that does nothing gives the stack one entry to lose. Closing runs it without
  // removing the panel, which is why the next tap still works.
  app::ViewStack::pushView(core::function([](core::Args) { return Value(); }));
  testsupport::tapMiddle(*app::nodebits::bound(p, "btClose"));
  EXPECT_EQ(app::ViewStack::size(), 0u);
  testsupport::tapMiddle(*app::nodebits::bound(p, "btAddGold"));
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "activity.uipurchase");
}

}  // namespace
}  // namespace countryviewtest
