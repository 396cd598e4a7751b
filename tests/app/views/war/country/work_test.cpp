// The war title tab: both panels from their templates, the conditions in
// red or green, the centred top title, the daily salary and its popup, the
// devote tooltip, and the panel's title light on the real button.

#include <gtest/gtest.h>

#include "app/controls/component/portraitutil.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/war/country/offices_fixture.hpp"
#include "tests/support/touches.hpp"

namespace countryviewtest {
namespace {

using app::nodebits::bound;
using war::country::UICountryWork;
namespace tag = native::MSG_TAG;

// Fixture for the title tab. countryOrders() sets the country's level, and warTitle() pushes the
// war record with the title, the devote and the time the salary was last taken. The tab redraws on
// the war record, so a test changes that record and lets a frame pass before it looks again.
class Titles : public OfficeViews {
 protected:
  UICountryWork& tab() { return make<UICountryWork>(UICountryWork::kViewName); }
  using CountryViews::panel;
  // Picks one of the tab's two title panels, 1 for the current title and 2 for the next. The using
  // declaration above keeps the base class's panel() visible beside this overload, and the last
  // test needs it.
  engine::Node* panel(UICountryWork& t, int i) { return bound(t, "lyWork", i); }
  static engine::Color3B colour(engine::Node* n) {
    auto* t = dynamic_cast<engine::ui::Text*>(n);
    // A node that is not a text gives the colour type's default value instead of a null access.
    // Alpha is dropped, as the expected colours have three channels.
    const auto c = t ? t->getTextColor() : decltype(t->getTextColor()){};
    return {c.r, c.g, c.b};
  }
};

TEST_F(Titles, ExactlyTheRequirementsRaiseTheTitleInGreen) {
  countryOrders(1);
  // Level 1 and 500 devote equal the requirements exactly, so equality has to count as enough.
  warTitle(1, 500);
  UICountryWork& t = tab();
  EXPECT_EQ(text(bound(*panel(t, 1), "lbName")), "士兵（1级）");
  EXPECT_EQ(text(bound(*panel(t, 2), "lbName")), "校尉（2级）");
  EXPECT_EQ(text(bound(*panel(t, 2), "lbBuildLv")), "4");
  EXPECT_EQ(text(bound(*panel(t, 1), "lbShadowAmt")), "1");
  EXPECT_EQ(app::PortraitUtil::PortraitName(bound(*panel(t, 2), "ndIcon")),
            std::optional<std::string>("icon/nation/noble2.png"));
  EXPECT_EQ(text(bound(t, "lbCountryLevel")), "国家等级1/1") << "the current title's requirement";
  EXPECT_EQ(text(bound(t, "lbCountryDevote")), "国家贡献500");
  EXPECT_EQ(colour(bound(t, "lbCountryLevel")), UICountryWork::kEnough);
  EXPECT_EQ(colour(bound(t, "lbCountryDevote")), UICountryWork::kEnough);
  engine::Node* up = bound(*panel(t, 2), "btUpgradeWork");
  EXPECT_TRUE(shown(up));
  EXPECT_FALSE(greyed(up));
  EXPECT_EQ(text(bound(t, "lbDevote")), "500");
  EXPECT_EQ(text(bound(t, "lbCountryName")), "青龙国  国家等级1");
  tap(up);
  EXPECT_EQ(sent(tag::War_UpgradeWarTitle), (std::vector<std::string>{"1925[]"}));
  reply(tag::War_UpgradeWarTitle, "");
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"提升成功"}));
}

TEST_F(Titles, ShortOfTheRequirementsInRedAndNoUpgrade) {
  countryOrders(0);
  // One below on both requirements, the other side of the same boundary.
  warTitle(1, 499);
  UICountryWork& t = tab();
  EXPECT_EQ(colour(bound(t, "lbCountryLevel")), UICountryWork::kShort);
  EXPECT_EQ(colour(bound(t, "lbCountryDevote")), UICountryWork::kShort);
  engine::Node* up = bound(*panel(t, 2), "btUpgradeWork");
  EXPECT_FALSE(shown(up));
  tap(up);
  EXPECT_TRUE(sent(tag::War_UpgradeWarTitle).empty());
  countryOrders(5);  // the country alone redraws nothing
  frames(1);
  EXPECT_EQ(colour(bound(t, "lbCountryLevel")), UICountryWork::kShort);
  // The values are the same as before, yet the push is enough to redraw, and the tab then picks up
  // the country level set above.
  warTitle(1, 499);
  frames(1);
  EXPECT_EQ(colour(bound(t, "lbCountryLevel")), UICountryWork::kEnough) << "the war record's change redraws";
}

