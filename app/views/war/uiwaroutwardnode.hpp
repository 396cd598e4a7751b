#pragma once
// The gate team sprite "war.uiwaroutwardnode": one team before or behind a
// city gate (layout "ui/campaign_battle/campaign_main_node" for an
// attacker, "…_nodedef" mirrored for a defender), drawn by the shared
// figure builder, driven by the siege's team actions. Each action calls its
// completion exactly once, also when there is nothing to animate.
//
// Arguments: the side (1 attacks, -1 defends), the team (a "warbattleteam"
// record or a template team) and posMax.

#include <functional>

#include "app/views/war/teamfigure.hpp"
#include "engine/geometry.hpp"
#include "packages/mvc/viewbase.hpp"

namespace war {

class UIWarOutWardNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.uiwaroutwardnode";
  static constexpr const char* kAtkLayout = "ui/campaign_battle/campaign_main_node";
  static constexpr const char* kDefLayout = "ui/campaign_battle/campaign_main_nodedef";
  static constexpr const char* kHintView = "campaignmap.hintbattleteam";
  static constexpr float actionTime = 0.5f;
  using Done = std::function<void()>;

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarOutWardNode"; }

  void setDefaultAnima(const std::string& stance);
  void doTeamShow(Done done = {});
  void doTeamDead(Done done = {});
  void doTeamTrans(engine::Vec2 target, Done done = {});
  void doTeamMove(engine::Vec2 target);
  void doTeamVictory(Done done);
  void onUpdateAssasin() {}

  double soldierScaleX = 1;
  core::Value team;
  double posMax = 0;
  const FigureHint& hint() const { return hint_; }
  const std::string& stance() const { return stance_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  void openHint();
  void playAll(const std::string& anima);

  FigureHint hint_;
  std::string stance_ = "idle";
};

void registerUIWarOutWardNode();

}  // namespace war
