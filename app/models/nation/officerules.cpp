/*
 * Derives the state of the office and war-title views from the office manager, the player's
 * records and the templates, and stores nothing itself. applyButton and officeDot both start from
 * who is king, cityOrders joins a city's record with that of the player's country, and titleState
 * gathers the facts that titleDot reduces to one flag. Where time matters, the caller passes it in
 * as now, so one moment serves the whole answer.
 */
#include "app/models/nation/officerules.hpp"

#include <cmath>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/officemgr.hpp"
#include "app/models/combatteam/combatteammgr.hpp"
#include "app/models/nation/nationrules.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/soldier/records.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/models/team/logicglobaldef.hpp"
#include "core/table.hpp"
#include "packages/mvc/myapp.hpp"

namespace nation {
namespace {

using app::numberField;

campaignmap::OfficeMgr& offices(app::MyApp& app) { return *app.manager<campaignmap::OfficeMgr>(); }
playerdata::PlayerDataMgr& mirror(app::MyApp& app) { return *app.manager<playerdata::PlayerDataMgr>(); }

// The largest time the server's calendar places.
constexpr double kLatestTime = 9007199254740992.0;

// A salary of a day starts afresh on another server day; a time the
// calendar cannot place (from the wire) counts as another day.
bool anotherDay(double stamp, double now) {
  // Written as a negated comparison because NaN fails each comparison and so lands here as well.
  // Taking the absolute value also catches infinities and far negative times before sameServerDay
  // is asked.
  if (!(std::fabs(stamp) <= kLatestTime) || !(std::fabs(now) <= kLatestTime)) return true;
  return !app::sameServerDay(stamp, now);
}

}  // namespace

core::Ref<core::HostObject> kingRecord(app::MyApp& app) {
  // An entry that is not a host object, an absent one included, is read as no king.
  const core::Value king = offices(app).getOfficerMap()->get(core::Value(campaignmap::kKingOffice));
  return king.isHost() ? core::Ref<core::HostObject>(&king.asHost()) : nullptr;
}

bool selfIsKing(app::MyApp& app) {
  core::Ref<core::HostObject> self = offices(app).getSelfOffice();
  return self && numberField(self, "tmplId") == campaignmap::kKingOffice;
}

// The cases are tried in order and the first match decides: an office already held, no king, an
// application pending, and otherwise free to apply. Each early return leaves bright false, so a
// grey button comes with a toast.
ApplyButton applyButton(app::MyApp& app) {
  campaignmap::OfficeMgr& o = offices(app);
  ApplyButton b;
  if (core::Ref<core::HostObject> self = o.getSelfOffice()) {
    const double office = numberField(self, "tmplId");
    if (office == campaignmap::kKingOffice) {
      b.toast = app::Localization::GetDescText(kAlreadyKing);
    } else {
      const core::Value name = app::recordField(o.getOfficeTmpl(core::Value(office)), "name");
      b.toast = app::Localization::GetDescText(kAlreadyOffice, core::toDisplayText(name));
    }
    return b;
  }
  if (!kingRecord(app)) {
    b.toast = app::Localization::GetDescText(kNeedKing);
    return b;
  }
  // Reached only when there is a king; an application still listed without one gets the kNeedKing
  // toast above instead.
  if (o.SelfInApplyList()) {
    b.appliedCaption = true;
    b.toast = app::Localization::GetDescText(kApplied);
    return b;
  }
  b.bright = true;
  return b;
}

std::vector<double> electionTeams(app::MyApp& app) {
  auto teams = app.manager<combatteam::CombatTeamMgr>();
  auto soldiers = app.manager<soldier::SoldierManager>();
  std::vector<double> out;
  for (const auto& record : soldier::sortedRecords(mirror(app), "team")) {
    const double id = numberField(record, "dataId");
    const core::Value info = teams->GetTeamInfoByData(id);
    // A team without info gets power 0 and is dropped by the next test, so the fight power is
    // never asked of nothing.
    const double power = info.isNil() ? 0 : soldiers->GetTeamInfoFightPower(info);
    if (power > 0) out.push_back(id);
  }
  return out;
}

std::vector<core::Value> freeBattleTeams(app::MyApp& app) {
  auto teams = app.manager<combatteam::CombatTeamMgr>();
  std::vector<core::Value> out;
  for (const auto& record : soldier::sortedRecords(mirror(app), "team")) {
    // The status is reduced to its root before the comparison, so idleness is judged by the root
    // and not by the raw value.
    if (team::LogicGlobalDef::RootStatus(numberField(record, "status")) != team::LogicGlobalDef::TEAM_STATUS_IDLE)
      continue;
    // Team power is not looked at here, unlike in electionTeams, so an idle team of power 0 is
    // still listed.
    core::Value info = teams->GetTeamInfoByData(numberField(record, "dataId"));
    if (info.isTable()) out.push_back(std::move(info));
  }
  return out;
}

bool officeDot(app::MyApp& app) {
  campaignmap::OfficeMgr& o = offices(app);
  if (!o.isOfficeHeld(campaignmap::kKingOffice)) return true;
  if (!selfIsKing(app)) return false;
  // With kOtherOffices at 3 the loop covers offices 2, 3 and 4. It relies on the ids following the
  // king's without gaps.
  for (int office = 2; office <= 1 + kOtherOffices; ++office)
    if (!o.isOfficeHeld(office)) return true;
  return false;
}

CityOrders cityOrders(app::MyApp& app, double cityId, double now) {
  CityOrders c;
  playerdata::PlayerDataMgr& data = mirror(app);
  const playerdata::MyCountry country = playerdata::myCountry(data);
  auto byCity = core::Table::map({{core::Value("cityId"), core::Value(cityId)}});
  core::Ref<core::HostObject> city = data.GetPlayerDataOne("warcity", byCity.get());
  // country.has() is asked before the ids are compared, so a player without a country does not own
  // a city merely because the two ids are equal.
  c.own = city && country.has() && numberField(city, "countryId") == country.id;
  if (country.record) {
    c.signCityId = numberField(country.record, "signCityId");
    c.assembleEndTime = numberField(country.record, "assembleEndTime");
    c.assembling = now < c.assembleEndTime;
  }
  // For city 12: a signCityId of 0 gives no mark and markTo 12; 12 gives marked and markTo 0, so
  // the order unmarks; 7 gives askFirst and markTo 12. The test for 0 keeps "no mark" from
  // matching a cityId of 0.
  c.marked = c.signCityId != 0 && c.signCityId == cityId;
  c.askFirst = c.signCityId != 0 && !c.marked;
  c.markTo = c.marked ? 0 : cityId;
  // The cost is fetched for another country's city too, so a cost row alone does not mean the
  // button is open.
  if (country.record && city) c.cost = offices(app).getAssembleCost();
  // The running assembly belongs to the country's record, so it closes the button on each of its
  // cities, not just on one.
  c.assembleOpen = c.own && !c.assembling && c.cost.isTable();
  return c;
}

std::optional<TitleState> titleState(app::MyApp& app, double now) {
  const playerdata::WarCountry side = playerdata::warCountry(mirror(app));
  if (!side.joiner) return std::nullopt;
  const core::Value joiner(side.joiner);
  auto war = app.manager<campaignmap::CampaignMapMgr>();
  TitleState t;
  t.level = numberField(joiner, "workId");
  t.devote = numberField(joiner, "devote") + numberField(joiner, "totalDevote");
  core::Ref<core::HostObject> country = playerdata::countryRecord(mirror(app), core::Value(side.id));
  t.countryLevel = country ? numberField(country, "level") : 0;
  const core::Value all = war->GetWarTitleTmpl(std::nullopt);
  // The next title is sought at level + 1. Without a title table the player counts as being at the
  // top, which also rules out a rise.
  t.top = !all.isTable() || all.asTable().get(core::Value(t.level + 1)).isNil();
  const core::Value current = war->GetWarTitleTmpl(t.level);
  // The needs stand in the current title's row: the row of title 3 says what rising to 4 takes.
  // canRise also demands that this row exists, so needs read from nothing cannot allow a rise.
  t.needLevel = numberField(current, "countrylevel");
  t.needDevote = numberField(current, "countrydevote");
  t.levelMet = t.countryLevel >= t.needLevel;
  t.devoteMet = t.devote >= t.needDevote;
  t.canRise = !t.top && current.isTable() && t.levelMet && t.devoteMet;
  t.salaryReady = anotherDay(numberField(joiner, "workRefreshTime"), now);
  return t;
}

bool titleDot(app::MyApp& app, double now) {
  const std::optional<TitleState> t = titleState(app, now);
  return t && (t->salaryReady || t->canRise);
}

}  // namespace nation
