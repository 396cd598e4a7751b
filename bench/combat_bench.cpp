// A battle draws every chance from its generator and logs each draw; the
// log is the main cost when the battle is compared with the server.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/controls/common/serialize.hpp"
#include "app/models/combat/battlelog.hpp"
#include "app/models/combat/combatmap.hpp"
#include "app/models/combat/random.hpp"
#include "core/log.hpp"

namespace {

constexpr int kDraws = 1000000;

void RandomNumLogOff(benchmark::State& state) {
  combat::BattleLog log(false);
  combat::Random random(&log);
  for (auto _ : state) {
    random.m_nLastSeed = 1;
    double sum = 0;
    for (int i = 0; i < kDraws; ++i) sum += random.RandomNum(10000);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kDraws);
}
BENCHMARK(RandomNumLogOff)->Unit(benchmark::kMillisecond);

void RandomNumLogOn(benchmark::State& state) {
  combat::BattleLog log(true);
  combat::Random random(&log);
  for (auto _ : state) {
    random.m_nLastSeed = 1;
    double sum = 0;
    // Cleared in rounds of 10000 lines so memory stays round-sized.
    for (int round = 0; round < kDraws / 10000; ++round) {
      log.ResetLogFunc(true);
      for (int i = 0; i < 10000; ++i) sum += random.RandomNum(10000);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kDraws);
}
BENCHMARK(RandomNumLogOn)->Unit(benchmark::kMillisecond);

core::Value loadRecord(int id) {
  // The records of the source tree this file belongs to.
  const auto root = std::filesystem::path(__FILE__).parent_path().parent_path();
  std::ifstream in(root / "config/combatmap" / std::to_string(id));
  std::stringstream text;
  text << in.rdbuf();
  return app::Serialize::unserialize(text.str());
}

// Corner to corner across the wall of record 1006 and across an open field.
void FindMovePath(benchmark::State& state) {
  const int id = static_cast<int>(state.range(0));
  core::setConsoleLogging(false);  // the map's origin line
  combat::CombatMap map(id, loadRecord(id));
  core::setConsoleLogging(true);
  combat::HexTile& start = *map.tileAt(0, 0);
  combat::HexTile& end = *map.tileAt(4, 6);
  for (auto _ : state) benchmark::DoNotOptimize(map.FindMovePath(start, end, false));
}
BENCHMARK(FindMovePath)->Arg(1001)->Arg(1006);

}  // namespace

BENCHMARK_MAIN();
