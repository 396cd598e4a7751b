#pragma once
// The rules of the nation panel: which tab opens and why one is locked,
// what the country needs for its next level, the player's fiefs with their
// race bonuses and hourly income, who may edit the announcement, the
// country feed with its time separators, help-all, the chat badge and the
// war chariots. Each reads the mirror and the war tables and draws nothing;
// the nation views ask and draw.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/value.hpp"

namespace app {
class MyApp;
}

namespace nation {

// ---- the panel's tabs

inline constexpr int kTabCount = 8;
inline constexpr int kMineTab = 1, kWorkTab = 2, kCommunicateTab = 3, kShopTab = 4, kCarTab = 5, kWarshopTab = 8;
// The shop type tab 4 shows.
inline constexpr int kCountryShopType = 2;
// Function ids of the tutorial's unlocks.
inline constexpr int FuncDef_CountryShop = 12;
inline constexpr int FuncDef_CountryWarShop = 13;
inline constexpr const char* kNoEmbassy = "需要1级大使馆";
inline constexpr const char* kTitleTooLow = "需要爵位{1}开启";
inline constexpr const char* kNeedQuest = "需要任务开启";

// 1 to 8 as given; anything else (nothing, 0, 9, a text) is tab 1.
int chosenTab(const core::Value& arg);
// The player's "warjoiner" record, or nothing.
core::Value myJoiner(app::MyApp& app);
bool embassyBuilt(app::MyApp& app);
// A war record whose title reaches the chariots' level.
bool chariotsOpen(app::MyApp& app);
// The toast of tab 5 while locked: the title of the opening level by name,
// empty without that title.
std::string chariotLockText(app::MyApp& app);

// ---- the my-country tab

struct NextLevel {
  bool top = false;  // no row for the next level
  double force = 0;
  bool forceMet = false;
  double cityLv = 0;  // 0: no city condition
  bool cityMet = false;
};
// Nothing without a row for the country's level.
std::optional<NextLevel> nextLevel(app::MyApp& app, double level, double force, double countryId);
// The highest template level among the big cities the country holds; 0
// without one.
double highestBigCityLevel(app::MyApp& app, double countryId);

struct Fief {
  double cityId = 0;
  double level = 0;  // the war-map template's
  std::string name;
};
// The player's fiefs with a war-map template, by level then id.
std::vector<Fief> fiefs(app::MyApp& app);

// Race -> sums of index 1 (damage), 2 (hit points), 3 (magic).
using RaceBonus = std::map<int, std::array<double, 3>>;
RaceBonus raceBonuses(app::MyApp& app, const std::vector<Fief>& fiefs);
// Currency type -> hourly income, ascending by type.
using Income = std::vector<std::pair<int, double>>;
Income hourlyIncome(app::MyApp& app, const std::vector<Fief>& fiefs, double castellanCityId);
// One income building's hourly output: floor of amount x 3600 / cycle x
// (100 + bonus) / 100, worked left to right; a cycle of 0 or less (or a
// number that is not finite) gives nothing.
double buildingIncome(double buildAmt, double buildTime, double bonusPercent);
// The lord's share of a building's income.
double lordShare(double income);
// The level of the player's building of that template in that city: its
// "warPrivateBuild" record's, 1 without one.
double privateBuildLevel(app::MyApp& app, double warCityDataId, double tmplId);

inline constexpr const char* kNoRightToEdit = "只有国王和首相才可编辑国家公告";
inline constexpr int kDescMost = 96;
// The player holds an office whose authority has the announcement bit.
bool canEditAnnouncement(app::MyApp& app);

// ---- the communication tab

inline constexpr double kLoanShownFor = 86400;
inline constexpr double kSeparatorGap = 300;
inline constexpr int kCountryChannel = 3;
inline constexpr const char* kLoanLine = "{1}借给了{2}{3}{4}";
inline constexpr const char* kLoanClosed = "功能暂未开启";

struct Feed {
  // {data, time}, newest first, separators {data = {tag "time", time}}
  // in place.
  std::vector<core::Value> entries;
  // The oldest time of a red packet, help request or loan held; 0 for none.
  double oldest = 0;
};
// The feed of the player's country at now; chat before `oldest` only when
// the feed is complete.
Feed buildFeed(app::MyApp& app, double now, bool loadComplete);
// Entries {data, time} newest first, separators added: above the oldest
// and above each entry more than 300 s after the one before it.
std::vector<core::Value> withSeparators(std::vector<core::Value> newestFirst);
// A feed entry {data, time}.
core::Value feedEntry(const core::Value& data, double time);
// Some running request, of any country, the player has not helped and that
// wants more helpers.
bool canHelpAll(app::MyApp& app, double now);
// The badge a chat line carries: the office template's icon as text, or
// empty.
std::string chatBadge(app::MyApp& app);

// ---- the war chariots

struct Chariot {
  int type = 0;
  double level = 1;  // 0 read as 1
  double cap = 0;
  double cost = 0;
  bool costShort = false;  // the cost is above the silver held
  bool atCap = false;
  bool raisable = false;
  core::Value desc;  // the level's description lines, or nothing
};
// The title's cap is read once by the tab; here from the joiner's title.
double chariotCap(app::MyApp& app, const core::Value& joiner);
Chariot chariot(app::MyApp& app, const core::Value& joiner, int type, double cap);
// Either chariot can be raised now.
bool chariotDot(app::MyApp& app);

}  // namespace nation
