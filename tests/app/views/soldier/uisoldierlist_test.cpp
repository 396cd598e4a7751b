// The soldier list: tabs to races, the remembered tab, cells drawn from
// records and templates, and the cell's touch and train button.

#include <gtest/gtest.h>

#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/tab.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/views/base/baseservices.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "tests/app/views/soldier/soldierviews_fixture.hpp"

namespace {

using soldier::UISoldierList;
using soldier::UITinySoldier;

// Opens the list as a scene of its own, switches tabs through the tab control and compares the
// entries and cells with the synced records. The barracks stand at level 2 unless a test changes
// them.
class SoldierList : public soldierviewtest::SoldierViewsFixture {
 protected:
  // Entering the scene is queued, so the list is looked up through shown(), which runs frames
  // first. A test may call this again to get a list opened on the current records.
  UISoldierList& open() {
    app_->enterScene(UISoldierList::kViewName);
    UISoldierList* list = shown<UISoldierList>();
    EXPECT_NE(list, nullptr);
    return *list;
  }
  // Keeps the order of the entries, so comparisons also check the sorting; an entry without a
  // tmplId reads 0.
  static std::vector<double> kinds(const UISoldierList& list) {
    std::vector<double> out;
    for (const auto& e : list.entries()) out.push_back(e->get("tmplId").numberOr(0));
    return out;
  }
  // Goes straight to the tab control rather than through a touch, so it does not depend on the
  // button being enabled.
  void pick(UISoldierList& list, int tab) {
    list.tabs()->ClickTabButton(dynamic_cast<engine::ui::Button*>(at(list, "btTab", tab)));
  }
};

// Tab n from 2 to 6 lists race n - 1. Kind 1102 needs barracks level 2, which the fixture just
// meets, so it is listed though not owned.
TEST_F(SoldierList, EachTabListsItsRace) {
  soldierRow(1, 1101);
  soldierRow(2, 2101);
  UISoldierList& list = open();
  struct Case {
    int tab;
    std::vector<double> kinds;
  } cases[] = {
      // The all tab: owned kinds, then the all-races list's others the barracks allows.
      {1, {1101, 2101, 1102, 5101}},
      {2, {1101, 1102}},
      {3, {2101}},
      {4, {3101}},
      {5, {4101}},
      // 5102 waits for barracks level 5.
      {6, {5101}},
  };
  for (const Case& c : cases) {
    pick(list, c.tab);
    EXPECT_EQ(list.tab(), c.tab);
    EXPECT_EQ(kinds(list), c.kinds) << "tab " << c.tab;
    // The first tab mixes kinds of races 1, 2 and 5, yet all its entries must carry one raceId: it
    // is the race the tab stands for, not the kind's own.
    for (const auto& e : list.entries())
      EXPECT_EQ(e->get("raceId").numberOr(0), UISoldierList::raceOfTab(c.tab)) << "tab " << c.tab;
  }
}

// The chosen tab outlives the view in the soldier manager's openIdx. Reopening from the view stack
// reads tab 3 again, while close() empties the stack and sets openIdx back to 1.
TEST_F(SoldierList, CloseStartsOverOnTheFirstTabWhileBackKeepsTheTab) {
  soldierRow(1, 1101);
  UISoldierList& list = open();
  EXPECT_EQ(list.tab(), 1);
  EXPECT_EQ(app::ViewStack::size(), 1u);
  pick(list, 3);
  // Into a kind's scene and back: the reopen function opens the same tab.
  app::ViewStack::openTop();
  // Looked up anew, because the reopened scene has to be running before its list can be read.
  UISoldierList* again = shown<UISoldierList>();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->tab(), 3);
  // Closed, the next opening starts on the all tab.
  again->close();
  EXPECT_EQ(app::ViewStack::size(), 0u);
  EXPECT_EQ(soldiers().openIdx.numberOr(0), 1);
  EXPECT_EQ(open().tab(), 1);
}

