#pragma once
// The inbox's rules over the mail records: which categories have unread
// mail and where their dots go, which records a tab lists and in which
// order, which row view draws an entry and how high it starts, the page
// request a tab sends, the taken state a row shows and the two numbers of
// an alliance invitation. Pure reads of the mirror.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/value.hpp"

namespace playerdata {
class PlayerDataMirror;
}

namespace mail {

inline constexpr int kTabs = 4;
// A page of fewer mails than this is the last.
inline constexpr double kPageSize = 8;

// The category a tab asks for: system mail on tab 1, the tab's own
// number on the others.
int tabCategory(int tab);
// The tab a category opens (system mail opens tab 1).
int categoryTab(int category);

// What the windows found unread at opening.
struct UnreadScan {
  // The "playermail" marker of every category with unread mail.
  std::map<int, core::Value> markers;
  // Dots by tab (index 1..4): shown, hidden, or left as the layout has it.
  std::array<std::optional<bool>, kTabs + 1> dots{};
  // The tab of the first category found, tab 1 without any.
  int initialTab = 1;
};
// The inbox: categories 3, 2, 4; system mail's dot is on tab 1, but without
// unread system mail it is tab 3's dot that is hidden.
UnreadScan scanInbox(const playerdata::PlayerDataMirror& data);
// The older list: categories 2, 3, 4, each dot on the tab of its own number.
UnreadScan scanOlderList(const playerdata::PlayerDataMirror& data);

// An inbox entry: {data, tag, sta}.
core::Value makeEntry(const core::Value& record, double sta);
std::string entryKey(const core::Value& record);

// The inbox's entries of a tab: the current ones walked (gone ones dropped,
// the others replaced by new entries of their record), the new candidates
// appended, then sorted by sta up, time, sortId and dataId down. Every
// entry is a new object. largestMailId rises to every appended "mail" id.
std::vector<core::Value> inboxEntries(const playerdata::PlayerDataMirror& data, int tab,
                                      const std::vector<core::Value>& current, double& largestMailId);

// The older list's entries of a tab. Entries keep their identity: an entry
// whose mail is still listed gets its new record. Tab 1 also lists every
// server-wide mail, the whole list then ordered by time alone.
std::vector<core::Value> olderEntries(const playerdata::PlayerDataMirror& data, int tab,
                                      const std::vector<core::Value>& current, double& largestMailId);

// The row view of an inbox entry on a tab.
const char* inboxRowKind(int tab, const core::Value& entry);
// The older list's row view, by the tab current when the cell is made.
const char* olderRowKind(int tab);

inline constexpr float kRowHeight = 170;
inline constexpr float kBattleRowHeight = 215;
inline constexpr float kBattleTeamHeight = 25;
// A battle report's height: 215 + 25 per own team of a side whose losses
// are present.
float battleRowHeight(const playerdata::PlayerDataMirror& data, const core::Value& record);
// The inbox's height of an entry on a tab (none: the list's default).
std::optional<float> inboxRowHeight(const playerdata::PlayerDataMirror& data, int tab, const core::Value& entry,
                                    std::optional<float> cached);
// A row's own height once laid out, else 170.
float laidOutHeight(const core::Value& entry);

// The page request of a tab: its number, category and cursor.
struct PageRequest {
  int number = 0;
  double category = 0, cursor = 0;
};
// tab 1 asks for system mail after the largest listed mail id (the older
// list with Mail_DsRequest); the other tabs after their last entry.
PageRequest pageRequest(int tab, double largestMailId, const std::vector<core::Value>& entries, bool olderList);

// Page marks by tab: set while a page is awaited or the tab has no more.
class PageMarks {
 public:
  bool isSet(int tab) const { return tab >= 1 && tab <= kTabs && marks_[static_cast<std::size_t>(tab)]; }
  void set(int tab, bool on);
  // A reply clears the mark of the tab that asked when a whole page came;
  // a shorter page (or no count) leaves it set: no more pages.
  void onReply(int askingTab, std::optional<double> count);

 private:
  std::array<bool, kTabs + 1> marks_{};
};

// The taken state a row shows: category 1 from the player's "dsmailstatus",
// the others the mail's status; 0 with no attachment above 0 counts as 1.
double takenState(const playerdata::PlayerDataMirror& data, const core::Value& record, bool anyPositive);
// Whether Take refuses as already taken.
bool alreadyTaken(const playerdata::PlayerDataMirror& data, const core::Value& record);

// The two numbers of an invitation's param "a,b"; none unless both read
// whole.
std::optional<std::pair<double, double>> invitationParts(const std::string& param);

// The contacts of the player's alliance: none when the player is in none;
// else every other member, rank high first, then dataId high first.
std::optional<std::vector<core::Value>> contactMembers(const playerdata::PlayerDataMirror& data);

}  // namespace mail
