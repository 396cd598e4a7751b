#pragma once
// The map building manager ("worldmap.buildingmanager"): building, outpost
// and kill-limit templates cached per id, the player's occupation of
// buildings, the resource-point quota of the city hall's level, and the
// occupy and discover requests.
//
// A missing building template is reported (and read again next time); the
// outpost and kill-limit lookups give none quietly, and so does
// FindBuildingTmpl, for callers that name what they skip in their own words. A missing quota table
// leaves the quota at 0, so every resource point counts as over quota.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/controls/common/recordfamily.hpp"
#include "core/bound.hpp"
#include "core/table.hpp"
#include "core/value.hpp"
#include "packages/mvc/managerbase.hpp"

namespace worldmap {

// A building id as records and data give it: a number or its text, 0
// otherwise.
double buildingIdOf(const core::Value& id);

class BuildingManager final : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "worldmap.buildingmanager";
  static constexpr const char* kBuildingDir = "config/worldmap/building/";
  static constexpr const char* kOutpostDir = "config/worldmap/outpost/";
  static constexpr const char* kMonsterLimitDir = "config/worldmap/mapmonsterlimit/";
  static constexpr const char* kQuotaFile = "config/worldmap/occupyresnum";
  static constexpr const char* kSelectMineralView = "worldmap.ui.uiresselectmineral";
  static constexpr const char* kMapResourceView = "worldmap.ui.uimapresource";
  static constexpr const char* kQuotaFullText = "你的矿场已满，请先放弃已占领的矿场";
  static constexpr const char* kTransferText = "已成功激活该传送阵";

  BuildingManager(app::MyApp& app, std::string key);

  // Empties the caches and loads the quota.
  void init() override;

  core::Value GetBuildingTmpl(double id);
  core::Value FindBuildingTmpl(double id);
  core::Value GetOutpostTmpl(double id);
  core::Value GetMapMonsterLimitTmpl(double id);

  bool IsBuildingOccupied(double id);
  bool IsBuildingOpened(double id);
  bool IsBuildingDiscovered(double id);
  // The map a building lies on.
  static int GetBuildingMapId(double id);

  // Allowed now and at the next hall level; nothing without a quota table.
  std::optional<std::pair<double, double>> GetResLvOccypyNum();
  int GetOccupiedResNum();
  // kind 1 to 4: coin, wood, stone, iron.
  std::vector<core::Value> GetResBuildingTmplList(int kind);

  // true: a request went out (or was handed to the battle start); false:
  // held already, or a condition took its place; nothing: over quota.
  std::optional<bool> OccupyBuilding(double id, core::Value callback = {});
  void DiscoverBuilding(double id, core::Value callback = {});

  // Resource points the mine list has shown: never reported as new.
  core::Ref<core::Table> m_tHasOpenRes = core::Table::make();
  const std::vector<double>& quota() const { return m_tResOccupyNum; }

  std::string_view typeName() const override { return "BuildingManager"; }
  CORE_BOUND_WRITABLE_MEMBERS(BuildingManager, ManagerBase)

 private:
  core::Ref<core::HostObject> buildingRecord(double id);

  app::RecordFamily m_tBuildingTemplate{kBuildingDir, app::RecordFamily::translated()};
  app::RecordFamily m_tOutpostTemplate{kOutpostDir, app::RecordFamily::translated()};
  app::RecordFamily m_tMapMonsterLimit{kMonsterLimitDir, app::RecordFamily::translated()};
  std::vector<double> m_tResOccupyNum;
};

void registerBuildingManager();

}  // namespace worldmap
