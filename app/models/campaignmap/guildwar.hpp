#pragma once
// The guild war's questions over the player's records: the player's guild,
// the cities a guild holds and has declared war on, the force they weigh,
// who stays in a city and in which order, and the three conditions of a
// declaration. Records "warmap" (by city: the holding guild, 0 for the dark
// garrison, and the retreat mark), "wardeclare" (a guild's declaration on
// a city) and "dsplayercity" (a member's stay in a city and its work).

#include <optional>
#include <string>
#include <vector>

#include "core/host.hpp"
#include "core/value.hpp"

namespace playerdata {
class PlayerDataMirror;
}

namespace campaignmap {

class CampaignMapMgr;

namespace guildwar {

using Record = core::Ref<core::HostObject>;

// The player's "guildmember" record and the "guild" record it names; each
// null when absent.
struct OwnGuild {
  Record member;
  Record guild;
  double id() const;
};
OwnGuild ownGuild(const playerdata::PlayerDataMirror& data);

// Every "warmap" record held by the guild, in the mirror's order.
std::vector<Record> heldCities(const playerdata::PlayerDataMirror& data, double guildId);
// The cities of the guild's "wardeclare" records, in the mirror's order.
std::vector<double> declaredCities(const playerdata::PlayerDataMirror& data, double guildId);
// The force a city weighs: its war-city template's, 0 without one.
double forceOf(CampaignMapMgr& war, double cityId);
// Members stationed in the city whose troops stay (moveToCityId 0).
double garrison(const playerdata::PlayerDataMirror& data, double cityId);

// The city's members: those with a work first by work ascending, then
// those without; equal works (none included) by dataId descending.
bool memberBefore(const Record& a, const Record& b);
std::vector<Record> cityMembers(const playerdata::PlayerDataMirror& data, double cityId);

// Declarations left today: the whole day's count on another server day
// than the last reset, else what the reset's day has left.
double declarationsLeft(double perDay, double made, bool sameDayAsReset);

// Half a city's output, as the holy blessing adds it ("12.5" for 25).
std::string halfOutput(double output);

// The names of the cities marked to be given up, as the declaration shows
// them: the first two and "等" for more than two.
struct NamesText {
  std::string key;  // the text looked up: "{1},{2}等", "{1},{2}" or the one name
  std::vector<std::string> values;
};
std::optional<NamesText> retreatNames(const std::vector<std::string>& names);

}  // namespace guildwar
}  // namespace campaignmap
