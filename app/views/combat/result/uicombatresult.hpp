#pragma once
// The result screen "combat.uicombatresult" (layout "ui/combat/combat_result"):
// the losses of each pair of teams and what the church saved, then the
// reward page with the heroes' experience and the rewards. The first close
// sends the end of a server-checked battle and waits for its reward; the
// next close leaves the battle. "重试" restarts a checked battle (its
// restart notice goes up first), "重新回放" replays the same seed.
//
// Argument: a FieldHandle of the finished field; without one the battle
// control's current field.

#include <memory>
#include <string>
#include <vector>

#include "app/models/combat/field/combatfield.hpp"
#include "app/models/combat/field/fieldhandle.hpp"
#include "app/views/combat/result/resultcells.hpp"
#include "core/host.hpp"
#include "packages/mvc/viewbase.hpp"

namespace combatresult {

// A finished field as a creation argument.
using FieldHandle = combat::FieldHandle;

class UICombatResult final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "combat.uicombatresult";
  static inline const app::ViewClass<UICombatResult> kViewClass{
      {.RESOURCE_FILENAME = "ui/combat/combat_result", .AUTO_LAYOUT = true}};
  static constexpr const char* kRetry = "重试";
  static constexpr const char* kReplay = "重新回放";
  static constexpr const char* kWinMusic = "audio/music/combat/resultwin.mp3";
  static constexpr const char* kLoseMusic = "audio/music/combat/resultlose.mp3";

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UICombatResult"; }

  void pressSwitch();
  void pressClose();
  void switchToEnd();

  std::string BGM;
  const std::vector<core::Ref<NodeResultSoldier>>& lossRows() const { return rows_; }
  const std::vector<core::Ref<NodeResultHero>>& heroCells() const { return heroes_; }
  const std::vector<core::Ref<NodeResultDrop>>& dropCells() const { return drops_; }
  combat::CombatField* field() const { return field_.get(); }

 protected:
  void onCreate(core::Args args) override;

 private:
  void buildLossRows();

  std::shared_ptr<combat::CombatField> field_;
  std::vector<core::Ref<NodeResultSoldier>> rows_;
  std::vector<core::Ref<NodeResultHero>> heroes_;
  std::vector<core::Ref<NodeResultDrop>> drops_;
};

void registerUICombatResult();

}  // namespace combatresult
