#pragma once
// The team model's tests and the troops screens share these: the war,
// raid and gathering records a team's state is read from, and the world
// map's answers about a resource point.

#include <string>
#include <string_view>

#include "core/table.hpp"
#include "core/value.hpp"
#include "packages/mvc/managerbase.hpp"

namespace teamtest {

inline const std::string kTeamWarRows = R"(
  "wararmy": {"fields": [{"name": "teamId", "type": "number"}, {"name": "armyPlayerId", "type": "number"},
                         {"name": "status", "type": "number"}, {"name": "deadTime", "type": "number"},
                         {"name": "moveEndTime", "type": "number"}, {"name": "movePath", "type": "string"}]},
  "respoint": {"fields": [{"name": "buildId", "type": "number"}, {"name": "teamId", "type": "number"},
                          {"name": "startTime", "type": "number"}]},
  "raid": {"fields": [{"name": "defenceArmyId", "type": "number"}]},
  "raidarmy": {"fields": [{"name": "raidPlayerId", "type": "number"}, {"name": "raidPlayerType", "type": "number"},
                          {"name": "dsArmyId", "type": "number"}, {"name": "endTime", "type": "number"}]},
  "warpathbreakarmy": {"fields": [{"name": "teamId", "type": "number"}, {"name": "moveEndTime", "type": "number"}]},
  "dsArmy": {"fields": [{"name": "armyPlayerId", "type": "number"}]},
  "dsArmyteam": {"fields": [{"name": "armyId", "type": "number"}, {"name": "teamId", "type": "number"},
                            {"name": "pos", "type": "number"}, {"name": "heroTmplId", "type": "number"},
                            {"name": "heroLevel", "type": "number"}, {"name": "heroStar", "type": "number"},
                            {"name": "soldiers", "type": "number"}]})";

// The world map's templates of a resource point: every building is a
// resource point (buildingType) gathered for 600 s.
class MapStandIn final : public app::ManagerBase {
 public:
  using ManagerBase::ManagerBase;
  static inline std::string buildingType = "respoint";
  std::string_view typeName() const override { return "BuildingManager"; }
  core::Value call(std::string_view method, core::Args a) override {
    if (method == "GetBuildingTmpl")
      return core::Value(core::Table::map(
          {{core::Value("buildingtype"), core::Value(buildingType)}, {core::Value("param"), core::Value(7)}}));
    if (method == "GetResPointTmpl")
      return core::Value(core::Table::map({{core::Value("gatherTime"), core::Value(600)}}));
    return ManagerBase::call(method, a);
  }
};

}  // namespace teamtest
