#pragma once
// The cells of the result screen: a loss row of one pair of teams
// ("ui/combat/node_result_soldier"), a hero with its gained experience
// ("ui/combat/node_result_hero") and one reward ("ui/combat/node_result_drop").
// Only the result screen makes them, then fills them.

#include <memory>
#include <optional>

#include "app/models/combat/result/resultrules.hpp"
#include "app/models/drop/droplist.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace combatresult {

class NodeResultSoldier final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "combat.noderesultsoldier";
  static inline const app::ViewClass<NodeResultSoldier> kViewClass{
      {.RESOURCE_FILENAME = "ui/combat/node_result_soldier"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "NodeResultSoldier"; }

  void Fill(const LossRow& row, double levelCap);

 private:
  void fillBlock(int side, const combat::CombatTeam* team);
};

class NodeResultHero final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "combat.noderesulthero";
  static inline const app::ViewClass<NodeResultHero> kViewClass{{.RESOURCE_FILENAME = "ui/combat/node_result_hero"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "NodeResultHero"; }

  // hero: the "hero" record; levelMax: the level's experience, none at the cap.
  void Fill(const core::Value& hero, const core::Value& tmpl, double gained, std::optional<double> levelMax);
  void Show();
  const ExpBar& bar() const { return *bar_; }

 private:
  std::optional<ExpBar> bar_;
  bool progressing_ = false;
};

class NodeResultDrop final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "combat.noderesultdrop";
  static inline const app::ViewClass<NodeResultDrop> kViewClass{{.RESOURCE_FILENAME = "ui/combat/node_result_drop"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "NodeResultDrop"; }

  void Fill(const drop::Drop& d);
  // Plays the entry animation after delay seconds.
  void Show(double delay);
  std::optional<double> shownAfter() const { return shownAfter_; }

 private:
  std::optional<double> shownAfter_;
};

void registerResultCells();

}  // namespace combatresult
