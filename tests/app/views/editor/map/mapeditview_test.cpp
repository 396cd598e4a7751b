// The "map edit" page with the real model: the list, the map and tile
// pages and the sub-tabs, driven by taps and typing.

#include <gtest/gtest.h>

#include "app/controls/common/serialize.hpp"
#include "tests/app/views/editor/map/map_fixture.hpp"

namespace {

using namespace maptest;

// Drives the page the way a user would, then compares what the views show with what the model
// holds. A typical test opens the page, presses "add" to make a map, taps its row to select it,
// taps a hex and switches sub-tab before reading a field. That order matters, because a hex can be
// picked only once a map is drawn, and "add" acts on whichever sub-page is showing. Checks on
// views and model are kept side by side since some edits change the record without rebuilding the
// list.
class MapEditPage : public MapPage {
 protected:
  // Counts the page's tags heard after the page's own listeners.
  void countTags() {
    // Registration has to follow open() for the count to come after the page's own handling. One
    // shared counter serves three tags, so a test can tell how many were sent but not which.
    for (int tag : {app::NOTIFY_TAG::EDITOR_MAPLIST_UPDATE, app::NOTIFY_TAG::EDITOR_MAPSELECT_UPDATE,
                    app::NOTIFY_TAG::EDITOR_MAPTILE_SELECT_CHANGE})
      app::NotifyDispatch::AddNotifyListener(Value(tag), core::function([this](core::Args) { ++heard; }));
  }
  int heard = 0;
};

TEST_F(MapEditPage, AnEmptyMasterShowsAnEmptyListAndNilEverywhere) {
  open();
  EXPECT_EQ(list()->tableView->getNumberOfCells(), 0u);
  subPage("map prop");
  for (const char* key : {"cols", "rows", "bgimage", "hexsizex", "hexsizey", "centeroffsetx", "centeroffsety"})
    EXPECT_EQ(shows(*mapProp(), key), "nil") << key;
  // With no map selected both menus are hidden, unlike the case of a selected map without a hex,
  // where "add" stays visible.
  subPage("tile prop");
  for (const char* key : {"icon", "cost", "flycost", "speedscale", "flyspeedscale"})
    EXPECT_EQ(shows(*tileProp(), key), "nil") << key;
  EXPECT_FALSE(tileProp()->addMenu->isVisible());
  EXPECT_FALSE(tileProp()->delMenu->isVisible());
}

TEST_F(MapEditPage, AddAppendsTheNextIdUnselectedAndNoIdIsReused) {
  open();
  press("add");
  press("add");
  EXPECT_EQ(rowIds(), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(markers(), (std::vector<bool>{false, false}));
  EXPECT_TRUE(model().m_nSelMapID.isNil());
  // Row 1 is the second row, holding id 2. The next map gets 3 rather than 2, so ids come from a
  // running counter and not from the highest id left.
  testsupport::tapMiddle(*list()->cellAt(1)->del);
  EXPECT_EQ(rowIds(), std::vector<std::string>{"1"});
  press("add");
  EXPECT_EQ(rowIds(), (std::vector<std::string>{"1", "3"}));
}

TEST_F(MapEditPage, TouchingARowSelectsItAndTouchingItAgainDoesNothing) {
  open();
  press("add");
  press("add");
  countTags();
  tapRow(1);
  EXPECT_EQ(model().m_nSelMapID.asNumber(), 2);
  EXPECT_EQ(markers(), (std::vector<bool>{false, true}));
  // Selecting a row sends two of the three counted tags. A second tap on the same row must leave
  // the count at 2, otherwise every repeated tap would redraw the map and drop the hex.
  EXPECT_EQ(heard, 2) << "the map and the tile selection";
  tapRow(1);
  EXPECT_EQ(heard, 2);
}

TEST_F(MapEditPage, ATypedIdIsTakenOrTheOldOneComesBack) {
  open();
  press("add");
  press("add");
  const struct {
    const char* typed;
    const char* shown;
    // The cases run in order on one row, so each refused entry must leave id 1 for the next. "2"
    // is refused because the second row owns it, and "40" comes last because it really changes the
    // id.
    double id;
  } cases[] = {{"abc", "1", 1}, {"1", "1", 1}, {"2", "1", 1}, {"", "1", 1}, {"40", "40", 40}};
  for (const auto& c : cases) {
    typeId(0, c.typed);
    EXPECT_EQ(list()->cellAt(0)->editID->getString(), c.shown) << c.typed;
    // get(1.0) is the position in the list, not the id, so it still finds the record after the id
    // has become 40.
    EXPECT_EQ(model().m_tMapConfigs->get(1.0).asTable().get("id").asNumber(), c.id) << c.typed;
  }
  // Taking 40 by hand moves the counter past it, so a later "add" cannot produce the same id
  // again.
  EXPECT_EQ(model().nextId(), 41);
}

TEST_F(MapEditPage, TheIdFieldPulsesWhileItHoldsTheKeyboard) {
  open();
  press("add");
  editor::RecordCell& cell = *list()->cellAt(0);
  cell.editID->attachWithIME();
  EXPECT_EQ(cell.editID->getNumberOfRunningActions(), 1u);
  // The pulse starts from white, so some frames have to pass before the colour can differ.
  frames(15);
  EXPECT_NE(cell.editID->getColor(), (engine::Color3B{255, 255, 255}));
  cell.editID->detachWithIME();
  EXPECT_EQ(cell.editID->getNumberOfRunningActions(), 0u);
  // Stopping the action alone would freeze the field at a colour in mid-pulse; white has to be put
  // back as well.
  EXPECT_EQ(cell.editID->getColor(), (engine::Color3B{255, 255, 255}));
}

TEST_F(MapEditPage, RenumberingTheSelectedMapLeavesTheSelectionOnTheOldId) {
  open();
  press("add");
  tapRow(0);
  // A hex is picked before the renumbering, so the tile page is later checked with a chosen hex
  // whose map id finds no record.
  tapHex(3, 2);
  typeId(0, "9");
  EXPECT_EQ(list()->cellAt(0)->editID->getString(), "9");
  EXPECT_TRUE(markers()[0]) << "no reload yet";
  // Adding a map reloads the list. The rows are now 9 and 2 while the selection still says 1, so
  // neither marker is lit.
  press("add");
  EXPECT_EQ(markers(), (std::vector<bool>{false, false}));
  EXPECT_EQ(model().m_nSelMapID.asNumber(), 1);
  subPage("tile prop");
  EXPECT_EQ(shows(*tileProp(), "cost"), "nil");
  EXPECT_FALSE(tileProp()->addMenu->isVisible());
  EXPECT_FALSE(tileProp()->delMenu->isVisible());
}

TEST_F(MapEditPage, DeletingTheSelectedMapKeepsItDrawn) {
  open();
  press("add");
  press("add");
  tapRow(0);
  ASSERT_EQ(shownTiles(), 42);
  testsupport::tapMiddle(*list()->cellAt(0)->del);
  EXPECT_EQ(rowIds(), std::vector<std::string>{"2"});
  // The drawing outlives the record: the tiles stay, while the map page looks the id up again and
  // finds nil.
  EXPECT_EQ(shownTiles(), 42);
  subPage("map prop");
  EXPECT_EQ(shows(*mapProp(), "cols"), "nil");
}

TEST_F(MapEditPage, AChangeOfMapClearsTheHex) {
  open();
  press("add");
  press("add");
  tapRow(0);
  tapHex(1, 1);
  // Without this check the later nil could mean that the tap never picked a hex.
  ASSERT_FALSE(model().m_nSelHex.isNil());
  subPage("tile prop");
  EXPECT_TRUE(tileProp()->addMenu->isVisible());
  subPage("maps");
  tapRow(1);
  EXPECT_TRUE(model().m_nSelHex.isNil());
  subPage("tile prop");
  EXPECT_EQ(shows(*tileProp(), "icon"), "nil");
  // "add" shows for a selected map even without a hex, while "delete" needs an obstacle on the
  // chosen hex.
  EXPECT_TRUE(tileProp()->addMenu->isVisible());
  EXPECT_FALSE(tileProp()->delMenu->isVisible());
  for (auto& [k, t] : mapView().m_tTiles) EXPECT_FALSE(t->selected());
}

TEST_F(MapEditPage, AddingAnObstacleAndEditingItsCost) {
  open();
  press("add");
  tapRow(0);
  tapHex(2, 1);
  tapHex(3, 2);
  subPage("tile prop");
  // On this sub-page "add" makes an obstacle on the selected hex; on the list page the same label
  // made a map.
  press("add");
  tapHex(2, 1);
  press("add");
  MapTile& a = *mapView().tileOf(combat::Hex(3, 2));
  MapTile& b = *mapView().tileOf(combat::Hex(2, 1));
  EXPECT_TRUE(b.selected());
  EXPECT_FALSE(a.selected());
  EXPECT_EQ(a.fill().r, MapTile::kBlocked.r);
  EXPECT_TRUE(a.sprObstacle->isVisible());
  EXPECT_NE(a.sprObstacle->getTexture(), nullptr) << "image 1001";
  EXPECT_TRUE(tileProp()->delMenu->isVisible());
  EXPECT_FALSE(tileProp()->addMenu->isVisible());
  // A new obstacle starts at cost -1, which paints the hex as blocked.
  EXPECT_EQ(shows(*tileProp(), "cost"), "-1");
  edit(*tileProp(), "cost", "5");
  // Cost 5 makes the hex open again, and selection inverts the colour, so red is one minus the
  // open red.
  EXPECT_EQ(b.fill().r, 1 - MapTile::kOpen.r) << "selected and open";
  EXPECT_EQ(a.fill().r, MapTile::kBlocked.r) << "the other keeps its colour";
  press("delete");
  EXPECT_TRUE(tileProp()->addMenu->isVisible());
  // Two obstacles were added and only the one on the selected hex (2, 1) goes; the one on (3, 2)
  // stays.
  EXPECT_EQ(model().m_tMapConfigs->get(1.0).asTable().get("obstacles").asTable().size(), 1u);
  EXPECT_TRUE(b.selected()) << "still lit after the delete";
}

TEST_F(MapEditPage, SubTabsPaintTheChosenOneLight) {
  open();
  // "maps" appears twice to show that tapping the tab already chosen keeps it light.
  for (const char* chosen : {"map prop", "tile prop", "maps", "maps"}) {
    testsupport::tapMiddle(*panel().m_tTab.at(chosen)->button);
    for (auto& [name, tab] : panel().m_tTab) EXPECT_EQ(tab->isLight(), name == chosen) << chosen << " " << name;
  }
}

TEST_F(MapEditPage, AMapWithoutHexsizeShowsNilAndStoresNothing) {
  masterFixture("nohexsize");
  open();
  tapRow(0);
  subPage("map prop");
  EXPECT_EQ(shows(*mapProp(), "hexsizex"), "nil");
  EXPECT_EQ(shows(*mapProp(), "cols"), "9");
  // Typing one half of a missing pair must not create the table, which would then hold an x
  // without a y.
  edit(*mapProp(), "hexsizex", "50");
  EXPECT_FALSE(model().m_tMapConfigs->get(1.0).asTable().has("hexsize"));
  EXPECT_EQ(shownTiles(), 0) << "not drawn";
  testsupport::takeErrors();
}

TEST_F(MapEditPage, AFieldEditRedrawsTheMap) {
  open();
  press("add");
  tapRow(0);
  subPage("map prop");
  edit(*mapProp(), "cols", "6");
  // Rows alternate between cols - 1 and cols hexes, beginning with the shorter one. Six columns
  // and five rows give 27.
  EXPECT_EQ(shownTiles(), 5 + 6 + 5 + 6 + 5);
  edit(*mapProp(), "cols", "x");
  // Text that is no number removes the field instead of storing zero or the old value, and the
  // grid check then refuses the map.
  EXPECT_FALSE(model().m_tMapConfigs->get(1.0).asTable().has("cols"));
  EXPECT_EQ(shownTiles(), 0);
  EXPECT_TRUE(testsupport::loggedInfo(
      "battle map 1 is not drawn: \"cols\" expected a whole number from 1 to 36, found nothing"));
}

TEST_F(MapEditPage, SaveStoresTheDrawnOrigin) {
  open();
  press("add");
  // The origin is written into the record when the map is drawn, so the row must be selected
  // before saving.
  tapRow(0);
  press("save");
  const Value saved = app::Serialize::unserialize(Value(editortest::readAll(work + "EditorConfig/map/config")),
                                                  app::Serialize::Form::Editor);
  const Table& orig = saved.asTable().get(1.0).asTable().get("maporig").asTable();
  EXPECT_NEAR(orig.get("x").asNumber(), -630.466, 0.001);
  EXPECT_NEAR(orig.get("y").asNumber(), -297, 1e-9);
}

TEST_F(MapEditPage, ViewsLeaveTheirListenersWhenTheyGo) {
  open();
  press("add");
  subPage("map prop");
  subPage("tile prop");
  // The model outlives the page. Each call below notifies, and a listener left behind by a removed
  // view would run on a dead object.
  page_->removeFromParent();
  model().AddMap();
  model().ChangeSelMap(Value(1));
  model().ChangeSelTile(hex(0, 0));
  EXPECT_TRUE(testsupport::takeErrors().empty());
}

}  // namespace
