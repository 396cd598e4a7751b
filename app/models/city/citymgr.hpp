#pragma once
// The city model ("city.citymgr"): which buildings the city has, at which
// level, which building carries which function and what each level grants.
// It reads "config/home/building" and the per-level tables of
// "config/home/" on first use, mirrors nothing of its own (the levels are
// the player's "homebuilding" records), toasts finished constructions and
// keeps the bits of city-scene state that outlive a scene.
//
// A table file that is missing raises a script error naming it when a
// getter needs it, and is read again on the next call; a getter whose
// default level needs a building the building table lacks raises one naming
// the function.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/controls/common/recordfamily.hpp"
#include "core/bound.hpp"
#include "core/host.hpp"
#include "core/value.hpp"
#include "packages/mvc/managerbase.hpp"

namespace city {

class CityMgr : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "city.citymgr";
  static constexpr const char* kBuildingFile = "config/home/building";
  static constexpr const char* kToastText = "建造完成：{1}Lv.{2}";
  static constexpr const char* kNoEffect = "无效果";

  // Building types (field type).
  static constexpr int Normal = 0;
  static constexpr int Storage = 1;
  static constexpr int Ore = 2;
  static constexpr int OreIncrease = 3;

  // Function ids (field func); 0 is none, 18 is not assigned.
  static constexpr int BuildingFunc_Hall = 1;
  static constexpr int BuildingFunc_Tavern = 2;
  static constexpr int BuildingFunc_Barrack = 3;
  static constexpr int BuildingFunc_Hero = 4;
  static constexpr int BuildingFunc_Academy = 5;
  static constexpr int BuildingFunc_Soldier = 6;
  static constexpr int BuildingFunc_Team = 7;
  static constexpr int BuildingFunc_Storage = 8;
  static constexpr int BuildingFunc_HeadQuarter = 9;
  static constexpr int BuildingFunc_Church = 10;
  static constexpr int BuildingFunc_SoldierSchoolTp1 = 11;
  static constexpr int BuildingFunc_SoldierSchoolTp2 = 12;
  static constexpr int BuildingFunc_SoldierSchoolTp3 = 13;
  static constexpr int BuildingFunc_CurrencyIncrease2 = 14;
  static constexpr int BuildingFunc_CurrencyIncrease3 = 15;
  static constexpr int BuildingFunc_CurrencyIncrease4 = 16;
  static constexpr int BuildingFunc_CurrencyIncrease5 = 17;
  static constexpr int BuildingFunc_Embassy = 19;
  static constexpr int BuildingFunc_Vault = 20;
  static constexpr int BuildingFunc_Wall = 21;
  static constexpr int BuildingFunc_MagicTower = 22;
  static constexpr int BuildingFunc_Recruit = 23;
  static constexpr int BuildingFunc_Blacksmith = 24;
  static constexpr int BuildingFunc_Turret = 25;

  // The last seconds of every build step that cost nothing.
  static constexpr double kFreeFinishSeconds = 300;

  struct Options {
    app::FileReader reader;  // the game's files when empty
  };

  CityMgr(app::MyApp& app, std::string key);
  CityMgr(app::MyApp& app, std::string key, Options options);

  // Listens to "homebuilding" and "playerReset", takes the first baseline
  // and builds the function views.
  void init() override;

  // ---- buildings and levels ----
  core::Ref<core::Table> GetBuildingTmpls();
  core::Value GetBuildingTmpl(double id);
  // The first building, by ascending id, whose fields equal every entry of
  // the filter (null or empty: any).
  core::Value GetBuildingTmplOne(const core::Table* filter);
  // Virtual, as GetBuildingLevel and the level tables the hero model asks:
  // a test of the hero model gives its own city.
  virtual core::Value GetBuildingTmplOne(std::string_view field, double value);
  // The record's level; without one 1 for a building open by default (no
  // upgrade[0]), else 0. Raises for an id that names no building.
  virtual int GetBuildingLevel(double id);
  // The toast pass over every building.
  void onBuildingChange();

  // ---- city-scene state ----
  void SetCitySceneOptBuilding(const core::Value& tag, std::function<void()> buildingCloseFunc);
  void SetTouchUsed(const core::Value& moved) { touchUsed_ = moved; }
  // Nothing before any touch; readers test for exactly false.
  const core::Value& IsTouchUsed() const { return touchUsed_; }
  void SetHorseMoved(int type, bool moved) { horseMoved_[type] = moved; }
  bool IsHorseMoved(int type) const;
  core::Value lastBgInfo, noticeContent, noticeTime;

