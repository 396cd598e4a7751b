/*
 * Draws the selected map as a grid of hex tiles and turns touches into tile selections.
 * Notifications drive it: a new map or changed map data rebuilds the grid through drawMap, while
 * tile tags repaint single tiles. Tiles are cached by hex and hidden rather than removed, so being
 * in m_tTiles does not mean being on the current map. A touch only reports its hex to MapEditor;
 * the tint follows from the selection notification. An empty m_Layout means that no grid can take
 * touches.
 */
#include "app/views/editor/map/mapview.hpp"

#include <cmath>

#include "app/controls/common/notifydefine.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "app/models/combat/combatmap.hpp"
#include "app/models/editor/map/mapeditor.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "engine/assets/sprite.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace editor::map {

using combat::Hex;
using combat::HexLib::HexHash;
using core::Table;
using core::Value;

namespace {

// Gives nil for anything but a table, so lookups can be nested without a check at each level.
Value sub(const Value& t, const char* key) { return t.isTable() ? t.asTable().get(key) : Value(); }

bool finite(const Value& v) { return v.isNumber() && std::isfinite(v.asNumber()); }

Value hexValue(const Hex& h) { return Value(Table::map({{"q", h.q}, {"r", h.r}, {"s", h.s}})); }

// Needs finite q and r. A missing s is derived so that the three add up to 0: q 2 and r -1 give s
// -1. A finite s is taken as it stands.
std::optional<Hex> hexOf(const Value& v) {
  if (!v.isTable()) return std::nullopt;
  const Value q = v.asTable().get("q"), r = v.asTable().get("r"), s = v.asTable().get("s");
  if (!finite(q) || !finite(r)) return std::nullopt;
  return Hex(q.asNumber(), r.asNumber(), finite(s) ? s.asNumber() : -q.asNumber() - r.asNumber());
}

engine::Vec2 vec(const combat::Point& p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

void notifyListen(int tag, const core::Ref<core::Callable>& fn) {
  app::NotifyDispatch::AddNotifyListener(Value(tag), fn);
}

}  // namespace

// Returns the first reason the record cannot be drawn, or an empty string. drawMap relies on it:
// after a pass it unpacks the sides and reads the sizes with no further check.
std::string gridFault(const Value& record) {
  for (const char* side : {"cols", "rows"}) {
    const Value v = sub(record, side);
    if (!core::wholeIn<int>(v, {1, MapView::kMaxSide}))
      return std::string("\"") + side + "\" " + core::wholeExpected<int>(v, {1, MapView::kMaxSide});
  }
  for (const char* axis : {"x", "y"}) {
    const Value v = sub(sub(record, "hexsize"), axis);
    if (!finite(v) || v.asNumber() <= 0) return std::string("\"hexsize\" needs numbers x and y above 0");
    if (!finite(sub(sub(record, "centeroffset"), axis))) return "\"centeroffset\" needs numbers x and y";
  }
  return {};
}

// ---- MapTile ----

core::Ref<MapTile> MapTile::create(const Hex& coord, const Value& obstacle, MapView& view) {
  core::Ref<MapTile> t(new MapTile());
  t->coord = coord;
  // Update reads the view's layout and both child nodes, so all three must be in place before the
  // call below.
  t->mapView = &view;
  auto draw = engine::render::DrawNode::create();
  t->drawNode = draw.get();
  t->addChild(draw);
  auto spr = engine::render::SpriteNode::create();
  spr->setAnchorPoint({0.5f, 0.5f});
  t->sprObstacle = spr.get();
  t->addChild(spr);
  t->Update(obstacle, false);
  return t;
}

// Replaces both the obstacle and the tint. A caller that wants to change only the tint passes the
// tile's own obstacle back in.
void MapTile::Update(const Value& o, bool selected) {
  obstacle = o;
  selected_ = selected;
  const Value cost = sub(o, "cost");
  // Only a negative cost counts as blocked; zero, a missing cost or no obstacle at all gives the
  // open colour.
  engine::render::Colour4F c = cost.isNumber() && cost.asNumber() < 0 ? kBlocked : kOpen;
  // The selected tint is the inverse with the same alpha: (0.2, 0.5, 1) becomes (0.8, 0.5, 0).
  if (selected) c = {1 - c.r, 1 - c.g, 1 - c.b, c.a};
  fill_ = c;
  // Without this, each update would paint over the shapes of the last one.
  drawNode->clear();
  std::vector<engine::Vec2> corners;
  // m_origLayout has its origin at (0, 0), so the corners are relative to the tile's own node,
  // which drawMap positions.
  for (int i = 1; i <= 6; ++i) corners.push_back(vec(combat::HexLib::hex_corner_offset(mapView->m_origLayout, i)));
  drawNode->drawPolygon(corners, c, 1, {0, 0, 0, 0.5f});
  const Value icon = sub(o, "icon");
  if (icon.isNumber() && icon.asNumber() > 0) {
    const std::string path = "combat/map/obstacle/" + core::formatNumber(icon.asNumber()) + ".png";
    // One that does not load keeps the picture it had.
    if (engine::FileUtils::instance().isFileExist(path)) engine::assets::setSpriteImage(*sprObstacle, path);
    sprObstacle->setVisible(true);
  } else {
    sprObstacle->setVisible(false);
  }
}

// ---- MapView ----

void MapView::onCreate(core::Args) {
  auto bg = engine::render::SpriteNode::create();
  bg->setAnchorPoint({0.5f, 0.5f});
  m_imgBG = bg.get();
  addChild(bg, -1);
  mapeditor = getApp().manager<MapEditor>().get();
  // Kept in members because the Exit handler must hand the same objects back to remove them. They
  // capture this, so they must not stay registered after the view is gone.
  onSel_ = core::function([this](core::Args) { onMapSelUpdate(); });
  onData_ = core::function([this](core::Args) { onMapDataUpdate(); });
  onTileSel_ = core::function([this](core::Args) { onMapTileSelChange(); });
  onTile_ = core::function([this](core::Args) { onMapTileUpdate(); });
  notifyListen(app::NOTIFY_TAG::EDITOR_MAPSELECT_UPDATE, onSel_);
  notifyListen(app::NOTIFY_TAG::EDITOR_MAPDATA_UPDATE, onData_);
  notifyListen(app::NOTIFY_TAG::EDITOR_MAPTILE_SELECT_CHANGE, onTileSel_);
  notifyListen(app::NOTIFY_TAG::EDITOR_MAPTILE_PROPERTY_CHANGE, onTile_);
  addHandler(Event::Exit, [this] {
    using app::NotifyDispatch;
    NotifyDispatch::RemoveNotifyListener(Value(app::NOTIFY_TAG::EDITOR_MAPSELECT_UPDATE), onSel_);
    NotifyDispatch::RemoveNotifyListener(Value(app::NOTIFY_TAG::EDITOR_MAPDATA_UPDATE), onData_);
    NotifyDispatch::RemoveNotifyListener(Value(app::NOTIFY_TAG::EDITOR_MAPTILE_SELECT_CHANGE), onTileSel_);
    NotifyDispatch::RemoveNotifyListener(Value(app::NOTIFY_TAG::EDITOR_MAPTILE_PROPERTY_CHANGE), onTile_);
  });
  auto touches = engine::TouchListener::create();
  touches->onBegan = [this](const engine::Touch& t) { return onTouchBegan(t); };
  touches->onMoved = [this](const engine::Touch& t) { onTouchMoved(t); };
  touches->onEnded = [this](const engine::Touch& t) { onTouchEnded(t); };
  engine::Director::instance().eventDispatcher().addListener(touches, this);
}

// May return a hidden tile left from another map; callers that care test isVisible.
MapTile* MapView::tileOf(const Hex& h) const {
  auto it = m_tTiles.find(HexHash(h));
  return it == m_tTiles.end() ? nullptr : it->second.get();
}

MapTile* MapView::tileOf(const Value& hex) const {
  const std::optional<Hex> h = hexOf(hex);
  return h ? tileOf(*h) : nullptr;
}

void MapView::hideAll() {
  for (auto& [key, tile] : m_tTiles) tile->setVisible(false);
}

// Rebuilds the grid from m_tConfig. Hiding everything first means that tiles beyond a smaller new
// grid stay out of sight, and that a faulty record shows no tiles.
void MapView::drawMap() {
  hideAll();
  if (const std::string fault = gridFault(m_tConfig); !fault.empty()) {
    core::printInfo("battle map %s is not drawn: %s", core::toDisplayText(sub(m_tConfig, "id")).c_str(), fault.c_str());
    // With no layout, onTouchBegan and pick refuse touches.
    m_Layout.reset();
    return;
  }
  Table& rec = m_tConfig.asTable();
  const int cols = *core::wholeIn<int>(rec.get("cols"), {1, kMaxSide});
  const int rows = *core::wholeIn<int>(rec.get("rows"), {1, kMaxSide});
  const combat::Point size{sub(rec.get("hexsize"), "x").asNumber(), sub(rec.get("hexsize"), "y").asNumber()};
  const combat::Point offset{sub(rec.get("centeroffset"), "x").asNumber(),
                             sub(rec.get("centeroffset"), "y").asNumber()};
  const combat::LayoutOrigin at = combat::MapLayoutOrigin(size, cols, rows, offset, {0, 0});
  // Set before the loop, because creating or updating a tile takes its corner offsets from this
  // layout.
  m_origLayout = {combat::HexLib::layout_pointy, size, {0, 0}};
  std::string backgroundError;
  if (const Value bg = rec.get("bgimage"); bg.isNumber() && bg.asNumber() > 0) {
    const std::string path = "combat/map/background/" + core::formatNumber(bg.asNumber()) + ".jpg";
    if (!engine::FileUtils::instance().isFileExist(path) || !engine::assets::setSpriteImage(*m_imgBG, path).empty())
      backgroundError = "load background failed: " + path;
  }
  for (int row = 0; row < rows; ++row) {
    // Even rows are one tile shorter: with 5 columns, row 0 has columns 0 to 3 and row 1 has 0 to
    // 4. With 1 column, even rows are empty.
    const int last = row % 2 ? cols - 1 : cols - 2;
    for (int col = 0; col <= last; ++col) {
      const Hex h = combat::HexLib::roffset_to_cube(combat::HexLib::EVEN, {col, row});
      // For a hex not met before, this inserts an empty entry that is filled at once; the
      // reference writes into the map.
      core::Ref<MapTile>& tile = m_tTiles[HexHash(h)];
      if (!tile) {
        tile = MapTile::create(h, Value(), *this);
        addChild(tile);
      } else {
        // Drops the obstacle and tint of the previous drawing and takes up the new hex size.
        tile->Update(Value(), false);
      }
      tile->setVisible(true);
      // Lower row numbers lie on top, and within a row later columns do. With 5 columns and 4
      // rows, row 0 column 0 gets 20 and row 3 column 3 gets 8. The lowest order is still above
      // the background's -1.
      tile->setLocalZOrder((rows - row) * cols + col);
    }
  }
  core::printInfo("startPoint(%.1f, %.1f), endPoint(%.1f, %.1f)", at.first.x, at.first.y, at.last.x, at.last.y);
  // Written into the record being drawn, and computed afresh at each drawing.
  rec.set("maporig", Value(Table::map({{"x", at.origin.x}, {"y", at.origin.y}})));
  m_Layout = combat::Layout{combat::HexLib::layout_pointy, size, at.origin};
  // Has to follow the assignment of m_Layout. Hidden tiles are moved as well, which does no harm.
  for (auto& [key, tile] : m_tTiles) tile->setPosition(vec(combat::HexLib::hex_to_pixel(*m_Layout, tile->coord)));
  const Value obstacles = rec.get("obstacles");
  if (obstacles.isTable())
    for (double i = 1; obstacles.asTable().has(i); ++i) {
      const Value o = obstacles.asTable().get(i);
      // An entry whose hex is malformed or outside the grid finds no visible tile and is passed
      // over. The list ends at its first missing index.
      MapTile* tile = tileOf(sub(o, "hex"));
      if (tile && tile->isVisible()) tile->Update(o, false);
    }
  // Comes after the obstacles because the updates above clear the tint; the tile's own obstacle is
  // passed so that it stays.
  if (MapTile* sel = tileOf(mapeditor->m_nSelHex); sel && sel->isVisible()) sel->Update(sel->obstacle, true);
  // Reported last and without raising: the grid stands and every other
  // listener of the notification runs.
  if (!backgroundError.empty()) core::reportError(backgroundError);
}

void MapView::onMapSelUpdate() {
  const Value id = mapeditor->m_nSelMapID;
  // An id that is not a number above 0 counts as no selection.
  const Value record = id.isNumber() && id.asNumber() > 0 ? mapeditor->m_tMapConfigsByID->get(id) : Value();
  if (!record.isTable()) {
    hideAll();
    return;
  }
  m_tConfig = record;
  drawMap();
}

void MapView::onMapDataUpdate() {
  if (m_tConfig.isTable()) drawMap();
}

void MapView::onMapTileSelChange() {
  // The first parameter is the hex losing the tint, the second the one gaining it. Handled in that
  // order, a hex that appears as both ends up selected. A missing or malformed one is ignored.
  const std::vector<Value> params = app::NotifyDispatch::curNotifyParam();
  const auto redraw = [&](std::size_t i, bool selected) {
    MapTile* tile = i < params.size() ? tileOf(params[i]) : nullptr;
    if (!tile) return;
    core::printInfo("tile(%.1f, %.1f, %.1f) %s tint", tile->coord.q, tile->coord.r, tile->coord.s,
                    selected ? "start" : "stop");
    tile->Update(tile->obstacle, selected);
  };
  redraw(0, false);
  redraw(1, true);
}

void MapView::onMapTileUpdate() {
  const Value obstacles = sub(m_tConfig, "obstacles");
  if (!obstacles.isTable()) return;
  // With no valid selected hex this is empty, and the comparison below then tints nothing.
  const std::optional<Hex> sel = hexOf(mapeditor->m_nSelHex);
  for (double i = 1; obstacles.asTable().has(i); ++i) {
    const Value o = obstacles.asTable().get(i);
    const std::optional<Hex> h = hexOf(sub(o, "hex"));
    MapTile* tile = h ? tileOf(*h) : nullptr;
    if (tile) tile->Update(o, sel && *sel == *h);
  }
}

MapTile* MapView::pick(const engine::Touch& t) const {
  if (!m_Layout) return nullptr;
  // Only the part of the map in sight takes touches.
  if (auto* area = dynamic_cast<const engine::render::ClippingRectNode*>(getParent()))
    if (!area->getClippingRegion().contains(area->convertToNodeSpace(t.location))) return nullptr;
  // Converting to node space undoes the view's position and scale, so the point is in the units
  // m_Layout uses.
  const engine::Vec2 p = convertToNodeSpace(t.location);
  MapTile* tile = tileOf(combat::HexLib::pixel_to_hex(*m_Layout, {p.x, p.y}));
  return tile && tile->isVisible() ? tile : nullptr;
}

bool MapView::onTouchBegan(const engine::Touch& t) {
  if (!m_Layout) return false;
  core::printInfo("select hex tile");
  m_selTile = pick(t);
  return m_selTile != nullptr;
}

void MapView::onTouchMoved(const engine::Touch& t) {
  // A point off the map keeps the last tile, so a drag that ends outside still selects the last
  // hex it crossed.
  if (MapTile* tile = pick(t)) m_selTile = tile;
}

void MapView::onTouchEnded(const engine::Touch&) {
  if (!m_selTile) return;
  const Value coord = hexValue(m_selTile->coord);
  // Cleared before the manager is told, so the touch is finished when anything that call sets off
  // runs.
  m_selTile = nullptr;
  mapeditor->ChangeSelTile(coord);
}

void registerMapView() { app::registerView<MapView>("editor.map.mapview"); }

}  // namespace editor::map
