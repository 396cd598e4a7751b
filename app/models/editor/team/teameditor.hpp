#pragma once
// The team editor's model ("editor.team.teameditor"): the editor's team
// records keyed by "tmplid", each a hero id, spell ids and at most five
// soldier stacks {id, count, initpos} on the attacker's start positions
// 1 to 17. Beside the selected team it keeps the selected start position,
// 1 to 5 once a team is chosen. At most one stack stands on a position:
// adding refuses a taken one, moving onto one exchanges the two. The
// export keeps this shape; it is not the battle's team template.

#include "app/models/editor/onekindeditor.hpp"

namespace editor::team {

class TeamEditor final : public OneKindEditor {
 public:
  static constexpr const char* kKey = "editor.team.teameditor";
  static constexpr int kMaxStacks = 5;
  TeamEditor(app::MyApp& app, std::string key);
  std::string_view typeName() const override { return "TeamEditor"; }

  void AddTeam() { Add(); }
  void DelTeam(double id) { Del(id); }
  bool ChangeTeamID(double oldId, double newId) { return ChangeID(oldId, newId); }
  // Another team: position 1 too, with the select tag alone.
  void ChangeSelTeam(const core::Value& id);
  // 1 to 5 only; the position tag on a change.
  void ChangeSelPos(double pos);
  // The first stack on the selected position, or nothing.
  core::Value GetCurSelectSoldier() const;
  // {count 5, initpos} at the selected position of the selected team.
  void AddSoldier();
  // The stack on from to to, exchanging with one standing there.
  void MoveSoldierPos(double from, double to);

  // The first stack of the selected team on pos, or nothing.
  core::Value stackAt(const core::Value& pos) const;

  core::Value m_nSelPos;

  core::Value member(std::string_view name) override;
  core::Value call(std::string_view method, core::Args args) override;
};

void registerTeamModels();

}  // namespace editor::team
