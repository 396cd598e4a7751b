// The building cards: column and tint by x, the level, icon, shown and
// upgradable rules, the hall card's grey, arrow and count-down, and the
// photo routine as the upgrade window calls it.

#include <gtest/gtest.h>

#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "core/script/script.hpp"
#include "engine/ui/loading_bar.hpp"
#include "tests/app/views/city/upgrade_fixture.hpp"

namespace {

using city::UITinyHallBuild;
using city::UITinyHallBuildOld;

// Takes the parsed value straight out of the result, so the text passed in must be a well-formed
// table.
core::Value read(const char* text) { return script::readDocument(text, false).value(); }

// The middle column is the closed range from 415 to 455: both ends give side 0, while 414.9 falls
// to -1 and 455.1 to 1. The tint changes with the side, so the two are checked together.
TEST(BuildingCardRules, ColumnAndTintByThePlaceholdersX) {
  struct Case {
    float x;
    int side;
    engine::Color3B tint;
  } cases[] = {
      {0, -1, {0x80, 0xE0, 0xFF}},  {414.9f, -1, {0x80, 0xE0, 0xFF}}, {415, 0, {0xFF, 0x90, 0x00}},
      {435, 0, {0xFF, 0x90, 0x00}}, {455, 0, {0xFF, 0x90, 0x00}},     {455.1f, 1, {0xFF, 0xCE, 0x8E}},
      {870, 1, {0xFF, 0xCE, 0x8E}},
  };
  for (const Case& c : cases) {
    const city::CardColumn col = city::CardColumnAt(c.x);
    EXPECT_EQ(col.side, c.side) << c.x;
    EXPECT_TRUE(col.tint == c.tint) << c.x;
  }
}

// Ten steps keyed 0 to 9 give a highest level of 10, because step 9 is the one that leads to level
// 10. The icon entry is held inside the list at both ends: level 0 takes the first icon and level
// 12 the tenth. A building is open by default when its steps have no entry 0, so there is nothing
// to construct.
TEST(BuildingCardRules, HighestLevelAndIconEntry) {
  const core::Value tenSteps = read(
      "{icon = {\"a1\", \"a2\", \"a3\", \"a4\", \"a5\", \"a6\", \"a7\", \"a8\", \"a9\", \"a10\"}, upgrade = {[0] = {}, "
      "[1] = {}, [2] = {}, [3] = {}, [4] = {}, [5] = {}, [6] = {}, [7] = {}, [8] = {}, [9] = {}}}");
  EXPECT_EQ(city::CardHighestLevel(tenSteps), 10);
  struct Case {
    int level;
    const char* icon;
  } cases[] = {{0, "city/icon_a1"}, {1, "city/icon_a1"}, {3, "city/icon_a3"}, {12, "city/icon_a10"}};
  for (const Case& c : cases) EXPECT_EQ(city::CardIconName(tenSteps, c.level), c.icon) << c.level;
  EXPECT_FALSE(city::OpenByDefault(tenSteps));
  EXPECT_TRUE(city::OpenByDefault(read("{upgrade = {[1] = {}}}")));
}

class BuildingCards : public citytest::UpgradeFixture {
 protected:
  // Makes a card on a holder node placed at x, from which the card takes its column. The card gets
  // the id, the holder and a function that notes the id in tapped. The returned reference stays
  // good because cards_ holds the view until TearDown.
  UITinyHallBuild& card(double id, float x = 100) {
    auto holder = engine::Node::create();
    holder->setPosition({x, 0});
    root_->addChild(holder);
    std::vector<core::Value> a{core::Value(id), core::Value(holder), core::Value(core::function([this, id](core::Args) {
                                 tapped.push_back(id);
                                 return core::Value();
                               }))};
    cards_.push_back(app_->createView(UITinyHallBuild::kViewName, core::Args(a.data(), a.size())));
    return *dynamic_cast<UITinyHallBuild*>(cards_.back().get());
  }
  // The cards are let go before the base fixture takes down what they were made with.
  void TearDown() override {
    cards_.clear();
    UpgradeFixture::TearDown();
  }
  static bool grey(engine::Node* n) { return n && app::ColorUtil::isGray(*n); }
  // The arrow is a skeleton played on the node, so a node with a skeleton path counts as showing
  // it. A missing node counts as no arrow.
  static bool arrow(engine::Node* n) { return n && app::PortraitUtil::SkeletonPath(n).has_value(); }
  std::vector<double> tapped;

