#pragma once
// One team on the field of the battle inside the walls after the gate fell,
// "war.uiwarbattleteam" (class UIWarBattleTeam, told from the inner field's
// sprite by its view name): the shared team figure with every soldier row,
// a catapult while the wall stands, the crossbow cart, the reward badge,
// the health bar and the win streak. The scene pushes actions that play one
// after another; an empty queue rests in the resting animation.
//
// Arguments: the side scale (1 attacker, -1 defender), the "warbattleteam"
// record, the city's "warcity" record, and the field camera.

#include <optional>

#include "app/views/war/teamfigure.hpp"
#include "app/views/war/teamqueue.hpp"

namespace war::aftergate {

class UIWarBattleTeam final : public QueuedTeamSprite {
 public:
  static constexpr const char* kViewName = "war.uiwarbattleteam";
  static constexpr const char* kCatapult = "skeleton/war/stonethrow";
  static constexpr float kCarFade = 0.3f;

  using QueuedTeamSprite::QueuedTeamSprite;
  std::string_view typeName() const override { return "UIWarBattleTeam"; }

  // The health bar, on every push and nudge.
  void updateCost() override;
  void updateKeepWin(double keepWin);

  // Holding the queue with a shown catapult; back plays beside the queue
  // and removes the sprite.
  void doTeamCar(float time);
  void doTeamBack(float time);

  // Whether the camera saw the touch move: a drag opens no hint.
  std::function<bool()> dragged;

  const core::Value& team() const { return team_; }
  double side() const { return side_; }
  double keepWin() const { return keepWin_; }
  bool hasCatapult() const;

 protected:
  void onCreate(core::Args args) override;

 private:
  double side_ = 1;
  core::Value team_;
  core::Value city_;
  double keepWin_ = 0;
  std::optional<double> firstTotal_;
};

void registerUIWarBattleTeam();

}  // namespace war::aftergate
