// The hero list and one attribute record per hero for a full roster of 100
// heroes (what a hero picker draws), against sorting the same roster by a
// key made ready beforehand: the ratio is what the lookups inside cost.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "bench/bench_summary.hpp"
#include "core/table.hpp"
#include "engine/file_utils.hpp"
#include "native/playerdata_wire.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace {

constexpr int kHeroes = 100;

// Rows are sent as bare value lists, so the field order here fixes the value order in Roster: a
// hero row is tmplId, level, star, new. Reordering a field means reordering those lists too.
const char* kSchema = R"({
  "hero": {"fields": [{"name": "tmplId", "type": "number"}, {"name": "level", "type": "number"},
                      {"name": "star", "type": "number"}, {"name": "new", "type": "number"}]},
  "team": {"fields": [{"name": "heroId", "type": "number"}]},
  "herotalent": {"fields": [{"name": "heroId", "type": "number"}, {"name": "tmplId", "type": "number"}]},
  "heroequip": {"fields": [{"name": "heroId", "type": "number"}, {"name": "equipId", "type": "number"}]},
  "player": {"fields": [{"name": "level", "type": "number"}, {"name": "attack", "type": "number"}]}
})";

std::map<std::string, std::string> files() {
  std::map<std::string, std::string> f{
      {"config/hero/skillposopen", "{{quality = 3, pos = 1, star = 0}, {quality = 3, pos = 2, star = 2}}"},
      {"config/hero/herostarupgrade",
       "{{quality = 3, star = 0, talentGrow = 1000, amount = 2, costValue = 1},"
       " {quality = 3, star = 1, talentGrow = 1200, amount = 4, costValue = 2},"
       " {quality = 3, star = 2, talentGrow = 1500, amount = 0, costValue = 4}}"},
      {"config/heroexp/exp", "{[3] = {100, 200, 300}}"},
      {"config/hero/skillupgrade", "{}"},
      {"config/hero/exskillupgrade", "{}"},
      {"config/hero/heroaddexp", "{{itemid = 2101, addexp = 200}}"},
  };
  // Ten templates cover what the roster uses, as hero i takes template 1 + i % 10: hero 9 gets 10
  // and hero 10 gets 1. A wider spread of heroes would need more entries here.
  for (int t = 1; t <= 10; ++t)
    f["config/heros/" + std::to_string(t)] =
        "{tmplid = " + std::to_string(t) +
        ", name = \"英雄\", quality = 3, attack = 100, defence = 50, magic = 30, soldiers = 200,"
        " strength = 500, constitution = 300, intelligence = 200, leadership = 10,"
        " starAttr = {[1] = {defence = 4}}, talent = {}}";
  return f;
}

