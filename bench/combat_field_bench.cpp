// A headless round of the battle field: two stacks a side walking towards
// each other and using skills for 30 s of battle time. Measured with the
// battle log gathered and without it: the field formats nothing when it
// does not gather, so the silent round is the peer that shows the log's
// share of a round.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/bench_summary.hpp"
#include "tests/app/models/combat/field/field_fixture.hpp"

namespace {

using namespace combat;
using namespace combat::fieldtest;

CombatSoldier* firstEnemy(CombatSoldier& self) {
  for (const auto& s : self.combatField().GetTeam(!self.isDefend())->m_tSoldiers)
    if (s->Alive() && s->tile) return s.get();
  return nullptr;
}

void playRound(benchmark::State& state, bool gather) {
  for (auto _ : state) {
    state.PauseTiming();
    auto templates = std::make_shared<FakeTemplates>();
    auto normal = templates->addSkill(1, "{id = 1, type = 0, useprob = 6000, anilength = 900, atkcold = 1200}");
    auto other = templates->addSkill(2, "{id = 2, type = 0, priority = 2, useprob = 2000, anilength = 700}");
    CombatField field(gather, false);
    field.SetTemplates(templates);
    field.SetSkillKinds(&standInKinds());
    field.SetMap(map1001());
    field.m_moveTargets[MOVE_TARGET_NEAREST_ENEMY] = firstEnemy;
    field.m_fMaxTime = 30;
    const auto team = [&](double slot) {
      return CombatTeam::create(
          teamInfo({{.sort = 1, .initpos = slot, .skills = {skillEntry(normal, 1), skillEntry(other, 1)}, .speed = 2},
                    {.sort = 2, .initpos = slot + 1, .skills = {skillEntry(normal, 1)}, .speed = 3}}),
          field.GetLogFunc());
    };
    field.SetAtkArmy(std::make_shared<CombatArmy>(std::vector{team(1)}));
    field.SetDefArmy(std::make_shared<CombatArmy>(std::vector{team(2)}));
    field.PrepareCombat();
    state.ResumeTiming();
    field.StartCombat(false);
    benchmark::DoNotOptimize(field.m_random.m_nLastSeed);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("gathered/round_30s", [](benchmark::State& s) { playRound(s, true); })
      ->Repetitions(5)
      ->ReportAggregatesOnly(true);
  benchmark::RegisterBenchmark("silent/round_30s", [](benchmark::State& s) { playRound(s, false); })
      ->Repetitions(5)
      ->ReportAggregatesOnly(true);
  bench::SummaryReporter reporter;
  if (!bench::runBenchmarks(argc, argv, reporter)) return 1;
  const double gathered = reporter.nanos("gathered/round_30s"), silent = reporter.nanos("silent/round_30s");
  if (silent > 0) std::printf("\nheadless 30 s round, gathered/silent %.2f\n", gathered / silent);
  benchmark::Shutdown();
  return 0;
}
