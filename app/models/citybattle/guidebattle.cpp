/*
 * Plays the tutorial duel queue as a step clock and turns its state into sprite orders.
 * GuideBattle::tick works out how many steps are due, and step applies one rule at a time, passing
 * results to later steps through battleEndTime_, winTeam_ and waitTeam_. GuideField::redraw then
 * compares the teams with the slots it remembers, asking the battle whether a missing team was
 * withdrawn or beaten. The battle's times follow the clock given to tick, the field's vacate times
 * the one given to redraw.
 */
#include "app/models/citybattle/guidebattle.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/table.hpp"

namespace citybattle {

namespace {

void setField(const core::Value& info, const char* name, core::Value v) {
  // Info that is no table is skipped quietly; the fields in GuideTeam still hold the state the
  // rules use.
  if (info.isTable()) info.asTable().set(name, std::move(v));
}

// A shallow copy of a battle team table, so a returned winner is a new one.
core::Value copyOf(const core::Value& info) {
  if (!info.isTable()) return info;
  auto t = core::Table::make();
  info.asTable().forEach([&](const core::Value& k, const core::Value& v) { t->set(k, v); });
  return core::Value(t);
}

}  // namespace

void GuideBattle::add(Side side, core::Value info, int showPos, double canWin, double countryId) {
  GuideTeam t;
  // Ids only go up, so the ordered map lists teams in the order they were added. A withdrawn
  // winner comes back under its old id.
  t.dataId = nextId_++;
  t.side = side;
  t.showPos = showPos;
  t.canWinAmt = canWin;
  t.info = std::move(info);
  setField(t.info, "dataId", core::Value(t.dataId));
  setField(t.info, "showPos", core::Value(static_cast<double>(showPos)));
  setField(t.info, "isDefence", core::Value(side == Side::Defence ? 1.0 : 0.0));
  if (side == Side::Defence) {
    setField(t.info, "canWinAmt", core::Value(canWin));
    setField(t.info, "countryId", core::Value(countryId));
  }
  teams_[t.dataId] = std::move(t);
}

void GuideBattle::addComputer(Side side, core::Value info) {
  double& amt = side == Side::Attack ? atkAmt_ : defAmt_;
  // Raised first, because the new count is also the newcomer's place: the first attacker gets
  // place 1.
  amt += 1;
  add(side, std::move(info), static_cast<int>(amt), side == Side::Defence ? 1 : 0, country_);
}

void GuideBattle::setPos(GuideTeam& t, int pos) {
  t.showPos = pos;
  setField(t.info, "showPos", core::Value(static_cast<double>(pos)));
}

std::optional<double> GuideBattle::front(Side side) const {
  for (const auto& [id, t] : teams_)
    if (t.side == side && t.showPos == 1) return id;
  return std::nullopt;
}

GuideBattle::TickResult GuideBattle::tick(std::optional<double> start, double now, const PlayerTeams& players) {
  TickResult out;
  if (!start || *start == 0) {
    out.redraw = true;
    return out;
  }
  // With start = 100 and now = 107 this is floor(7 / 2) = 3. A now before start gives a negative
  // number, so no step runs and no redraw is asked for.
  const double curTick = std::floor((now - *start) / kGuideStepSeconds);
  while (tick_ <= curTick) {
    const bool changed = step(now, players, out);
    out.steps += 1;
    tick_ += 1;
    // A record far in the past would otherwise step once per due tick.
    if (!changed) tick_ = std::max(tick_, curTick);
    // Reaching curTick ends the call before that step has run, unless it was the one due on entry.
    // The next call sees tick_ equal to curTick and runs it.
    if (tick_ >= curTick) {
      out.redraw = true;
      break;
    }
  }
  return out;
}

bool GuideBattle::step(double now, const PlayerTeams& players, TickResult& out) {
  if (tick_ == 0) {
    winTeam_.reset();
    waitTeam_.reset();
    // Player teams line up from place 2, behind the computer defender at the front.
    int pos = 2;
    for (core::Value info : players ? players() : std::vector<core::Value>{}) {
      add(Side::Defence, std::move(info), pos++, kGuidePlayerWins, country_);
      defAmt_ += 1;
    }
    return true;
  }
  if (waitTeam_) {
    GuideTeam back = std::move(*waitTeam_);
    waitTeam_.reset();
    // Withdrawal does not lower the side's count, so the count is the free last place: of 3
    // defenders, the two that stayed hold 1 and 2 and the returning one takes 3.
    setPos(back, static_cast<int>(back.side == Side::Defence ? defAmt_ : atkAmt_));
    teams_[back.dataId] = std::move(back);
    return true;
  }
  if (winTeam_) {
    const auto won = teams_.find(*winTeam_);
    winTeam_.reset();
    if (won == teams_.end()) return true;
    const Side side = won->second.side;
    // The loser was erased from place 1 when the duel was decided, so its whole side moves up by
    // one.
    for (auto& [id, t] : teams_)
      if (t.side != side) setPos(t, t.showPos - 1);
    // A winner with nobody behind it keeps place 1 and fights on. Otherwise it steps out for one
    // step and its side closes up.
    if ((side == Side::Defence ? defAmt_ : atkAmt_) > 1) {
      GuideTeam copy = won->second;
      // The copy gets its own table before notDead is set, so the mark stays on the departing
      // team's table and does not come back with the returning one.
      copy.info = copyOf(copy.info);
      setField(won->second.info, "notDead", core::Value(true));
      withdrawn_.insert(copy.dataId);
      teams_.erase(won);
      waitTeam_ = std::move(copy);
      for (auto& [id, t] : teams_)
        if (t.side == side) setPos(t, t.showPos - 1);
    }
    return true;
  }
  if (!battleEndTime_) {
    // Every step in a catch-up call shares one now, so a duel cannot start and end in the same
    // call. Started at 100 it ends at 103: a step at 102 changes nothing, one at 104 decides it.
    battleEndTime_ = now + kGuideDuelSeconds;
    return true;
  }
  if (now < *battleEndTime_) return false;
  battleEndTime_.reset();
  const std::optional<double> atk = front(Side::Attack), def = front(Side::Defence);
  if (atk && def) {
    GuideTeam& d = teams_[*def];
    // An allowance of 1 beats one attacker and drops to 0, so the next duel is lost.
    if (d.canWinAmt > 0) {
      d.canWinAmt -= 1;
      setField(d.info, "canWinAmt", core::Value(d.canWinAmt));
      if (!alreadyDispatchOpt_) {
        alreadyDispatchOpt_ = true;
        out.dispatchOpt = true;
      }
      // The withdrawn mark outlives a winner's return, so it must go when the team is beaten;
      // otherwise the redraw would take the death for a withdrawal.
      withdrawn_.erase(*atk);
      teams_.erase(*atk);
      atkAmt_ -= 1;
      winTeam_ = *def;
    } else {
      defAmt_ -= 1;
      withdrawn_.erase(*def);
      teams_.erase(*def);
      winTeam_ = *atk;
    }
  }
  // Checked whenever a duel timer runs out, even with no pair at the front, so later timers with
  // no attackers left ask for further sends.
  if (atkAmt_ == 0) out.sendEnd += 1;
  return true;
}

// ---- the sprites ----

std::vector<GuideOrder> GuideField::redraw(const GuideBattle& battle, double now) {
  std::vector<GuideOrder> out;
  const auto& teams = battle.teams();
  auto order = [](GuideOrder::Kind kind, double team, Side side, int marker) {
    GuideOrder o;
    o.kind = kind, o.team = team, o.side = side, o.marker = marker;
    return o;
  };
  if (!placed_) {
    placed_ = true;
    for (const auto& [id, t] : teams) {
      if (t.showPos < 1 || t.showPos > kQueuePlaces) continue;
      (t.side == Side::Attack ? atk_ : def_)[t.showPos] = id;
      out.push_back(order(GuideOrder::Kind::Place, id, t.side, t.showPos));
    }
    return out;
  }
  // Both counts are taken before either pass, because the attackers' pass can already erase
  // sprites that the defenders' pass needs counted.
  const std::size_t atkCount = atk_.size(), defCount = def_.size();
  sidePass(Side::Attack, battle, defCount, now, out);
  sidePass(Side::Defence, battle, atkCount, now, out);
  for (const auto& [id, t] : teams) {
    if (t.showPos < 1 || t.showPos > kQueuePlaces) continue;
    std::map<int, double>& views = t.side == Side::Attack ? atk_ : def_;
    if (views.count(t.showPos)) continue;
    // A sprite still waiting for its place is not doubled.
    bool shown = false;
    for (const auto& [slot, team] : views) shown = shown || team == id;
    if (shown) continue;
    views[t.showPos] = id;
    out.push_back(order(GuideOrder::Kind::Enter, id, t.side, t.showPos));
    const std::map<int, double>& delay = t.side == Side::Attack ? atkDelay_ : defDelay_;
    if (const auto d = delay.find(t.showPos); d != delay.end() && d->second > now) {
      GuideOrder w = order(GuideOrder::Kind::Wait, id, t.side, t.showPos);
      w.until = d->second;
      out.push_back(w);
    }
    out.push_back(order(GuideOrder::Kind::Walk, id, t.side, t.showPos));
  }
  return out;
}

void GuideField::sidePass(Side side, const GuideBattle& battle, std::size_t opposite, double now,
                          std::vector<GuideOrder>& out) {
  std::map<int, double>& views = side == Side::Attack ? atk_ : def_;
  std::map<int, double>& delay = side == Side::Attack ? atkDelay_ : defDelay_;
  const std::map<int, double>& other = side == Side::Attack ? def_ : atk_;
  const auto& teams = battle.teams();
  // Slots are looked up afresh since the loop changes the map. Going upwards frees slot 1 before
  // slot 2 is examined, so a whole queue can move up in one redraw.
  for (int slot = 1; slot <= kQueuePlaces; ++slot) {
    const auto reg = views.find(slot);
    if (reg == views.end()) continue;
    const double id = reg->second;
    const auto team = teams.find(id);
    if (team == teams.end()) {
      views.erase(reg);
      delay[slot] = now + kGuideWalkSeconds;
      GuideOrder dead;
      dead.kind = GuideOrder::Kind::Dead, dead.team = id, dead.side = side, dead.marker = slot;
      out.push_back(dead);
      // The facing sprite turns about only after a real defeat, and only if its team is at place 1
      // and its side had more than one sprite when the redraw began.
      if (battle.withdrawn(id)) continue;
      const auto facing = other.find(slot);
      if (facing == other.end()) continue;
      const auto ft = teams.find(facing->second);
      if (ft == teams.end() || ft->second.showPos != 1 || opposite <= 1) continue;
      GuideOrder back;
      back.kind = GuideOrder::Kind::Back, back.team = facing->second;
      back.side = side == Side::Attack ? Side::Defence : Side::Attack, back.marker = slot;
      out.push_back(back);
      continue;
    }
    const int to = team->second.showPos;
    // If the target slot is still taken the sprite stays registered where it is, and the next
    // redraw tries again.
    if (to == slot || to < 1 || to > kQueuePlaces || views.count(to)) continue;
    const auto d = delay.find(to);
    if (d != delay.end() && d->second > now) {
      GuideOrder w;
      w.kind = GuideOrder::Kind::Wait, w.team = id, w.side = side, w.marker = to, w.until = d->second;
      out.push_back(w);
    }
    // The target's vacate time passes down the queue, even when already past. If slot 1 empties at
    // 10, its time is 11.5, and slots 2 and 3 take over 11.5 as their teams move up.
    delay[slot] = d != delay.end() ? d->second : now + kGuideWalkSeconds;
    views.erase(slot);
    views[to] = id;
    GuideOrder walk;
    walk.kind = GuideOrder::Kind::Walk, walk.team = id, walk.side = side, walk.marker = to, walk.from = slot;
    out.push_back(walk);
  }
}

}  // namespace citybattle