TEST_F(SoldierList, TheSelectedTabIgnoresTouches) {
  soldierRow(1, 1101);
  UISoldierList& list = open();
  pick(list, 2);
  EXPECT_FALSE(dynamic_cast<engine::ui::Button*>(at(list, "btTab", 2))->isEnabled());
  // Tab 1 was the selected one on opening, so this also checks that leaving a tab enables its
  // button again.
  EXPECT_TRUE(dynamic_cast<engine::ui::Button*>(at(list, "btTab", 1))->isEnabled());
}

// A reserve counts only at the kind's current level: 1101 is at level 2 and its 40 are of level 1,
// so it shows 0, while the 25 of 2101 match its level 1.
TEST_F(SoldierList, CellsShowReservesStarsAndMarks) {
  soldierRow(1, 1101, 2, 3, 1);
  soldierRow(2, 2101, 1, 0);
  reserveRow(11, 1101, 1, 40);  // an older level: not counted
  reserveRow(12, 2101, 1, 25);
  UISoldierList& list = open();
  frames(30);
  UITinySoldier* first = list.cellAt(0);
  UITinySoldier* second = list.cellAt(1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(textOf(at(*first, "labelAmount")), "储备 0");
  EXPECT_EQ(textOf(at(*second, "labelAmount")), "储备 25");
  EXPECT_TRUE(visible(at(*first, "sprNew")));
  EXPECT_FALSE(visible(at(*second, "sprNew")));
  // Three of five stars, centred on the row's middle.
  float sum = 0, mid = 0;
  int lit = 0;
  // The five places are 42, 62, 82, 102 and 122, with their mean at 82. Three lit stars must
  // average 82 too, for example at 62, 82 and 102.
  for (int i = 1; i <= 5; ++i) mid += 42 + (i - 1) * 20;
  mid /= 5;
  for (int i = 1; i <= 5; ++i) {
    engine::Node* s = at(*first, "nodeStar", i);
    if (!visible(s)) continue;
    ++lit;
    sum += s->getPosition().x;
  }
  EXPECT_EQ(lit, 3);
  EXPECT_FLOAT_EQ(sum / 3, mid);
  for (int i = 1; i <= 5; ++i) EXPECT_FALSE(visible(at(*second, "nodeStar", i))) << "star " << i;
  // One rarity frame, the template's.
  EXPECT_TRUE(visible(at(*first, "grade", 1)));
  EXPECT_FALSE(visible(at(*first, "grade", 2)));
  EXPECT_FALSE(visible(at(*first, "ndTouchAnima")));
}

// Kind 5101 is unlocked by two of item 9003. Holding 2 shows the dot and a green text, holding 1
// hides the dot and turns the text red.
TEST_F(SoldierList, KindsNotOwnedShowHowToGetThem) {
  soldierRow(1, 1101);
  struct Case {
    double held;
    bool dot;
    engine::ui::Color4B colour;
  } cases[] = {
      {2, true, {0, 0x80, 0, 255}},
      {1, false, {0xFF, 0, 0, 255}},
  };
  for (const Case& c : cases) {
    // The same data id each time, so the stack is replaced and not added to; the list is then
    // opened afresh on the new count.
    itemRow(1, 9003, c.held);
    UISoldierList& list = open();
    pick(list, 6);
    frames(30);
    UITinySoldier* rare = list.cellAt(0);
    ASSERT_NE(rare, nullptr);
    EXPECT_EQ(visible(at(*rare, "sprDot")), c.dot) << c.held;
    EXPECT_TRUE(visible(at(*rare, "nodeOpen")));
    EXPECT_FALSE(visible(at(*rare, "serchDesc")));
    EXPECT_FALSE(visible(at(*rare, "btnRecruit")));
    EXPECT_FALSE(visible(at(*rare, "labelAmount")));
    auto* desc = dynamic_cast<engine::ui::Text*>(at(*rare, "openDesc"));
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->getTextColor().r, c.colour.r) << c.held;
    EXPECT_EQ(desc->getTextColor().g, c.colour.g) << c.held;
  }
  // A kind no item unlocks tells its condition in red.
  UISoldierList& list = open();
  // Tab 2 lists the owned 1101 first, so cell 1 is 1102, which has no unlock item and shows its
  // desc1 text.
  pick(list, 2);
  frames(30);
  UITinySoldier* locked = list.cellAt(1);
  ASSERT_NE(locked, nullptr);
  EXPECT_EQ(textOf(at(*locked, "serchDesc")), "练兵获得");
  EXPECT_FALSE(visible(at(*locked, "nodeOpen")));
}

