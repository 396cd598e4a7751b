#pragma once
// The small battle HUDs of the war screens: remaining time, round and each
// side's fighting team with its skills, models and passive effects, without
// controls, head rows or looks. "combat.uicombattiny" (the watch battle
// scene's) draws the panels' faces and the owning players' names;
// "combat.uicombattinywar" (the tiny battle scene's) leaves them as laid
// out and takes the war view's own hero and weapon nodes into its model
// nodes.

#include <optional>

#include "app/views/combat/hud/uicombat.hpp"

namespace combatview {

class UICombatTiny final : public UICombat {
 public:
  static constexpr const char* kWatchView = "combat.uicombattiny";
  static constexpr const char* kWarView = "combat.uicombattinywar";
  static inline const app::ViewClass<UICombatTiny> kViewClass{
      {.RESOURCE_FILENAME = "ui/uicombattiny", .RESOURCE_GROUP = kHudSheet, .AUTO_LAYOUT = true}};

  UICombatTiny(app::MyApp& app, std::string name, core::Args args);
  std::string_view typeName() const override { return "UICombatTiny"; }

  bool isWar() const { return war_; }
  void Update() override;
  void PlayHeroSkillUseEffect(int effect, bool isDefend, int index) override;
  // The per-frame time label refresh.
  void refreshLabels();

 protected:
  void onCreate(core::Args args) override;

 private:
  void refreshWatchPanel(int side, const combat::CombatTeam& team);
  void refreshWarModels(bool isDefend, const combat::CombatTeam& team);

  bool war_ = false;
  std::optional<double> shownTime_;
};

}  // namespace combatview
