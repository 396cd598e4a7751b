#pragma once
// The team page's start-position preview ("editor.team.preview"): the
// attacker's seventeen start positions as hexagons, the selected one blue,
// and a skeleton figure on each position where a stack of the selected team
// with a soldier id stands. A tap selects a position (the model takes 1 to
// 5); dragging a figure onto another position moves its stack there or
// exchanges it with the stack standing there. It changes the model only
// through ChangeSelPos and MoveSoldierPos and redraws from it on the team's
// data, position and selection tags, and once at creation, so a page opened
// on a selected team shows its stacks at once.
//
// With no team selected touches are not taken; a stack whose position is
// none of the seventeen is neither drawn nor touchable. A cancelled touch
// puts a dragged figure back and changes nothing.

#include <array>
#include <optional>

#include "app/models/combat/hexlib.hpp"
#include "app/views/combat/soldiersprite.hpp"
#include "core/callable.hpp"
#include "engine/event_dispatcher.hpp"
#include "engine/render/draw_node.hpp"
#include "packages/mvc/viewbase.hpp"

namespace editor::team {

class TeamEditor;

struct TileInfo {
  engine::Vec2 pos;
  combat::Hex hex;
  engine::render::DrawNode* drawNode = nullptr;
  core::Ref<combatview::SoldierSprite> sprSoldier;
};

class PreView : public app::ViewBase {
 public:
  static constexpr int kPositions = 17;
  static constexpr engine::render::Colour4F kFill{0.47f, 0.47f, 0.47f, 0.47f};
  static constexpr engine::render::Colour4F kSelected{0.47f, 0.47f, 0.70f, 0.47f};
  static constexpr engine::render::Colour4F kOutline{0, 0, 0, 0.5f};
  static constexpr const char* kSheet = "spritesheets/uicombat";

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "PreView"; }
  void onCreate(core::Args args) override;

  void onTeamDataUpdate();
  bool onTouchBegan(const engine::Touch& t);
  void onTouchMoved(const engine::Touch& t);
  void onTouchEnded(const engine::Touch& t);
  void onTouchCancelled(const engine::Touch& t);

  // The tile of start position pos (1 to 17), or null.
  TileInfo* tile(int pos);
  // The fill a tile was last drawn with.
  engine::render::Colour4F fillOf(int pos) const { return fills_.at(static_cast<std::size_t>(pos - 1)); }

  TeamEditor* teameditor = nullptr;
  combat::Layout m_Layout{};
  std::array<TileInfo, kPositions> m_tTiles{};
  std::optional<int> touchIndex;
  bool isDraging = false;

 private:
  void drawTile(int pos, bool selected);
  std::optional<int> positionUnder(const engine::Touch& t, bool log) const;
  void reset();
  std::array<engine::render::Colour4F, kPositions> fills_{};
  core::Ref<core::Callable> redraw_;
};

void registerPreView();

}  // namespace editor::team
