#pragma once
// The rows of the alliance feed: the alliance's talk, red packets, help and
// loan requests, lent loans and raid calls merged by time, newest first,
// with a separator on the older side of each burst.

#include <vector>

#include "app/models/alliance/alliancemanager.hpp"
#include "core/value.hpp"

namespace alliance::feed {

// Row kinds (CELL_TYPE).
enum CELL_TYPE : int {
  TALK = 1,
  RED = 2,
  INVEST = 3,
  HELP = 4,
  TIME = 5,
  LOADING = 6,
  ASSIST_DEF = 7,
  ASSIST_RAID = 8
};

inline constexpr double kSeparatorGap = 300;
inline constexpr double kLoanShownFor = 86400;
// A talk wave shorter than this is the last of the history.
inline constexpr double kWaveSize = 8;
inline constexpr const char* kLoanLine = "{1}借给了{2}{3}{4}";
// The band colour a lent loan's line takes.
inline constexpr double kLoanTalkType = 2;

struct Feed {
  std::vector<core::Value> rows;  // {type, data, time}, separators in place
  Records talk;                   // the alliance's talk, newest first
};

// The alliance of the player's own member record, 0 without one.
double ownGuildId(app::MyApp& app);
core::Value row(int type, const core::Value& data, double time);
// The feed of alliance guildId at now. Until the talk history is complete,
// nothing older than the oldest talk line held is shown.
Feed build(app::MyApp& app, double guildId, double now, bool loadComplete);
// Rows newest first with TIME rows inserted: walked oldest to newest, one
// before the oldest and one before each row more than 300 s after the one
// walked before it.
std::vector<core::Value> withSeparators(const std::vector<core::Value>& newestFirst);
// The helps a guild help request was given (its guildbuildinghelpmember
// children).
double guildHelps(app::MyApp& app, double requestId);

}  // namespace alliance::feed
