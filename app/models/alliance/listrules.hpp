#pragma once
// Pure rules of looking for an alliance and of the guestbook: which
// alliances the browse and search pages keep, the join rule and the join
// checks, the texts of a founding reply, the default flag, the time lines
// and day words of notes, and the safe markup of a player's note.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace alliance {

// Browse: filter 0 keeps the player's own country, every other filter the
// other countries.
bool browseKeeps(double guildCountry, double ownCountry, double filter);
// Upper-cases ASCII letters only; every other byte stays.
std::string upperAscii(std::string_view s);
// Search: the keyword as a plain substring of the upper-cased name or tiny
// name. An empty keyword is never searched (the page stops before).
bool searchKeeps(std::string_view name, std::string_view tinyName, std::string_view keyword);

// The join rule's text; its {1} is the level limit.
std::string joinRuleText(double joinStyle, double joinMinLv);
inline constexpr const char* kJoinAnyone = "任何人都可以加入";
inline constexpr const char* kApplyAnyone = "任何人都可以申请";
inline constexpr const char* kJoinFromLevel = "需要{1}级以上可加入";
inline constexpr const char* kApplyFromLevel = "需要{1}级以上可申请";
inline constexpr const char* kNoApply = "禁止申请";

// What the join checks read.
struct JoinFacts {
  bool inAlliance = false;
  double playerLevel = 0;
  double playerCountry = 0;
  double joinStyle = 0;
  double joinMinLv = 0;
  double memberAmt = 0;
  double maxMember = 0;
  double countryId = 0;
};
// The first failing check's toast, or "" when the player may join.
std::string joinCheck(const JoinFacts& f);
inline constexpr const char* kHaveAlliance = "你已经有联盟了";
inline constexpr const char* kLevelLow = "等级不足";
inline constexpr const char* kFull = "联盟人数已满";
inline constexpr const char* kOtherCountry = "不是相同国家联盟";

// The four texts of a founding reply (general, name, tiny name,
// description); missing ones are empty.
std::array<std::string, 4> createReplyTexts(const std::vector<std::string>& texts);
// The banned word of an error text holding "keyWords": the rest after the
// marker and the one UTF-8 character after it; none without the marker.
std::optional<std::string> bannedWord(std::string_view error);
inline constexpr const char* kKeyWords = "keyWords";
inline constexpr const char* kBannedText = "不合法的字符";

// Trims blanks, tabs and line breaks from both ends.
std::string trimBlank(std::string_view s);

// A default flag drawn from what exists: flag 1..flags, colour 2..colours
// (or below when fewer), emblem 3..emblems (or below); 0 where nothing
// exists. pick(lo, hi) answers a number in [lo, hi], lo <= hi.
std::array<int, 3> defaultFlag(const std::array<int, 3>& counts, const std::function<int(int, int)>& pick);

// Guestbook: which notes (sorted oldest first) show a time line: the first
// and each more than kTimeGap after the one before.
inline constexpr double kTimeGap = 300;
std::vector<bool> timeLines(const std::vector<double>& sortedTimes);

// A calendar day of the server's clock.
struct Day {
  int year = 0;
  int month = 0;
  int day = 0;
  bool operator==(const Day&) const = default;
};
// The day word of a note written at `time` when it is `now`; dayOf gives a
// time's server day.
std::string dayWord(double now, double time, const std::function<Day(double)>& dayOf);
inline constexpr const char* kToday = "今天";
inline constexpr const char* kYesterday = "昨天";
std::string clockText(int hour, int minute);

// A player's note as rich text (app::ParsePlayerText).
std::string noteMarkup(std::string_view note);

}  // namespace alliance
