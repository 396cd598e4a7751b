#pragma once
// The roadblock hint "war.uihintwarpathbreak" (layout
// "ui/campaign_battle/nation/hint_pathbreak"), the tooltip a roadblock
// marker opens: the garrison's level and enemy teams from its monster
// template, the roadblock's name, description and rewards, and the attack
// button, which hides the tooltip, checks that one of the player's free
// teams stands at either end and that no team attacks the roadblock
// already, and opens the roadblock attack dispatch
// "war.uiwardispatchteampathbreak". Argument: the roadblock template.
// Filled once; it listens to nothing.

#include "app/views/base/hint/hintbase.hpp"

namespace war {

class UIHintWarPathBreak final : public app::HintBase {
 public:
  static constexpr const char* kViewName = "war.uihintwarpathbreak";
  static constexpr const char* kDispatchView = "war.uiwardispatchteampathbreak";
  static constexpr const char* kNoTeamText = "需要有部队在相邻城市才能发起攻击";
  static constexpr const char* kUnderAttackText = "{1}正在被其他部队进攻，无法再派出部队";
  // The soldier template whose level tags name a garrison's level.
  static constexpr double kLevelSoldier = 1101;
  static inline const app::ViewClass<UIHintWarPathBreak> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/hint_pathbreak"}};
  using HintBase::HintBase;
  std::string_view typeName() const override { return "UIHintWarPathBreak"; }

  // The attack button's work, after the tooltip is hidden.
  void onDispatch();

  core::Value pathBreakTmpl;

 protected:
  void onHintCreate(core::Args args) override;
};

void registerUIHintWarPathBreak();

}  // namespace war
