#pragma once
// The hero head and soldier cells a dialog draws a team with: made the
// first time a holder needs one and kept on that holder, every redraw
// refilling the same widget.

#include <map>

#include "app/views/soldier/uiteamsoldier.hpp"
#include "core/value.hpp"
#include "engine/node.hpp"
#include "packages/mvc/viewbase.hpp"

namespace combatprepare {

class TeamWidgets {
 public:
  explicit TeamWidgets(app::ViewBase& owner) : owner_(owner) {}
  // Draws the head in the holder: a hero display record, or the empty look
  // (with the add mark when asked).
  void head(engine::Node* holder, const core::Value& hero, bool showAdd = false);
  soldier::UITeamSoldier* cell(engine::Node* holder);
  // The cell already made in the holder, or null.
  soldier::UITeamSoldier* made(engine::Node* holder) const;
  // The world point at the middle of the cell's right edge.
  static engine::Vec2 rightEdge(soldier::UITeamSoldier& cell);
  // The soldier tooltip with those arguments there, pointing right.
  static void hintRight(soldier::UITeamSoldier& cell, core::Args args);

 private:
  app::ViewBase& owner_;
  std::map<engine::Node*, core::Ref<app::ViewBase>> heads_;
  std::map<engine::Node*, core::Ref<soldier::UITeamSoldier>> cells_;
};

}  // namespace combatprepare
