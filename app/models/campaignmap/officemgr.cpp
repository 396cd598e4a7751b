/*
 * Answers questions about a country's offices, applicants, assembly and king by reading the player
 * data mirror and the table files on demand. Where the order of records can change an answer, they
 * pass through recordsById first, so getOfficerMap and getAppointList settle duplicates by the
 * lowest record id. getKingArmy takes the king from that same map, and the assembly answers
 * compare the country record with the server time from now(). The template table is the one result
 * held between calls.
 */
#include "app/models/campaignmap/officemgr.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/citybattle/records.hpp"
#include "app/models/combatteam/combatteammgr.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/whole.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace campaignmap {

namespace {

// A number fit for ordering: NaN sorts as the least, so the order stays total.
double orderable(const core::Ref<core::HostObject>& record, std::string_view name) {
  const double v = app::numberField(record, name);
  return std::isnan(v) ? -std::numeric_limits<double>::infinity() : v;
}

// The records of a tag in ascending record id, so every answer built over
// them is the same whatever the mirror's walk.
std::vector<core::Ref<core::HostObject>> recordsById(playerdata::PlayerDataMgr& data, std::string_view tag) {
  std::vector<std::pair<double, core::Ref<core::HostObject>>> rows;
  data.GetPlayerDataAll(tag)->forEach([&](const core::Value& id, const core::Value& row) {
    // A row whose key is no number sorts as id 0, and a row that is no host object is dropped.
    // Equal ids keep the order of the walk, as the sort is stable.
    if (row.isHost()) rows.emplace_back(id.numberOr(0), core::Ref<core::HostObject>(&row.asHost()));
  });
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<core::Ref<core::HostObject>> out;
  out.reserve(rows.size());
  for (auto& r : rows) out.push_back(std::move(r.second));
  return out;
}

double now() { return static_cast<double>(app::SyncTimer::GetServerTime().first); }

}  // namespace

OfficeMgr::OfficeMgr(app::MyApp& app, std::string key) : app::ManagerBase(app, std::move(key)) {}

playerdata::PlayerDataMgr& OfficeMgr::data() { return *getApp().manager<playerdata::PlayerDataMgr>(); }

core::Ref<core::Table> OfficeMgr::getOfficerMap() {
  auto out = core::Table::make();
  for (const auto& servant : recordsById(data(), "warCountryServant")) {
    const core::Value office = servant->member("tmplId");
    // The first record by id keeps a doubly held office; a later one does not replace it.
    if (office.isNumber() && out->get(office).isNil()) out->set(office, core::Value(servant));
  }
  return out;
}

bool OfficeMgr::isOfficeHeld(double officeId) {
  // Whether one holds it does not hang on the rows' order: walked in place.
  bool held = false;
  data().ForEachPlayerData("warCountryServant", nullptr, [&](const core::Value&, const core::Value& row) {
    if (!row.isHost()) return;
    const core::Value office = row.asHost().member("tmplId");
    if (!office.isNumber()) return;
    // The map's own error for an office no key can be.
    if (std::isnan(office.asNumber())) core::raise("table index is NaN");
    // The walk goes on after a match, so a NaN office in a later row still raises, whatever the
    // order of the rows.
    if (office.asNumber() == officeId) held = true;
  });
  return held;
}

core::Ref<core::HostObject> OfficeMgr::getSelfOffice() {
  playerdata::PlayerDataMgr& d = data();
  // Without the player's id a filter on it would match any record.
  if (!d.m_nPlayerID.isNumber()) return nullptr;
  // Asked every second by the red dot: the kept filter.
  return d.GetPlayerDataOne("warCountryServant", playerdata::fieldFilter("warPlayerId", d.m_nPlayerID));
}

core::Value OfficeMgr::getOfficeTmpl(const core::Value& officeId) {
  // Whatever the read returns is kept, so a result that is no table is not read again and each
  // later lookup gives nothing.
  if (!officeTmpls_) officeTmpls_ = app::readTableFile(app::readerOr(fileReader), kServantFile);
  if (!officeTmpls_->isTable() || !officeId.isNumber()) return {};
  return officeTmpls_->asTable().get(officeId);
}

bool OfficeMgr::SelfInApplyList() {
  playerdata::PlayerDataMgr& d = data();
  if (!d.m_nPlayerID.isNumber()) return false;
  // The local reference keeps the filter table alive while the lookup uses its raw pointer.
  auto filter = core::Table::map({{core::Value("warPlayerId"), d.m_nPlayerID}});
  return d.GetPlayerDataOne("warCountryServantApply", filter.get()) != nullptr;
}

