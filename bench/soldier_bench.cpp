// The red dot and the team power are asked on every redraw of the main
// bar, the city and the team screens, and answered anew from the mirror
// each time. Measured against the mirror query they are built on,
// GetPlayerDataAll of the same "soldier" table, in the same run: the
// ratio tells how many such queries one answer costs.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/models/cost/registration.hpp"
#include "app/models/currency/registration.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/skill/registration.hpp"
#include "app/models/soldier/registration.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "bench/bench_summary.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "engine/file_utils.hpp"
#include "native/playerdata_wire.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace {

// The city: barracks at level 5, nothing else.
class City final : public app::ManagerBase {
 public:
  using ManagerBase::ManagerBase;
  std::string_view typeName() const override { return "CityMgr"; }
  // Answers by method name with fixed values. Anything not listed here, including a building query
  // for a func other than 6, gets an empty value.
  core::Value call(std::string_view method, core::Args a) override {
    if (method == "GetBuildingTmplOne" && core::arg(a, 0).asTable().get("func").numberOr(0) == 6)
      return core::Value(core::Table::map({{core::Value("id"), core::Value(106)}}));
    // The arguments are not looked at, so every building asked about is at level 5.
    if (method == "GetBuildingLevel") return core::Value(5);
    // An empty table rather than an empty value: the caller gets a table with no attributes in it.
    if (method == "GetSoldierSchoolAttr") return core::Value(core::Table::make());
    return {};
  }
};

// Every hero: the same attributes and template.
class Heroes final : public app::ManagerBase {
 public:
  using ManagerBase::ManagerBase;
  std::string_view typeName() const override { return "HeroManager"; }
  // The arguments are ignored, so the answers do not depend on which hero is asked about.
  core::Value call(std::string_view method, core::Args) override {
    if (method == "GetHeroAttrs")
      return core::Value(core::Table::map({{core::Value("attack"), core::Value(120)},
                                           {core::Value("defence"), core::Value(90)},
                                           {core::Value("magic"), core::Value(60)},
                                           {core::Value("soldiers"), core::Value(500)}}));
    if (method == "GetHeroTemplate") return core::Value(core::Table::map({{core::Value("quality"), core::Value(3)}}));
    if (method == "GetTalentLv") return core::Value(1);
    // Unlisted methods give the number 0, not an empty value as in City.
    return core::Value(0);
  }
};

struct World {
  core::Ref<app::MyApp> app;
  // Both pointers are borrowed from managers obtained through app, which is kept beside them for
  // as long as they are used.
  playerdata::PlayerDataMgr* data = nullptr;
  soldier::SoldierManager* soldiers = nullptr;
};

// Fills one table of the mirror by encoding a sync message and passing it to OnSyncData, so the
// records arrive decoded and stored by the manager's own code. Each row is a record id with its
// named number fields.
void sync(playerdata::PlayerDataMgr& data, const std::string& tag,
          std::vector<std::pair<double, std::vector<std::pair<std::string, double>>>> rows) {
  // The tag must be a known structure; at() throws otherwise.
  const auto& st = *data.m_tDataStruct.at(tag);
  native::playerdata::SyncTable t{tag, static_cast<double>(st.structtag), {}, {}};
  for (auto& [id, fields] : rows) {
    // Values go by position in the structure's field order, not by name. A field the row does not
    // mention is sent as 0, a string field is always sent empty, and a name the structure lacks is
    // silently dropped.
    std::vector<core::Value> values;
    for (const auto& f : st.fields) {
      core::Value v(0);
      for (const auto& [name, value] : fields)
        if (name == f.name) v = core::Value(value);
      values.push_back(f.type == native::playerdata::FieldType::String ? core::Value("") : v);
    }
    t.rows.push_back({id, std::move(values)});
  }
  data.OnSyncData(*native::playerdata::encodeSyncData({t}, {}));
}

