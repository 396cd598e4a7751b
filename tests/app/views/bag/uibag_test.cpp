// The bag window: what each page lists, which entry stays selected when the
// list changes, the new marks and the equipment panel's buttons.

#include "app/views/bag/uibag.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/views/bag/bagpanel.hpp"
#include "engine/ui/button.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/bag/bag_fixture.hpp"

namespace {

using bag::UIBag;

// Runs the bag window on made-up item and equipment records and checks what it lists, selects,
// draws and sends. A test first puts its records in, then opens the window on a page, and from
// there taps cells, switches pages or removes records. Changes to the records reach the window
// only as frames run, so a test lets frames pass before it reads the result. Entries are compared
// as short strings of kind and record id, such as item2 or equip11.
class UIBagTest : public bagtest::BagFixture {
 protected:
  // Items 101 (pag 1, sortid 10), 102 (pag 1, 20), 151 (pag 2, 100), 201
  // (pag 3, 200); pieces 501 (sortid 10) free, 502 (20) free, 501 in a
  // forge slot, 501 worn.
  void stock() {
    // Pieces 13 and 14 share template 501 with piece 11, so only their forge slot and their wearer
    // can keep them out of the lists.
    items({stack(1, 101, 20), stack(2, 102, 5), stack(3, 151, 1), stack(4, 201, 2)});
    equips({piece(11, 501), piece(12, 502), piece(13, 501, 0, 1773144000), piece(14, 501, 7)});
  }
  // The number is the record's id, not its template's. The cast to int makes it item1; a double
  // would print as item1.000000.
  static std::vector<std::string> names(const UIBag& b) {
    std::vector<std::string> out;
    for (const auto& e : b.entries()) out.push_back(e.tag + std::to_string(static_cast<int>(e.dataId)));
    return out;
  }
  // An empty selection reads as "none", so a test can compare it without touching a null pointer.
  static std::string selected(const UIBag& b) {
    return b.selected() ? b.selected()->tag + std::to_string(static_cast<int>(b.selected()->dataId)) : "none";
  }
};

TEST_F(UIBagTest, EachPageListsItsEntriesBySortid) {
  stock();
  UIBag& b = open();
  // Sortids 10, 10, 20, 20, 100, 200 give page 0 its order. On a tie the item stands before the
  // piece, as item1 and equip11 show at 10.
  const struct {
    int page;
    std::vector<std::string> listed;
  } cases[] = {
      {0, {"item1", "equip11", "item2", "equip12", "item3", "item4"}},
      {1, {"item1", "item2"}},
      {2, {"item3"}},
      {3, {"item4"}},
      {4, {"equip11", "equip12"}},
  };
  for (const auto& c : cases) {
    b.selectPage(c.page);
    EXPECT_EQ(names(b), c.listed) << "page " << c.page;
  }
}

TEST_F(UIBagTest, OpensOnTheGivenPageWithItsFirstEntrySelected) {
  stock();
  UIBag& b = open(2);
  EXPECT_EQ(b.page(), 2);
  EXPECT_EQ(selected(b), "item3");
  ASSERT_NE(b.panel(), nullptr);
  EXPECT_EQ(b.panel()->typeName(), "UIBagItem");
}

TEST_F(UIBagTest, UsingUpAStackSelectsTheEntryNowAtThatPosition) {
  stock();
  UIBag& b = open();
  b.tapCell(3);
  EXPECT_EQ(selected(b), "item2");
  // The list becomes item1, equip11, equip12, item3, item4, so position 3 now holds equip12.
  removeItem(2);
  frames();
  EXPECT_EQ(selected(b), "equip12") << "the entry that moved up to position 3";
  b.tapCell(5);
  EXPECT_EQ(selected(b), "item4");
  // Four entries are left and the tapped position was 5, so the selection falls back to 1.
  removeItem(4);
  frames();
  EXPECT_EQ(selected(b), "item1") << "a position past the end starts again at 1";
  EXPECT_EQ(b.selectedPos(), 1);
}

TEST_F(UIBagTest, WithoutATapTheFirstEntryFollowsARemoval) {
  stock();
  UIBag& b = open();
  EXPECT_EQ(selected(b), "item1");
  // No cell was tapped, so the selection is the default first entry. With item1 gone, equip11 is
  // first.
  removeItem(1);
  frames();
  EXPECT_EQ(selected(b), "equip11");
}

TEST_F(UIBagTest, SwitchingToTheSelectedItemsPageKeepsIt) {
  stock();
  UIBag& b = open();
  b.tapCell(3);
  // Item2 moves from position 3 on page 0 to position 2 on page 1. The selection follows the
  // entry, not the position.
  b.selectPage(1);
  EXPECT_EQ(selected(b), "item2");
  b.selectPage(4);
  // The position still remembered is 3, from the tap. Page 4 has two entries, so 3 is past the end
  // and gives the first. Had page 1 stored its position 2, equip12 would be selected here.
  EXPECT_EQ(selected(b), "equip11") << "not on page 4: the tapped position";
}

TEST_F(UIBagTest, AnEmptyPageShowsNoPanel) {
  // The bag holds an item but no piece, so page 4 is empty while the bag is not.
  items({stack(1, 101, 20)});
  UIBag& b = open(4);
  EXPECT_EQ(selected(b), "none");
  EXPECT_EQ(b.panel(), nullptr);
}

TEST_F(UIBagTest, APanelOfTheSameKindIsReusedAndAnotherKindReplacesIt) {
  stock();
  UIBag& b = open();
  // The reference keeps the first panel alive after the window drops it, so its address and parent
  // can still be checked below.
  core::Ref<bag::BagPanel> first(b.panel());
  b.tapCell(3);
  EXPECT_EQ(b.panel(), first.get()) << "item after item";
  b.tapCell(2);
  ASSERT_NE(b.panel(), nullptr);
  EXPECT_EQ(b.panel()->typeName(), "UIBagEquip");
  EXPECT_EQ(first->getParent(), nullptr) << "the item panel is gone";
}

TEST_F(UIBagTest, ANewMarkOfOneIsReportedOnceAndOtherMarksNever) {
  items({stack(1, 101, 20, 2)});
  equips({piece(11, 501, 0, 0, 1)});
  UIBag& b = open();
  // Item1 is selected on opening, so even a selected entry with mark 2 sends nothing.
  EXPECT_TRUE(sent(native::MSG_TAG::Item_ViewItem).empty()) << "new 2 shows the mark and sends nothing";
  // Item1 and equip11 tie on sortid 10, so the piece with mark 1 is at position 2. It is tapped
  // twice, and only the first tap may send.
  b.tapCell(2);
  frames(3);
  b.tapCell(2);
  frames(3);
  EXPECT_EQ(sent(native::MSG_TAG::Item_ViewItem), (std::vector<std::string>{"801[equip,11]"}));
  // The mark in the local record is cleared as well, which leaves nothing for the second tap to
  // report.
  EXPECT_EQ(data().GetPlayerData("equip", 11)->member("new").numberOr(-1), 0);
}

TEST_F(UIBagTest, CellsShowStarsUpToMaxstarAndTheNewMark) {
  equips({piece(11, 501), piece(12, 502, 0, 0, 1)});
  UIBag& b = open(4);
  frames();
  // Cells are found through the list rows in sight.
  std::vector<bag::UIBagNode*> cells;
  // A std::function because the walk calls itself: a plain lambda stored in auto could not name
  // itself in its own body.
  std::function<void(engine::Node&)> walk = [&](engine::Node& n) {
    if (auto* c = dynamic_cast<bag::UIBagNode*>(&n); c && c->isVisible()) cells.push_back(c);
    for (auto& child : n.getChildren()) walk(*child);
  };
  walk(b);
  ASSERT_EQ(cells.size(), 2u);
  auto shown = [](bag::UIBagNode* c, const char* name, int i) {
    engine::Node* n = app::ViewUtil::BoundNode(*c, name, i);
    return n && n->isVisible();
  };
  for (auto* c : cells) {
    const bool sword = c->entry().dataId == 11;  // 501: star 1 of 3; 502: star 0 of 2
    EXPECT_TRUE(shown(c, "star", 1) == sword);
    EXPECT_TRUE(shown(c, "starGray", 1) == !sword);
    // A lit star stands at places up to the star count, a grey one from there up to maxstar. 501
    // shows lit, grey, grey; 502 shows grey, grey and no third place.
    EXPECT_TRUE(shown(c, "starGray", 2));
    EXPECT_FALSE(shown(c, "star", 2));
    EXPECT_TRUE(shown(c, "starGray", 3) == sword) << "a third place only under maxstar 3";
    EXPECT_FALSE(shown(c, "star", 3));
    EXPECT_FALSE(app::ViewUtil::BoundNode(*c, "lbAmount")->isVisible());
    EXPECT_TRUE(app::ViewUtil::BoundNode(*c, "imgNew")->isVisible() == !sword) << "502 is new and not selected";
  }
}

TEST_F(UIBagTest, TheEquipmentPanelFillsItsDetailsAndGuardsItsButtons) {
  equips({piece(11, 501), piece(12, 502)});
  UIBag& b = open(4);
  auto* panel = dynamic_cast<bag::UIBagEquip*>(b.panel());
  ASSERT_NE(panel, nullptr);
  ASSERT_FALSE(bagtest::RecordingView::made.empty());
  EXPECT_EQ(bagtest::RecordingView::made.back().name, "bag.uiequipinfo");
  EXPECT_EQ(&bagtest::RecordingView::made.back().args.at(0).asHost(), panel) << "the panel is the target";
  auto* dissolve = dynamic_cast<engine::ui::Button*>(app::ViewUtil::BoundNode(*panel, "btDissolve"));
  auto* rand = dynamic_cast<engine::ui::Button*>(app::ViewUtil::BoundNode(*panel, "btRand"));
  ASSERT_TRUE(dissolve && rand);
  // 501 may be dissolved; it has no extra attribute yet.
  EXPECT_TRUE(dissolve->isBright());
  EXPECT_FALSE(rand->isBright());
  // The handler is called directly, so the refusal has to come from the handler itself and not
  // from a button that takes no touch.
  panel->onRand();
  EXPECT_TRUE(views.opened.empty()) << "a grey reroll opens nothing";
  panel->onDissolve();
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "bag.uiequipdissolve");
  EXPECT_EQ(views.opened[0].args.size(), 2u);
  // An extra attribute arrives: the reroll opens with the piece.
  testsupport::syncRows(
      data(), "equipExAttr",
      {{21, {core::Value(11), core::Value(1), core::Value(5), core::Value(0), core::Value(0), core::Value(0)}}});
  // The panel takes up the new attribute row during these frames; the button is read only after
  // them.
  frames();
  EXPECT_TRUE(rand->isBright());
  panel->onRand();
  ASSERT_EQ(views.opened.size(), 2u);
  EXPECT_EQ(views.opened[1].name, "bag.uiequiprand");
  // 502 has dissolve 0: grey, and a tap opens nothing.
  b.tapCell(2);
  // The button pointers found for 501 still hold, because moving from one piece to another keeps
  // the same panel.
  EXPECT_FALSE(dissolve->isBright());
  panel->onDissolve();
  EXPECT_EQ(views.opened.size(), 2u);
}

// A record whose template id is not a whole number finds no template:
// it is listed on page 0 only, drawn blank, and nothing breaks.
TEST_F(UIBagTest, ATemplateIdThatIsNoWholeNumberFindsNoTemplate) {
  // Id 101.5 must not be cut down to 101, which would give the record that item's page and sortid.
  items({stack(1, 101.5, 2), stack(2, 102, 1)});
  UIBag& b = open();
  EXPECT_EQ(names(b), (std::vector<std::string>{"item1", "item2"})) << "no sortid: 0, first";
  b.selectPage(1);
  // Without a template the record has no page number, so only page 0, which takes every kind,
  // lists it.
  EXPECT_EQ(names(b), (std::vector<std::string>{"item2"}));
  // The drawing says so, as information: no error line.
  EXPECT_TRUE(testsupport::loggedInfo("can't find item tmpl 101.5"));
  EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{});
}

}  // namespace
