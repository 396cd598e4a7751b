/*
 * Answers raid questions from records of the player data mirror, without writing to it or keeping
 * state. Lookups go through firstWhere, which filters by field values, or through records, which
 * turns a table into a list; num then reads a field and gives 0 for a missing record or a value
 * that is no number. teamState builds on these, following a team's status into the marches and the
 * defence army to find where it stands.
 */
#include "app/models/raid/raidrecords.hpp"

#include <algorithm>

#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/playerdatamirror.hpp"
#include "app/models/team/logicglobaldef.hpp"
#include "core/table.hpp"

namespace raid {

namespace {

double num(const core::Ref<core::HostObject>& r, std::string_view f) { return r ? r->member(f).numberOr(0) : 0; }

core::Ref<core::HostObject> firstWhere(const playerdata::PlayerDataMirror& data, std::string_view tag,
                                       std::initializer_list<std::pair<std::string_view, double>> fields) {
  core::Table filter;
  for (const auto& [name, value] : fields) filter.set(name, core::Value(value));
  return data.GetPlayerDataOne(tag, &filter);
}

// A null table gives an empty list, and rows that are not host objects are left out.
std::vector<core::Ref<core::HostObject>> records(const core::Ref<core::Table>& all) {
  std::vector<core::Ref<core::HostObject>> out;
  if (!all) return out;
  all->forEach([&](const core::Value&, const core::Value& row) {
    if (row.isHost()) out.emplace_back(&row.asHost());
  });
  return out;
}

}  // namespace

// The comparison is strict: 10000003 is an own site, the bare base 10000000 is not.
bool isOwnSite(double site) { return site > kOwnSiteBase; }

std::optional<double> ownSite(const playerdata::PlayerDataMirror& data) {
  const playerdata::MyCountry mine = playerdata::myCountry(data);
  if (!mine.record) return std::nullopt;
  return kOwnSiteBase + num(mine.record, "homeCity");
}

core::Ref<core::HostObject> raidRecord(const playerdata::PlayerDataMirror& data) {
  return data.GetPlayerDataOne("raid");
}

double wallProtectEnd(const playerdata::PlayerDataMirror& data) { return num(raidRecord(data), "wallProtectTime"); }

// Protection ends at the very moment of its end time. Without a record the end is 0, so a positive
// now is unprotected.
bool wallProtected(const playerdata::PlayerDataMirror& data, double now) { return now < wallProtectEnd(data); }

std::optional<double> defenceArmy(const playerdata::PlayerDataMirror& data) {
  const double id = num(raidRecord(data), "defenceArmyId");
  // Written as a negation so that NaN is refused along with 0 and negative ids.
  if (!(id > 0) || !data.GetPlayerData("dsArmy", id)) return std::nullopt;
  return id;
}

double wallProtectUseCount(const playerdata::PlayerDataMirror& data, double now,
                           const std::function<bool(double, double)>& sameDay) {
  const core::Ref<core::HostObject> r = raidRecord(data);
  // A count from an earlier day can still stand in the record, so refreshTime decides whether it
  // applies. An empty sameDay also gives 0.
  if (!r || !sameDay || !sameDay(num(r, "refreshTime"), now)) return 0;
  return num(r, "wallProtectUseCount");
}

core::Ref<core::HostObject> targetAt(const playerdata::PlayerDataMirror& data, double site) {
  return firstWhere(data, "raidtarget", {{"targetPlayerSite", site}});
}

bool hasAnyTarget(const playerdata::PlayerDataMirror& data) { return data.GetPlayerDataAmount("raidtarget") > 0; }

// A pairing without a group reads as null values, which number turns into 0 and text into "".
core::Value Pairing::field(std::string_view name) const {
  if (!group) return {};
  return group->member(std::string(name) + side);
}

double Pairing::number(std::string_view name) const { return field(name).numberOr(0); }

std::string Pairing::text(std::string_view name) const { return std::string(field(name).textOr("")); }

// The side returned is the opposite of the one matched: found as A, the target is "B". Asking for
// type 0 as well keeps a robot, type 1, with the same id from being taken for the player.
std::optional<Pairing> pairingAt(const playerdata::PlayerDataMirror& data, double site) {
  const double me = data.m_nPlayerID.numberOr(0);
  if (auto g = firstWhere(data, "raidgroup", {{"playerIdA", me}, {"playerTypeA", 0}, {"playerSiteA", site}}))
    return Pairing{g, "B"};
  if (auto g = firstWhere(data, "raidgroup", {{"playerIdB", me}, {"playerTypeB", 0}, {"playerSiteB", site}}))
    return Pairing{g, "A"};
  return std::nullopt;
}

TeamState teamState(const playerdata::PlayerDataMirror& data, const core::Ref<core::HostObject>& team) {
  if (!team) return TeamState::Busy;
  // A status without a root is an empty optional, equal to neither constant, and ends as Busy.
  const std::optional<int> root = team::LogicGlobalDef::RootStatus(num(team, "status"));
  if (root == team::LogicGlobalDef::TEAM_STATUS_IDLE) return TeamState::Idle;
  if (root != team::LogicGlobalDef::TEAM_STATUS_RAID) return TeamState::Busy;
  const double teamId = team->member("dataId").numberOr(0);
  // The raid status alone does not tell marching from defending; a "dsArmyteam" row joining the
  // army and the team does.
  auto standsIn = [&](double armyId) {
    return static_cast<bool>(firstWhere(data, "dsArmyteam", {{"armyId", armyId}, {"teamId", teamId}}));
  };
  const double me = data.m_nPlayerID.numberOr(0);
  for (const auto& march : records(data.GetPlayerDataAll("raidarmy"))) {
    // Marches of other players, or of another player type, say nothing about this team. Own
    // marches are tried before the defence army, so Raiding wins if the team is found in both.
    if (num(march, "raidPlayerId") != me || num(march, "raidPlayerType") != 0) continue;
    if (standsIn(num(march, "dsArmyId"))) return TeamState::Raiding;
  }
  if (const std::optional<double> army = defenceArmy(data); army && standsIn(*army)) return TeamState::Defending;
  return TeamState::Busy;
}

std::vector<core::Ref<core::HostObject>> defenceTeams(const playerdata::PlayerDataMirror& data, double armyId) {
  core::Table filter;
  filter.set("armyId", core::Value(armyId));
  std::vector<core::Ref<core::HostObject>> out = records(data.GetPlayerDataAll("dsArmyteam", &filter));
  // Ties (never sent) keep one order by record id, whatever the table's walk.
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    // A row without a pos reads as 0 and so sorts ahead of positions from 1.
    const double pa = num(a, "pos"), pb = num(b, "pos");
    if (pa != pb) return pa < pb;
    return num(a, "dataId") < num(b, "dataId");
  });
  return out;
}

// With carries of 5 and 8 for their levels, stacks of 100 and 20 give 100 * 5 + 20 * 8 = 660. Null
// stacks are skipped, and an empty carryOfLevel makes the total 0.
double carryOf(const std::vector<core::Ref<core::HostObject>>& stacks,
               const std::function<core::Value(double level)>& carryOfLevel) {
  double total = 0;
  for (const auto& s : stacks) {
    if (!s) continue;
    const double carry = carryOfLevel ? carryOfLevel(num(s, "level")).numberOr(0) : 0;
    total += num(s, "amount") * carry;
  }
  return total;
}

}  // namespace raid
