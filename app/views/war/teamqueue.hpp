#pragma once
// The action queue both field sprites of the battle inside the walls play:
// actions run strictly one after another, one that holds the queue marks
// the sprite busy and starts the next when it ends, and an empty queue
// rests the hero and the soldiers in the resting animation. The walks,
// waits, teleports, fade-outs and the victory pose are the same for both;
// a sprite adds its own health or win count (updateCost) and retreat.

#include <deque>
#include <functional>
#include <string>

#include "engine/geometry.hpp"
#include "engine/layout/timeline.hpp"
#include "packages/mvc/viewbase.hpp"

namespace war {

class QueuedTeamSprite : public app::ViewBase {
 public:
  static constexpr const char* kAppear = "skeleton/effect/warteamappear";
  static constexpr float kBackTime = 1.5f;
  static constexpr float kBack = 100;
  using Action = std::function<void()>;
  using ViewBase::ViewBase;

  // Appends the action (none: a nudge), refreshes updateCost and, when not
  // busy, runs the first queued action or rests.
  void pushTeamAction(Action act = {});
  void setDefaultAnima(const std::string& name) { defaultAnima_ = name; }
  void turnToDefault();
  virtual void updateCost() {}

  // Holding the queue.
  void doTeamMove(float time, engine::Vec2 pos);
  void doTeamWait(float time);
  // atJump runs when the sprite, faded out, has jumped to pos.
  void doTeamTrans(float time, engine::Vec2 pos, Action atJump = {});
  void doTeamVictory(float time);
  // Beside the queue: fades out in time, then leaves its parent.
  void doTeamDead(float time);

  bool busy() const { return onAnima_; }
  std::size_t queued() const { return actAry_.size(); }
  const std::string& defaultAnima() const { return defaultAnima_; }

 protected:
  // The side's layout (attackers "campaign_main_node", defenders
  // "campaign_main_nodedef"), bound, its timeline running on the sprite.
  void loadSideLayout(double side);
  void hold() { onAnima_ = true; }
  // The holding action ended: the queue goes on.
  void goOn();
  void playFigures(const std::string& anima, const std::string& hero);
  // Walks and turns about: the hero and every soldier face -side.
  void turnBack(double side);

  core::Ref<engine::layout::Timeline> timeline_;

 private:
  std::deque<Action> actAry_;
  bool onAnima_ = false;
  std::string defaultAnima_ = "idle";
};

}  // namespace war
