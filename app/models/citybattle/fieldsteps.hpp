#pragma once
// The inner battle field's pacing: the steps recorded from a city's
// "warcitybattle" record (front pair and wall), the operations each step
// plays, and the check that starts them in turn against server time in
// whole seconds. Where teams stand for a "move", how the wall reads and the
// drops kept until their fight's result are here too. The scene draws; this
// decides what and when.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/models/citybattle/records.hpp"
#include "app/models/drop/droplist.hpp"
#include "core/value.hpp"

namespace citybattle {

inline constexpr const char* kOpThrowStone = "throwstone";
inline constexpr const char* kOpWarnCombat = "warncombat";
inline constexpr const char* kOpMove = "move";
inline constexpr const char* kOpDoCombat = "docombat";

// Time-outs in server seconds.
inline constexpr double kWarnTimeout = 5;
inline constexpr double kCombatTimeout = 60;
inline constexpr double kThrowTimeout = 5;
inline constexpr double kMoveStayed = 1.5;
inline constexpr double kMoveNew = 0.5;
inline constexpr double kMoveRemoved = 1;
// What an operation's start answers when it cannot start yet.
inline constexpr double kNotYet = -1;

struct FieldStep {
  std::array<double, kQueuePlaces> atk{};  // battle-team ids, 0 = empty
  std::array<double, kQueuePlaces> def{};
  double durable = 0;
  std::deque<std::string> ops;

  double frontAtk() const { return atk[0]; }
  double frontDef() const { return def[0]; }
  // The front attacker stands at the wall: no defender left before it.
  bool atWall() const { return frontAtk() > 0 && !(frontDef() > 0); }
};

// The places and wall of a record; a durable absent or not a number is 0.
FieldStep stepOf(const core::Value& battle);

// A new step only when the front attacker, the front defender or the
// wall's durability changed; places 2 to 6 alone do not count.
bool isNewStep(const FieldStep* last, const FieldStep& next);

// The operations of a new step after the last recorded one.
std::deque<std::string> operationsAfter(const FieldStep* last, const FieldStep& next);

// The step machine of one scene.
class FieldSteps {
 public:
  // Starts an operation of the step (previous: the step played before it,
  // or none) and answers its time-out in seconds, or kNotYet.
  using Start = std::function<double(const std::string& tag, const FieldStep& step, const FieldStep* previous)>;

  enum class Outcome { Nothing, OpenResult };

  // One update with the record found now (none when it is gone) at server
  // time now (whole seconds): records a new step and runs the check. With
  // the held record gone and nothing playing or queued, answers
  // OpenResult once and forgets the record.
  Outcome update(const core::Value* battle, double now, const Start& start);

  // The operation check alone.
  void check(double now, const Start& start);

  // An operation's end report: true when it is the playing one (the scene
  // then updates at once); a late report of another tag changes nothing.
  bool complete(const std::string& tag);

  bool holding() const { return holding_; }
  // Nothing playing and nothing left to play.
  bool idle() const;
  const std::string& playing() const { return playing_; }
  double endTime() const { return endTime_; }
  const std::deque<FieldStep>& queued() const { return steps_; }
  const std::optional<FieldStep>& current() const { return current_; }
  const std::optional<FieldStep>& previous() const { return previous_; }
  const std::optional<FieldStep>& lastRecorded() const { return last_; }

 private:
  std::deque<FieldStep> steps_;
  std::optional<FieldStep> last_, current_, previous_;
  std::string playing_;
  double endTime_ = 0;
  bool holding_ = false;
  bool over_ = false;  // the held record is gone: a fight whose replay never came is let go
};

// ---- "move" ----

struct Spot {
  double x = 0;
  double y = 0;
  bool operator==(const Spot&) const = default;
};

inline constexpr double kBehind = 100;       // new teams walk in from here, defenders wait here
inline constexpr double kJumpDistance = 50;  // a move away from the enemy further than this jumps

// Where the team at place (1 to 6) of its side stands in the step. markers:
// the side's place markers from place 1; atkMarkers: the attackers'
// (their 1-to-2 gap moves attackers forward once no defender is left).
Spot moveTarget(Side side, int place, const FieldStep& step, const std::vector<Spot>& markers,
                const std::vector<Spot>& atkMarkers);

// Whether a team on the field jumps (fades out and in) instead of walking.
bool movesByJump(Side side, int place, const FieldStep& step, double fromX, double toX);

// Where a new team's view starts: kBehind behind its target.
Spot entrySpot(Side side, const Spot& target);

// ---- the wall ----

// The bar's percent of d against full: ceil(d * 100 / full); 0 when full
// is not above 0 or either is not a number.
double wallPercent(double d, double full);
// At or below half of the template's full durability the wall shows broken.
bool wallBroken(double d, double templateDurable);
// The wall skeleton's animations.
std::string wallIdle(bool broken);
std::string wallHit(bool broken, bool crit);

// ---- the ground ----

inline constexpr double kTileWidth = 1024;
inline constexpr const char* kOutsideTile = "combat/map/background/1006.jpg";
inline constexpr const char* kInsideTile = "combat/map/background/1007.jpg";

// The tiles k (at x = k * 1024 in their holder, centred) that cover the
// screen's [left, right] in the field's space; none when first > last.
struct TileRange {
  long first = 0;
  long last = -1;
  bool operator==(const TileRange&) const = default;
};
struct Ground {
  TileRange outside;
  TileRange inside;  // empty without a wall
};
// outX, inX: the holders' x. With a wall the outside ground ends at
// outX + 512 and the inside ground starts at inX - 512; without one the
// outside ground runs across the whole view.
Ground groundTiles(double left, double right, double outX, double inX, bool wall);

// ---- drops ----

// The drops told for teams, shown over them at their fight's result, or on
// arrival when that fight's result is already shown.
class FieldDrops {
 public:
  struct Entry {
    std::vector<drop::Drop> drops;
    double keepWin = 0;
  };
  // Keeps an arrival (replacing an earlier one) and answers the id to show
  // now, when it is a side of the last fight shown and not yet shown again.
  std::optional<double> arrive(double teamId, Entry entry);
  // A fight's result: both front ids to show now.
  std::array<double, 2> result(double atk, double def);
  // The entry of an id, taken out; none without one.
  std::optional<Entry> take(double teamId);

 private:
  std::map<double, Entry> stored_;
  double lastAtk_ = 0, lastDef_ = 0;
};

}  // namespace citybattle