 private:
  std::vector<core::Ref<app::ViewBase>> cards_;
};

// Building 124 has no record and still stands at level 1; its next step needs lord level 5, so 4
// leaves it built but not upgradable. Building 102 stays hidden while the castle is at 1 and
// becomes both shown and buildable at 2.
TEST_F(BuildingCards, TheRulesOfLevelShownAndUpgradable) {
  struct Case {
    const char* what;
    double id;
    double castle;  // the castle's record level
    double lordLevel;
    int level;
    bool built, shown, upgradable;
  } cases[] = {
      {"open by default, no record: level 1", 124, 1, 5, 1, true, true, true},
      {"open by default, lord too low", 124, 1, 4, 1, true, true, false},
      {"not built, its show condition unmet", 102, 1, 9, 0, false, false, false},
      {"not built, shown and buildable", 102, 2, 9, 0, false, true, true},
  };
  for (const Case& c : cases) {
    // Clears the records of the case before. The lord and the castle have to be set again after
    // it, as the reset takes them too.
    data().resetData();
    lord(0, 0, 0, c.lordLevel);
    record(101, c.castle);
    const city::CardState s = city::CardStateOf(*app_, city().GetBuildingTmpl(c.id));
    EXPECT_EQ(s.level, c.level) << c.what;
    EXPECT_EQ(s.built, c.built) << c.what;
    EXPECT_EQ(s.shown, c.shown) << c.what;
    EXPECT_EQ(s.upgradable, c.upgradable) << c.what;
  }
}

// The card is made while the castle is at level 1 and is not made again. The second record alone
// must turn the grey off and bring the arrow, so this checks that the card listens for changes of
// another building.
TEST_F(BuildingCards, AHiddenSiteIsGreyUntilItsConditionHoldsOnTheNextChange) {
  lord(0, 0, 0, 9);
  record(101, 1);
  UITinyHallBuild& c = card(102);
  EXPECT_TRUE(grey(at(c, "lyBuilding")));
  EXPECT_FALSE(arrow(at(c, "ndUpgradeLv")));
  EXPECT_FALSE(visible(at(c, "ndUpgradeTime")));
  EXPECT_EQ(textOf(at(c, "lbBuildLv")), "Lv.0/2");
  record(101, 2);
  EXPECT_FALSE(grey(at(c, "lyBuilding")));
  EXPECT_TRUE(arrow(at(c, "ndUpgradeLv")));
}

TEST_F(BuildingCards, AFirstConstructionCountsDownAndIsNotGrey) {
  lord(0, 0, 0, 9);
  record(101, 1);
  // Level 0 with a running step is a site under its first construction. The castle is still at
  // level 1, which would leave 102 grey if nothing were running.
  upgrading(102, 0, 65);
  UITinyHallBuild& c = card(102, 600);
  EXPECT_EQ(c.side(), 1);
  EXPECT_FALSE(grey(at(c, "lyBuilding")));
  EXPECT_TRUE(visible(at(c, "ndUpgradeTime")));
  EXPECT_FALSE(arrow(at(c, "ndUpgradeLv")));
  frames(40);  // 1.33 s of the server clock
  // Of the 65 seconds one whole second has passed, which leaves 64, written as 00:01:04.
  EXPECT_EQ(textOf(at(c, "lbUpgradeTime")), "00:01:04");
}

// The step ends 2 seconds after noon and the clock is put at 10, so the card is 8 seconds late
// with no new record. It must hold at zero and stay visible, not go negative or hide by itself.
// The record of level 3 is what hides the count-down; the label keeps its last text.
TEST_F(BuildingCards, ACountDownEndedBeforeThePushRedrawsOnceASecond) {
  lord(0, 0, 0, 9);
  record(101, 2);
  upgrading(101, 2, 2);
  UITinyHallBuild& c = card(101);
  clockAt(economytest::kNoon + 10);  // past the end, no push yet
  frames(120);                       // four seconds
  EXPECT_EQ(textOf(at(c, "lbUpgradeTime")), "00:00:00");
  EXPECT_TRUE(visible(at(c, "ndUpgradeTime")));
  record(101, 3);  // the push
  EXPECT_FALSE(visible(at(c, "ndUpgradeTime")));
  EXPECT_EQ(textOf(at(c, "lbUpgradeTime")), "00:00:00");
}

// The tap goes to the lyBuilding widget, and the function handed over in card() must run exactly
// once with the card's id.
TEST_F(BuildingCards, TheTapActionRunsOnTheCard) {
  lord(0, 0, 0, 9);
  record(101, 1);
  UITinyHallBuild& c = card(101);
  auto* touch = dynamic_cast<engine::ui::Widget*>(at(c, "lyBuilding"));
  ASSERT_NE(touch, nullptr);
  tap(touch);
  EXPECT_EQ(tapped, std::vector<double>{101});
}

// The upgrade is running when the window opens, yet the photo inside the window shows no bar and
// has no running end. It still shows the current level, 2.
TEST_F(BuildingCards, TheWindowsPhotoNeverShowsArrowLockOrBar) {
  lord(0, 0, 0, 1);
  upgrading(101, 2, 100);
  city::UIHallBuilding& w = window(101);
  engine::Node* photo = app::ViewUtil::BoundNode(w, "buildPhotoNode", 1);
  ASSERT_NE(photo, nullptr);
  EXPECT_FALSE(visible(at(*photo, "buildCanUpgrade")));
  EXPECT_FALSE(visible(at(*photo, "upgradeBarBg")));
  EXPECT_FALSE(grey(at(*photo, "grayNode")));
  EXPECT_TRUE(visible(at(*photo, "buildLevelBg")));
  EXPECT_EQ(textOf(at(*photo, "buildLevel")), "Lv.2");
  EXPECT_FALSE(UITinyHallBuildOld::runningEnd(*photo).has_value());
}

TEST_F(BuildingCards, ThePhotoOfALockedSiteNamesItsCondition) {
  lord(0, 0, 0, 1);
  record(101, 1);
  city::UIHallBuilding& owner = window(101);
  // The layout is first made for the castle at level 1, then doUpdate draws it again from the
  // input for 102. The expectations therefore also show that nothing of the first drawing, such as
  // the level plate, is left over.
  std::vector<core::Value> a{city().GetBuildingTmpl(101), core::Value(1)};
  auto layout = app_->createView(UITinyHallBuildOld::kViewName, core::Args(a.data(), a.size()));
  city::PhotoInput in;
  in.level = 0;
  in.building = city().GetBuildingTmpl(102);
  in.canBuild = false;
  // The condition is turned into text by looking up the building's name: 101 is the castle and the
  // level is 2, which gives the sentence expected below.
  in.buildCondition = read("{build = 101, level = 2}");
  UITinyHallBuildOld::doUpdate(owner, *layout, in, false);
  EXPECT_TRUE(grey(at(*layout, "grayNode")));
  EXPECT_TRUE(visible(at(*layout, "buildState")));
  EXPECT_EQ(textOf(at(*layout, "buildState")), "需城堡达到2级");
  EXPECT_FALSE(visible(at(*layout, "buildLevelBg")));
  EXPECT_FALSE(visible(at(*layout, "buildCanUpgrade")));
}

// Here the photo view is made directly, not by the upgrade window, and so it does show the bar and
// count the time. Of 120 seconds 30 are gone once the clock is moved, which leaves 90, or
// 00:01:30; the frames give the view time to redraw.
TEST_F(BuildingCards, ThePhotoOfARunningStepCountsDown) {
  lord(0, 0, 0, 1);
  upgrading(101, 1, 120);
  std::vector<core::Value> a{city().GetBuildingTmpl(101), core::Value(1)};
  auto view = app_->createView(UITinyHallBuildOld::kViewName, core::Args(a.data(), a.size()));
  root_->addChild(view);
  ASSERT_TRUE(UITinyHallBuildOld::runningEnd(*view).has_value());
  EXPECT_TRUE(visible(at(*view, "upgradeBarBg")));
  EXPECT_FALSE(visible(at(*view, "buildCanUpgrade")));
  EXPECT_EQ(textOf(at(*view, "upgradeTime")), "00:02:00");
  clockAt(economytest::kNoon + 30);
  frames(40);
  EXPECT_EQ(textOf(at(*view, "upgradeTime")), "00:01:30");
  // This view is not in cards_, so the test takes it off the root itself.
  view->removeFromParent();
}

}  // namespace
