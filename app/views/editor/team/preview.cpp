/*
 * Draws the start positions as hexagons with the selected team's figures on them and turns touches
 * into model calls. onCreate works out each tile's place once; after that onTeamDataUpdate
 * rebuilds fills and figures from the model whenever one of the listened tags is sent. A touch
 * runs from onTouchBegan through onTouchMoved to onTouchEnded or onTouchCancelled, sharing
 * touchIndex (the tile it began on) and isDraging, which reset() clears at the end. Positions
 * count from 1, while the arrays behind them count from 0.
 */
#include "app/views/editor/team/preview.hpp"

#include "app/controls/common/notifydefine.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "app/models/combat/combatmap.hpp"
#include "app/models/editor/propvalue.hpp"
#include "app/models/editor/team/teameditor.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/resource/res.hpp"

namespace editor::team {

using core::Value;

namespace {

constexpr int kTags[] = {app::NOTIFY_TAG::EDITOR_TEAM_DATA_CHANGE, app::NOTIFY_TAG::EDITOR_TEAM_POS_SELECT_CHANGE,
                         app::NOTIFY_TAG::EDITOR_TEAM_SELECT_CHANGE};

engine::Vec2 vec(const combat::Point& p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

}  // namespace

void PreView::onCreate(core::Args) {
  teameditor = getApp().manager<TeamEditor>().get();
  // The layout must be set before the loop, which uses it for the tile centres and, through
  // drawTile, for the corners.
  m_Layout = {combat::HexLib::layout_pointy, {98, 79}, {-594, -297}};
  for (int pos = 1; pos <= kPositions; ++pos) {
    TileInfo& t = m_tTiles[static_cast<std::size_t>(pos - 1)];
    t.hex =
        combat::HexLib::roffset_to_cube(combat::HexLib::EVEN, combat::MAP_INIT_POS[static_cast<std::size_t>(pos - 1)]);
    t.pos = vec(combat::HexLib::hex_to_pixel(m_Layout, t.hex));
    auto draw = engine::render::DrawNode::create();
    t.drawNode = draw.get();
    // Tiles lie at depth 0 and figures at depth 1, so a redrawn tile never covers a figure.
    addChild(draw, 0);
    drawTile(pos, false);
  }
  // The callable is kept in redraw_ because removal must hand over the same one that was added; a
  // fresh function around the same lambda would be a different object.
  redraw_ = core::function([this](core::Args) { onTeamDataUpdate(); });
  for (int tag : kTags) app::NotifyDispatch::AddNotifyListener(Value(tag), redraw_);
  // The callable captures this, so the listeners are taken off when the view exits, before a
  // notice could reach a view that is gone.
  addHandler(Event::Exit, [this] {
    for (int tag : kTags) app::NotifyDispatch::RemoveNotifyListener(Value(tag), redraw_);
  });
  auto touches = engine::TouchListener::create();
  touches->onBegan = [this](const engine::Touch& t) { return onTouchBegan(t); };
  touches->onMoved = [this](const engine::Touch& t) { onTouchMoved(t); };
  touches->onEnded = [this](const engine::Touch& t) { onTouchEnded(t); };
  touches->onCancelled = [this](const engine::Touch& t) { onTouchCancelled(t); };
  engine::Director::instance().eventDispatcher().addListener(touches, this);
  // The figures' frames come from the battle's sheet; it stays loaded.
  app::Res& res = app::RES();
  res.ResConfig.createCustomItem(kSheet, app::RES_TYPE::SHEET, std::string(kSheet) + ".plist",
                                 std::string(kSheet) + ".pvr.ccz");
  res.loadRes(kSheet);
  // The first fill comes last, as it needs the tile places and the loaded sheet.
  onTeamDataUpdate();
}

TileInfo* PreView::tile(int pos) {
  // Position 1 maps to index 0 and position 17 to index 16; 0 and 18 give null.
  return pos >= 1 && pos <= kPositions ? &m_tTiles[static_cast<std::size_t>(pos - 1)] : nullptr;
}

void PreView::drawTile(int pos, bool selected) {
  // The result of tile() is used unchecked, so pos must be 1 to 17.
  TileInfo& t = *tile(pos);
  std::vector<engine::Vec2> corners;
  // The corners come out in the preview's own coordinates, so the draw node itself is never moved.
  for (const combat::Point& p : combat::HexLib::polygon_corners(m_Layout, t.hex)) corners.push_back(vec(p));
  const engine::render::Colour4F fill = selected ? kSelected : kFill;
  fills_[static_cast<std::size_t>(pos - 1)] = fill;
  t.drawNode->clear();
  t.drawNode->drawPolygon(corners, fill, 1, kOutline);
}

void PreView::onTeamDataUpdate() {
  // The old figures go first, even when no team is selected; otherwise those of the former team
  // would stay on the tiles.
  for (TileInfo& t : m_tTiles) {
    if (t.sprSoldier) t.sprSoldier->removeFromParent();
    t.sprSoldier = nullptr;
  }
  const Value sel = teameditor->m_nSelPos;
  // If the selected position is not a number, no tile gets the selected fill.
  for (int pos = 1; pos <= kPositions; ++pos) drawTile(pos, sel.isNumber() && sel.asNumber() == pos);
  const Value team = teameditor->records.selected();
  if (!team.isTable()) return;
  for (const Value& stack : listElements(team.asTable().get("soldiers"))) {
    if (!stack.isTable()) continue;
    const Value id = stack.asTable().get("id");
    const std::optional<int> pos = core::wholeIn<int>(stack.asTable().get("initpos"), {1, kPositions});
    // A stack without a positive soldier id or a valid position is skipped, which also keeps the
    // tile lookup below from giving null.
    if (!id.isNumber() || id.asNumber() <= 0 || !pos) continue;
    TileInfo& t = *tile(*pos);
    if (t.sprSoldier) continue;  // one figure a tile: the first stack there
    core::Ref<combatview::SoldierSprite> figure = combatview::SoldierSprite::create(id.asNumber(), false);
    figure->SetPosition({t.pos.x, t.pos.y}, false);
    figure->ShowSkeleton(false);
    addChild(figure, 1);
    // The tile holds its own reference besides the parent's, and the null test on it tells whether
    // a figure stands there.
    t.sprSoldier = figure;
  }
}

std::optional<int> PreView::positionUnder(const engine::Touch& t, bool log) const {
  // Converting to node space undoes the preview's own position and scale, so the hit test can use
  // the same layout as the drawing even when the page shows it at half size.
  const engine::Vec2 p = convertToNodeSpace(t.location);
  if (log) {
    const combat::OffsetCoord at =
        combat::HexLib::roffset_from_cube(combat::HexLib::EVEN, combat::HexLib::pixel_to_hex(m_Layout, {p.x, p.y}));
    core::printInfo("offset(%d, %d)", at.row, at.col);
  }
  return combat::CombatMap::GetInitPosByCoord(false, {p.x, p.y}, m_Layout, 0);
}

bool PreView::onTouchBegan(const engine::Touch& t) {
  core::printInfo("PreView onTouchBegan");
  if (!teameditor->records.selected().isTable()) return false;
  core::printInfo("select hex tile");
  const std::optional<int> pos = positionUnder(t, true);
  // Returning false leaves the touch unclaimed, so a touch outside the start positions gets no
  // move or end calls here.
  if (!pos) return false;
  touchIndex = *pos;
  core::printInfo("touchIndex:%.1f", static_cast<double>(*pos));
  return true;
}

void PreView::onTouchMoved(const engine::Touch& t) {
  core::printInfo("PreView onTouchMoved");
  TileInfo* from = touchIndex ? tile(*touchIndex) : nullptr;
  // The figure is looked up anew on each move, because a redraw during the touch may have replaced
  // or removed it. On an empty tile isDraging stays false, so such a touch still ends as a tap on
  // the tile where it began.
  if (!from || !from->sprSoldier) return;
  isDraging = true;
  const engine::Vec2 p = convertToNodeSpace(t.location);
  // Only the sprite follows the finger; the model hears nothing until the drop.
  from->sprSoldier->SetPosition({p.x, p.y}, false);
}

void PreView::onTouchEnded(const engine::Touch& t) {
  core::printInfo("PreView onTouchEnded");
  if (touchIndex) {
    // A copy is needed, since reset() empties touchIndex before the model is called.
    const int from = *touchIndex;
    if (isDraging) {
      const std::optional<int> to = positionUnder(t, false);
      // A drag from 3 to 7 calls MoveSoldierPos(3, 7). Dropped on 3 again or outside the tiles,
      // the figure goes back to its tile's centre and the selection stays as it was.
      if (to && *to != from) {
        reset();
        teameditor->MoveSoldierPos(from, *to);
        return;
      }
      if (TileInfo* own = tile(from); own && own->sprSoldier)
        own->sprSoldier->SetPosition({own->pos.x, own->pos.y}, false);
    } else {
      reset();
      teameditor->ChangeSelPos(from);
      return;
    }
  }
  reset();
}

void PreView::onTouchCancelled(const engine::Touch&) {
  if (TileInfo* own = touchIndex ? tile(*touchIndex) : nullptr; own && own->sprSoldier)
    own->sprSoldier->SetPosition({own->pos.x, own->pos.y}, false);
  reset();
}

void PreView::reset() {
  touchIndex.reset();
  isDraging = false;
}

void registerPreView() { app::registerView<PreView>("editor.team.preview"); }

}  // namespace editor::team
