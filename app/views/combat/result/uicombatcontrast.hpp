#pragma once
// The power comparison "combat.uicombatcontrast" (layout
// "ui/combat/combat_contrast"): one own team against one enemy team, their
// fight power, six scored items as pairs of values and bars, which side
// leads in soldiers and in hero, and the way to the advice for each half.
//
// Arguments: the parent node, the own and the enemy TeamInfo lists.

#include <array>
#include <string>
#include <vector>

#include "app/models/combat/result/contrastrules.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace combatresult {

class UICombatContrast final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "combat.uicombatcontrast";
  static inline const app::ViewClass<UICombatContrast> kViewClass{{.RESOURCE_FILENAME = "ui/combat/combat_contrast"}};
  static constexpr const char* kStrongView = "combat.uicombatstrong";

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UICombatContrast"; }

  bool selectIndex(int side, int index, bool animated);
  void refreshCompare();
  std::array<double, 7> getScore(const core::Value& teamInfo);
  void updateProgressBar(double dt);
  void scheduleProgressBar();
  void clearProgressBar();
  void pressUp(int type);

  std::array<int, 7> value1Ary{}, value2Ary{};
  std::array<Shares, 7> barPercent{};
  double percentValue = 0;
  bool onlyOne = false;
  std::array<int, 3> selected{};
  bool animating() const { return animating_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  engine::Node* head(int i);
  std::vector<core::Value> teamList, enemyList;
  bool animating_ = false;
};

void registerUICombatContrast();

}  // namespace combatresult
