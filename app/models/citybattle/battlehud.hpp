#pragma once
// What the inner battle's HUD and team figures show, as answers over the
// records: the two sides' flags and names, which action button stands,
// where each of the player's teams is in this battle, the contribution
// panel, the holy line's texts, and a team figure's marks (hero skeleton,
// name, country tag and colours).

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/value.hpp"

namespace citybattle {

inline constexpr const char* kNoFlag = "nation/flag0";
inline constexpr const char* kMonsterAttack = "怪物攻城";
inline constexpr const char* kDarkGuard = "黑暗守军";
inline constexpr const char* kTutorialNoLeave = "引导战斗无法退出";
inline constexpr double kTutorialCity = 3002;
inline constexpr const char* kCityRankView = "war.uiwarbattlerank";
inline constexpr const char* kCapitalRankView = "war.warrank.uirankingdie";

using CountryName = std::function<std::string(double countryId)>;

struct SideHead {
  std::string flag;
  std::string name;
  bool operator==(const SideHead&) const = default;
};

// The defenders' head: "nation/flag" + the owner, or no flag and the dark
// guard for a city nobody holds.
SideHead defenderHead(double owner, const CountryName& nameOf);
// The attackers' head from the attackCountry bits: the first country's
// flag, its name alone or "{1}等{2}个国家" with the count as a Chinese
// numeral; no flag and the monster attack without attackers.
SideHead attackerHead(const core::Value& attackCountry, const CountryName& nameOf);

// The close button stays during the tutorial battle of its city.
bool closeRefused(bool inTutorial, double cityId);

enum class ActionButton { Attack, Defend };
ActionButton actionButton(double owner, double ownCountry);

// One row of the team strip.
struct StripRow {
  enum class Kind { Empty, InBattle, Marching } kind = Kind::Empty;
  std::string status;  // "战斗中", "等待中", "队列中", "行军中"
  double arrival = 0;  // Marching: server time it arrives
};
// The row of a team from its "wararmy" record (none: empty) and its
// "warbattleteam" record in this city (none when it has none).
StripRow stripRow(const core::Value* army, const core::Value* battleTeam, double cityId);

// The contribution panel shows off the owner's side in a big city only.
bool devotePanelShown(double owner, double ownCountry, bool bigCity);

// A city's marks in every battle scene: of the layout's lists ndCityBuff
// and ndCityStatus, numbered from 1, only the entry whose number equals
// the value shows (the template's buffType, the "warcity" status).
bool cityMarkShown(std::size_t number, double value);
// The rank button's dialog: the capital ranking when the noted defending
// country's homeCity is this city.
std::string rankView(double defHomeCity, double cityId);

// The holy line's score and rank texts; "无" for both at score 0.
struct HolyTexts {
  std::string score;
  std::string rank;
};
HolyTexts holyTexts(double score, double rank);

// The script error of a strip team whose hero record is missing.
std::string missingHeroError(double heroId);

// ---- a team figure's marks ----

struct Rgb8 {
  int r = 255, g = 255, b = 255;
  bool operator==(const Rgb8&) const = default;
};
inline constexpr Rgb8 kFriendName{0x28, 0xEE, 0x28};
inline constexpr Rgb8 kFriendTag{0x1E, 0x90, 0xFF};
inline constexpr Rgb8 kWhite{255, 255, 255};

struct TeamMarks {
  std::string heroSkeleton;
  std::string name;
  std::string tag;  // "[" + the country name's first character + "]"
  Rgb8 nameColour;
  Rgb8 tagColour;
};

struct TeamFacts {
  std::string ownName;   // the team's own name; empty for none
  std::string heroName;  // the hero template's
  double heroResId = 0;
  bool heroSkeletonExists = false;
  std::string countryName;
  bool shadow = false;  // a shadow team (shadowDsArmyId above 0)
  bool ownTeam = false;
  bool ownCountry = false;
};
TeamMarks teamMarks(const TeamFacts& facts);

// Whether a team is the player's or of the player's country.
bool friendlyTeam(double armyPlayerId, double teamCountry, double playerId, std::optional<double> ownCountry);

// The hint list of a team built from a team template: one team with its
// soldiers under "npcteamsoldier" by list place (amount = count).
core::Value templateHintTeams(const core::Value& team, double heroTmplId);

}  // namespace citybattle
