#pragma once
// The rules of the city-gate siege as answers over numbers: where a queue
// place stands, which queue places and ground tiles the screen shows, which
// screens the server is asked for, the wall's shown durability that never
// rises, how the siege ends, the own slots' raid control, the garrison
// drawn from the template, and the volley's wall shake. The scene draws
// the answers.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/models/citybattle/battlehud.hpp"
#include "core/value.hpp"

namespace citybattle {

inline constexpr const char* kGateFallen = "城门被攻破,进入城内战!";
inline constexpr const char* kRaidDevote = "贡献+{1}";
inline constexpr int kGarrisonMax = 3;
inline constexpr int kQueueRows = 3;
inline constexpr double kScrollRight = 600;
inline constexpr double kScrollColumn = 235;

// Queue place p (from 1): its column (0 at the gate) and row (0 to 2).
struct QueueCell {
  int column = 0;
  int row = 0;
};
QueueCell queueCell(int place);

// The queue places shown for the field's visible range [left, right]
// (coordinates of the field), with A the x of attack place 1 and W the
// column spacing; empty (first > last) when W is not above 0.
struct PlaceRange {
  int first = 1;
  int last = 0;
};
PlaceRange shownPlaces(double a, double w, double left, double right);

// The scroller's left bound for posamount places: 235 per column, at least
// two columns, plus one.
double scrollLeftBound(double posamount);

// The attack ground tiles: the first tile column under the screen's right
// edge and how many tiles from there are shown (at most count).
struct TileCover {
  int first = 0;
  int shown = 0;
};
TileCover attackTiles(double x, double b, double left, double right, int count);

// The screens wanted with the screen centre at c (coordinates of the
// field): S, and S + 1 while more teams attack than one screen holds.
std::set<int> wantedScreens(double a, double w, double c, double attackAmt, double screennum);

// The attackers' head from attackCountry: a bit set whose lowest bit
// names the main country (bit k: country k + 1, countries 1 to 6); no such
// bit is a monster siege.
SideHead gateAttackerHead(const core::Value& attackCountry, const CountryName& nameOf);

// The durability shown on the wall: the city's first durability, then
// only lower values. A raid being played holds back one raid's loss.
class ShownWall {
 public:
  // The loss to float now, if any.
  std::optional<double> update(double durable, bool raidPlaying, double reducedurable);
  std::optional<double> shown() const { return last_; }

 private:
  std::optional<double> last_;
};
// The bar's percent: ceil(shown * 100 / full); 0 for a wall without full.
double wallBarPercent(double shown, double full);

// What a vanished gate record means: the gate fell (shown durability at 0
// or below), the siege ended with the wall standing (the city's durability
// above 0), or nothing is decided yet (a raid still holds the loss back).
enum class GateEnd { Running, Fallen, Standing };
GateEnd gateEnd(bool recordThere, double shownDurable, double cityDurable);

// A slot's raid control. isAuto: the "warcityIsAuto" record's value, none
// without a record.
struct RaidControl {
  bool shown = false;
  bool cooldown = false;  // count-down shown, the button inert
};
RaidControl raidControl(bool inGateBattle, std::optional<double> isAuto, bool inCooldown, double isInQueue);
// The auto raid's tick: hidden only by isAuto 0.
bool autoTickShown(std::optional<double> isAuto);

// A slot's status text: at place 1 "战斗中", at another "等待战斗中",
// no battle team "队列中"; marching "行军中".
std::string slotStatus(std::optional<double> battlePlace, bool marching);

// The garrison's team template ids from the entries {teamId, amount} in
// list order, each amount times, at most three.
std::vector<double> garrisonTeams(const core::Value& entries);
// The garrison entries for oreLevel: the template's army list by level when
// the template holds one, else the city's garrison table.
core::Value garrisonEntries(const core::Value& warMapTmpl, double oreLevel, const core::Value& cityArmyTable);

// The volley's wall shake: hits add up; a count above 5 plays "effect2",
// 1 to 5 "effect1", either resetting the count; nothing counted plays the
// default "animation". "effect1" never cuts into a running "effect2".
class WallRock {
 public:
  // The animation to start now, none to leave the running one be.
  std::optional<std::string> add(int amount, const std::optional<std::string>& running);
  int count() const { return count_; }

 private:
  int count_ = 0;
};

}  // namespace citybattle
