#pragma once
// The frame of the war dispatch dialogs that send one team (layout
// "ui/campaign_battle/campaign_expedition"): a popup over its parent whose
// close button closes it, a sideways list of team cards 330 wide in
// `lyTeamList`, a short list moved towards the middle (one card 330 right,
// two 165) and narrowed by as much, and the bottom row reduced to the close
// and send buttons (no teleport block, no cost line, no auto-fill button).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/controls/component/tableviewutil.hpp"
#include "packages/mvc/viewbase.hpp"

namespace war {

class TeamOneDispatch : public app::ViewBase {
 public:
  static constexpr float kCardWidth = 330;
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "TeamOneDispatch"; }

  void close();

  std::vector<core::Value> entries;
  core::Ref<app::UtilTableView> table;
  std::optional<float> listX;

 protected:
  // Binds, wires the close button, keeps the parent (the first argument).
  void bindFrame(core::Args args);
  // The list of cards of that view over entries.
  void buildList(const std::string& cardView, app::ListUpdateFn update, app::ListTouchFn touch);
  // Reloads every card and lays out the frame for the entries' count.
  void reload();
  void open();

  core::Ref<engine::Node> parent_;
};

}  // namespace war