  // ---- level tables ----
  virtual core::Value GetHeadQuarterAttrs(std::optional<int> buildLv = {});
  double GetChurchProtect(std::optional<int> buildLv = {});
  core::Value GetWallDesc(std::optional<int> buildLv = {});
  core::Value GetWallTmpl(std::optional<int> wallLv = {});
  core::Value GetWallProtectTmplAll();
  // The protection row for the count (today's openings when omitted) and
  // the count used.
  std::pair<core::Value, int> GetWallProtectTmpl(std::optional<int> useCount = {});
  core::Value GetEmbassyTmpl(std::optional<int> buildLv = {});
  double GetMaxTeam(std::optional<int> buildLv = {});
  double GetSpRaceLimit(std::optional<int> buildLv = {});
  virtual double GetTeamSoldierTmplLimit(std::optional<int> buildLv = {});
  double GetHeroExp(std::optional<int> buildLv = {});
  int GetTeamSoldierTmplLimitLv(double limitAmt);
  core::Value GetSoldierSchoolTmpl(int func, int buildLv);
  core::Value GetSoldierSchoolAttr(int func, std::optional<int> buildLv = {});
  double GetCurrencyIncrease(int currencyType, std::optional<int> buildLv = {});
  core::Value GetOreTmpl(double oreTmplId);
  core::Value GetStorageTmpl(int storageLv);
  core::Value GetVaultTmpl(std::optional<int> vaultLv = {});
  core::Value GetRecruitTmpl(std::optional<int> recruitLv = {});
  core::Value GetTurretTmpl(std::optional<int> turretLv = {});
  virtual double GetSkillLevelLimit(std::optional<int> magicTowerLv = {});
  double GetMagicTowerMagic(std::optional<int> magicTowerLv = {});
  core::Value GetHeroTowerTmpl(std::optional<int> heroTowerLv = {});
  // Per mille of the fallen soldiers saved; the attacking side is the one
  // whose isAttack is exactly true.
  static int GetChurchProtectSource(double combatSource, const core::Value& isAttack = {});
  static int GetChurchSoldierLv(const core::Value& = {}) { return 0xffff; }

  // ---- functions, queues, prices ----
  void OpenFuncView(int funcId);
  bool IsCanOpenFuncView(int funcId) const { return funcOpen_.count(funcId) > 0; }
  bool HaveBuildingCanBuild(std::optional<double> mask = {});
  int GetWorkingAmount();
  int GetWorkerAmount();
  int GetTrainerAmount();
  core::Value GetBuyWorkerTmpl();
  core::Value GetBuyTrainerTmpl();
  // The gold that skipping t seconds of a build step costs; never below 0.
  static double GetFastBuildCostGold(double time);
  // The gold that finishing a step with secondsLeft to go costs now.
  static double GetFinishBuildCostGold(double secondsLeft);
  double PreCalcOreAmount(int cyType);

  std::string_view typeName() const override { return "CityMgr"; }
  // The members data may use: citymgr_binding.cpp.
  CORE_BOUND_WRITABLE_MEMBERS(CityMgr, ManagerBase)

 private:
  // A cached table file; raises naming the file when it is missing.
  const core::Table& table(std::string_view file);
  const core::Table* optionalTable(std::string_view file);
  core::Value row(const std::string& file, int key);
  core::Value funcBuilding(int func);
  // The level of the building of func, or none when the table has none.
  std::optional<int> funcLevel(int func);
  // The argument, else the level of the building of func (raising without one).
  int levelOrOwn(std::optional<int> lv, int func);
  core::Ref<core::HostObject> record(double buildingId);
  bool haveMonthlyCard();
  void buildFuncViews();

  app::FileReader reader_;
  std::map<std::string, core::Value, std::less<>> files_;  // found by a name's view: no text built per lookup
  // GetBuildingTmplOne's answers by field, then value: the id and row of the
  // lowest id holding it (the building table, once read, is kept for good).
  std::map<std::string, std::map<double, std::pair<double, core::Value>>, std::less<>> oneBy_;
  std::map<std::pair<int, int>, core::Value> schoolSums_;
  std::optional<std::map<double, int>> limitLevels_;
  std::map<double, int> hintBuilding_;
  std::map<int, std::function<void()>> funcOpen_;
  core::Value optTag_;
  std::function<void()> optClose_;
  core::Value touchUsed_;
  std::map<int, bool> horseMoved_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Whether a "homebuilding" record is in a build step: its upgradeTime, the
// step's end, is set (the server clears it to 0 when the step ends). No
// record is no step.
bool isUpgrading(const core::Ref<core::HostObject>& record);

// The one line that makes getManager("city.citymgr") find it.
void registerCityMgr();

}  // namespace city
