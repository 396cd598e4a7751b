#pragma once
// The city as hero training reads it: the drill ground at level 1, nothing
// else.

#include <optional>
#include <string_view>

#include "app/models/city/citymgr.hpp"
#include "tests/app/views/hero/heroview_fixture.hpp"

namespace heroviewtest {

class DrillGround final : public city::CityMgr {
 public:
  using CityMgr::CityMgr;
  void init() override {}  // no building table to watch
  using CityMgr::GetBuildingTmplOne;
  Value GetBuildingTmplOne(std::string_view, double) override { return heroviewtest::table({{"id", Value(107)}}); }
  int GetBuildingLevel(double) override { return 1; }
  // The rest of the city adds nothing.
  Value GetHeadQuarterAttrs(std::optional<int>) override { return {}; }
  double GetTeamSoldierTmplLimit(std::optional<int>) override { return 0; }
  double GetSkillLevelLimit(std::optional<int>) override { return 1; }
};

}  // namespace heroviewtest
