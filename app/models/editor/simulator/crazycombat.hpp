#pragma once
// The automatic sweep of the simulator page: a numbered family of teams
// made from the work folder's heroes, skills (those with a book) and
// soldiers, every pair of numbers fought once headless, the lower number
// attacking, a few battles per frame until the clock's second changes. The
// first failure (an error, a round ended by the time limit) is replayed
// with the full log and ends the sweep with its index and seed.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/value.hpp"

namespace app {
class MyApp;
}

namespace editor {

class CombatSimulator;

// A team object: the fields the steps move.
struct TeamObj {
  std::optional<double> heroLv, heroStarIdx, heroIdx, skillAmt, skillIdx, skillLvIdx, soldierIdx, soldierLvIdx,
      soldierStar;
  core::Value heroTmpl;
  std::vector<core::Value> skillAry;    // skill templates (records)
  std::vector<core::Value> soldierAry;  // soldier templates
};

struct CrazyStep {
  std::string name;
  // Moves its fields on and answers true; past the last value clears them
  // and answers false; on cleared fields sets the first value.
  std::function<bool(TeamObj&)> iter;
  int totleAmt = 0;
};

struct CrazyGroup {
  std::string name;
  std::vector<CrazyStep> grp;
  int totleAmt = 0;
};

struct CrazySlot {
  TeamObj teamObj;
  std::map<std::string, int> iterCount;
  int curCount = 0;
};

// The template lists of the work folder and the groups over them.
struct CrazyLists {
  std::vector<core::Value> heroes, skills, soldiers;
};

struct CrazyCombat {
  CrazyLists lists;
  std::vector<CrazyGroup> groups;
  CrazySlot atk, def;
  int total = 0;  // T, the number of team numbers
  int completeCount = 0, allCount = 0;
  double startTime = 0, lastShow = 0;
};

// The battle team record of a team object, or nothing without a stack.
core::Value buildCombatTeam(app::MyApp& app, const TeamObj& t);

// The work folder's hero, skill (with a book) and soldier lists and the
// groups over them; raises for a listed record that cannot be read.
void loadSweep(app::MyApp& app, CrazyCombat& c);
// Counts the groups' states and the team numbers, and starts at the first
// pair (1 against 2) at time now.
void startSweep(app::MyApp& app, CrazyCombat& c, double now);
// A setting read as a whole number: empty, absent or not a number is 0.
double settingNumber(const core::Value& v);
// The seed of the next battle: the seed setting, or one drawn for each
// battle when it is none or 0.
std::int32_t sweepSeed(const CombatSimulator& sim);
// The pair's battle on the simulator's field, headless with the seed. An
// error or a round ended by the time limit is logged, the battle replayed
// with the full log, and answered false.
bool fightPair(app::MyApp& app, CombatSimulator& sim, CrazyCombat& c, std::int32_t seed);
// The next pair (the lower number attacking); false after the last.
bool nextPair(CrazyCombat& c);

// The k-th pick of a list of n for index i: the indexes (1-based) of up to
// limit picks, the first always i (the pick rule of skills and soldiers).
std::vector<int> pickIndexes(int n, int i, int limit);
// The state (1..G) that team number c of T stands at in a group of G.
int groupState(int c, int T, int G);

}  // namespace editor
