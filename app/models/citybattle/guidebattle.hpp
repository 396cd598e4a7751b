#pragma once
// The war tutorial's battle, played by the client alone: a queue of
// computer attackers against one computer defender, joined by every usable
// team of the player's once the server has set the start time. Steps fall
// due every 2 s of server time after the start; each applies the first
// rule that fits (return a withdrawn winner to the back, move the queues
// after a win, start a duel, decide it by the defenders' allowance of
// wins). GuideField turns the queues into orders for the team sprites, with
// per-slot vacate times on the local clock. The scene draws; this decides.

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/models/citybattle/records.hpp"
#include "core/value.hpp"

namespace citybattle {

inline constexpr double kGuideStepSeconds = 2;
inline constexpr double kGuideDuelSeconds = 3;
inline constexpr double kGuidePlayerWins = 999999;
inline constexpr double kGuideWalkSeconds = 1.5;  // walks, fade-outs and vacate times
inline constexpr int kGuideEntryMarker = 7;

struct GuideTeam {
  double dataId = 0;
  Side side = Side::Attack;
  int showPos = 0;
  double canWinAmt = 0;  // defenders: duels it will still win
  core::Value info;      // the battle team table the sprite reads (showPos kept in step)
};

class GuideBattle {
 public:
  struct TickResult {
    bool redraw = false;
    bool dispatchOpt = false;  // the first defender win: run the list
    int sendEnd = 0;           // WarGuide_End sends due
    long long steps = 0;       // steps this call ran
  };
  // The player's usable battle teams, in ascending team id.
  using PlayerTeams = std::function<std::vector<core::Value>()>;

  // country: the player's, which every defender carries.
  explicit GuideBattle(double country = 0) : country_(country) {}

  // A computer team: the next dataId, the next place on its side; a
  // defender wins once.
  void addComputer(Side side, core::Value info);
  // Starts the step count: npcAmt is the number of attackers built.
  void ready() { npcAmt_ = atkAmt_; }

  // One call of the step clock at server time now; start is the record's
  // time (none: no record). A catch-up stops at the first step that changes
  // nothing: every later step of the call would see the same state and time.
  TickResult tick(std::optional<double> start, double now, const PlayerTeams& players);

  const std::map<double, GuideTeam>& teams() const { return teams_; }
  // Whether the team that left under dataId was withdrawn rather than beaten.
  bool withdrawn(double dataId) const { return withdrawn_.count(dataId) > 0; }
  double atkAmt() const { return atkAmt_; }
  double defAmt() const { return defAmt_; }
  double npcAmt() const { return npcAmt_; }
  void resultOpened() { npcAmt_ = 0; }
  double nextTick() const { return tick_; }
  std::optional<double> battleEndTime() const { return battleEndTime_; }
  bool waiting() const { return waitTeam_.has_value(); }
  std::optional<double> winTeam() const { return winTeam_; }
  bool dispatched() const { return alreadyDispatchOpt_; }
  // Attackers remain and no defender is left: no duel can ever be fought.
  bool stranded() const { return atkAmt_ > 0 && defAmt_ <= 0; }

 private:
  // False when the step changed nothing (a duel still running).
  bool step(double now, const PlayerTeams& players, TickResult& out);
  void add(Side side, core::Value info, int showPos, double canWin, double countryId);
  void setPos(GuideTeam& t, int pos);
  std::optional<double> front(Side side) const;

  std::map<double, GuideTeam> teams_;
  std::set<double> withdrawn_;
  double nextId_ = 1;
  double country_ = 0;
  double atkAmt_ = 0, defAmt_ = 0, npcAmt_ = 0;
  double tick_ = 0;
  std::optional<double> winTeam_;
  std::optional<GuideTeam> waitTeam_;
  std::optional<double> battleEndTime_;
  bool alreadyDispatchOpt_ = false;
};

// Orders for the sprites of one redraw.
struct GuideOrder {
  enum class Kind {
    Place,  // a new sprite straight at its marker (first redraw)
    Enter,  // a new sprite at the entry marker, registered at marker
    Wait,   // queue a wait until the local time until (none left: go on)
    Walk,   // queue a 1.5 s walk to marker (from: the slot it left, 0 new)
    Dead,   // queue the 1.5 s fade-out; the sprite leaves the registry
    Back,   // queue the turn about on the sprite at marker
  };
  Kind kind = Kind::Place;
  double team = 0;
  Side side = Side::Attack;
  int marker = 0;
  int from = 0;
  double until = 0;
  bool operator==(const GuideOrder&) const = default;
};

class GuideField {
 public:
  // The orders at local time now: the first redraw places every team with
  // a slot; later ones compare each registered sprite with the queues.
  // Teams placed beyond the tracked slots get a sprite once they reach 6.
  std::vector<GuideOrder> redraw(const GuideBattle& battle, double now);

  // Team ids by slot; vacate times by slot.
  const std::map<int, double>& views(Side side) const { return side == Side::Attack ? atk_ : def_; }
  const std::map<int, double>& vacating(Side side) const { return side == Side::Attack ? atkDelay_ : defDelay_; }
  bool placed() const { return placed_; }

 private:
  void sidePass(Side side, const GuideBattle& battle, std::size_t opposite, double now, std::vector<GuideOrder>& out);

  bool placed_ = false;
  std::map<int, double> atk_, def_;
  std::map<int, double> atkDelay_, defDelay_;
};

}  // namespace citybattle
