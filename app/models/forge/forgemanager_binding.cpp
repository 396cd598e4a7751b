// What data may reach of the forge manager by name: the tier lookups, the
// smithy level, the rate-up windows and the red dot.

#include "app/models/forge/forgemanager.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"

namespace forge {

namespace {

core::Value nextUpValue(const std::vector<ForgeManager::NextUp>& list) {
  auto t = core::Table::make();
  for (const auto& n : list)
    t->push(core::Value(
        core::Table::map({{core::Value("startTime"), core::Value(n.startTime)}, {core::Value("tmpl"), n.tmpl}})));
  return core::Value(t);
}

int intArg(core::Args a, std::size_t i) { return core::clampWhole(core::arg(a, i), 0); }

}  // namespace

core::Value ForgeManager::call(std::string_view method, core::Args args) {
  if (method == "GetTotal") return core::Value(GetTotal());
  if (method == "GetForgeTemplate") return GetForgeTemplate(intArg(args, 0));
  if (method == "GetCurSmithLevel") return core::Value(GetCurSmithLevel());
  if (method == "CheckAvailable") return core::Value(CheckAvailable(intArg(args, 0)));
  if (method == "GetSmithLevel") return core::Value(GetSmithLevel(intArg(args, 0)));
  if (method == "GetUpWeekTemplate") return GetUpWeekTemplate(intArg(args, 0), intArg(args, 1));
  if (method == "GetUpDaytimeTemplate") return GetUpDaytimeTemplate(core::arg(args, 0));
  if (method == "getNextUp") return nextUpValue(getNextUp(intArg(args, 0)));
  if (method == "IsHaveDot") return core::Value(IsHaveDot());
  if (method == "getCurrentUp") {
    const CurrentUp up = getCurrentUp();
    return core::Value(core::Table::map({{core::Value("open"), core::Value(up.open)},
                                         {core::Value("window"), up.window},
                                         {core::Value("endTime"), core::Value(up.endTime)}}));
  }
  if (method == "getSmithUpgradeEffect") {
    const UpgradeEffect e = getSmithUpgradeEffect(intArg(args, 0));
    auto t = core::Table::map(
        {{core::Value("tier"), core::Value(e.tier)}, {core::Value("percent"), core::Value(e.percent)}});
    if (e.forgeLevel) t->set("forgeLevel", core::Value(*e.forgeLevel));
    return core::Value(t);
  }
  return ManagerBase::call(method, args);
}

}  // namespace forge
