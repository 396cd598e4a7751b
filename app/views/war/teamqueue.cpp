/*
 * Runs a team sprite's movements one after another. Callers push closures through pushTeamAction;
 * while onAnima_ is set they wait in actAry_, otherwise the front one starts. The timed steps call
 * hold() first and end their engine sequence with goOn, which clears the flag and starts the next
 * closure, or the default animation when none is left.
 */
#include "app/views/war/teamqueue.hpp"

#include <cmath>

#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "core/callable.hpp"
#include "engine/action_composite.hpp"
#include "engine/action_instant.hpp"
#include "engine/action_interval.hpp"
#include "engine/layout/layout.hpp"

namespace war {

using namespace app::nodebits;
namespace portrait = app::PortraitUtil;

namespace {

void play(engine::Node* n, const std::string& anima) {
  if (!n) return;
  // The node keeps its skeleton and only the animation changes; a node without a skeleton path is
  // left alone.
  if (const auto path = portrait::SkeletonPath(n)) portrait::SetSkeletonAnima(n, *path, anima);
}

// The appear effect once on its holder, cleared when done.
void appear(engine::Node* holder) {
  if (!holder) return;
  portrait::SetSkeletonAnima(holder, QueuedTeamSprite::kAppear, "Effect", core::function([holder](core::Args) {
                               portrait::SetSkeletonAnima(holder, std::nullopt);
                               return core::Value();
                             }));
}

}  // namespace

void QueuedTeamSprite::loadSideLayout(double side) {
  // Any side not above 0 takes the defender's layout. The nodes must be created before
  // BindComponent can bind them.
  const char* layout = side > 0 ? "ui/campaign_battle/campaign_main_node" : "ui/campaign_battle/campaign_main_nodedef";
  createResourceNode(layout);
  app::ViewUtil::BindComponent(*this);
  timeline_ = engine::layout::Layout::createTimeline(layout);
  if (timeline_) runAction(timeline_);
}

// Also called with an empty action to move the queue on. With A, B and C pushed in a row, A starts
// at once and holds, B and C wait, and each goOn starts the next.
void QueuedTeamSprite::pushTeamAction(Action act) {
  if (act) actAry_.push_back(std::move(act));
  updateCost();
  if (onAnima_) return;
  if (actAry_.empty()) {
    turnToDefault();
    return;
  }
  // Moved out and popped before it runs, since the action may itself push to the queue and would
  // otherwise find itself still in front.
  Action next = std::move(actAry_.front());
  actAry_.pop_front();
  next();
}

void QueuedTeamSprite::goOn() {
  // Must be cleared before the call below, which returns early while it is set.
  onAnima_ = false;
  pushTeamAction();
}

void QueuedTeamSprite::playFigures(const std::string& anima, const std::string& hero) {
  for (engine::Node* slot : boundList(*this, "ndSoldier")) play(slot, anima);
  play(bound(*this, "ndIcon"), hero);
}

void QueuedTeamSprite::turnToDefault() {
  if (!defaultAnima_.empty()) playFigures(defaultAnima_, defaultAnima_);
}

void QueuedTeamSprite::turnBack(double side) {
  playFigures("walk", "walk");
  // Faces away from the given side: side 1 turns a scale of 0.8 into -0.8, and repeating the call
  // changes nothing.
  const float back = static_cast<float>(-side);
  for (engine::Node* n : boundList(*this, "ndSoldier"))
    if (n) n->setScale(back * std::abs(n->getScaleX()), n->getScaleY());
  if (engine::Node* hero = bound(*this, "ndIcon"))
    hero->setScale(back * std::abs(hero->getScaleX()), hero->getScaleY());
}

void QueuedTeamSprite::doTeamMove(float time, engine::Vec2 pos) {
  hold();
  playFigures("walk", "walk");
  // The reference held by the callback keeps the sprite alive until the sequence releases it, so
  // goOn has a valid target.
  core::Ref<QueuedTeamSprite> keep(this);
  runAction(engine::Sequence::create(
      {engine::MoveTo::create(time, pos), engine::CallFunc::create([keep] { keep->goOn(); })}));
}

void QueuedTeamSprite::doTeamWait(float time) {
  hold();
  core::Ref<QueuedTeamSprite> keep(this);
  runAction(
      engine::Sequence::create({engine::DelayTime::create(time), engine::CallFunc::create([keep] { keep->goOn(); })}));
}

void QueuedTeamSprite::doTeamTrans(float time, engine::Vec2 pos, Action atJump) {
  hold();
  engine::Node* holder = bound(*this, "ndAppear");
  appear(holder);
  core::Ref<QueuedTeamSprite> keep(this);
  // With time 1 the sprite fades out for 0.5, is placed while invisible, runs atJump, shows the
  // effect again at the new spot and fades in for 0.5.
  runAction(engine::Sequence::create(
      {engine::FadeTo::create(time / 2, 0), engine::Place::create(pos), engine::CallFunc::create([holder, atJump] {
         if (atJump) atJump();
         appear(holder);
       }),
       engine::FadeTo::create(time / 2, 255), engine::CallFunc::create([keep] { keep->goOn(); })}));
}

void QueuedTeamSprite::doTeamVictory(float time) {
  hold();
  // Only the hero plays the victory animation; the soldiers stand idle.
  playFigures("idle", "victory");
  core::Ref<QueuedTeamSprite> keep(this);
  runAction(
      engine::Sequence::create({engine::DelayTime::create(time), engine::CallFunc::create([keep] { keep->goOn(); })}));
}

void QueuedTeamSprite::doTeamDead(float time) {
  // Neither holds the queue nor calls goOn: the sprite removes itself at the end, so this belongs
  // last.
  runAction(engine::Sequence::create({engine::FadeTo::create(time, 0), engine::RemoveSelf::create()}));
}

}  // namespace war
