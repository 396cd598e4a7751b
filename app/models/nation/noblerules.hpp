#pragma once
// The rules of the older nation screens: a country level's noble titles
// (its record's `work` list; anything else means no titles), the member
// title cache, the country's rank, progress and cities, the force breakdown
// by city level, the title table's rows, the picker's country ids and the
// season notice's season and end time. Each reads the mirror and the tables
// and draws nothing.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/value.hpp"

namespace app {
class MyApp;
}

namespace nation {

// ---- noble titles

// The level record's `work` entries in order; none when `work` is no list.
std::vector<core::Value> nobleTitles(const core::Value& levelRecord);
// "nation/noble" + the title's icon, 1 for a title without one or none.
std::string nobleIcon(const core::Value& title);

// ---- the member title cache, kept for the life of the app

inline constexpr double kMemberCacheFor = 900;
inline constexpr const char* kBadMemberReply = "国家成员数据有误";

struct MemberCache {
  // Entries {playerId, name, level, workLv, devote} in the server's order;
  // none before the first successful reply.
  std::optional<std::vector<core::Value>> list;
  core::Value own;  // the player's entry, or nothing
  double expiry = 0;
  double countryLevel = 0;
};
MemberCache& memberCache();
bool memberRequestDue(const MemberCache& cache, double now, double countryLevel);
void takeMembers(MemberCache& cache, std::vector<core::Value> entries, double playerId, double now,
                 double countryLevel);

struct OwnTitle {
  core::Value title;  // nothing when the level has no titles
  double number = 0;  // what the rewards dialog is given
};
// The own entry's title when it exists, else the commoners' (last) one;
// the number is the entry's workLv, or the title count without an entry.
OwnTitle ownTitle(const std::vector<core::Value>& titles, const core::Value& own);

// ---- the my-country tab

// 1-based position in the force ranking; 1 when the country is not there.
int countryRank(app::MyApp& app, double countryId);
// force / next x 100, at most 100; 100 for a next of 0 or less.
double progressPercent(double force, double nextForce);
inline constexpr const char* kTopLevel = "已达到满级";
inline constexpr const char* kTitleHint = "国家等级越高，开放的爵位越多";
// The "warcity" records of the country, capitals included.
int citiesOf(app::MyApp& app, double countryId);
// The player's country id and its "warcountry" record (nothing without).
double myCountryId(app::MyApp& app);
core::Value myCountryRecord(app::MyApp& app);

// ---- the force breakdown

struct ForceRow {
  double level = 0;
  double force = 0;  // the template force of the first city of that level met
  int held = 0;
};
struct ForceBreakdown {
  std::vector<ForceRow> rows;  // by level
  int held = 0;
  double force = 0;
};
// Capitals and cities without a war-map template are left out.
ForceBreakdown forceBreakdown(app::MyApp& app, double countryId);

// ---- the noble title table

struct TitleRow {
  double icon = 0;
  std::string name;
  std::map<int, double> amounts;  // by country level
};
// Levels 1 to levels, commoners left out, one row per icon (a later title
// of that icon and level replacing), by icon descending.
std::vector<TitleRow> titleRows(app::MyApp& app, int levels);

// ---- the country picker

// With as many "warcountry" records as buttons, button i is the country
// whose homeCity is i (i without one); otherwise i.
std::vector<double> pickerIds(app::MyApp& app, std::size_t buttons);

// ---- the season notice

inline constexpr const char* kSeasonName = "第{1}赛季";
// season while running (seasonTime >= startTime); between seasons
// season - 1 above 1.
double seasonShown(const core::Value& wartime);
// "YYYY-MM-DD  hh:mm:ss" in the server's zone; none for a time without a
// date (NaN, beyond the calendar).
std::optional<std::string> endTimeText(double endTime);

}  // namespace nation
