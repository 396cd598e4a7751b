// The per-level tables of "config/home/": what a building grants at a level.

#include <optional>
#include <string>

#include "app/controls/message/synctimer.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/city/logicglobaldef.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "packages/mvc/myapp.hpp"

namespace city {
namespace {

// Must stay above the names built from it: strings at namespace scope are initialised in the order
// they are written.
const std::string kHome = "config/home/";
const std::string kHeadQuarter = kHome + "headquarter";
const std::string kChurch = kHome + "church";
const std::string kWall = kHome + "wall";
const std::string kWallProtect = kHome + "wallprotect";
const std::string kEmbassy = kHome + "embassy";
const std::string kTroops = kHome + "troops";
const std::string kOre = kHome + "ore";
const std::string kStorage = kHome + "storage";
const std::string kVault = kHome + "vault";
const std::string kRecruit = kHome + "recruit";
const std::string kTurret = kHome + "turret";
const std::string kAcademy = kHome + "academy";
const std::string kHeroTower = kHome + "herotower";

// The fallback covers a level without a row as well as a field that is absent or not a number.
double field(const core::Value& row, const char* name, double fallback) {
  return row.isTable() ? row.asTable().get(name).numberOr(fallback) : fallback;
}

}  // namespace

// The building must exist in the building table even when a level is passed; otherwise the file is
// not read at all. The answer is then an empty table, as it is for a level without a row, so
// callers always get a table to read from.
core::Value CityMgr::GetHeadQuarterAttrs(std::optional<int> buildLv) {
  std::optional<int> own = funcLevel(BuildingFunc_HeadQuarter);
  core::Value r = own ? row(kHeadQuarter, buildLv.value_or(*own)) : core::Value();
  return r.isTable() ? r : core::Value(core::Table::make());
}

double CityMgr::GetChurchProtect(std::optional<int> buildLv) {
  std::optional<int> own = funcLevel(BuildingFunc_Church);
  // A passed level replaces the building's own but does not stand in for the building: without one
  // the answer is 0.
  return own ? field(row(kChurch, buildLv.value_or(*own)), "protect", 0) : 0;
}

core::Value CityMgr::GetWallDesc(std::optional<int> buildLv) {
  // A city whose table has no wall building reads row 0 here, where GetWallTmpl raises. The own
  // level is asked for only when none is passed.
  const core::Value r = row(kWall, buildLv ? *buildLv : funcLevel(BuildingFunc_Wall).value_or(0));
  const core::Value desc = r.isTable() ? r.asTable().get("buffdesc") : core::Value();
  return desc.isNil() ? core::Value(kNoEffect) : desc;
}

core::Value CityMgr::GetWallTmpl(std::optional<int> wallLv) {
  return row(kWall, levelOrOwn(wallLv, BuildingFunc_Wall));
}

core::Value CityMgr::GetWallProtectTmplAll() {
  const core::Table& t = table(kWallProtect);
  // This is the kept table itself, not a copy. The cast only satisfies the reference type; a
  // caller that writes to it changes what GetWallProtectTmpl reads afterwards.
  return core::Value(core::Ref<core::Table>(const_cast<core::Table*>(&t)));
}

std::pair<core::Value, int> CityMgr::GetWallProtectTmpl(std::optional<int> useCount) {
  int count = 0;
  if (useCount) {
    // A passed count is used as it is, without the clamping the record's count gets.
    count = *useCount;
  } else {
    auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
    if (core::Ref<core::HostObject> raid = data.GetPlayerDataOne("raid")) {
      const double now = static_cast<double>(app::SyncTimer::GetServerTime().first);
      // The stored count holds only for the server day of its refreshTime. Three uses recorded
      // yesterday count as 0 today, so row 0 is returned.
      if (app::sameServerDay(raid->member("refreshTime").numberOr(0), now))
        count = core::clampWhole(raid->member("wallProtectUseCount"), 0, {.lo = 0});
    }
  }
  return {row(kWallProtect, count), count};
}

core::Value CityMgr::GetEmbassyTmpl(std::optional<int> buildLv) {
  return row(kEmbassy, buildLv ? *buildLv : funcLevel(BuildingFunc_Embassy).value_or(0));
}

// This and the next three getters read different fields of the same troops row, chosen by the
// level of the team building.
double CityMgr::GetMaxTeam(std::optional<int> buildLv) {
  std::optional<int> own = funcLevel(BuildingFunc_Team);
  return own ? field(row(kTroops, buildLv.value_or(*own)), "team", 0) : 0;
}

double CityMgr::GetSpRaceLimit(std::optional<int> buildLv) {
  std::optional<int> own = funcLevel(BuildingFunc_Team);
  return own ? field(row(kTroops, buildLv.value_or(*own)), "spRaceLimit", 0) : 0;
}

double CityMgr::GetTeamSoldierTmplLimit(std::optional<int> buildLv) {
  std::optional<int> own = funcLevel(BuildingFunc_Team);
  return own ? field(row(kTroops, buildLv.value_or(*own)), "tSoldierTmplLimit", 0) : 0;
}

double CityMgr::GetHeroExp(std::optional<int> buildLv) {
  std::optional<int> own = funcLevel(BuildingFunc_Team);
  return own ? field(row(kTroops, buildLv.value_or(*own)), "heroExp", 0) : 0;
}

// The reverse of GetTeamSoldierTmplLimit: the lowest level whose limit is exactly limitAmt. The
// index is built on the first call and kept, as the table itself is.
int CityMgr::GetTeamSoldierTmplLimitLv(double limitAmt) {
  if (!limitLevels_) {
    std::map<double, int> levels;
    table(kTroops).forEach([&](const core::Value& k, const core::Value& v) {
      if (!k.isNumber() || !v.isTable()) return;
      const core::Value limit = v.asTable().get("tSoldierTmplLimit");
      if (!limit.isNumber()) return;
      const std::optional<int> level = core::wholeIn<int>(k);
      if (!level) return;
      const int lv = *level;
      auto [it, fresh] = levels.try_emplace(limit.asNumber(), lv);
      // The walk's order must not matter: if levels 3 and 4 both allow 5, the answer for 5 is 3
      // whichever comes first.
      if (!fresh && lv < it->second) it->second = lv;
    });
    // Stored only after the whole walk, so a missing troops file, which raises above, leaves the
    // index unset and the next call tries again.
    limitLevels_ = std::move(levels);
  }
  auto it = limitLevels_->find(limitAmt);
  // There is no rounding to a neighbour: a limit that lies between two levels gives 0.
  return it == limitLevels_->end() ? 0 : it->second;
}

core::Value CityMgr::GetSoldierSchoolTmpl(int func, int buildLv) {
  // The three school functions are consecutive, so 11, 12 and 13 become the files ending in tp1,
  // tp2 and tp3.
  return row(kHome + "soldierschooltp" + std::to_string(func - BuildingFunc_SoldierSchoolTp1 + 1), buildLv);
}

// A school's bonus adds up over its levels: rows 1 and 2 granting 2 and 3 of an attribute give 5
// at level 2. Each sum is kept by function and level, so the rows are walked once for each pair.
core::Value CityMgr::GetSoldierSchoolAttr(int func, std::optional<int> buildLv) {
  std::optional<int> own = funcLevel(func);
  if (!own) return core::Value(core::Table::make());
  const int level = buildLv.value_or(*own);
  if (auto it = schoolSums_.find({func, level}); it != schoolSums_.end()) return it->second;
  auto sum = core::Table::make();
  for (int i = 1; i <= level; ++i) {
    const core::Value r = GetSoldierSchoolTmpl(func, i);
    if (!r.isTable()) continue;
    r.asTable().forEach([&](const core::Value& k, const core::Value& v) {
      // Every numeric field is summed, whatever it is called; other kinds are left out. A level
      // without a row adds nothing.
      if (v.isNumber()) sum->set(k, core::Value(sum->get(k).numberOr(0) + v.asNumber()));
    });
  }
  return schoolSums_.emplace(std::make_pair(func, level), core::Value(sum)).first->second;
}

double CityMgr::GetCurrencyIncrease(int currencyType, std::optional<int> buildLv) {
  // The bounds protect the offset below, which maps 2 to 5 onto functions 14 to 17. Currency 1
  // would otherwise land on 13, a soldier school.
  if (currencyType < 2 || currencyType > 5) return 0;
  std::optional<int> own = funcLevel(currencyType + 12);
  if (!own) return 0;
  return field(row(kHome + "currencyincrease" + std::to_string(currencyType), buildLv.value_or(*own)), "value", 0);
}

// Reads the table directly because the id is a double and row() takes an int. PreCalcOreAmount
// looks up the level inside the result.
core::Value CityMgr::GetOreTmpl(double oreTmplId) { return table(kOre).get(oreTmplId); }

core::Value CityMgr::GetStorageTmpl(int storageLv) { return row(kStorage, storageLv); }

core::Value CityMgr::GetVaultTmpl(std::optional<int> vaultLv) {
  return row(kVault, levelOrOwn(vaultLv, BuildingFunc_Vault));
}

core::Value CityMgr::GetRecruitTmpl(std::optional<int> recruitLv) {
  return row(kRecruit, levelOrOwn(recruitLv, BuildingFunc_Recruit));
}

core::Value CityMgr::GetTurretTmpl(std::optional<int> turretLv) {
  return row(kTurret, levelOrOwn(turretLv, BuildingFunc_Turret));
}

double CityMgr::GetSkillLevelLimit(std::optional<int> magicTowerLv) {
  // Despite the parameter's name, the level is that of the academy building and the row comes from
  // the academy file. Without a row the limit is 1, not 0.
  return field(row(kAcademy, levelOrOwn(magicTowerLv, BuildingFunc_Academy)), "skillLv", 1);
}

double CityMgr::GetMagicTowerMagic(std::optional<int> magicTowerLv) {
  return field(row(kAcademy, levelOrOwn(magicTowerLv, BuildingFunc_Academy)), "magic", 0);
}

core::Value CityMgr::GetHeroTowerTmpl(std::optional<int> heroTowerLv) {
  return row(kHeroTower, levelOrOwn(heroTowerLv, BuildingFunc_Hero));
}

int CityMgr::GetChurchProtectSource(double combatSource, const core::Value& isAttack) {
  namespace g = LogicGlobalDef;
  // Nil, or a value that is not a boolean, counts as defending. The two war sources below ignore
  // the side.
  const bool attack = isAttack.isBool() && isAttack.asBool();
  if (combatSource == g::CombatSource_Normal) return attack ? g::CombatProtect_Normal : 0;
  if (combatSource == g::CombatSource_Raid) return attack ? g::CombatProtect_RaidAtk : g::CombatProtect_RaidDef;
  if (combatSource == g::CombatSource_War) return g::CombatProtect_War;
  if (combatSource == g::CombatSource_MapMonster) return attack ? g::CombatProtect_Monster : 0;
  if (combatSource == g::CombatSource_WarCastellan) return g::CombatProtect_WarCastellan;
  // A source not listed above saves 600 of every 1000 fallen, whichever side asks.
  return 600;
}

}  // namespace city
