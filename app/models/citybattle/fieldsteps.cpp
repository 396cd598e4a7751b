/*
 * Paces the battle field. FieldSteps::update reads the record into a step, queues it with its
 * operations when it differs from the last one recorded, and lets check start them one at a time
 * through the caller's start function. An operation ends by time-out or by complete, and the
 * following check moves on. The free functions work out positions, wall looks and ground tiles
 * from their arguments alone, while FieldDrops separately matches drops to fight results.
 */
#include "app/models/citybattle/fieldsteps.hpp"

#include <cmath>

#include "app/controls/common/recordfields.hpp"
#include "core/log.hpp"

namespace citybattle {

namespace {

const core::LogDomain kLog("warbattle");

}  // namespace

FieldStep stepOf(const core::Value& battle) {
  FieldStep s;
  s.atk = queuePlaces(battle, Side::Attack);
  s.def = queuePlaces(battle, Side::Defence);
  const std::optional<double> durable = app::numberFieldIf(battle, "durable");
  s.durable = durable && std::isfinite(*durable) ? *durable : 0;
  return s;
}

bool isNewStep(const FieldStep* last, const FieldStep& next) {
  return !last || last->frontAtk() != next.frontAtk() || last->frontDef() != next.frontDef() ||
         last->durable != next.durable;
}

std::deque<std::string> operationsAfter(const FieldStep* last, const FieldStep& next) {
  std::deque<std::string> ops;
  // The earlier step decides the stone throw, the new one the fight. From 7 against nobody to 7
  // against 9 gives throwstone, warncombat, move, docombat; with no earlier step the same pair
  // gives move, docombat.
  const bool wasAtWall = last && last->atWall();
  if (wasAtWall) ops.emplace_back(kOpThrowStone);
  if (next.frontAtk() > 0 && next.frontDef() > 0) {
    if (wasAtWall) ops.emplace_back(kOpWarnCombat);
    ops.emplace_back(kOpMove);
    ops.emplace_back(kOpDoCombat);
  } else {
    ops.emplace_back(kOpMove);
  }
  return ops;
}

// The current step stays set after its last operation, so its emptied list is what tells that it
// is done.
bool FieldSteps::idle() const { return playing_.empty() && steps_.empty() && (!current_ || current_->ops.empty()); }

FieldSteps::Outcome FieldSteps::update(const core::Value* battle, double now, const Start& start) {
  if (!battle) {
    // A battle that was not held before gives no result to open.
    if (!holding_) return Outcome::Nothing;
    over_ = true;
    // Tested before check, which is what clears the playing tag. The result therefore opens on the
    // update after the one that found the last operation ended.
    if (idle()) {
      holding_ = false;
      over_ = false;
      return Outcome::OpenResult;
    }
    check(now, start);
    return Outcome::Nothing;
  }
  holding_ = true;
  over_ = false;
  FieldStep step = stepOf(*battle);
  const FieldStep* last = last_ ? &*last_ : nullptr;
  if (isNewStep(last, step)) {
    // Must run before last_ is overwritten, because last points into it.
    step.ops = operationsAfter(last, step);
    steps_.push_back(step);
    last_ = std::move(step);
  }
  check(now, start);
  return Outcome::Nothing;
}

void FieldSteps::check(double now, const Start& start) {
  // Started at 100 with a time-out of 5, an operation blocks until 105 unless complete ends it
  // earlier.
  if (now < endTime_) return;
  playing_.clear();
  for (;;) {
    if (!current_ || current_->ops.empty()) {
      if (steps_.empty()) return;
      previous_ = std::move(current_);
      current_ = std::move(steps_.front());
      steps_.pop_front();
      continue;
    }
    const std::string tag = current_->ops.front();
    const double t = start(tag, *current_, previous_ ? &*previous_ : nullptr);
    // A negative answer leaves the operation at the front of its step, so a later check tries it
    // again.
    if (t >= 0) {
      endTime_ = now + t;
      playing_ = tag;
      current_->ops.pop_front();
      return;
    }
    // Once the battle is over no replay comes any more: waiting for it
    // would keep the queued steps and the result from ever playing.
    if (over_ && tag == kOpDoCombat) {
      kLog.info("warbattle.uiwarbattle skips %s of team %.0f / %.0f: the battle is over without its replay",
                tag.c_str(), current_->frontAtk(), current_->frontDef());
      current_->ops.pop_front();
      continue;
    }
    kLog.info("warbattle.uiwarbattle can't play anima %s useTime %d", tag.c_str(), -1);
    return;
  }
}

bool FieldSteps::complete(const std::string& tag) {
  if (playing_.empty() || tag != playing_) return false;
  // Any later check now passes the time test. The tag stays set until that check clears it.
  endTime_ = 0;
  return true;
}

Spot moveTarget(Side side, int place, const FieldStep& step, const std::vector<Spot>& markers,
                const std::vector<Spot>& atkMarkers) {
  if (markers.empty() || place < 1) return {};
  // A place beyond the last marker stands on the last one.
  Spot t = markers[static_cast<std::size_t>(std::min<int>(place, static_cast<int>(markers.size())) - 1)];
  if (step.durable != 0) {
    if (side == Side::Attack && !(step.frontDef() > 0) && atkMarkers.size() >= 2)
      t.x += atkMarkers[0].x - atkMarkers[1].x;
    if (side == Side::Defence && place >= 2) t.x += kBehind;
  }
  return t;
}

bool movesByJump(Side side, int place, const FieldStep& step, double fromX, double toX) {
  if (step.durable != 0 && place == 1 && side == Side::Defence) return true;
  // Defenders retreat to the right, attackers to the left. A defender going from 400 to 450 walks,
  // to 460 jumps.
  if (side == Side::Defence) return toX - fromX > kJumpDistance;
  return fromX - toX > kJumpDistance;
}

Spot entrySpot(Side side, const Spot& target) {
  return {side == Side::Attack ? target.x - kBehind : target.x + kBehind, target.y};
}

double wallPercent(double d, double full) {
  if (!(full > 0) || !std::isfinite(d) || !std::isfinite(full)) return 0;
  // Rounding up keeps a nearly fallen wall visible: 1 of 1000 reads 1, not 0.
  return std::ceil(d * 100 / full);
}

bool wallBroken(double d, double templateDurable) { return d <= templateDurable / 2; }

std::string wallIdle(bool broken) { return broken ? "wallpo_idle" : "wall_idle"; }

std::string wallHit(bool broken, bool crit) {
  if (broken) return crit ? "wallpo_damage02" : "wallpo_damage01";
  return crit ? "wall_damage02" : "wall_damage01";
}

Ground groundTiles(double left, double right, double outX, double inX, bool wall) {
  const double half = kTileWidth / 2;
  const auto range = [](double a, double b) {
    // Returns the empty range, since casting such a value to long is undefined.
    if (!std::isfinite(a) || !std::isfinite(b)) return TileRange{};
    return TileRange{static_cast<long>(std::floor(a)), static_cast<long>(std::ceil(b))};
  };
  Ground g;
  if (!wall) {
    // Tile k spans 512 either side of outX + 1024k. A view from 0 to 2000 with outX 0 gives
    // floor(0.5) = 0 to ceil(1.45) = 2.
    g.outside = range((left - outX + half) / kTileWidth, (right - outX - half) / kTileWidth);
    return g;
  }
  // The cut at outX + 512 keeps the last tile at 0 or below. A view starting at 600 with outX 0
  // gets first 1, last 0: none.
  g.outside = range((left - outX + half) / kTileWidth, (std::min(right, outX + half) - outX - half) / kTileWidth);
  g.inside = range((std::max(left, inX - half) - inX + half) / kTileWidth, (right - inX - half) / kTileWidth);
  return g;
}

std::optional<double> FieldDrops::arrive(double teamId, Entry entry) {
  stored_[teamId] = std::move(entry);
  if (lastAtk_ != 0 && teamId == lastAtk_) {
    // Forgetting the side makes a second arrival for that team wait for its next result.
    lastAtk_ = 0;
    return teamId;
  }
  if (lastDef_ != 0 && teamId == lastDef_) {
    lastDef_ = 0;
    return teamId;
  }
  return std::nullopt;
}

std::array<double, 2> FieldDrops::result(double atk, double def) {
  lastAtk_ = atk;
  lastDef_ = def;
  return {atk, def};
}

std::optional<FieldDrops::Entry> FieldDrops::take(double teamId) {
  const auto it = stored_.find(teamId);
  if (it == stored_.end()) return std::nullopt;
  Entry e = std::move(it->second);
  // Removed once handed out, so the same drops are not shown twice.
  stored_.erase(it);
  return e;
}

}  // namespace citybattle