// Builds a running app around one HeroManager and fills it through the same sync path a push
// takes. The factory and the reader both capture this, so a Roster must stay where it was built
// and outlive the app.
struct Roster {
  Roster() {
    app::ModuleCatalog::instance().clear();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR});  // the language file
    playerdata::registerPlayerDataMgr();
    app::ModuleCatalog::instance().addManager(
        std::string("app.models.") + hero::HeroManager::kKey, [this](app::MyApp& a, const std::string& key) {
          hero::HeroManager::Options o;
          o.reader = [this](std::string_view name) -> std::optional<std::string> {
            auto it = files_.find(std::string(name));
            // An unknown name gives no value, not empty text, so the manager can tell an absent
            // config from an empty one.
            if (it == files_.end()) return std::nullopt;
            return it->second;
          };
          return core::Ref<app::ManagerBase>(new hero::HeroManager(a, key, std::move(o)));
        });
    app = app::MyApp::create();
    auto& data = *app->manager<playerdata::PlayerDataMgr>();
    // The schema has to be in place before any send, because send looks up each table's structtag
    // in it and at() throws for a tag that is not there.
    data.setDataStruct(native::playerdata::parseSchema(kSchema, "bench schema"));
    data.resetData();
    std::vector<native::playerdata::SyncRow> heroes, teams;
    // Hero 100, for example, gets template 1, level 1 + 100 % 30 = 11 and star 100 % 3 = 1. Stars
    // stay within 0 to 2, the rows herostarupgrade has.
    for (int i = 1; i <= kHeroes; ++i)
      heroes.push_back({static_cast<double>(i),
                        {core::Value(1 + i % 10), core::Value(1 + i % 30), core::Value(i % 3), core::Value(0)}});
    // Teams 1 to 10 are led by heroes 7, 14, up to 70, all of them in the roster. SortReadyKeys
    // repeats this list by hand.
    for (int i = 1; i <= 10; ++i) teams.push_back({static_cast<double>(i), {core::Value(i * 7)}});
    auto send = [&](const char* tag, std::vector<native::playerdata::SyncRow> rows) {
      native::playerdata::SyncTable t{
          tag, static_cast<double>(data.m_tDataStruct.at(tag)->structtag), std::move(rows), {}};
      data.OnSyncData(*native::playerdata::encodeSyncData({t}, {}));
    };
    send("hero", std::move(heroes));
    send("team", std::move(teams));
    send("player", {{1, {core::Value(30), core::Value(5)}}});
    // A borrowed pointer: the temporary Ref ends with this line, so mgr must not be used once the
    // app is released.
    mgr = app->manager<hero::HeroManager>().get();
  }
  // Undoes the global set-up so that the next Roster starts afresh. The catalogue must be emptied
  // here, since the factory it holds points into this object.
  ~Roster() {
    app = nullptr;
    app::AppStatic = nullptr;
    app::setAppHost(nullptr);
    app::ModuleCatalog::instance().clear();
  }

  std::map<std::string, std::string> files_ = files();
  core::Ref<app::MyApp> app;
  hero::HeroManager* mgr = nullptr;
};

// One iteration covers the whole roster: the list is asked for again and then 100 attribute
// records. Building the Roster stays outside the timed loop.
void ListAndAttrs(benchmark::State& state) {
  Roster r;
  for (auto _ : state) {
    std::vector<core::Value> list = r.mgr->GetHeroList();
    for (const core::Value& h : list) {
      core::HostObject& rec = h.asHost();
      benchmark::DoNotOptimize(r.mgr->GetHeroAttrs(rec.member("dataId").numberOr(0), rec.member("tmplId").numberOr(0),
                                                   rec.member("star").numberOr(0), rec.member("level").numberOr(0)));
    }
  }
}
BENCHMARK(ListAndAttrs);

// The peer: the same roster's keys made once, copied and sorted.
void SortReadyKeys(benchmark::State& state) {
  Roster r;
  std::vector<double> leaders;
  // Must match the team rows sent by Roster, or the keys would order the heroes by other leaders
  // than the list does.
  for (int i = 1; i <= 10; ++i) leaders.push_back(i * 7);
  std::vector<hero::HeroOrderKey> keys;
  for (const core::Value& h : r.mgr->GetHeroList()) keys.push_back(r.mgr->heroOrderKey(h, leaders));
  // Turned round once, so the sort does not simply receive the keys in the order the list gave
  // them.
  std::reverse(keys.begin(), keys.end());
  for (auto _ : state) {
    // Sorting works in place, so each pass needs its own copy; otherwise every pass after the
    // first would sort sorted keys. The copying is part of the measured time.
    std::vector<hero::HeroOrderKey> copy = keys;
    std::sort(copy.begin(), copy.end());
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(SortReadyKeys);

}  // namespace

int main(int argc, char** argv) {
  bench::SummaryReporter reporter;
  if (!bench::runBenchmarks(argc, argv, reporter)) return 1;
  // These strings must equal the registered benchmark names. Both times are for one pass over the
  // roster, so 50,000 ns against 5,000 ns prints 50.0 us, 5.0 us and ratio 10.0.
  const double peer = reporter.nanos("SortReadyKeys"), ours = reporter.nanos("ListAndAttrs");
  if (peer > 0 && ours > 0)
    std::printf("\n%d heroes: list and attributes %.1f us, ready-key sort %.1f us, ratio %.1f\n", kHeroes, ours / 1e3,
                peer / 1e3, ours / peer);
  benchmark::Shutdown();
  return 0;
}
