#pragma once
// The rules of a map monster's hint: whether the player has killed it,
// whether the first-kill rewards apply, the kills left today under its
// kill-limit template (shared by every monster naming that template),
// whether it may be fought and swept; which reward list shows, an item's
// random range as text, and how the reward boxes flow in rows.

#include <optional>
#include <string>
#include <vector>

#include "core/value.hpp"

namespace app {
class MyApp;
}

namespace worldmap {

struct MonsterRules {
  bool killed = false;     // a "mapMonster" record of the building exists
  bool firstKill = false;  // not killed and the template has a firstDropList
  bool hasEnemy = false;   // monsterId above 0
  bool limited = false;    // param above 0 names a kill-limit template
  double left = 0;         // kills left today, never below 0 (limited only)
  bool fightAllowed = false;
  bool canSweep = false;  // killed and the record's isCanSaoDang is 1
};

// From the building template, the player's "mapMonster" record of it (nil
// when none), the kill-limit template (nil when missing), the
// "mapMonsterLimit" record of that template (nil when none) and the server
// time: a count made on an earlier server day counts as 0 kills.
MonsterRules monsterRules(const core::Value& tmpl, const core::Value& killRecord, const core::Value& limitTmpl,
                          const core::Value& limitRecord, double now);
// The same over the player's records and the building manager's templates.
MonsterRules monsterRulesOf(app::MyApp& app, const core::Value& tmpl, double now);

// Kills left today under a kill-limit template (nil: none), never below 0;
// the count of the template's record (nil: none) counts only on the server
// day of its refreshTime.
double killsLeftToday(const core::Value& limitTmpl, const core::Value& limitRecord, double now);

// firstDropList on a first kill, else dropList; nil when that list is absent.
core::Value shownDrops(const core::Value& tmpl, const MonsterRules& rules);

// "amount ~ amount+randamount" for an item (type 4) with randamount above 0;
// nothing for every other entry, which shows its plain amount.
std::optional<std::string> dropRangeText(const core::Value& entry);

// Left-to-right flow of boxes 12 apart; a box that would pass width (with
// the gap) starts a new row at the left, lower by the tallest box met so
// far plus 5. A box alone in its row never wraps. y is 0 for the first row
// and negative below it.
struct FlowBox {
  double width = 0, height = 0;
};
struct FlowPlace {
  double x = 0, y = 0;
};
inline constexpr double kDropGap = 12;
inline constexpr double kDropRowGap = 5;
std::vector<FlowPlace> flowDrops(const std::vector<FlowBox>& boxes, double width);

}  // namespace worldmap