// The shipped kinds, all owned at level 10 (the top: the answer walks
// every kind's star costs too), three teams of three stacks.
World& world() {
  // Built once and shared, so the peer and the two measured answers read the same mirror.
  static World w = [] {
    core::setConsoleLogging(false);
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR});
    // Registration comes before the app is created and asked for its managers.
    playerdata::registerPlayerDataMgr();
    currency::registerCurrencyModels();
    cost::registerCostModels();
    skill::registerSkillModels();
    soldier::registerSoldierModels();
    // City and Heroes take these module names, so what is asked of the city and hero managers
    // costs almost nothing and the measured time is mostly the soldier code's.
    app::registerManager<City>("city.citymgr");
    app::registerManager<Heroes>("hero.heromanager");
    World out;
    out.app = app::MyApp::create();
    out.data = out.app->manager<playerdata::PlayerDataMgr>().get();
    const std::vector<double> kinds = {1101, 1102, 1103, 1104, 2101, 2102, 3101, 3102, 4101, 4102, 5101, 5102};
    std::vector<std::pair<double, std::vector<std::pair<std::string, double>>>> rows;
    // Records 500 to 511, one for each kind.
    for (std::size_t i = 0; i < kinds.size(); ++i)
      rows.push_back({500.0 + i, {{"tmplId", kinds[i]}, {"level", 10}, {"star", 5}}});
    sync(*out.data, "soldier", rows);
    // A single hero, 801, leads all three teams below.
    sync(*out.data, "hero", {{801, {{"tmplId", 1}, {"level", 10}, {"star", 2}}}});
    // sync took its own copy, so the list can be reused; without the clear the soldier records
    // would be sent as teams.
    rows.clear();
    std::vector<std::pair<double, std::vector<std::pair<std::string, double>>>> stacks;
    for (double t = 1; t <= 3; ++t) {
      rows.push_back({700 + t, {{"pos", t}, {"heroId", 801}}});
      // Team 2, position 3 gives stack 7023 of team 702 with kinds[9], which is 4102. The index
      // runs from 4 to 12 and wraps to 0 at the end, so the nine stacks are nine different kinds.
      for (double s = 1; s <= 3; ++s)
        stacks.push_back({7000 + t * 10 + s,
                          {{"teamId", 700 + t},
                           {"pos", s},
                           {"tmplId", kinds[static_cast<std::size_t>(t * 3 + s) % 12]},
                           {"level", 5},
                           {"amount", 400}}});
    }
    sync(*out.data, "team", rows);
    sync(*out.data, "teamsoldier", stacks);
    out.soldiers = out.app->manager<soldier::SoldierManager>().get();
    return out;
  }();
  return w;
}

// The yardstick: main divides the other two times by this one.
void BM_PeerGetPlayerDataAll(benchmark::State& state) {
  World& w = world();
  for (auto _ : state) benchmark::DoNotOptimize(w.data->GetPlayerDataAll("soldier"));
}
BENCHMARK(BM_PeerGetPlayerDataAll);

void BM_HaveSoldierCanUpgrade(benchmark::State& state) {
  World& w = world();
  for (auto _ : state) benchmark::DoNotOptimize(w.soldiers->HaveSoldierCanUpgrade());
}
BENCHMARK(BM_HaveSoldierCanUpgrade);

void BM_GetTeamFightPower(benchmark::State& state) {
  World& w = world();
  // Guards against timing an early way out: a team without power would be answered quickly and
  // look cheap. The negated test also catches NaN. After the skip the loop below runs no
  // iterations.
  if (!(w.soldiers->GetTeamFightPower(701) > 0)) state.SkipWithError("team 701 has no power");
  for (auto _ : state) benchmark::DoNotOptimize(w.soldiers->GetTeamFightPower(701));
}
BENCHMARK(BM_GetTeamFightPower);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Not positive if a filter left the peer out; then there is nothing to divide by and no ratios
  // are printed.
  const double peer = reporter.nanos("BM_PeerGetPlayerDataAll");
  if (peer > 0) {
    std::printf("\nper GetPlayerDataAll(\"soldier\") of 12 records (median real time per iteration)\n");
    // These must match the function names above, since the reporter looks times up by name. With a
    // peer of 200 ns, an answer taking 900 ns prints as 4.50 x; a benchmark with no time is left
    // out.
    for (const char* name : {"BM_HaveSoldierCanUpgrade", "BM_GetTeamFightPower"})
      if (const double t = reporter.nanos(name); t > 0) std::printf("  %-26s %8.2f x\n", name, t / peer);
  }
  benchmark::Shutdown();
  return 0;
}
