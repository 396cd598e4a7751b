/*
 * Moves the avatar over the map, either walking along a path or blinking to a point, and keeps the
 * saved "map" record and the server up to date with it. Each Update settles the blink first, then
 * the walk, then the arrow, so a blink that has just begun cancels the walk in the same frame.
 * Both kinds of move write the record, place the node through SetNodePosition and only then call
 * SyncMapPos, which reads the position back from the record. A blink passes through startBlink,
 * blinkJump, the camera move, blinkArrived and endBlink.
 */
#include "app/views/worldmap/scene/playernode.hpp"

#include <cmath>
#include <numbers>
#include <utility>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/musicutil.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/worldmap/mapmanager.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/worldmap/scene/skeletonload.hpp"
#include "engine/action_composite.hpp"
#include "engine/action_instant.hpp"
#include "engine/action_interval.hpp"
#include "engine/node_marks.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"

namespace worldmap {

namespace {

// The order is fixed by the index that DirectionName computes.
constexpr const char* kDirections[] = {"LeftUp", "Up", "Left", "LeftDown", "RightUp", "Right", "Down", "RightDown"};

double dist(PlayerNode::Point a, PlayerNode::Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

double serverSeconds() { return std::floor(app::serverTime()); }

// Step lengths are in sixtieths of a second, so 20 lasts a third of a second. The callback is the
// last action of the sequence, so stopAllActions before the end means it does not run.
core::Ref<engine::Action> fades(std::initializer_list<std::pair<int, std::uint8_t>> steps, std::function<void()> then) {
  std::vector<engine::ActionRef> list;
  for (auto [sixtieths, opacity] : steps) list.push_back(engine::FadeTo::create(sixtieths / 60.0f, opacity));
  list.push_back(engine::CallFunc::create(std::move(then)));
  return engine::Sequence::create(list);
}

}  // namespace

PlayerNode::PlayerNode(app::MyApp& app, int mapId) : app_(app), mapId_(mapId) {
  setName("worldmap.playernode");
  // Lets the blink's fades on this node reach the figure and the arrow, which are its descendants.
  setCascadeOpacityEnabled(true);
  // The avatar walks over the ground's names.
  engine::setMeantToOverlap(*this, true);
  // The arrow lies flattened on the ground.
  auto flat = engine::Node::create();
  flat->setScale(1, kArrowFlatten);
  addChild(flat);
  // Turning happens inside the flattened parent, so the squash stays vertical at every angle.
  // Scale and rotation on a single node would squash the arrow along its own axis instead.
  arrowHolder_ = engine::Node::create();
  flat->addChild(arrowHolder_);
}

PlayerNode::~PlayerNode() {
  // A node destroyed during a blink must release the touch lock, since endBlink will not run any
  // more.
  if (blink_) app::BaseUtil::LockTouch(kBlinkLock, false);
}

// The faint copy is a child of the layer, not of this node, so it has to be moved along here.
// Clearing lastFramePos_ makes a walk under way go on from the new place.
void PlayerNode::SetNodePosition(Point p) {
  setPosition(static_cast<float>(p.x), static_cast<float>(p.y));
  if (faint_) faint_->setPosition(getPosition());
  lastFramePos_.reset();
}

const char* PlayerNode::DirectionName(Point d) {
  const double s = std::sin(std::numbers::pi / 8), c = std::cos(std::numbers::pi / 8);
  const double fx = d.y * s - d.x * c, fy = d.x * s + d.y * c;
  const int ax = fx < 0 ? 1 : 0, ay = fy < 0 ? 1 : 0;
  const int az = ax == ay ? (fx - fy < 0 ? 1 : 0) : (fx + fy < 0 ? 1 : 0);
  return kDirections[4 * ax + 2 * ay + az];
}

void PlayerNode::ChangeDirection(Point d, const std::string& prefix) {
  // Before the figure is in there is nothing to turn.
  if (!figure_) return;
  curDirection_ = d;
  animation_ = prefix + DirectionName(d);
  figure_->setAnimation(0, animation_, true);
  if (faint_) faint_->setAnimation(0, animation_, true);
}

void PlayerNode::loadFigure(engine::Node& layer, int faintZ, std::string stepSound) {
  // Held by the load callback, so the layer still exists when the faint copy is added to it.
  core::Ref<engine::Node> layerRef(&layer);
  loadSkeleton(kSkeleton, core::Ref<core::Object>(this),
               [this, layerRef, faintZ, stepSound](core::Ref<engine::skeleton::SkeletonNode> node) {
                 if (!node || figure_) return;
                 figure_ = node;
                 addChild(figure_);
                 figure_->setAnimation(0, animation_, true);
                 figure_->setEventListener(
                     [stepSound](const engine::skeleton::TrackEntry&, const engine::skeleton::AnimationEvent& ev) {
                       if (ev.name == "sound") app::MusicUtil::PlayEffect(stepSound);
                     });
                 faint_ = makeSkeleton(kSkeleton);
                 if (!faint_) return;
                 // Keeps the figure in sight behind buildings.
                 faint_->setOpacity(kFaintOpacity);
                 faint_->setPosition(getPosition());
                 engine::setMeantToOverlap(*faint_, true);
                 faint_->setAnimation(0, animation_, true);
                 layerRef->addChild(faint_, faintZ);
               });
  addHandler(engine::Node::Event::Cleanup, [] { unloadSkeleton(kSkeleton); });
}

void PlayerNode::SetPlayerTarget(std::optional<Point> target) { m_playerTarget = target; }

void PlayerNode::updateArrow() {
  if (!m_playerTarget) {
    if (arrow_) {
      arrow_->removeFromParent();
      arrow_ = nullptr;
    }
    return;
  }
  if (!arrow_) {
    arrow_ = makeSkeleton(kArrowSkeleton);
    if (!arrow_) return;
    arrow_->setAnimation(0, "animation", true);
    arrowHolder_->addChild(arrow_);
  }
  const Point at = position();
  const double vx = m_playerTarget->x - at.x, vy = m_playerTarget->y - at.y;
  // The art points down at rotation 0; rotations turn clockwise.
  arrowHolder_->setRotation(static_cast<float>(std::atan2(-vx, -vy) * 180 / std::numbers::pi));
  arrow_->setVisible(std::hypot(vx, vy) > kArrowDistance);
}

void PlayerNode::MoveTo(std::vector<Point> path, Done done, std::optional<bool> follow) {
  if (follow) cameraFollow = *follow;
  // A path of one point or none is no walk: it stops the current one and reports success at once.
  // The stopped walk's own callback is discarded without being called, as it also is when a longer
  // path replaces it.
  if (path.size() <= 1) {
    if (walking()) {
      curPath_.clear();
      done_ = nullptr;
      ChangeDirection(curDirection_, "Stand");
      if (walkDropped) walkDropped();
    }
    if (done) done(true);
    return;
  }
  curPath_ = std::move(path);
  nextWpIdx_ = 0;
  done_ = std::move(done);
}

void PlayerNode::Update(double dt) {
  // Nothing advances while the map is not on the stage (a battle over it,
  // the doors still closing); the blink deadline keeps running.
  if (sceneShown) {
    sceneCheckAcc_ += dt;
    // The stage is asked only once per kSceneCheck; between checks the last answer stands.
    if (sceneCheckAcc_ > kSceneCheck) {
      sceneCheckAcc_ = 0;
      sceneOk_ = sceneShown();
    }
    if (!sceneOk_) return;
  }
  updateBlink();
  walk(dt);
  updateArrow();
}

void PlayerNode::walk(double dt) {
  if (curPath_.empty()) return;
  if (blink_) {
    curPath_.clear();
    nextWpIdx_ = 0;
    // The callback is taken out of done_ before it runs, so a new MoveTo made inside it keeps its
    // own callback.
    if (Done d = std::exchange(done_, nullptr)) d(false);
    return;
  }
  Point pos = lastFramePos_.value_or(position());
  if (!lastSyncPos) {
    lastSyncPos = pos;
    elapsedTime_ = 0;
  }
  double budget = MOVE_SPEED * dt;
  if (app::haveMonthlyCard()) budget *= kMonthlyCardFactor;
  bool ended = false;
  // One frame may pass several waypoints. With a budget of 10 from (0, 0), the point (6, 0) uses
  // 6, and the remaining 4 of the 8 towards (6, 8) end at (6, 4). If the budget runs out exactly
  // on the last point, the end is noticed in the next frame.
  while (budget > 0) {
    if (nextWpIdx_ >= curPath_.size()) {
      ChangeDirection(curDirection_, "Stand");
      ended = true;
      break;
    }
    const Point next = curPath_[nextWpIdx_];
    const double d = dist(pos, next);
    // The first waypoint is taken at any distance, so a path should begin where the avatar stands;
    // a far one makes the budget negative and ends the frame there. In the other branch d exceeds
    // a positive budget, so the division by d is never by zero.
    if (d <= budget || nextWpIdx_ == 0) {
      budget -= d;
      pos = next;
      ++nextWpIdx_;
      if (nextWpIdx_ < curPath_.size())
        ChangeDirection({curPath_[nextWpIdx_].x - pos.x, curPath_[nextWpIdx_].y - pos.y}, "Move");
    } else {
      pos = {pos.x + (next.x - pos.x) * budget / d, pos.y + (next.y - pos.y) * budget / d};
      budget = 0;
    }
  }
  writeMapPos(pos);
  SetNodePosition(pos);
  // Must follow SetNodePosition, which clears this value.
  lastFramePos_ = pos;
  if (envSound) envSound();
  if (cameraFollow && followCamera) followCamera(pos);
  elapsedTime_ += dt;
  // While walking, the server hears at intervals of POS_SYNC_TIME, and once more on arrival.
  if (elapsedTime_ >= POS_SYNC_TIME || ended) SyncMapPos();
  if (ended) {
    curPath_.clear();
    nextWpIdx_ = 0;
    if (Done d = std::exchange(done_, nullptr)) d(true);
  }
}

void PlayerNode::writeMapPos(Point p) {
  auto& data = *app_.manager<playerdata::PlayerDataMgr>();
  if (auto map = data.GetPlayerDataOne("map")) {
    // Automatic notifications are paused so that none goes out between the two writes, with a new
    // x and an old y.
    data.PauseAutoNotify();
    map->setMember("posX", core::Value(p.x));
    map->setMember("posY", core::Value(p.y));
    data.ResumeAutoNotify();
  }
}

void PlayerNode::updateBlink() {
  if (blink_) {
    // Ends a blink whose fades or camera move did not finish in time, restoring full opacity
    // because it may have stopped while invisible.
    if (serverSeconds() > blink_->deadline) {
      stopAllActions();
      setOpacity(255);
      endBlink(blink_->id);
    }
    return;
  }
  auto maps = app_.manager<MapManager>();
  // The next blink is taken from the queue only when none is running. One without a full position
  // just has its callback called.
  std::optional<MapManager::Blink> next = maps ? maps->PopBlinkPosition() : std::nullopt;
  if (!next) return;
  if (next->x && next->y) {
    startBlink({*next->x, *next->y}, std::move(next->callback));
  } else if (next->callback.isCallable()) {
    next->callback.asCallable().call({});
  }
}

void PlayerNode::startBlink(Point at, core::Value callback) {
  // The id marks this blink; a fade or camera callback that arrives after it has ended finds
  // another id or no blink and does nothing.
  const std::uint64_t id = ++blinkSeq_;
  blink_ = Blink{id, serverSeconds() + kBlinkSafety, std::move(callback)};
  app::BaseUtil::LockTouch(kBlinkLock, true);
  stopAllActions();
  runAction(fades({{20, kBlinkMidOpacity}, {20, 255}, {40, 0}}, [this, id, at] { blinkJump(id, at); }));
}

void PlayerNode::blinkJump(std::uint64_t id, Point at) {
  if (!blink_ || blink_->id != id) return;
  writeMapPos(at);
  SetNodePosition(at);
  if (envSound) envSound();
  SyncMapPos();
  if (!moveCamera) {
    blinkArrived(id);
    return;
  }
  moveCamera(at, [this, id](bool cancelled) {
    if (!cancelled) {
      blinkArrived(id);
      return;
    }
    // Another move took the camera: the blink shows the avatar and ends.
    if (!blink_ || blink_->id != id) return;
    stopAllActions();
    setOpacity(255);
    endBlink(id);
  });
}

void PlayerNode::blinkArrived(std::uint64_t id) {
  if (!blink_ || blink_->id != id) return;
  stopAllActions();
  runAction(fades({{40, 255}, {20, kBlinkMidOpacity}, {20, 255}}, [this, id] { endBlink(id); }));
}

void PlayerNode::endBlink(std::uint64_t id) {
  if (!blink_ || blink_->id != id) return;
  // The callback is moved out, the blink cleared and the touch lock released before the call, so
  // the callback sees the blink as finished.
  core::Value callback = std::move(blink_->callback);
  blink_.reset();
  app::BaseUtil::LockTouch(kBlinkLock, false);
  if (callback.isCallable()) callback.asCallable().call({});
}

void PlayerNode::SyncMapPos() {
  if (!lastSyncPos) return;
  auto& data = *app_.manager<playerdata::PlayerDataMgr>();
  auto map = data.GetPlayerDataOne("map");
  if (!map) return;
  // Whole coordinates go to the server, so 103.7 is sent as 103, while the local record keeps its
  // fraction.
  const double x = std::floor(map->member("posX").numberOr(0)), y = std::floor(map->member("posY").numberOr(0));
  const core::Value fields[] = {core::Value(x), core::Value(y), core::Value(map->member("mapId").numberOr(mapId_))};
  app::MessageDelegate::SendSimpleMsg(native::MSG_TAG::Map_PosMove, core::Args(fields, 3));
  lastSyncPos = Point{x, y};
  elapsedTime_ = 0;
}

}  // namespace worldmap
