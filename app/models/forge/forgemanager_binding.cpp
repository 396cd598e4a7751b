// What data may reach of the forge manager by name: the tier lookups, the
// smithy level, the rate-up windows and the red dot.

#include "app/models/forge/forgemanager.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"

namespace forge {

namespace {

// Turns the list into a script table in the same order, earliest window first, each entry holding
// startTime and tmpl.
core::Value nextUpValue(const std::vector<ForgeManager::NextUp>& list) {
  auto t = core::Table::make();
  for (const auto& n : list)
    t->push(core::Value(
        core::Table::map({{core::Value("startTime"), core::Value(n.startTime)}, {core::Value("tmpl"), n.tmpl}})));
  return core::Value(t);
}

// An argument that is no number becomes 0, which lies outside the tiers and asks getNextUp for no
// windows, so those calls answer empty.
int intArg(core::Args a, std::size_t i) { return core::clampWhole(core::arg(a, i), 0); }

const core::MemberTable<ForgeManager>& members() {
  using F = ForgeManager;
  // Built on the first call and then shared. Each entry gets the manager as its first argument and
  // captures nothing, so one table serves any instance.
  static const auto table = [] {
    core::MemberTable<F> t;
    t.method("GetTotal", [](F& m, core::Args) { return core::Value(m.GetTotal()); })
        .method("GetForgeTemplate", [](F& m, core::Args a) { return m.GetForgeTemplate(intArg(a, 0)); })
        .method("GetCurSmithLevel", [](F& m, core::Args) { return core::Value(m.GetCurSmithLevel()); })
        .method("CheckAvailable", [](F& m, core::Args a) { return core::Value(m.CheckAvailable(intArg(a, 0))); })
        .method("GetSmithLevel", [](F& m, core::Args a) { return core::Value(m.GetSmithLevel(intArg(a, 0))); })
        .method("GetUpWeekTemplate", [](F& m, core::Args a) { return m.GetUpWeekTemplate(intArg(a, 0), intArg(a, 1)); })
        .method("GetUpDaytimeTemplate", [](F& m, core::Args a) { return m.GetUpDaytimeTemplate(core::arg(a, 0)); })
        .method("getNextUp", [](F& m, core::Args a) { return nextUpValue(m.getNextUp(intArg(a, 0))); })
        .method("IsHaveDot", [](F& m, core::Args) { return core::Value(m.IsHaveDot()); })
        .method("getCurrentUp",
                [](F& m, core::Args) {
                  // One call supplies all three fields, so open, window and endTime belong to the
                  // same moment.
                  const ForgeManager::CurrentUp up = m.getCurrentUp();
                  return core::Value(core::Table::map({{core::Value("open"), core::Value(up.open)},
                                                       {core::Value("window"), up.window},
                                                       {core::Value("endTime"), core::Value(up.endTime)}}));
                })
        .method("getSmithUpgradeEffect", [](F& m, core::Args a) {
          const ForgeManager::UpgradeEffect e = m.getSmithUpgradeEffect(intArg(a, 0));
          auto t = core::Table::map(
              {{core::Value("tier"), core::Value(e.tier)}, {core::Value("percent"), core::Value(e.percent)}});
          // Set only when the level opens a group, so data must test for the key: with the default
          // tunables level 5 has forgeLevel 2, while level 4 has no forgeLevel.
          if (e.forgeLevel) t->set("forgeLevel", core::Value(*e.forgeLevel));
          return core::Value(t);
        });
    return t;
  }();
  return table;
}

}  // namespace

// Has to be defined here, because members() is in this file's unnamed namespace and cannot be
// named elsewhere.
const core::MemberTable<ForgeManager>& ForgeManager::memberTable() { return members(); }

}  // namespace forge
