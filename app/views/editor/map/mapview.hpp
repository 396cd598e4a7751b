#pragma once
// The battle-map editor's drawing ("editor.map.mapview"): the selected map
// as pointy hexagons over its background, laid out by the battle's rule
// with the view's origin for the screen centre; obstacles red when they
// block (cost below 0) with their image, the selected hex inverted. A touch
// that begins on a shown hex picks it; the last hex the finger passed over
// is selected when it lifts. Tiles are pooled by hex key: made once, hidden
// outside the map shown, never destroyed while the view lives.
//
// When the view stands in a clipping rectangle, touches outside it are
// declined like touches beside the map.
//
// A map whose size fields do not make a grid (cols or rows not a whole
// number from 1 to 36, hexsize not positive, centeroffset without numbers)
// is not drawn: its tiles are hidden, touches declined and a log line
// names the field. A background that does not load is reported in an alert
// after the grid is drawn; the other listeners still run.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "app/models/combat/hexlib.hpp"
#include "core/callable.hpp"
#include "core/value.hpp"
#include "engine/event_dispatcher.hpp"
#include "engine/render/draw_node.hpp"
#include "engine/render/scene_nodes.hpp"
#include "packages/mvc/viewbase.hpp"

namespace editor::map {

class MapEditor;
class MapView;

class MapTile : public engine::Node {
 public:
  static constexpr engine::render::Colour4F kOpen{0.47f, 0.47f, 0.47f, 0.47f};
  static constexpr engine::render::Colour4F kBlocked{0.88f, 0, 0, 0.5f};
  static core::Ref<MapTile> create(const combat::Hex& coord, const core::Value& obstacle, MapView& view);
  std::string_view typeName() const override { return "MapTile"; }

  void Update(const core::Value& obstacle, bool selected);
  // The fill of the last drawing.
  engine::render::Colour4F fill() const { return fill_; }
  bool selected() const { return selected_; }

  combat::Hex coord;
  MapView* mapView = nullptr;
  engine::render::DrawNode* drawNode = nullptr;
  engine::render::SpriteNode* sprObstacle = nullptr;
  core::Value obstacle;

 private:
  MapTile() = default;
  engine::render::Colour4F fill_{};
  bool selected_ = false;
};

class MapView : public app::ViewBase {
 public:
  static constexpr int kMaxSide = 36;  // hex keys are distinct up to 36 x 36
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "MapView"; }
  void onCreate(core::Args args) override;

  void onMapSelUpdate();
  void onMapDataUpdate();
  void onMapTileSelChange();
  void onMapTileUpdate();
  bool onTouchBegan(const engine::Touch& t);
  void onTouchMoved(const engine::Touch& t);
  void onTouchEnded(const engine::Touch& t);

  // The tile of a hex when the pool has one.
  MapTile* tileOf(const combat::Hex& h) const;
  MapTile* tileOf(const core::Value& hex) const;

  MapEditor* mapeditor = nullptr;
  engine::render::SpriteNode* m_imgBG = nullptr;
  std::map<std::int32_t, core::Ref<MapTile>> m_tTiles;
  combat::Layout m_origLayout{};
  std::optional<combat::Layout> m_Layout;
  core::Value m_tConfig;
  MapTile* m_selTile = nullptr;

 private:
  void drawMap();
  void hideAll();
  MapTile* pick(const engine::Touch& t) const;
  core::Ref<core::Callable> onSel_, onData_, onTileSel_, onTile_;
};

// Why a record cannot be drawn, or "".
std::string gridFault(const core::Value& record);

void registerMapView();

}  // namespace editor::map
