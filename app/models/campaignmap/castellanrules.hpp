#pragma once
// The rules of a big war city's castellan post that its windows draw and
// check: when a player castellan's protection ends, the income per hour,
// why a challenge of a player castellan is refused, which garrison teams
// stand against a challenger, the team that gives the castellan's face, a
// bar's whole percent and the war title entry a packed title names.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/host.hpp"
#include "core/value.hpp"

namespace playerdata {
class PlayerDataMirror;
}

namespace campaignmap {

// The term began War_CastellanTime before its end; the protection lasts
// War_CastellanProtectTime from that start.
double castellanProtectEnd(double endTime);
// floor(amount * 3600 / period): the income of one period scaled to an
// hour; 0 for a period that is not above 0.
double incomePerHour(double amount, double period);
// floor(value * 100 / max) from 0 to 100; 0 for a maximum that is not
// above 0.
double barPercent(double value, double max);

struct CastellanChallenge {
  bool self = false;           // the castellan is the player
  double attackCountry = 0;    // of the city's "warcity" record
  bool fightUnderWay = false;  // a record under the negated city id
  double now = 0;
  double protectEnd = 0;
};
// The refusal text of a challenge of a player castellan, checked in this
// order: the player himself, a city battle, a fight under way, the
// protection; empty when the challenge may go on.
std::string castellanRefusal(const CastellanChallenge& in);

// The garrison's team template ids against a challenger: each entry's
// teamId amount times, in the list's order, at most limit in all. Entries
// without a teamId are skipped.
std::vector<double> garrisonTeamIds(const core::Value& garrison, std::size_t limit);
// The first entry's teamId; none for an empty garrison.
std::optional<double> firstGarrisonTeamId(const core::Value& garrison);

// The "warcastellan" record of the city; null for none.
core::Ref<core::HostObject> castellanOf(const playerdata::PlayerDataMirror& data, double cityId);
// Whether no player holds the post (no record, or armyPlayerId 0).
bool garrisonHolds(const core::Ref<core::HostObject>& castellan);
// The castellan's team with the lowest teamPos; null when it has none.
core::Ref<core::HostObject> castellanFaceTeam(const playerdata::PlayerDataMirror& data,
                                              const core::Ref<core::HostObject>& castellan);
// {tmplId, level, star} of a castellan team's hero; nothing for no team.
core::Value castellanHeroData(const core::Ref<core::HostObject>& team);

// The title entry of a war title: workId 0 names the last entry of the
// country level's work list, any other the entry (workId AND 0xfff) of the
// level ((workId >> 16) AND 0xfff). countryLevel is the joiner's country
// level (for workId 0); levelWork gives a level's work field. A work field
// that is no list gives no entry.
struct WorkTitle {
  std::string name;
  core::Value icon;  // nothing when the entry has none
};
template <class LevelWork>
std::optional<WorkTitle> workTitleOf(double workId, double countryLevel, LevelWork levelWork);
std::optional<WorkTitle> workTitleIn(const core::Value& work, std::optional<double> index);
std::optional<std::pair<double, double>> unpackWorkId(double workId);

template <class LevelWork>
std::optional<WorkTitle> workTitleOf(double workId, double countryLevel, LevelWork levelWork) {
  if (workId == 0) return workTitleIn(levelWork(countryLevel), std::nullopt);
  const auto packed = unpackWorkId(workId);
  if (!packed) return std::nullopt;
  return workTitleIn(levelWork(packed->first), packed->second);
}

}  // namespace campaignmap
