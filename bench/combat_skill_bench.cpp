// The skill-use round headless: walks, streaks, pursuits, skills, casts and
// weapon fire for 12 s of battle time with the battle log gathered. Its
// peer is as many logged draws of the battle's generator as the round
// makes, so the ratio says how many draws' worth of work one round costs.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "app/models/combat/random.hpp"
#include "bench/bench_summary.hpp"
#include "tests/app/models/combat/field/skilluse_round.hpp"

namespace {

using namespace combat;

int drawsOfRound() {
  const std::string prefix = "[" + std::string(defaultSiteText(LogSite::RandomNum)) + "]";
  int n = 0;
  for (const std::string& line : roundtest::playRoundHeadless()) n += line.rfind(prefix, 0) == 0;
  return n;
}

void round(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    roundtest::SkillUseRound r;
    r.field.PrepareCombat();
    state.ResumeTiming();
    r.field.StartCombat(false);
    benchmark::DoNotOptimize(r.field.m_random.m_nLastSeed);
  }
}

void draws(benchmark::State& state, int count) {
  for (auto _ : state) {
    BattleLog log;
    Random random(&log);
    double sum = 0;
    for (int i = 0; i < count; ++i) sum += random.RandomNum(CombatEnum::COMBAT_CALC_UNIT);
    benchmark::DoNotOptimize(sum);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int count = drawsOfRound();
  benchmark::RegisterBenchmark("round", round)->Repetitions(5)->ReportAggregatesOnly(true);
  benchmark::RegisterBenchmark("draws", draws, count)->Repetitions(5)->ReportAggregatesOnly(true);
  bench::SummaryReporter reporter;
  if (!bench::runBenchmarks(argc, argv, reporter)) return 1;
  const double ours = reporter.nanos("round"), peer = reporter.nanos("draws");
  if (ours > 0 && peer > 0)
    std::printf("\nskill-use round against %d logged draws: round/draws %.2f\n", count, ours / peer);
  benchmark::Shutdown();
  return 0;
}
