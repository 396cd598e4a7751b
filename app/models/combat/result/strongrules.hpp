#pragma once
// The become-stronger advice: which entries of the advice table a player
// sees for one half of the comparison, in which order and which are
// recommended; and which text the after-defeat dialog shows.

#include <array>
#include <optional>
#include <vector>

namespace combatresult {

// What the list needs of one advice entry, its rules already run.
struct AdviceEntry {
  int index = 0;  // place in the table, from 1
  double level = 0;
  bool isSoldier = false;
  bool isHero = false;
  std::optional<int> valueType;  // comparison item 1..6
  bool hidden = false;           // its notVisible rule gave true
};
struct ShownAdvice {
  int index = 0;
  bool recommended = false;
};
// type 1 soldiers, 2 hero; values by item order 1..6 (index 0 unused).
using ItemValues = std::array<std::optional<double>, 7>;
std::vector<ShownAdvice> AdviceList(const std::vector<AdviceEntry>& entries, int type, double playerLevel,
                                    const ItemValues& own, const ItemValues& enemy);

// The after-defeat text: 1 when the own power is at least 0.8 of the
// enemy's, else 2. An enemy of 0 is beaten by any own power and level with
// none, decided without dividing.
int AfterDefeatText(double ownTotal, double enemyTotal);

}  // namespace combatresult
