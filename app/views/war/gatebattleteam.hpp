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

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "app/views/war/teamfigure.hpp"
#include "engine/geometry.hpp"
#include "engine/layout/timeline.hpp"
#include "packages/mvc/viewbase.hpp"

namespace war::aftergate {

class UIWarBattleTeam final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.uiwarbattleteam";
  static constexpr const char* kCatapult = "skeleton/war/stonethrow";
  static constexpr const char* kAppear = "skeleton/effect/warteamappear";
  static constexpr float kBackTime = 1.5f;
  static constexpr float kBack = 100;
  static constexpr float kCarFade = 0.3f;
  using Action = std::function<void()>;

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarBattleTeam"; }

  // Appends the action (none: a nudge), refreshes the health bar and, when
  // not busy, runs the first queued action or rests.
  void pushTeamAction(Action act = {});
  void setDefaultAnima(const std::string& name) { defaultAnima_ = name; }
  void turnToDefault();
  void updateCost();
  void updateKeepWin(double keepWin);

  // Holding the queue: move, trans, wait, car (with a shown catapult) and
  // victory; back and dead play beside it and remove the sprite.
  void doTeamMove(float time, engine::Vec2 pos);
  void doTeamTrans(float time, engine::Vec2 pos);
  void doTeamWait(float time);
  void doTeamCar(float time);
  void doTeamBack(float time);
  void doTeamDead(float time);
  void doTeamVictory(float time);

  // Whether the camera saw the touch move: a drag opens no hint.
  std::function<bool()> dragged;

  const core::Value& team() const { return team_; }
  double side() const { return side_; }
  bool busy() const { return onAnima_; }
  std::size_t queued() const { return actAry_.size(); }
  const std::string& defaultAnima() const { return defaultAnima_; }
  double keepWin() const { return keepWin_; }
  bool hasCatapult() const;

 protected:
  void onCreate(core::Args args) override;

 private:
  void hold() { onAnima_ = true; }
  // The holding action ended: the queue goes on.
  void goOn();
  void playFigures(const std::string& anima, const std::string& hero);

  double side_ = 1;
  core::Value team_;
  core::Value city_;
  std::deque<Action> actAry_;
  bool onAnima_ = false;
  std::string defaultAnima_ = "idle";
  double keepWin_ = 0;
  std::optional<double> firstTotal_;
  core::Ref<engine::layout::Timeline> timeline_;
};

void registerUIWarBattleTeam();

}  // namespace war::aftergate