// Two touches send a single message, since the first one sets the entry's new mark to 0 without
// waiting for a reply. Both touches still open the scene, hence two views made.
TEST_F(SoldierList, TouchingANewKindMarksItSeenOnceAndOpensItsScene) {
  // The scene is a stand-in here: the detail marks the kind seen by itself.
  app::registerView<soldierviewtest::MadeView>(soldier::UISoldier::kViewName);
  soldierRow(1, 1101, 1, 0, 1);
  UISoldierList& list = open();
  frames(30);
  UITinySoldier* cell = list.cellAt(0);
  ASSERT_NE(cell, nullptr);
  cell->touch();
  cell->touch();
  EXPECT_EQ(sent(native::MSG_TAG::Item_ViewItem), std::vector<std::string>{"801[soldier,1]"});
  EXPECT_EQ(cell->entry()->get("new").numberOr(-1), 0);
  // The scenes are queued by the touches and get made only as frames run.
  frames(3);
  ASSERT_EQ(soldierviewtest::MadeView::made.size(), 2u);
  EXPECT_EQ(soldierviewtest::MadeView::made[0].name, soldier::UISoldier::kViewName);
  EXPECT_EQ(soldierviewtest::MadeView::made[0].args.at(0).asHost().member("tmplId").numberOr(0), 1101);
}

TEST_F(SoldierList, TheTrainButtonNeedsTheBarracks) {
  // The client's own scene views make the popup, over the recording stand-in.
  app::services().sceneViews = nullptr;
  app::installBaseServices();
  app::registerView<soldierviewtest::MadeView>("soldier.uisoldierrecruit");
  soldierRow(1, 1101);
  struct Case {
    int level;
    bool opened;
  } cases[] = {{2, true}, {0, false}};
  for (const Case& c : cases) {
    barracks(c.level);
    soldierviewtest::MadeView::made.clear();
    // Cleared after the barracks change, because the city model may show a toast of its own on a
    // new level, which would upset the count of one below.
    toasts.shown.clear();
    UISoldierList& list = open();
    frames(30);
    UITinySoldier* cell = list.cellAt(0);
    ASSERT_NE(cell, nullptr);
    cell->pressRecruit();
    EXPECT_EQ(soldierviewtest::MadeView::made.size(), c.opened ? 1u : 0u) << c.level;
    if (c.opened) {
      EXPECT_EQ(soldierviewtest::MadeView::made[0].name, "soldier.uisoldierrecruit");
    } else {
      ASSERT_EQ(toasts.shown.size(), 1u);
      EXPECT_EQ(toasts.shown[0], std::make_pair(std::string(UITinySoldier::kNoBarracks), false));
    }
  }
}

// The reserve arrives while the list is open and is not followed by a reopening, so the cell can
// show 7 only if the list redraws on record changes. Its level 1 matches the kind's, so it counts.
TEST_F(SoldierList, RecordChangesRedrawTheSameEntries) {
  soldierRow(1, 1101, 1, 0);
  UISoldierList& list = open();
  frames(30);
  reserveRow(11, 1101, 1, 7);
  frames(30);
  UITinySoldier* cell = list.cellAt(0);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(textOf(at(*cell, "labelAmount")), "储备 7");
}

}  // namespace
