#include "app/views/worldmap/scene/playernode.hpp"

#include <cmath>
#include <numbers>
#include <utility>

#include "app/controls/message/messagedelegate.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"

namespace worldmap {

namespace {

constexpr const char* kDirections[] = {"LeftUp", "Up", "Left", "LeftDown", "RightUp", "Right", "Down", "RightDown"};

double dist(PlayerNode::Point a, PlayerNode::Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

PlayerNode::PlayerNode(app::MyApp& app, int mapId) : app_(app), mapId_(mapId) { setName("worldmap.playernode"); }

void PlayerNode::SetNodePosition(Point p) {
  setPosition(static_cast<float>(p.x), static_cast<float>(p.y));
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
  curDirection_ = d;
  animation_ = prefix + DirectionName(d);
}

void PlayerNode::MoveTo(std::vector<Point> path, Done done, std::optional<bool> follow) {
  if (follow) cameraFollow = *follow;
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
  if (curPath_.empty()) return;
  Point pos = lastFramePos_.value_or(position());
  if (!lastSyncPos) {
    lastSyncPos = pos;
    elapsedTime_ = 0;
  }
  double budget = MOVE_SPEED * dt;
  core::Ref<core::HostObject> activity = app_.optionalManager(kActivityKey);
  if (activity && activity->invoke("HaveMonthlyCard").truthy()) budget *= kMonthlyCardFactor;
  bool ended = false;
  while (budget > 0) {
    if (nextWpIdx_ >= curPath_.size()) {
      ChangeDirection(curDirection_, "Stand");
      ended = true;
      break;
    }
    const Point next = curPath_[nextWpIdx_];
    const double d = dist(pos, next);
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
  auto& data = *app_.getManagerAs<playerdata::PlayerDataMgr>(playerdata::PlayerDataMgr::kKey);
  if (auto map = data.GetPlayerDataOne("map")) {
    data.PauseAutoNotify();
    map->setMember("posX", core::Value(pos.x));
    map->setMember("posY", core::Value(pos.y));
    data.ResumeAutoNotify();
  }
  SetNodePosition(pos);
  lastFramePos_ = pos;
  if (cameraFollow && followCamera) followCamera(pos);
  elapsedTime_ += dt;
  if (elapsedTime_ >= POS_SYNC_TIME || ended) SyncMapPos();
  if (ended) {
    curPath_.clear();
    nextWpIdx_ = 0;
    if (Done d = std::exchange(done_, nullptr)) d(true);
  }
}

void PlayerNode::SyncMapPos() {
  if (!lastSyncPos) return;
  auto& data = *app_.getManagerAs<playerdata::PlayerDataMgr>(playerdata::PlayerDataMgr::kKey);
  auto map = data.GetPlayerDataOne("map");
  if (!map) return;
  const double x = std::floor(map->member("posX").numberOr(0)), y = std::floor(map->member("posY").numberOr(0));
  const core::Value fields[] = {core::Value(x), core::Value(y), core::Value(map->member("mapId").numberOr(mapId_))};
  app::MessageDelegate::SendSimpleMsg(native::MSG_TAG::Map_PosMove, core::Args(fields, 3));
  lastSyncPos = Point{x, y};
  elapsedTime_ = 0;
}

}  // namespace worldmap
