#pragma once
// What the preparation dialogs share: the player's teams by position and
// the idle test, battle teams of own teams, the forecast of a power
// ratio, the cost row and its test, and giving the current battle up.

#include <optional>
#include <string>
#include <vector>

#include "app/models/combat/field/fieldrecords.hpp"
#include "core/object.hpp"
#include "core/value.hpp"
#include "engine/node.hpp"

namespace app {
class MyApp;
}
namespace combat {
class CombatManager;
}

namespace combatprepare {

constexpr const char* kPickerView = "combat.uiteamselect";
constexpr const char* kContrastView = "combat.uicombatcontrast";
constexpr const char* kHintSoldier = "hint.hintsoldier";
constexpr const char* kForecastKey = "战斗预测";
constexpr const char* kNoTeamChosen = "没有选择参战的队伍！";
constexpr const char* kNoSoldiers = "该部队没有士兵，请补兵后方可战斗";
constexpr const char* kTeamBusy = "该队伍正忙！";
constexpr const char* kNoIdleTeam = "没有空闲的队伍";
constexpr int kHintRight = 2;

using Record = core::Ref<core::HostObject>;

// A team is idle when the low byte of its status is 0; a status that is
// not a whole int is no known state, so not idle.
bool isIdle(const core::Value& team);
// Every "team" record of the player by pos upward (ties by record id).
std::vector<Record> teamsByPos(app::MyApp& app);
Record record(app::MyApp& app, const char* tag, double dataId);
// The "hero" record a team names, or null.
Record heroOfTeam(app::MyApp& app, const core::Value& team);
// The player's "soldier" record of the kind, or null.
Record ownSoldier(app::MyApp& app, double tmplId);
// GetTeamInfoByData of the battle team manager: none without the manager,
// the team or a stack with soldiers.
core::Value teamInfoOf(app::MyApp& app, double teamId);
// The command of the hero (its soldier cap), 0 without one.
double heroCommand(app::MyApp& app, const core::Value& hero);
double teamFightPower(app::MyApp& app, double teamId);

// Own power over the enemy's: with an enemy of 0, +inf when own power is
// above 0 and 1 when both are 0, so no NaN reaches the language function.
double powerRatio(double own, double enemy);
struct Forecast {
  std::string text;
  std::optional<std::string> warning;
};
// The language function "战斗预测" of the ratio: a text, or a list of the
// text and a warning. Without the entry the key itself and no warning.
Forecast forecast(double ratio);

using combat::records::heroDisplay;
using combat::records::heroRecord;
using combat::records::stackOf;
using combat::records::templateId;

// The power through the label's layout text ("{1}").
void setPower(engine::Node* label, double power);

// {type, amount} costs: one cell under holder per cost above 0, centred,
// drawn by the cost manager (red when the player cannot pay).
std::vector<core::Ref<engine::Node>> buildCostRow(app::MyApp& app, engine::Node& holder,
                                                  const std::vector<core::Value>& costs);
// Every cost, those of 0 included, tested with its hint: false at the first
// the player cannot pay.
bool checkCosts(app::MyApp& app, const std::vector<core::Value>& costs);
// The current battle of the battle manager given up as not started; false
// without a current battle.
bool giveUpCurrent(app::MyApp& app);

core::Value listValue(const std::vector<core::Value>& items);
void toast(const char* text);

}  // namespace combatprepare
