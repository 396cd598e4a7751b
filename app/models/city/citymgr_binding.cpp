// What data may reach of the city model by name: the building table, the
// levels, the level tables, the queues and prices, and the scene state the
// city views keep on it.

#include "app/models/city/citymgr.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"

namespace city {

namespace {

using CM = CityMgr;

// Data code gets a single value back from a call, so the two results travel as entries 1 and 2 of
// a fresh table. A count of 3 comes back as the row kept under 3 in entry 1 and the number 3 in
// entry 2.
core::Value pair(std::pair<core::Value, int> p) {
  auto out = core::Table::make();
  out->set(core::Value(1), std::move(p.first));
  out->set(core::Value(2), core::Value(p.second));
  return core::Value(out);
}

// Built once, on the first call, and shared by every later one. A plain member pointer serves
// where the arguments and result convert as they stand. A lambda steps in where the arguments need
// reshaping, where a pair must be packed, or where the function is static and ignores the object.
const core::MemberTable<CM>& members() {
  static const auto table = [] {
    core::MemberTable<CM> t;
    t.writable("lastBgInfo", &CM::lastBgInfo)
        .writable("noticeContent", &CM::noticeContent)
        .writable("noticeTime", &CM::noticeTime)
        .method("GetBuildingTmpls", &CM::GetBuildingTmpls)
        .method("GetBuildingTmpl", &CM::GetBuildingTmpl)
        .method("GetBuildingTmplOne",
                [](CM& m, core::Args a) {
                  // Only the filter form of the two overloads is reached from here. With no
                  // argument, or one that is not a table, the filter is null and the building of
                  // lowest id comes back. The local keeps the table alive while the call uses its
                  // address.
                  const core::Value f = a.empty() ? core::Value() : a[0];
                  return m.GetBuildingTmplOne(f.isTable() ? &f.asTable() : nullptr);
                })
        .method("GetBuildingLevel", &CM::GetBuildingLevel)
        .method("SetCitySceneOptBuilding",
                [](CM& m, core::Args a) {
                  // Called without arguments this passes a nil tag, which differs from any tag in
                  // place, so the manager runs the close function it holds and then forgets both.
                  const core::Value tag = a.size() > 0 ? a[0] : core::Value();
                  const core::Value close = a.size() > 1 ? a[1] : core::Value();
                  std::function<void()> fn;
                  // The value is captured by copy, because the function is kept and called long
                  // after these arguments are gone. Anything not callable leaves fn empty, which
                  // the manager tests for before calling.
                  if (close.isCallable()) fn = [close] { close.asCallable().invoke(); };
                  m.SetCitySceneOptBuilding(tag, std::move(fn));
                  return core::Value();
                })
        .method("SetTouchUsed", &CM::SetTouchUsed)
        .method("IsTouchUsed", &CM::IsTouchUsed)
        .method("SetHorseMoved", &CM::SetHorseMoved)
        .method("IsHorseMoved", &CM::IsHorseMoved)
        .method("onBuildingChange", &CM::onBuildingChange)
        .method("GetHeadQuarterAttrs", &CM::GetHeadQuarterAttrs)
        .method("GetChurchProtect", &CM::GetChurchProtect)
        .method("GetWallDesc", &CM::GetWallDesc)
        .method("GetWallTmpl", &CM::GetWallTmpl)
        .method("GetWallProtectTmplAll", &CM::GetWallProtectTmplAll)
        .method("GetWallProtectTmpl",
                [](CM& m, core::Args a) {
                  // An omitted argument arrives as an empty optional, which makes the manager work
                  // out today's count itself.
                  return pair(m.GetWallProtectTmpl(core::argAs<std::optional<int>>(a, 0, "GetWallProtectTmpl")));
                })
        .method("GetEmbassyTmpl", &CM::GetEmbassyTmpl)
        .method("GetMaxTeam", &CM::GetMaxTeam)
        .method("GetSpRaceLimit", &CM::GetSpRaceLimit)
        .method("GetTeamSoldierTmplLimit", &CM::GetTeamSoldierTmplLimit)
        .method("GetHeroExp", &CM::GetHeroExp)
        .method("GetTeamSoldierTmplLimitLv", &CM::GetTeamSoldierTmplLimitLv)
        .method("GetSoldierSchoolTmpl", &CM::GetSoldierSchoolTmpl)
        .method("GetSoldierSchoolAttr", &CM::GetSoldierSchoolAttr)
        .method("GetCurrencyIncrease", &CM::GetCurrencyIncrease)
        .method("GetOreTmpl", &CM::GetOreTmpl)
        .method("GetStorageTmpl", &CM::GetStorageTmpl)
        .method("GetVaultTmpl", &CM::GetVaultTmpl)
        .method("GetRecruitTmpl", &CM::GetRecruitTmpl)
        .method("GetTurretTmpl", &CM::GetTurretTmpl)
        .method("GetSkillLevelLimit", &CM::GetSkillLevelLimit)
        .method("GetMagicTowerMagic", &CM::GetMagicTowerMagic)
        .method("GetHeroTowerTmpl", &CM::GetHeroTowerTmpl)
        .method("GetChurchProtectSource",
                [](CM&, core::Args a) {
                  // The side is handed on as a raw value, since the callee tests for exactly true.
                  // Left out it is nil and counts as the defending side.
                  return core::Value(CM::GetChurchProtectSource(core::argAs<double>(a, 0, "GetChurchProtectSource"),
                                                                a.size() > 1 ? a[1] : core::Value()));
                })
        .method("GetChurchSoldierLv", [](CM&, core::Args) { return core::Value(CM::GetChurchSoldierLv()); })
        .method("OpenFuncView", &CM::OpenFuncView)
        .method("IsCanOpenFuncView", &CM::IsCanOpenFuncView)
        .method("HaveBuildingCanBuild", &CM::HaveBuildingCanBuild)
        .method("GetWorkingAmount", &CM::GetWorkingAmount)
        .method("GetBuyWorkerTmpl", &CM::GetBuyWorkerTmpl)
        .method("GetBuyTrainerTmpl", &CM::GetBuyTrainerTmpl)
        .method("GetFastBuildCostGold",
                [](CM&, core::Args a) {
                  return core::Value(CM::GetFastBuildCostGold(core::argAs<double>(a, 0, "GetFastBuildCostGold")));
                })
        .method("PreCalcOreAmount", &CM::PreCalcOreAmount);
    return t;
  }();
  return table;
}

}  // namespace

// The table sits in a function-local static, so the reference stays valid however many managers
// come and go.
const core::MemberTable<CityMgr>& CityMgr::memberTable() { return members(); }

}  // namespace city
