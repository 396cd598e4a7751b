/*
 * Reads guild war facts from the player data mirror and leaves the mirror unchanged. The list
 * queries share one helper, which filters a record kind by a single field and collects the host
 * records. ownGuild supplies the guild id that heldCities and declaredCities take, and both answer
 * an id of 0 with an empty list. The remaining functions order members or turn numbers and names
 * into display values.
 */
#include "app/models/campaignmap/guildwar.hpp"

#include <algorithm>

#include "app/controls/common/recordfields.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/playerdata/ownrecord.hpp"
#include "app/models/playerdata/playerdatamirror.hpp"
#include "core/format.hpp"
#include "core/table.hpp"

namespace campaignmap::guildwar {
namespace {

double num(const Record& r, std::string_view field) { return app::numberField(r, field); }

std::vector<Record> where(const playerdata::PlayerDataMirror& data, std::string_view tag, const char* field,
                          double value) {
  std::vector<Record> out;
  auto filter = core::Table::map({{core::Value(field), core::Value(value)}});
  // A null result from the mirror counts as no records, so callers get an empty list.
  if (core::Ref<core::Table> all = data.GetPlayerDataAll(tag, filter.get()))
    all->forEach([&](const core::Value&, const core::Value& r) {
      if (r.isHost()) out.push_back(Record(&r.asHost()));
    });
  return out;
}

}  // namespace

double OwnGuild::id() const { return num(member, "guildId"); }

OwnGuild ownGuild(const playerdata::PlayerDataMirror& data) {
  OwnGuild own;
  own.member = playerdata::ownRecord(data, "guildmember", "memPlayerId");
  // The guild is looked up only for a member record with a guildId other than 0; otherwise guild
  // stays null while member may be set.
  if (own.member && own.id() != 0) own.guild = data.GetPlayerData("guild", own.id());
  return own;
}

std::vector<Record> heldCities(const playerdata::PlayerDataMirror& data, double guildId) {
  // Cities of the dark garrison carry guildId 0, so without this test a player in no guild would
  // seem to hold them.
  if (guildId == 0) return {};
  return where(data, "warmap", "guildId", guildId);
}

std::vector<double> declaredCities(const playerdata::PlayerDataMirror& data, double guildId) {
  std::vector<double> out;
  if (guildId == 0) return out;
  for (const Record& r : where(data, "wardeclare", "guildId", guildId)) out.push_back(num(r, "cityId"));
  return out;
}

double forceOf(CampaignMapMgr& war, double cityId) { return app::numberField(war.GetWarMapTmpl(cityId), "force"); }

double garrison(const playerdata::PlayerDataMirror& data, double cityId) {
  auto filter = core::Table::map({{core::Value("cityId"), core::Value(cityId)}, {core::Value("moveToCityId"), 0.0}});
  return static_cast<double>(data.GetPlayerDataAmount("dsplayercity", filter.get()));
}

// Works 0, 2 and 1 sort as 1, 2, 0. std::sort needs a strict order, so a record must never come
// before itself; the final ">" keeps that.
bool memberBefore(const Record& a, const Record& b) {
  const double wa = num(a, "cityWork"), wb = num(b, "cityWork");
  if ((wa != 0) != (wb != 0)) return wa != 0;
  if (wa != wb) return wa < wb;
  return num(a, "dataId") > num(b, "dataId");
}

std::vector<Record> cityMembers(const playerdata::PlayerDataMirror& data, double cityId) {
  std::vector<Record> out = where(data, "dsplayercity", "cityId", cityId);
  std::sort(out.begin(), out.end(), memberBefore);
  return out;
}

double declarationsLeft(double perDay, double made, bool sameDayAsReset) {
  return sameDayAsReset ? perDay - made : perDay;
}

// Multiplying in doubles before dividing keeps the half, so 25 gives 12.5, not 12.
std::string halfOutput(double output) { return core::formatNumber(output * 50 / 100); }

std::optional<NamesText> retreatNames(const std::vector<std::string>& names) {
  if (names.empty()) return std::nullopt;
  if (names.size() == 1) return NamesText{names[0], {}};
  // Just two names are passed even for a longer list; the longer key alone tells that more follow.
  return NamesText{names.size() > 2 ? "{1},{2}等" : "{1},{2}", {names[0], names[1]}};
}

}  // namespace campaignmap::guildwar
