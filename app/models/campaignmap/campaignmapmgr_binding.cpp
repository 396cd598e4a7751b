// What data and scripts may read and call on the war-map manager by name.
// GetMovePath gives the route, or the refusal text for a lost city out of
// its window, or nothing; GetPathCity gives the list {fromCity, toCity}.

#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "core/callable.hpp"
#include "core/host_convert.hpp"
#include "core/host_loose.hpp"

namespace campaignmap {
namespace {

using Mgr = CampaignMapMgr;

// An absent route and an empty one stay different for scripts: no route gives an empty value,
// while a route without cities gives an empty table. Ids are pushed in route order, so a route of
// 3 then 7 becomes a list holding 3, then 7.
core::Value routeValue(const std::optional<Mgr::Route>& route) {
  if (!route) return {};
  auto list = core::Table::make();
  for (double id : *route) list->push(core::Value(id));
  return core::Value(list);
}

// Takes a pointer so that the front and pop methods can share it: null means there is no entry and
// gives an empty value. The fields are copied into a new table, so a script that changes the table
// does not change the entry, and the entry may go away once this returns.
core::Value assasinValue(const Mgr::AssasinEntry* e) {
  if (!e) return {};
  auto t = core::Table::map({{core::Value("battleTeamId"), core::Value(e->battleTeamId)}});
  // An unset result or devote leaves its key out instead of writing 0, so a script can tell "not
  // known yet" from a real zero.
  if (e->result) t->set("result", core::Value(*e->result));
  if (e->devote) t->set("devote", core::Value(*e->devote));
  return core::Value(t);
}

// Used for arguments a script may leave out. Anything that is not a number becomes nullopt, not 0,
// so the manager method decides what a missing number means and 0 stays usable as a real value.
std::optional<double> optionalNumber(const core::Value& v) {
  return v.isNumber() ? std::optional<double>(v.asNumber()) : std::nullopt;
}

// The table is built on the first call and then shared. The lambdas capture nothing and get the
// manager as a parameter, so nothing in the table is tied to one instance, and adding a capture of
// a local here would leave a dangling reference.
const core::MemberTable<Mgr>& members() {
  static const auto table = [] {
    core::MemberTable<Mgr> t;
    // An entry with one lambda supplies a read and no write; a second lambda supplies the write.
    // The heroData and cityId entries below are two halves of one SetFightHero call: each setter
    // passes the other half's present value back in, so writing one keeps the other.
    t.field("m_tMapConfig", [](Mgr& m) -> core::Value { return m.mapConfig(); })
        .field("currentMapId",
               [](Mgr& m) -> core::Value { return m.loadedMapId() ? core::Value(*m.loadedMapId()) : core::Value(); })
        .field("AREA_SIZE", [](Mgr&) -> core::Value { return core::Value(AREA_SIZE); })
        .field("VIEW_EVENT",
               [](Mgr&) -> core::Value {
                 // A new table is made each time this getter runs, so a script's change to it is
                 // not seen by the next read. That is fine for plain constants, but CITY_OPT_TYPE
                 // further down depends on handing out the same tables.
                 return core::Value(core::Table::map({{core::Value("CLOSEOPTVIEW"), core::Value(Mgr::CLOSEOPTVIEW)}}));
               })
        .field("WAR_ACTIVITY_TYPE",
               [](Mgr&) -> core::Value {
                 // Each type has its own bit, so different types can be added without ambiguity: 1
                 // + 4 = 5 can only be Holy with LostCity. A new type would need the next free
                 // power of two, 16, to keep this.
                 return core::Value(core::Table::map({{core::Value("TypeDef_Holy"), core::Value(1)},
                                                      {core::Value("TypeDef_Monster"), core::Value(2)},
                                                      {core::Value("TypeDef_LostCity"), core::Value(4)},
                                                      {core::Value("TypeDef_Fight"), core::Value(8)}}));
               })
        .field(
            "waitView", [](Mgr& m) -> core::Value { return m.fightWaitView(); },
            [](Mgr& m, const core::Value& v) { m.SetFightWaitView(v); })
        .field(
            "heroData", [](Mgr& m) -> core::Value { return m.fightHero(); },
            [](Mgr& m, const core::Value& v) { m.SetFightHero(v, m.fightCity()); })
        .field(
            "cityId", [](Mgr& m) -> core::Value { return m.fightCity(); },
            [](Mgr& m, const core::Value& v) { m.SetFightHero(m.fightHero(), v); })
        .method("SetUnderAttackWarning",
                [](Mgr& m, core::Args a) -> core::Value {
                  engine::Node* node = core::argAs<engine::Node*>(a, 0, "SetUnderAttackWarning");
                  m.SetUnderAttackWarning(node);
                  return {};
                })
        .method("loadMapConfig", core::ignoringArgs<&Mgr::loadMapConfig>)
        .method("GetCityConfig",
                [](Mgr& m, core::Args a) -> core::Value {
                  // The pattern for a required argument: argAs gets the zero-based position and
                  // the name the script called. The manager itself is not counted, so the first
                  // script argument is 0. When an entry is renamed, the name must be changed in
                  // both places. Arguments that may be missing go through core::arg instead.
                  const double id = core::argAs<double>(a, 0, "GetCityConfig");
                  return m.GetCityConfig(id);
                })
        .method("GetWarMapTmpl",
                [](Mgr& m, core::Args a) -> core::Value {
                  const double id = core::argAs<double>(a, 0, "GetWarMapTmpl");
                  return m.GetWarMapTmpl(id);
                })
        .method(
            "GetWarPathBreakTmpl",
            [](Mgr& m, core::Args a) -> core::Value { return m.GetWarPathBreakTmpl(optionalNumber(core::arg(a, 0))); })
        .method("IsWarBigCity",
                [](Mgr& m, core::Args a) -> core::Value {
                  const double id = core::argAs<double>(a, 0, "IsWarBigCity");
                  return m.IsWarBigCity(id);
                })
        .method("GetWarCitySubTmpl",
                [](Mgr& m, core::Args a) -> core::Value {
                  const double id = core::argAs<double>(a, 0, "GetWarCitySubTmpl");
                  return m.GetWarCitySubTmpl(id);
                })
        .method("BuildPathKey",
                [](Mgr&, core::Args a) -> core::Value {
                  // Script numbers are doubles while the key is built from integers, so both ids
                  // pass through wholeOr with 0 as the fallback. The key goes back as a double,
                  // which holds integers exactly up to 2^53.
                  const double from = core::argAs<double>(a, 0, "BuildPathKey");
                  const double to = core::argAs<double>(a, 1, "BuildPathKey");
                  return static_cast<double>(
                      BuildPathKey(core::wholeOr(from, std::int64_t{0}), core::wholeOr(to, std::int64_t{0})));
                })
        .method("GetPathCity",
                [](Mgr&, core::Args a) -> core::Value {
                  const double key = core::argAs<double>(a, 0, "GetPathCity");
                  // This calls the free function of the same name, not the manager, so splitting a
                  // key does not depend on a loaded map. The key gets the same fallback of 0 as
                  // the ids in BuildPathKey.
                  const auto [from, to] = GetPathCity(core::wholeOr(key, std::int64_t{0}));
                  return core::Value(core::Table::list(
                      {core::Value(static_cast<double>(from)), core::Value(static_cast<double>(to))}));
                })
        .method("IsCityCanMove",
                [](Mgr& m, core::Args a) -> core::Value {
                  // The country comes first here and the city second, whereas GetMovePath takes
                  // its country last. All are plain numbers, so swapped arguments would pass
                  // unnoticed.
                  const double country = core::argAs<double>(a, 0, "IsCityCanMove");
                  const double id = core::argAs<double>(a, 1, "IsCityCanMove");
                  return m.IsCityCanMove(country, id);
                })
        .method("GetMovePath",
                [](Mgr& m, core::Args a) -> core::Value {
                  const double from = core::argAs<double>(a, 0, "GetMovePath");
                  const double to = core::argAs<double>(a, 1, "GetMovePath");
                  const double country = core::argAs<double>(a, 2, "GetMovePath");
                  Mgr::MoveResult r = m.GetMovePath(from, to, country);
                  // The message counts only when there is no route, so a found route wins even if
                  // a text came with it. With neither, the call falls through to routeValue and
                  // gives an empty value. A script must therefore check whether it got a table, a
                  // string or nothing before walking the result.
                  if (!r.route && !r.message.empty()) return core::Value(r.message);
                  return routeValue(r.route);
                })
        .method("IsCityCantReachByBarrier",
                [](Mgr& m, core::Args a) -> core::Value {
                  const double from = core::argAs<double>(a, 0, "IsCityCantReachByBarrier");
                  const double to = core::argAs<double>(a, 1, "IsCityCantReachByBarrier");
                  return m.IsCityCantReachByBarrier(from, to);
                })
        .method("GetCheckPath",
                [](Mgr& m, core::Args a) -> core::Value {
                  const double from = core::argAs<double>(a, 0, "GetCheckPath");
                  const double country = core::argAs<double>(a, 1, "GetCheckPath");
                  // The Ref is a local that keeps the script function alive for the whole search.
                  // The test passed to GetCheckPath captures it by reference, so that test must
                  // not be kept after this method returns.
                  core::Ref<core::Callable> check = core::argAs<core::Ref<core::Callable>>(a, 2, "GetCheckPath");
                  return routeValue(m.GetCheckPath(from, country, [&](double id) {
                    // The argument array lives on the stack for one call of the script function,
                    // which gets the city id as its one argument.
                    const core::Value args[] = {core::Value(id)};
                    // A null function makes the test false for every city instead of being called.
                    // Otherwise the script's answer is judged by truthiness, so it need not return
                    // a strict boolean.
                    return check && check->call(core::Args(args, 1)).truthy();
                  }));
                })
        .method("GetWarCampaignTmpl", [](Mgr& m, core::Args) -> core::Value { return m.GetWarCampaignTmpl(); })
        .method("GetMapId", [](Mgr& m, core::Args) -> core::Value { return m.GetMapId(); })
        .method("GetWarCityBuildingTmpl",
                [](Mgr& m, core::Args a) -> core::Value {
                  // The first argument goes on untouched, whatever its type, and the second may be
                  // left out. Both cases are settled in the manager, so do not tighten the types
                  // here without looking at what it accepts.
                  return m.GetWarCityBuildingTmpl(core::arg(a, 0), optionalNumber(core::arg(a, 1)));
                })
        .method("GetWarCityBuildingTmpls",
                [](Mgr& m, core::Args a) -> core::Value {
                  // The flag has three states: left out gives nullopt, and anything else gives
                  // true or false by truthiness. An explicit false is therefore not the same as no
                  // flag, and reducing this to a plain bool would lose that.
                  const core::Value& flag = core::arg(a, 1);
                  return core::Value(m.GetWarCityBuildingTmpls(
                      core::arg(a, 0).numberOr(0), flag.isNil() ? std::nullopt : std::optional<bool>(flag.truthy())));
                })
        .method("GetWarCityBuildingUpgradeTmpl",
                [](Mgr& m, core::Args a) -> core::Value {
                  // IsFarmUpgradable calls this same manager method with a farm's template id and
                  // a city id, and reads the result as a table indexed by level. Scripts get that
                  // result unchanged.
                  return m.GetWarCityBuildingUpgradeTmpl(core::arg(a, 0), optionalNumber(core::arg(a, 1)));
                })
        .method("SumWarCityPublicBuild",
                [](Mgr& m, core::Args a) -> core::Value {
                  const double city = core::argAs<double>(a, 0, "SumWarCityPublicBuild");
                  const double type = core::argAs<double>(a, 1, "SumWarCityPublicBuild");
                  // The column to sum is chosen by name at run time, so one method serves several
                  // columns and a misspelt name cannot be caught when this is compiled.
                  const std::string column = core::argAs<std::string>(a, 2, "SumWarCityPublicBuild");
                  return core::Value(m.SumWarCityPublicBuild(city, type, column));
                })
        .method("GetWarCityBuildingPowerTmpl",
                [](Mgr& m, core::Args a) -> core::Value {
                  const double id = core::argAs<double>(a, 0, "GetWarCityBuildingPowerTmpl");
                  return m.GetWarCityBuildingPowerTmpl(id);
                })
        .method("GetWarCityArmyTmpl",
                [](Mgr& m, core::Args a) -> core::Value {
                  const double id = core::argAs<double>(a, 0, "GetWarCityArmyTmpl");
                  return m.GetWarCityArmyTmpl(id);
                })
        .method("GetCityNpcLv",
                [](Mgr& m, core::Args a) -> core::Value {
                  const double id = core::argAs<double>(a, 0, "GetCityNpcLv");
                  return m.GetCityNpcLv(id);
                })
        .method("GetCityNpcAmount",
                [](Mgr& m, core::Args a) -> core::Value {
                  const double id = core::argAs<double>(a, 0, "GetCityNpcAmount");
                  return m.GetCityNpcAmount(id);
                })
        .method("GetWarCityCofig", [](Mgr& m, core::Args) -> core::Value { return m.GetWarCityCofig(); })
        .method("GetWarCityNpcDropCofig",
                [](Mgr& m, core::Args a) -> core::Value { return m.GetWarCityNpcDropCofig(core::arg(a, 0)); })
        .method("GetWarDeclareTmpl",
                [](Mgr& m, core::Args a) -> core::Value {
                  const double level = core::argAs<double>(a, 0, "GetWarDeclareTmpl");
                  return m.GetWarDeclareTmpl(level);
                })
        .method("GetCityWorkTmpl",
                [](Mgr& m, core::Args a) -> core::Value {
                  const double level = core::argAs<double>(a, 0, "GetCityWorkTmpl");
                  return m.GetCityWorkTmpl(level);
                })
        .method("SetWarCityIconScale",
                [](Mgr& m, core::Args a) -> core::Value {
                  const double id = core::argAs<double>(a, 0, "SetWarCityIconScale");
                  engine::Node* node = core::argAs<engine::Node*>(a, 1, "SetWarCityIconScale");
                  // The manager takes the node by reference, so a null pointer has to be stopped
                  // before it is dereferenced. The call then does nothing and reports nothing to
                  // the script.
                  if (node) m.SetWarCityIconScale(id, *node);
                  return {};
                })
        .method("IsCityHomePlace",
                [](Mgr& m, core::Args a) -> core::Value {
                  const double id = core::argAs<double>(a, 0, "IsCityHomePlace");
                  return m.IsCityHomePlace(id);
                })
        .method("GetHomePlaceName",
                [](Mgr& m, core::Args a) -> core::Value { return m.GetHomePlaceName(core::arg(a, 0)); })
        .method("GetWarTitleTmpl",
                [](Mgr& m, core::Args a) -> core::Value { return m.GetWarTitleTmpl(optionalNumber(core::arg(a, 0))); })
        .method("GetCountryWorkName",
                [](Mgr& m, core::Args a) -> core::Value {
                  const double level = core::argAs<double>(a, 0, "GetCountryWorkName");
                  return core::Value(m.GetCountryWorkName(level));
                })
        .method("GetCountryWorkTmpl",
                [](Mgr& m, core::Args a) -> core::Value {
                  const double level = core::argAs<double>(a, 0, "GetCountryWorkTmpl");
                  return m.GetCountryWorkTmpl(level);
                })
        .method("GetWarCarTmpl",
                [](Mgr& m, core::Args a) -> core::Value {
                  const double type = core::argAs<double>(a, 0, "GetWarCarTmpl");
                  return m.GetWarCarTmpl(type);
                })
        .method("GetPlayerHomeCityId", [](Mgr& m, core::Args) -> core::Value { return m.GetPlayerHomeCityId(); })
        .method("GetPlayerHomeCityIdNew", [](Mgr& m, core::Args) -> core::Value { return m.GetPlayerHomeCityIdNew(); })
        .method("IsCommunicateDot", [](Mgr& m, core::Args) -> core::Value { return m.IsCommunicateDot(); })
        .method("GetWarBuildOreAddPrecent",
                [](Mgr& m, core::Args a) -> core::Value {
                  const double type = core::argAs<double>(a, 0, "GetWarBuildOreAddPrecent");
                  return m.GetWarBuildOreAddPrecent(type);
                })
        .method("GetCurWarActivityType", [](Mgr& m, core::Args) -> core::Value { return m.GetCurWarActivityType(); })
        .method("GetTransArmyTmpl",
                [](Mgr& m, core::Args a) -> core::Value {
                  const double count = core::argAs<double>(a, 0, "GetTransArmyTmpl");
                  return m.GetTransArmyTmpl(count);
                })
        .method("GetInvestigateCost",
                [](Mgr& m, core::Args a) -> core::Value {
                  const double level = core::argAs<double>(a, 0, "GetInvestigateCost");
                  return m.GetInvestigateCost(level);
                })
        .method("_pathBreakOpeningFront", [](Mgr& m, core::Args) -> core::Value { return m._pathBreakOpeningFront(); })
        .method("_pathBreakOpeningPop", core::ignoringArgs<&Mgr::_pathBreakOpeningPop>)
        .field("CITY_OPT_TYPE", [](Mgr& m) -> core::Value { return core::Value(m.CITY_OPT_TYPE()); })
        .method("triggerWarCityOpt",
                [](Mgr& m, core::Args a) -> core::Value {
                  // The city is the second argument and the operation record the first. The city
                  // is read before the record is looked up, so it is required even when the record
                  // turns out to be unknown.
                  const double city = core::argAs<double>(a, 1, "triggerWarCityOpt");
                  // The record must be one of the very tables handed out by CITY_OPT_TYPE, since
                  // cityOptOf compares identity. A copy with the same title and icon matches
                  // nothing, and the call then ends without a message.
                  if (const auto opt = m.cityOptOf(core::arg(a, 0))) m.triggerWarCityOpt(*opt, city);
                  return {};
                })
        .method("GetRaidStatus", [](Mgr& m, core::Args) -> core::Value { return m.GetRaidStatus(); })
        .method("checkAttackWarCityGuide",
                [](Mgr& m, core::Args a) -> core::Value {
                  const double city = core::argAs<double>(a, 0, "checkAttackWarCityGuide");
                  // The answer is true or an empty value, not false, so scripts should test
                  // truthiness and not compare with false. Asking is not free of effects: a
                  // condition that fails removes its guide entry, so this must not be polled just
                  // to update a display.
                  return m.checkAttackWarCityGuide(city) ? core::Value(true) : core::Value();
                })
        .method("PopWarCountryUpgrade",
                [](Mgr& m, core::Args) -> core::Value {
                  core::Ref<core::HostObject> view = m.PopWarCountryUpgrade();
                  // A null view is turned into an empty value, so a script can test the result
                  // directly instead of holding a host value with no object behind it.
                  return view ? core::Value(view) : core::Value();
                })
        .method("OnWarMoveArmySent",
                [](Mgr& m, core::Args a) -> core::Value {
                  // Built leniently: an argument that is not a table leaves the list empty, and
                  // elements that are not numbers are skipped, so 5, "x", 8 gives 5 and 8. Entries
                  // outside the array part are not looked at. The manager is told even when the
                  // list ends up empty.
                  std::vector<double> ids;
                  if (core::arg(a, 0).isTable())
                    for (const core::Value& v : core::arg(a, 0).asTable().arrayPart())
                      if (v.isNumber()) ids.push_back(v.asNumber());
                  m.OnWarMoveArmySent(ids);
                  return {};
                })
        .method("GetBattleScreenChangeId",
                [](Mgr& m, core::Args a) -> core::Value {
                  const auto id = m.GetBattleScreenChangeId(core::argAs<double>(a, 0, "GetBattleScreenChangeId"));
                  // The id is tested for presence, not for being non-zero, so an id of 0 would
                  // still reach the script as 0 and only a missing one becomes an empty value.
                  return id ? core::Value(*id) : core::Value();
                })
        .method("ClearBattleScreenChangeId", core::ignoringArgs<&Mgr::ClearBattleScreenChangeId>)
        .method("EnterCityBattle",
                [](Mgr& m, core::Args a) -> core::Value {
                  // This goes straight to the battle. The guide, season stage and remaining big
                  // city checks sit in triggerWarCityOpt, so callers that need them should go
                  // through the MOVEARMYATK or MOVEARMYDEF operation.
                  m.EnterCityBattle(core::argAs<double>(a, 0, "EnterCityBattle"));
                  return {};
                })
        .method("WatchCityBattle",
                [](Mgr& m, core::Args a) -> core::Value {
                  const double city = core::argAs<double>(a, 0, "WatchCityBattle");
                  // The second argument is read as a flag by truthiness, so leaving it out means
                  // false. The third is passed on as it came, whatever its type.
                  m.WatchCityBattle(city, core::arg(a, 1).truthy(), core::arg(a, 2));
                  return {};
                })
        .method("SetAssasinBattleTeam",
                [](Mgr& m, core::Args a) -> core::Value {
                  return m.SetAssasinBattleTeam(core::argAs<double>(a, 0, "SetAssasinBattleTeam"));
                })
        .method("AssasinBattleTeamFront",
                [](Mgr& m, core::Args) -> core::Value { return assasinValue(m.AssasinBattleTeamFront()); })
        .method("AssasinBattleTeamPop",
                [](Mgr& m, core::Args) -> core::Value {
                  // The popped entry is held by value in this local, because assasinValue takes a
                  // pointer. The table is filled before the local is destroyed, so nothing refers
                  // to the entry afterwards.
                  const auto e = m.AssasinBattleTeamPop();
                  return assasinValue(e ? &*e : nullptr);
                })
        .method("GetWarStatusConfig", [](Mgr& m, core::Args) -> core::Value { return m.GetWarStatusConfig(); })
        .method("GetWarDevoteRankTmpls",
                [](Mgr& m, core::Args a) -> core::Value {
                  return m.GetWarDevoteRankTmpls(core::argAs<double>(a, 0, "GetWarDevoteRankTmpls"));
                })
        .method("GetWarDevoteRankTmpl",
                [](Mgr& m, core::Args a) -> core::Value {
                  // The kind comes first, as in GetWarDevoteRankTmpls, which takes the kind alone;
                  // the second number narrows the lookup within it.
                  const double kind = core::argAs<double>(a, 0, "GetWarDevoteRankTmpl");
                  return m.GetWarDevoteRankTmpl(kind, core::argAs<double>(a, 1, "GetWarDevoteRankTmpl"));
                })
        .method("GetWarBattleRankTmpls",
                [](Mgr& m, core::Args a) -> core::Value {
                  return m.GetWarBattleRankTmpls(core::argAs<double>(a, 0, "GetWarBattleRankTmpls"));
                })
        .method("GetWarCountryRankTmpl",
                [](Mgr& m, core::Args a) -> core::Value {
                  return m.GetWarCountryRankTmpl(core::argAs<double>(a, 0, "GetWarCountryRankTmpl"));
                })
        .method("GetCountryRank",
                [](Mgr& m, core::Args a) -> core::Value {
                  return m.GetCountryRank(core::argAs<double>(a, 0, "GetCountryRank"));
                })
        .method("GetWarPreoverRankTmpls", [](Mgr& m, core::Args) -> core::Value { return m.GetWarPreoverRankTmpls(); })
        .method("GetWarTaskTmpl",
                [](Mgr& m, core::Args a) -> core::Value {
                  return m.GetWarTaskTmpl(core::argAs<double>(a, 0, "GetWarTaskTmpl"));
                })
        .method("GetWarTreasureConfig", [](Mgr& m, core::Args) -> core::Value { return m.GetWarTreasureConfig(); })
        .method("GetLostCityReward",
                [](Mgr& m, core::Args a) -> core::Value {
                  return m.GetLostCityReward(core::argAs<double>(a, 0, "GetLostCityReward"));
                })
        .method("GetWarCountryFightTmpl", [](Mgr& m, core::Args) -> core::Value { return m.GetWarCountryFightTmpl(); })
        .method("GetWarRankRewar", [](Mgr& m, core::Args a) -> core::Value {
          // All three arguments go on as raw values, missing ones included, so checking their
          // types is left to the manager.
          return m.GetWarRankRewar(core::arg(a, 0), core::arg(a, 1), core::arg(a, 2));
        });
    return t;
  }();
  // Returning a reference is sound because the table is a function-local static that lives until
  // the program ends.
  return table;
}

}  // namespace

// The builder above has internal linkage, so this static member is how code outside this source
// reaches the table.
const core::MemberTable<Mgr>& Mgr::memberTable() { return members(); }

}  // namespace campaignmap
