#pragma once
// The result screen's arithmetic, apart from its nodes: which teams share a
// loss row and whose side the player is on, what the church protection
// saved, how counts read, which rewards are shown in which order, where the
// hero and reward cells stand and how an experience bar fills.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/models/drop/droplist.hpp"
#include "core/value.hpp"

namespace combat {
class CombatField;
class CombatTeam;
}  // namespace combat

namespace combatresult {

// "1000", "1.0K" above a thousand, "1.2M" above a million.
std::string FormatCount(double count);

// Of lost soldiers, how many stay lost and how many protection saved: the
// share in thousandths first, rounded down, then the flat count, never
// below none.
struct ChurchSave {
  double stillLost = 0;
  double saved = 0;
};
ChurchSave ChurchProtect(double lost, double protPercent, double protVal);

// One loss row: the attacking and defending team of one place (either may
// be missing), the player's side (true attacker, false defender, none
// neither) and the protection it gets.
struct LossRow {
  std::shared_ptr<combat::CombatTeam> atk, def;
  std::optional<bool> isAttack;
  double protPercent = 0;
  double protVal = 0;
};
// The church's share for a battle source and the player's side.
using ProtectSource = std::function<double(double source, std::optional<bool> isAttack)>;
std::vector<LossRow> LossRows(const combat::CombatField& field, const core::Value& playerId,
                              const ProtectSource& protectSource);

// One shown stack of a block: its head icon and a count.
struct StackCount {
  std::string icon;
  double count = 0;
};
// The stacks of a team that lost soldiers, in stack order, with the loss.
std::vector<StackCount> TeamLosses(const combat::CombatTeam& team);
// The protected team's stacks that protection saved soldiers of, with the
// saved count; stacks above the level cap are not protected.
std::vector<StackCount> ChurchSaves(const combat::CombatTeam& team, double protPercent, double protVal,
                                    double levelCap);

// The reward page's list: player experience, then the drops of the shown
// types, in display order.
std::vector<drop::Drop> RewardList(const core::Value& reward);
bool IsShownDrop(double type);

// Hero cells stand 149 apart around the middle, one place per attacking
// team (skipped teams keep theirs).
inline constexpr double kHeroCellWidth = 149;
inline constexpr double kHeroCellHeight = 200;
double HeroCellX(int index, int teams);
// Reward cells start one after another, 5/60 s apart.
double DropShowDelay(int index);

// The experience bar of a hero cell: a target percent that the bar reaches
// in 25 frames, shown at least at 16 percent once it moves; no target (a
// level without experience table, or one whose maximum is 0) keeps it
// hidden.
class ExpBar {
 public:
  static std::optional<double> Target(double exp, std::optional<double> levelMax);
  explicit ExpBar(std::optional<double> target) : target_(target.value_or(0)) {}
  // One frame: the percent to show, or nothing while the bar stays as it is.
  std::optional<double> Step();
  double target() const { return target_; }

 private:
  double target_ = 0;
  double current_ = 0;
};

}  // namespace combatresult
