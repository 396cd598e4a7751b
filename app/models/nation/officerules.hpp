#pragma once
// The rules of the country's offices and war titles: who may run for king
// and with which teams, what the apply button offers, the offices tab's
// dot, the officers' orders on a city (the mark and the quick assembly),
// and the war title's rise and daily salary. Each reads the mirror and the
// tables and draws nothing.

#include <optional>
#include <string>
#include <vector>

#include "core/host.hpp"
#include "core/value.hpp"

namespace app {
class MyApp;
}

namespace nation {

inline constexpr double kDefaultHeroTmpl = 311;
inline constexpr int kOtherOffices = 3;  // offices 2 to 4 beside the king

// ---- the offices tab

inline constexpr const char* kVacant = "空缺";
inline constexpr const char* kNeedTwoTeams = "需要至少2支部队才可竞选";
inline constexpr const char* kBecameKing = "恭喜你成为国王";
inline constexpr const char* kAlreadyKing = "您已经是国王了";
inline constexpr const char* kAlreadyOffice = "您已经是{1}了";
inline constexpr const char* kNeedKing = "需要拥有国王才可申请官职";
inline constexpr const char* kApplied = "您已经申请官职成功，请等待国王任命";

// The king's record, or null.
core::Ref<core::HostObject> kingRecord(app::MyApp& app);
// The player holds office 1.
bool selfIsKing(app::MyApp& app);

struct ApplyButton {
  bool bright = false;          // a tap sends the application
  bool appliedCaption = false;  // the already-applied caption in place of the apply one
  std::string toast;            // what a grey button's tap says, looked up
};
ApplyButton applyButton(app::MyApp& app);

// The record ids of the player's teams whose battle team weighs more than
// 0, in record id order.
std::vector<double> electionTeams(app::MyApp& app);
// The battle teams of the player's free teams (root status 0), in record
// id order.
std::vector<core::Value> freeBattleTeams(app::MyApp& app);

// No king, or the player is king and one of offices 2 to 4 has no holder.
bool officeDot(app::MyApp& app);

// ---- the orders on a city

inline constexpr const char* kMarkOther = "标记该城会取消其他城市的标记，是否确认？";
inline constexpr const char* kUnmarked = "已经取消标记";
inline constexpr const char* kMarked = "已标记该城！";
inline constexpr const char* kAssembled = "成功开启快速集结！";
inline constexpr const char* kUnmarkCaption = "取消标记";
inline constexpr const char* kMarkCaption = "标记该城";

struct CityOrders {
  bool own = false;         // the city's holder is the player's country
  double signCityId = 0;    // the country's marked city, 0 for none
  bool marked = false;      // the city is the marked one
  bool askFirst = false;    // another city is marked: confirm before marking
  double markTo = 0;        // the second field of the mark: the city, or 0 to unmark
  bool assembling = false;  // an assembly runs somewhere in the country
  double assembleEndTime = 0;
  core::Value cost;           // the next assembly's cost row, or nothing
  bool assembleOpen = false;  // the assembly button is bright
};
CityOrders cityOrders(app::MyApp& app, double cityId, double now);

// ---- the war title

struct TitleState {
  double level = 0;  // workId
  bool top = false;  // no title above
  double countryLevel = 0;
  double devote = 0;                     // the country devote: devote + totalDevote
  double needLevel = 0, needDevote = 0;  // of the current title
  bool levelMet = false, devoteMet = false;
  bool canRise = false;
  bool salaryReady = false;  // last taken on another calendar day (0 too)
};
// Nothing without the player's "warjoiner".
std::optional<TitleState> titleState(app::MyApp& app, double now);
bool titleDot(app::MyApp& app, double now);

}  // namespace nation
