/*
 * Compares the places sprites hold with the places the new rows give, and returns the difference
 * as an ordered list of orders. The first refresh only places sprites; later ones run the
 * attackers' pass, then the defenders', then bring in the rows neither pass claimed. Both passes
 * erase what they claim from one shared copy of the rows, so their order before the newcomers
 * matters. Place maps, deadlines and the durability queue last between calls. The two watch
 * functions at the end use none of this state.
 */
#include "app/models/citybattle/gatefield.hpp"

#include <cmath>
#include <utility>

namespace citybattle {

using Kind = GateOrder::Kind;

namespace {

GateOrder order(Kind kind, double team, Side side, int marker = 0, double seconds = 0) {
  GateOrder o;
  o.kind = kind, o.team = team, o.side = side, o.marker = marker, o.seconds = seconds;
  return o;
}

}  // namespace

void GateField::cityDurable(double durable) {
  // The queue is never empty, since the constructor seeds it and takeChange keeps the last value,
  // so back() is valid. Reports of 500, 500 and 480 leave one change of 20.
  if (durables_.back() != durable) durables_.push_back(durable);
}

std::optional<double> GateField::takeChange() {
  if (durables_.size() < 2) return std::nullopt;
  const double reduction = durables_[0] - durables_[1];
  durables_.pop_front();
  return reduction;
}

std::vector<GateOrder> GateField::refresh(const std::vector<GateRow>& rows, double attackAmt, double defenceAmt,
                                          bool wall, double now) {
  std::vector<GateOrder> out;
  std::map<double, GateRow> left;
  // Keyed by team id: a repeated id keeps its last row, and newcomers are handled in ascending id.
  for (const GateRow& r : rows) left[r.id] = r;
  if (!placed_) {
    placed_ = true;
    for (const auto& [id, r] : left) {
      if (r.place <= 0) continue;
      (r.side == Side::Attack ? atk_ : def_)[r.place] = id;
      out.push_back(order(Kind::Place, id, r.side, r.place));
    }
    return out;
  }
  sidePass(Side::Attack, left, defenceAmt, wall, now, out);
  sidePass(Side::Defence, left, attackAmt, wall, now, out);
  // Teams no sprite claimed come in from the entry marker once their place
  // is free; one that just left is not among them until the next refresh.
  for (const auto& [id, r] : left) {
    if (r.place <= 0) continue;
    std::map<int, double>& views = r.side == Side::Attack ? atk_ : def_;
    // A taken place skips the newcomer; a later refresh that still lists it tries again.
    if (views.count(r.place)) continue;
    views[r.place] = id;
    out.push_back(order(Kind::Enter, id, r.side, r.place));
    const std::map<int, double>& delay = r.side == Side::Attack ? atkDelay_ : defDelay_;
    if (const auto d = delay.find(r.place); d != delay.end() && d->second > now)
      out.push_back(order(Kind::Wait, id, r.side, 0, d->second - now));
    out.push_back(order(Kind::Walk, id, r.side, r.place, kGateWalkTime));
  }
  return out;
}

void GateField::sidePass(Side side, std::map<double, GateRow>& rows, double opposing, bool wall, double now,
                         std::vector<GateOrder>& out) {
  std::map<int, double>& views = side == Side::Attack ? atk_ : def_;
  std::map<int, double>& delay = side == Side::Attack ? atkDelay_ : defDelay_;
  const std::map<int, double> before = std::exchange(views, {});
  // Ascending order lets each place inherit the deadline ahead of it. If the holder of 1 dies at
  // now = 10, delay[1] becomes 11, so the team moving from 2 to 1 waits 1 second and leaves
  // delay[2] at 11 as well.
  for (const auto& [P, id] : before) {
    const auto found = rows.find(id);
    if (found == rows.end()) {
      delay[P] = now + kGateDeadTime;
      out.push_back(order(Kind::Dead, id, side, P, kGateDeadTime));
      continue;
    }
    const GateRow row = found->second;
    rows.erase(found);
    const int N = row.place;
    if (N == 0 || N > P) {
      // A strike needs a queued change, so takeChange has a value here. Each strike uses up one,
      // and once only the shown value is left further attackers simply retreat.
      if (wall && side == Side::Attack && opposing == 0 && durables_.size() > 1) {
        delay[P] = now + kGateWalkTime;
        GateOrder strike = order(Kind::Strike, id, side, P);
        strike.reduction = takeChange();
        out.push_back(strike);
      } else {
        delay[P] = now + kGateDeadTime;
        out.push_back(order(Kind::Leave, id, side, P));
      }
      continue;
    }
    if (N < P) {
      const auto d = delay.find(N);
      if (d != delay.end() && d->second > now) out.push_back(order(Kind::Wait, id, side, 0, d->second - now));
      // A place that ever had a deadline hands it on, even a past one.
      delay[P] = d != delay.end() ? d->second : now + kGateWalkTime;
      views[N] = id;
      const bool teleport = side == Side::Defence && wall && P == 2 && N == 1;
      out.push_back(order(teleport ? Kind::Teleport : Kind::Walk, id, side, N, kGateWalkTime));
      continue;
    }
    views[P] = id;
  }
}

double watchPlayedSeconds(double finishedMs, double currentSeconds) {
  // Finished time rounds down and current time up to whole milliseconds: 1500.7 ms and 2.3001 s
  // give 1500 + 2301 = 3801, so 3 seconds.
  return std::floor((std::floor(finishedMs) + std::ceil(currentSeconds * 1000)) / 1000);
}

double watchTimeScale(double scale, double realTime, double played, bool replayWaiting) {
  const double now = scale > 0 ? scale : 1;
  // The gap between the limits stops the speed from flickering: with 20 seconds played it rises to
  // 4 above 28 and drops back only below 25.
  if (now < 4 && (realTime > played + 8 || replayWaiting)) return 4;
  if (now == 4 && realTime < played + 5 && !replayWaiting) return 1;
  return now;
}

}  // namespace citybattle
