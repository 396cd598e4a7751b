#pragma once
// The one-team battle preparation ("combat.uisingleprepare", layout
// "ui/combat/single_prepare"): the enemy team, the entry costs and one own
// team with its power and a forecast; the player changes the team (the
// picker), tops it up, compares, enters, or closes, which gives the battle
// up. The battle manager opens it over the running scene.
//
// Arguments: parent, enemyList (TeamInfo list, the first shown), costList
// ({type, amount}), onEnterCombat (or nothing), onExitCombat (or nothing).
// `lastTeamId` is one value for the class: the team that last entered.

#include <optional>
#include <string>
#include <vector>

#include "app/views/combat/prepare/teamwidgets.hpp"
#include "core/bound.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace combatprepare {

class UISinglePrepare final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "combat.uisingleprepare";
  static inline const app::ViewClass<UISinglePrepare> kViewClass{{.RESOURCE_FILENAME = "ui/combat/single_prepare"}};
  static constexpr const char* kDoor = "base.trans.transdoor";
  static constexpr const char* kCombatScene = "combat.combatscene";

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UISinglePrepare"; }

  void doCombat();
  void doClose();
  void changeTeam();
  void addSoldier();
  void contrast();
  void CheckSoldierAnimation();
  void StopSoldierAnimation();

  std::optional<double> selectTeamId;
  static inline std::optional<double> lastTeamId;

  const core::Value& chosenTeamInfo() const { return chosen_; }
  const std::optional<std::string>& alertDesc() const { return alertDesc_; }
  bool haveAlert() const { return haveAlert_; }

  CORE_BOUND_MEMBERS(UISinglePrepare, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  void selectTeam(std::optional<double> teamId);
  void _update();
  void drawOwnTeam();
  void drawEnemyTeam();
  engine::Node* teamNode(int i);

  engine::Node* parent_ = nullptr;
  std::vector<core::Value> enemies_, costs_;
  core::Value onEnter_, onExit_;
  std::vector<double> teamIds_;
  core::Value chosen_;
  std::optional<std::string> alertDesc_;
  bool haveAlert_ = false;
  TeamWidgets widgets_{*this};
};

void registerUISinglePrepare();

}  // namespace combatprepare
