#pragma once
// The choreography of the battle inside the walls after the gate fell: at
// each refresh, where every team sprite stands is compared with the place
// its "warbattleteam" row now gives, and the difference becomes orders for
// the sprites (walk, teleport, wait, retreat, fade-out, wall strike). Per
// place deadlines on the local process clock keep a place free until its
// last holder has gone; the wall's durabilities wait in a queue that the
// strikes play out one change at a time. The scene draws; this decides.
// The watch of single fights paces its playback here too.

#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <vector>

#include "app/models/citybattle/records.hpp"

namespace citybattle {

inline constexpr double kGateWalkTime = 2;  // walks and teleports
inline constexpr double kGateDeadTime = 1;  // a killed team's fade, and the deadlines' unit
inline constexpr int kGateEntryMarker = 7;  // new teams walk in from here

// A "warbattleteam" row as the refresh reads it.
struct GateRow {
  double id = 0;
  Side side = Side::Attack;
  int place = 0;  // battlePos: 0 off the field, 1 the front
};

struct GateOrder {
  enum class Kind {
    Place,     // a new sprite straight at marker (first placement)
    Enter,     // a new sprite at the entry marker, stored under marker
    Wait,      // queue a wait of seconds
    Walk,      // queue a walk to marker in seconds
    Teleport,  // queue a teleport to marker in seconds
    Dead,      // queue a fade-out of seconds; the sprite leaves the maps
    Leave,     // queue the retreat; the sprite leaves the maps
    Strike,    // queue the catapult throw then the retreat; the sprite leaves the maps
  };
  Kind kind = Kind::Place;
  double team = 0;
  Side side = Side::Attack;
  int marker = 0;
  double seconds = 0;
  std::optional<double> reduction;  // a strike's durability change
  bool operator==(const GateOrder&) const = default;
};

class GateField {
 public:
  // The wall's durability at the scene's creation starts the queue.
  explicit GateField(double durable) : durables_{durable} {}

  // A "warcity" change: its durable joins the queue when it differs from
  // the last one queued.
  void cityDurable(double durable);
  // The durability on display (the queue's first value).
  double shownDurable() const { return durables_.front(); }
  std::size_t queuedDurables() const { return durables_.size(); }
  // The oldest change: first minus second, the first dropped; none while
  // only the shown value is queued.
  std::optional<double> takeChange();

  // One refresh at local time now: the first placement while nothing is
  // placed, else the change pass (attackers, defenders, then new teams).
  // wall: the city has one (template durable not 0).
  std::vector<GateOrder> refresh(const std::vector<GateRow>& rows, double attackAmt, double defenceAmt, bool wall,
                                 double now);
  // A new battle in the same scene: the sprite maps go (deadlines and the
  // durability queue stay).
  void newBattle() { placed_ = false, atk_.clear(), def_.clear(); }

  bool placed() const { return placed_; }
  // Team ids by place.
  const std::map<int, double>& views(Side side) const { return side == Side::Attack ? atk_ : def_; }
  const std::map<int, double>& deadlines(Side side) const { return side == Side::Attack ? atkDelay_ : defDelay_; }

 private:
  void sidePass(Side side, std::map<double, GateRow>& rows, double opposing, bool wall, double now,
                std::vector<GateOrder>& out);

  std::deque<double> durables_;
  bool placed_ = false;
  std::map<int, double> atk_, def_;
  std::map<int, double> atkDelay_, defDelay_;
};

// The watch of single fights: the battle seconds played, from the whole
// milliseconds of the finished fights and the seconds of the current one.
double watchPlayedSeconds(double finishedMs, double currentSeconds);
// The playback speed after a frame: 4 when below 4 and more than 8 s behind
// the server or another replay waits; back to 1 from 4 once less than 5 s
// behind with none waiting; otherwise unchanged. scale 0 reads as never set (1).
double watchTimeScale(double scale, double realTime, double played, bool replayWaiting);

}  // namespace citybattle
