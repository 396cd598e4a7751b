#pragma once
// One battle team on the inner battle field "war.warbattle.uiwarbattleteam":
// the shared team figure (living stacks only) with the team's catapult and
// crossbow cart, the NPC reward it carries and its win streak. The field
// scene moves it, takes its figures for a fight (popCombatRes) and lets it
// throw stones at the wall.
//
// Arguments: the "warbattleteam" record, whether it may bring a catapult,
// and the scene's camera.

#include <functional>
#include <vector>

#include "app/views/war/teamfigure.hpp"
#include "engine/layout/timeline.hpp"
#include "packages/mvc/viewbase.hpp"

namespace war {

class UIWarBattleTeam final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.warbattle.uiwarbattleteam";
  static constexpr const char* kCatapult = "skeleton/war/stonethrow";
  static constexpr const char* kHintView = "campaignmap.hintbattleteam";
  static constexpr float kTurnBackTime = 1.5f;
  static constexpr float kThrowEndTime = 0.5f;
  using Landing = std::function<void(bool crit)>;
  using Done = std::function<void()>;

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarBattleTeam"; }

  // The figures for a fight: hero (then forgotten), a shown catapult (then
  // forgotten), a shown crossbow cart (kept), the soldiers; nothing once
  // handed over.
  std::vector<engine::Node*> popCombatRes();
  void throwStone(Landing landing, bool turnBack, Done end);
  void updateKeepWin(double streak);
  void setAnima(const std::string& name);
  void updateCost();

  // Whether the camera saw the touch move: a drag opens no hint.
  std::function<bool()> dragged;

  double facing() const { return facing_; }
  bool handedOver() const { return handed_; }
  bool hasCatapult() const { return car_ != nullptr; }
  bool fireReady() const { return fireReady_; }
  double keepWin() const { return keepWin_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Value team_;
  double facing_ = 1;
  FigureHint hint_;
  engine::Node* icon_ = nullptr;
  engine::Node* car_ = nullptr;
  bool fireReady_ = false;
  bool handed_ = false;
  std::string defaultAnima_ = "idle";
  double keepWin_ = 0;
  std::vector<engine::Node*> popped_;
  core::Ref<engine::layout::Timeline> timeline_;
};

void registerUIWarBattleTeam();

}  // namespace war