TEST_F(Titles, TheTopTitleStandsAloneAndCentred) {
  countryOrders(3);
  // Title 3 is the highest here, and the salary was taken a minute before noon, so neither reason
  // for the dot is left.
  warTitle(3, 99999, kNoon - 60);
  UICountryWork& t = tab();
  engine::Node* one = panel(t, 1);
  EXPECT_FALSE(shown(panel(t, 2)));
  EXPECT_FALSE(shown(bound(t, "ndCond")));
  // The position is taken as the panel's left edge: half its width added must give the middle of
  // the parent.
  EXPECT_FLOAT_EQ(one->getPosition().x + one->getContentSize().width / 2, one->getParent()->getContentSize().width / 2);
  EXPECT_FALSE(UICountryWork::IsDot()) << "taken today, nothing to rise to";
  // A time of 0 lies on no current day, so the salary is open again.
  warTitle(3, 99999, 0);
  EXPECT_TRUE(UICountryWork::IsDot()) << "the salary alone";
}

TEST_F(Titles, AMissingLevelUsesLevelOnesTemplateWithItsOwnNumber) {
  countryOrders(1);
  warTitle(7, 0);
  UICountryWork& t = tab();
  // The name comes from the first title's template, while the number stays the record's 7.
  EXPECT_EQ(text(bound(*panel(t, 1), "lbName")), "士兵（7级）");
  EXPECT_FALSE(shown(panel(t, 2))) << "no title 8: the top";
}

TEST_F(Titles, TheSalaryOncePerServerDay) {
  countryOrders(1);
  warTitle(2, 0, kNoon - 60);
  UICountryWork& t = tab();
  // Both nodes are fetched once and read again after the redraw, so the test relies on the tab
  // updating its layout in place.
  engine::Node* take = bound(*panel(t, 1), "btTakeReward");
  engine::Node* caption = bound(*panel(t, 1), "lbTakeRewardTitle");
  EXPECT_TRUE(greyed(take));
  EXPECT_EQ(text(caption), "已领取");
  EXPECT_EQ(colour(caption), UICountryWork::kShort);
  tap(take);
  EXPECT_TRUE(sent(tag::War_TakeWarTitleReward).empty());
  warTitle(2, 0, 0);
  frames(1);
  EXPECT_FALSE(greyed(take));
  EXPECT_EQ(text(caption), "领取奖励");
  // Red was set for the taken state, so the redraw has to put the original colour back as well as
  // the text.
  EXPECT_EQ(colour(caption), (engine::Color3B{255, 255, 255})) << "its layout colour";
  std::vector<engine::Node*> slots = app::nodebits::boundList(*panel(t, 1), "lyDrop");
  ASSERT_EQ(slots.size(), 3u);
  EXPECT_TRUE(shown(slots[0]));
  EXPECT_FALSE(shown(slots[1])) << "a shorter reward list hides the rest";
  tap(take);
  EXPECT_EQ(sent(tag::War_TakeWarTitleReward), (std::vector<std::string>{"1926[]"}));
  reply(tag::War_TakeWarTitleReward, "");
  // The reward is not shown by the tab itself: a successful reply opens the popup with the reward
  // list, its title and a third value that must be false.
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "bag.uibagget");
  ASSERT_EQ(views.opened[0].args.size(), 3u);
  // The reward list is a table counted from 1.
  EXPECT_EQ(app::numberField(views.opened[0].args[0].asTable().get(Value(1)), "amount"), 200);
  EXPECT_EQ(views.opened[0].args[1], Value("领取成功"));
  EXPECT_FALSE(views.opened[0].args[2].truthy()) << "no fly-in";
}

TEST_F(Titles, WithoutAWarRecordNothingIsDrawnAndTheButtonsDoNothing) {
  UICountryWork& t = tab();
  EXPECT_FALSE(t.drawn());
  // The layout's nodes exist even though nothing was drawn into them, so the taps do reach buttons
  // and must be ignored.
  tap(bound(*panel(t, 2), "btUpgradeWork"));
  tap(bound(*panel(t, 1), "btTakeReward"));
  tap(bound(t, "lyDevote"));
  EXPECT_TRUE(sent(tag::War_UpgradeWarTitle).empty());
  EXPECT_TRUE(sent(tag::War_TakeWarTitleReward).empty());
  EXPECT_FALSE(UICountryWork::IsDot());
}

TEST_F(Titles, ThePanelLightsTheRealUpgradeButton) {
  countryOrders(1);
  warTitle(1, 500);
  war::country::UICountry& p = panel();
  p.selectTitleAndLightUp();
  frames(1);
  ASSERT_EQ(p.tabIndex(), 2);
  // The panel finds the button to light through this member name. It must be the very node inside
  // the second title panel, which is why addresses are compared below.
  const Value bt = p.tabView()->member("btUpgradeWork");
  ASSERT_TRUE(bt.isHost());
  EXPECT_EQ(&bt.asHost(), bound(*bound(*p.tabView(), "lyWork", 2), "btUpgradeWork"));
  EXPECT_TRUE(p.dotShown(2)) << "a title to raise";
}

}  // namespace
}  // namespace countryviewtest