std::vector<OfficeMgr::AppointEntry> OfficeMgr::getAppointList(double officeId) {
  playerdata::PlayerDataMgr& d = data();
  // Holders by player, the king left out; the lowest record id of a player wins.
  std::vector<std::pair<double, core::Ref<core::HostObject>>> holders;
  for (const auto& servant : recordsById(d, "warCountryServant")) {
    // An applicant who is king and holds nothing else therefore counts as one without an office:
    // his entry has a null servant and the key kNoOfficeKey.
    if (app::numberField(servant, "tmplId") == kKingOffice) continue;
    const double player = app::numberField(servant, "warPlayerId");
    const bool seen = std::any_of(holders.begin(), holders.end(), [&](const auto& h) { return h.first == player; });
    if (!seen) holders.emplace_back(player, servant);
  }
  // Holds the sort values beside each entry, already freed of NaN by orderable. std::sort needs a
  // strict weak ordering, which a NaN in the comparison would break.
  struct Keyed {
    double key, devote, player, id;
    AppointEntry entry;
  };
  std::vector<Keyed> keyed;
  for (const auto& apply : recordsById(d, "warCountryServantApply")) {
    const double player = app::numberField(apply, "warPlayerId");
    core::Ref<core::HostObject> servant;
    for (const auto& [p, s] : holders)
      if (p == player) servant = s;
    double key = servant ? orderable(servant, "tmplId") : kNoOfficeKey;
    // The office being filled moves to the front, as no real office has an id as low as 0. For
    // officeId 3, applicants holding 3, 2, 4 and none get the keys 0, 2, 4 and 100.
    if (key == officeId) key = 0;
    keyed.push_back({key,
                     orderable(apply, "totalDevote"),
                     orderable(apply, "warPlayerId"),
                     orderable(apply, "dataId"),
                     {apply, servant}});
  }
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    // devote and player are swapped between the two sides, so they sort descending while key and
    // id ascend. With equal keys, a devote of 50 on the left goes before 30, since the tuples
    // compare 30 < 50.
    return std::tie(a.key, b.devote, b.player, a.id) < std::tie(b.key, a.devote, a.player, b.id);
  });
  std::vector<AppointEntry> out;
  out.reserve(keyed.size());
  for (auto& k : keyed) out.push_back(std::move(k.entry));
  return out;
}

core::Value OfficeMgr::getAssembleCost() {
  playerdata::PlayerDataMgr& d = data();
  const playerdata::MyCountry country = playerdata::myCountry(d);
  if (!country.record) return {};
  const double today = citybattle::todayCount(app::numberField(country.record, "assembleCount"),
                                              app::numberField(country.record, "assembleRefreshTime"), now());
  const core::Ref<core::HostObject> season = d.GetPlayerDataOne("wartime");
  // Without a season record the price list of status 0 is used. A status that wholeIn rejects
  // cannot name a file and gives nothing.
  const double status = season ? app::numberField(season, "warStatus") : 0;
  const std::optional<std::int64_t> file = core::wholeIn<std::int64_t>(status);
  if (!file) return {};
  // Read on every call: the price list follows the file as it is now.
  const core::Value list = app::readTableFile(app::readerOr(fileReader), kAssembleCostFolder + std::to_string(*file));
  if (!list.isTable()) return {};
  const core::Table& rows = list.asTable();
  // The number of the assembly being priced: after three today, the next is the fourth.
  const double k = today + 1;
  double at = 1;
  if (rows.get(core::Value(at)).isNil()) return {};
  // Rows are keyed from 1 without gaps and their counts must ascend, as the walk stops at the
  // first gap or the first count above k. With counts 1, 3, 6 and k = 4 it moves to row 2 and
  // stops at 6. Past the last count the last row stays in force, and row 1 is the answer even if
  // its own count is above k.
  while (true) {
    const core::Value next = rows.get(core::Value(at + 1));
    if (next.isNil() || !(app::numberField(next, "count") <= k)) break;
    at += 1;
  }
  return rows.get(core::Value(at));
}

bool OfficeMgr::isAssembleCity(double cityId) {
  const playerdata::MyCountry country = playerdata::myCountry(data());
  if (!country.record) return false;
  // Negated so that a NaN end time also counts as over. At the end second itself the assembly is
  // over too.
  if (!(now() < app::numberField(country.record, "assembleEndTime"))) return false;
  return app::numberField(country.record, "assembleCityId") == cityId;
}

std::vector<core::Value> OfficeMgr::getKingArmy() {
  const core::Value king = getOfficerMap()->get(core::Value(kKingOffice));
  // Leaves before the record is read, so the army id always comes from an existing king.
  if (king.isNil()) return {};
  return getApp().manager<combatteam::CombatTeamMgr>()->GetTeamInfoListByDsarmy(app::numberField(king, "dsArmyId"));
}

void registerOfficeMgr() { app::registerManager<OfficeMgr>(OfficeMgr::kKey); }

}  // namespace campaignmap
