#pragma once
// One team of the war tutorial's battle, "war.uiwarbattleteamguide": the
// shared team figure of a battle team built from a team template or a
// team of the player's (soldier stacks by list index), playing the queue
// the tutorial scene fills. Its retreat leaves it in the scene, invisible;
// a fade-out removes it.
//
// Arguments: facing (1 attacker, -1 defender), the battle team, and the
// map from queue place to z-order.

#include <map>

#include "app/views/war/teamqueue.hpp"

namespace war {

class UIWarBattleTeamGuide final : public QueuedTeamSprite {
 public:
  static constexpr const char* kViewName = "war.uiwarbattleteamguide";
  using QueuedTeamSprite::QueuedTeamSprite;
  std::string_view typeName() const override { return "UIWarBattleTeamGuide"; }

  // The win count on lbWinAmt when it changed and is above 0.
  void updateCost() override;
  // 1.5 s whatever it is given; turns about and walks off fading, staying.
  void doTeamBack(float time);
  // Not used by the tutorial: a win counted and the victory pose.
  void doTeamVictory(float time);
  // Not used by the tutorial: the teleport, taking the z-order of its place.
  void doTeamTrans(float time, engine::Vec2 pos);

  const core::Value& team() const { return team_; }
  double facing() const { return facing_; }
  double victoryAmt() const { return victoryAmt_; }
  double keepWin() const { return keepWin_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  double facing_ = 1;
  core::Value team_;
  std::map<double, int> posZ_;
  double victoryAmt_ = 0;
  double keepWin_ = 0;
};

void registerUIWarBattleTeamGuide();

}  // namespace war
