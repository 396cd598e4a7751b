// The hex drawing of the selected map: the grid and its origin, colours
// and images, the tile pool, touches, and maps whose fields do not make a
// grid or whose background is missing.

#include <gtest/gtest.h>

#include <cmath>

#include "app/models/combat/combatmap.hpp"
#include "engine/render/scene_nodes.hpp"
#include "tests/app/views/editor/map/map_fixture.hpp"

namespace {

using namespace maptest;

// Exercises the hex drawing mostly through the model: records are written directly, the map is
// selected, and the tiles are then read from the view's pool. Direct writes send no notification,
// so a change appears only after a selection or a tag dispatched by the test. Selecting a map
// checks its fields, computes the origin, stores it in the record and shows tiles from a pool that
// grows but does not shrink. Taps go the other way, from a screen point through the shown tiles to
// the model's selected hex.
class HexView : public MapPage {
 protected:
  // A map added to the model with the given fields over the default ones.
  double addMap(std::initializer_list<std::pair<Value, Value>> fields = {}) {
    model().AddMap();
    // AddMap has already moved the counter on, so the new map's id is one less than the next.
    const double id = model().nextId() - 1;
    Table& r = model().m_tMapConfigsByID->get(id).asTable();
    // An empty Value removes a default field, which is how the tests make incomplete maps. Nothing
    // redraws here, so set the fields before selecting.
    for (const auto& [k, v] : fields) r.set(k, v);
    return id;
  }
  Table& record(double id) { return model().m_tMapConfigsByID->get(id).asTable(); }
  void select(double id) { model().ChangeSelMap(Value(id)); }
  // Needs a selected map, since the obstacle is looked up under the selected id. It also moves the
  // selection to this hex, so a test that wants another hex lit must select it afterwards.
  void addObstacle(double q, double r, std::initializer_list<std::pair<Value, Value>> fields = {}) {
    model().ChangeSelTile(hex(q, r));
    model().AddObstacle(hex(q, r));
    // The returned value shares the record's own table, so the sets below change the obstacle in
    // place.
    Value o = MapEditor::FindObstacle(model().m_tMapConfigsByID->get(model().m_nSelMapID), hex(q, r));
    for (const auto& [k, v] : fields) o.asTable().set(k, v);
    // The fields were written behind the model's back; without this tag the tile would keep the
    // colour and image of the defaults.
    app::NotifyDispatch::DispatchNotification(Value(app::NOTIFY_TAG::EDITOR_MAPTILE_PROPERTY_CHANGE));
  }
  MapTile* tile(double q, double r) { return mapView().tileOf(combat::Hex(q, r)); }
  // Shown tiles per row.
  std::vector<int> rowsShown() {
    // Ordered by r, so the result lists rows from r = 0 upwards. Hidden pool tiles are skipped,
    // and a row with none shown is left out rather than counted as 0.
    std::map<double, int> byRow;
    for (auto& [k, t] : mapView().m_tTiles)
      if (t->isVisible()) ++byRow[t->coord.r];
    std::vector<int> out;
    for (auto& [r, n] : byRow) out.push_back(n);
    return out;
  }
  // A touch at a point of the view's own space.
  engine::Vec2 at(float x, float y) { return mapView().convertToWorldSpace({x, y}); }
};

Value xy(double x, double y) { return Value(Table::map({{"x", x}, {"y", y}})); }

TEST_F(HexView, ANewMapShowsFortyTwoHexesAndItsOriginOnceSelected) {
  open();
  const double id = addMap();
  EXPECT_EQ(shownTiles(), 0) << "nothing drawn before a selection";
  select(id);
  EXPECT_EQ(rowsShown(), (std::vector<int>{8, 9, 8, 9, 8}));
  const Table& orig = record(id).get("maporig").asTable();
  EXPECT_NEAR(orig.get("x").asNumber(), -630.466, 0.0005);
  EXPECT_EQ(orig.get("y").asNumber(), -297);
  // A column is sqrt(3) * 104 = 180.13 wide and a row 1.5 * 79 = 118.5 high. The last hex is 7
  // columns and 4 rows from the first: 1260.9 and 474. Half of that, negated, is -630.466 and
  // -237, and the offset of -60 brings y to -297.
  EXPECT_TRUE(testsupport::loggedInfo("startPoint(0.0, 0.0), endPoint(1260.9, 474.0)"));
}

TEST_F(HexView, TheOriginIsTheBattlesRule) {
  open();
  const struct {
    double cols, rows, sx, sy, x, y;
  } cases[] = {{9, 5, 104, 79, -630.466, -297}, {8, 7, 55, 41, -285.788, -244.5}, {9, 6, 104, 79, -675.500, -356.25}};
  for (const auto& c : cases) {
    const double id = addMap({{"cols", c.cols}, {"rows", c.rows}, {"hexsize", xy(c.sx, c.sy)}});
    select(id);
    const Table& orig = record(id).get("maporig").asTable();
    EXPECT_NEAR(orig.get("x").asNumber(), c.x, 0.0005) << c.cols << "x" << c.rows;
    EXPECT_NEAR(orig.get("y").asNumber(), c.y, 0.0005) << c.cols << "x" << c.rows;
    const combat::LayoutOrigin battle =
        combat::MapLayoutOrigin({c.sx, c.sy}, int(c.cols), int(c.rows), {0, -60}, {0, 0});
    // Exact equality on purpose: the editor stores this value, and the battle computes its own
    // from the same fields.
    EXPECT_EQ(orig.get("x").asNumber(), battle.origin.x);
  }
}

TEST_F(HexView, TilesStandInZOrderAndTheLowerRowsLieOnTop) {
  open();
  select(addMap());
  // The order is (rows - r) * cols plus the place in the row. Hex (2, 3) is fifth in its row, so
  // it gets 2 * 9 + 4 = 22, below the 45 of hex (0, 0).
  EXPECT_EQ(tile(0, 0)->getLocalZOrder(), 5 * 9 + 0);
  EXPECT_EQ(tile(-2, 4)->getLocalZOrder(), (5 - 4) * 9 + 0);
  EXPECT_EQ(tile(2, 3)->getLocalZOrder(), (5 - 3) * 9 + 4);
  EXPECT_NEAR(tile(2, 3)->getPosition().x, 0, 1e-3);
  // Row 3 stands at -297 + 3 * 118.5 = 58.5.
  EXPECT_EQ(tile(2, 3)->getPosition().y, 58.5f);
}

TEST_F(HexView, ColoursAndImages) {
  open();
  select(addMap());
  addObstacle(0, 0, {{"cost", 0}});
  addObstacle(1, 0);
  addObstacle(2, 0, {{"icon", 0}});
  // With both fields gone the obstacle still exists but draws like an open hex without an image.
  addObstacle(3, 0, {{"cost", Value()}, {"icon", Value()}});
  // Each addObstacle left its own hex selected. Selecting (1, 1) last gives the four obstacle
  // hexes their plain colours again.
  model().ChangeSelTile(hex(1, 1));
  const struct {
    double q, r;
    engine::render::Colour4F fill;
    bool image;
  } cases[] = {
      {0, 0, MapTile::kOpen, true},  {1, 0, MapTile::kBlocked, true}, {2, 0, MapTile::kBlocked, false},
      {3, 0, MapTile::kOpen, false}, {4, 0, MapTile::kOpen, false},   {1, 1, {0.53f, 0.53f, 0.53f, 0.47f}, false},
  };
  for (const auto& c : cases) {
    MapTile& t = *tile(c.q, c.r);
    EXPECT_NEAR(t.fill().r, c.fill.r, 1e-6) << c.q << "," << c.r;
    EXPECT_NEAR(t.fill().g, c.fill.g, 1e-6) << c.q << "," << c.r;
    EXPECT_NEAR(t.fill().a, c.fill.a, 1e-6) << c.q << "," << c.r;
    EXPECT_EQ(t.sprObstacle->isVisible(), c.image) << c.q << "," << c.r;
  }
  model().ChangeSelTile(hex(1, 0));
  // A selected blocked hex has a colour of its own, different from the grey of a selected open
  // one, so selection does not hide the state.
  EXPECT_NEAR(tile(1, 0)->fill().r, 0.12f, 1e-6);
  EXPECT_NEAR(tile(1, 0)->fill().g, 1, 1e-6);
}

TEST_F(HexView, AnObstacleOutsideTheGridIsNotDrawnButKept) {
  masterFixture("outside");
  open();
  select(7);
  EXPECT_EQ(shownTiles(), 42);
  // The grid decides which tiles exist; an obstacle beyond it makes no tile, yet the record keeps
  // both entries so that saving loses nothing.
  EXPECT_EQ(tile(-1, 7), nullptr);
  EXPECT_EQ(tile(0, 0)->fill().r, MapTile::kBlocked.r);
  EXPECT_EQ(record(7).get("obstacles").asTable().size(), 2u);
}

TEST_F(HexView, ASmallerMapAfterALargerOneDeclinesTheOldHexes) {
  open();
  const double large = addMap({{"cols", 12}, {"rows", 8}});
  const double small = addMap({{"cols", 4}, {"rows", 3}});
  select(large);
  const std::size_t pool = mapView().m_tTiles.size();
  MapTile* far = tile(7, 6);
  ASSERT_NE(far, nullptr);
  // Taken while the large map is drawn, because the smaller one has another origin and hides this
  // tile.
  const engine::Vec2 where = onScreen(*far);
  select(small);
  EXPECT_EQ(mapView().m_tTiles.size(), pool) << "the pool only grows";
  EXPECT_FALSE(far->isVisible());
  tap(where);
  EXPECT_TRUE(model().m_nSelHex.isNil());
  select(large);
  // Going back reuses the hidden tiles instead of making new ones, so pointers such as far stay
  // valid across selections.
  EXPECT_EQ(mapView().m_tTiles.size(), pool);
}

TEST_F(HexView, AMapWithoutBackgroundKeepsTheLastOne) {
  open();
  const double with = addMap({{"bgimage", 1001}});
  const double without = addMap();
  const double zero = addMap({{"bgimage", 0}});
  select(with);
  const auto texture = mapView().m_imgBG->getTexture();
  ASSERT_NE(texture, nullptr);
  select(without);
  EXPECT_EQ(mapView().m_imgBG->getTexture(), texture);
  select(zero);
  // Both a missing image and image 0 mean "leave the picture alone", not "clear it".
  EXPECT_EQ(mapView().m_imgBG->getTexture(), texture);
}

TEST_F(HexView, TheSelectedHexStaysLitThroughEditsAndGoesWithTheMap) {
  open();
  const double a = addMap();
  const double b = addMap();
  select(a);
  model().ChangeSelTile(hex(2, 1));
  addObstacle(2, 1);
  EXPECT_TRUE(tile(2, 1)->selected());
  record(a).set("cols", 10);
  // The wider grid is laid out afresh, and the light has to be set again on the tile at the same q
  // and r.
  app::NotifyDispatch::DispatchNotification(Value(app::NOTIFY_TAG::EDITOR_MAPDATA_UPDATE));
  EXPECT_TRUE(tile(2, 1)->selected());
  model().DelObstacle(hex(2, 1));
  EXPECT_TRUE(tile(2, 1)->selected());
  select(b);
  for (auto& [k, t] : mapView().m_tTiles) EXPECT_FALSE(t->selected());
}

TEST_F(HexView, TouchesPickTheLastShownHexAndOnlyBeginOnOne) {
  open();
  select(addMap());
  auto& d = engine::Director::instance().eventDispatcher();
  // Hex (2, 3) has its centre at (0, 58.5) and reaches 79 down to its lower corner, so the view's
  // zero point lies inside it.
  tap(at(0, 0));
  ASSERT_TRUE(model().m_nSelHex.isTable());
  EXPECT_EQ(model().m_nSelHex.asTable().get("q").asNumber(), 2);
  EXPECT_EQ(model().m_nSelHex.asTable().get("r").asNumber(), 3);
  tap(at(500, 250));
  EXPECT_EQ(model().m_nSelHex.asTable().get("r").asNumber(), 3) << "row 5 lies outside the map";
  // Onto the map, then off it: the last shown hex is taken.
  d.drag(onScreen(*tile(1, 1)), at(0, -2000), 10);
  EXPECT_EQ(model().m_nSelHex.asTable().get("q").asNumber(), 1);
  EXPECT_EQ(model().m_nSelHex.asTable().get("r").asNumber(), 1);
  // Begun outside: declined, also when it moves onto the map.
  d.drag(at(0, -2000), onScreen(*tile(2, 1)), 10);
  EXPECT_EQ(model().m_nSelHex.asTable().get("q").asNumber(), 1);
}

TEST_F(HexView, AHexUnderThePanelIsCutAndNotPicked) {
  open();
  select(addMap());
  MapTile& under = *tile(7, 1);
  // Makes sure the hex really lies beneath the panel; otherwise the refused tap would prove
  // nothing.
  ASSERT_GT(onScreen(under).x, 852);
  tap(onScreen(under));
  EXPECT_TRUE(model().m_nSelHex.isNil());
  tapHex(5, 1);
  EXPECT_EQ(model().m_nSelHex.asTable().get("q").asNumber(), 5);
}

TEST_F(HexView, ATouchOnAHexReachesTheListenersBehindTheMap) {
  open();
  select(addMap());
  int behind = 0;
  auto l = engine::TouchListener::create();
  l->onBegan = [&](const engine::Touch&) {
    ++behind;
    // Counts the touch without claiming it.
    return false;
  };
  engine::Director::instance().eventDispatcher().addListener(l, 5);
  tapHex(2, 1);
  EXPECT_EQ(behind, 1) << "not swallowed";
  // The lambda refers to a local counter, so the listener must be gone before the test returns.
  engine::Director::instance().eventDispatcher().removeListener(l.get());
}

TEST_F(HexView, MapsWithIdsUpToZeroHideEveryHex) {
  open();
  const double shown = addMap();
  for (double id : {0.0, -4.0}) {
    ASSERT_TRUE(model().ChangeID(addMap(), id));
    // Drawing a good map first makes each zero below the result of this selection and not a
    // leftover of the previous round.
    select(shown);
    ASSERT_EQ(shownTiles(), 42);
    select(id);
    EXPECT_EQ(shownTiles(), 0) << id;
  }
}

TEST_F(HexView, FieldsThatDoNotMakeAGridAreNotDrawnNorPicked) {
  open();
  const struct {
    const char* field;
    Value value;
    const char* named;
  } cases[] = {
      {"cols", Value(), "\"cols\""},
      {"cols", Value(0), "\"cols\""},
      {"rows", Value(2.5), "\"rows\""},
      {"rows", Value(37), "\"rows\""},
      {"cols", Value(100000), "\"cols\""},
      {"hexsize", Value(), "\"hexsize\""},
      {"hexsize", xy(0, 79), "\"hexsize\""},
      {"hexsize", xy(104, -1), "\"hexsize\""},
      {"centeroffset", Value(), "\"centeroffset\""},
      {"centeroffset", Value(Table::map({{"x", 0}})), "\"centeroffset\""},
  };
  const double good = addMap();
  for (const auto& c : cases) {
    // Every bad map follows a good one, so tiles that were not hidden, or still took touches,
    // would be noticed.
    select(good);
    ASSERT_EQ(shownTiles(), 42);
    const double id = addMap({{c.field, c.value}});
    // Drops the lines of earlier rounds, which name the same fields and would satisfy the search.
    testsupport::clearLog();
    select(id);
    EXPECT_EQ(shownTiles(), 0) << c.field;
    bool named = false;
    for (const std::string& line : testsupport::infoLines())
      named |= line.find("is not drawn") != std::string::npos && line.find(c.named) != std::string::npos;
    EXPECT_TRUE(named) << c.field;
    tap(at(0, 0));
    EXPECT_TRUE(model().m_nSelHex.isNil()) << c.field << ": touches declined";
  }
  // Fields are checked before tiles are made. A map of 100000 columns would otherwise fill the
  // pool first.
  EXPECT_LE(mapView().m_tTiles.size(), 42u) << "no tile made for a map not drawn";
}

TEST_F(HexView, AMissingBackgroundIsReportedAfterTheGridAndEveryListenerRuns) {
  open();
  const double id = addMap({{"bgimage", 4242}});
  subPage("map prop");
  int after = 0;
  // Registered after the page's listeners, so it runs only if the background error did not stop
  // the dispatch.
  app::NotifyDispatch::AddNotifyListener(Value(app::NOTIFY_TAG::EDITOR_MAPTILE_SELECT_CHANGE),
                                         core::function([&](core::Args) { ++after; }));
  select(id);
  EXPECT_EQ(testsupport::takeErrors(),
            std::vector<std::string>{"load background failed: combat/map/background/4242.jpg"});
  EXPECT_EQ(shownTiles(), 42);
  EXPECT_EQ(shows(*mapProp(), "bgimage"), "4242") << "the page follows the new map";
  EXPECT_EQ(after, 1) << "the second tag is dispatched";
}

TEST_F(HexView, ANewViewDrawsNothingUntilAMapIsSelected) {
  open();
  select(addMap());
  page_->removeFromParent();
  open();
  // The new view waits for a selection notice and does not draw the map chosen under the old one.
  EXPECT_EQ(shownTiles(), 0);
  tap(at(0, 0));
  EXPECT_TRUE(model().m_nSelHex.isNil());
}

}  // namespace
