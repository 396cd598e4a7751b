// A battle round with the views attached, off-screen: a sprite and bar on
// every stack, the field stepped frame by frame at 1/60 s and the scene's
// actions and skeletons with it, against the same round played headless
// (the peer). The ratio is the views' cost on top of the battle itself.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/bench_summary.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "tests/app/views/combat/sprite_scene.hpp"

namespace {

using namespace combat;
using namespace combat::fieldtest;

void playRound(benchmark::State& state, bool views) {
  engine::FileUtils::instance().setSearchPaths({std::string(GAME_SOURCE_DIR) + "/res", GAME_SOURCE_DIR});
  auto root = engine::Node::create();
  engine::Director::instance().runWithScene(root);
  for (auto _ : state) {
    state.PauseTiming();
    Battle b(views);
    auto normal = b.templates->addSkill(1, "{id = 1, type = 0, useprob = 6000, anilength = 900, atkcold = 1200}");
    b.field.m_moveTargets[MOVE_TARGET_NEAREST_ENEMY] = combatviewtest::firstEnemy;
    b.field.m_fMaxTime = 30;
    const auto team = [&](double slot) {
      return teamInfo({{.sort = 1, .initpos = slot, .skills = {skillEntry(normal, 1)}, .speed = 2},
                       {.sort = 2, .initpos = slot + 1, .skills = {skillEntry(normal, 1)}, .speed = 3}});
    };
    b.armies({team(1)}, {team(2)});
    combatviewtest::SpriteScene scene(*root);
    b.field.PrepareCombat();
    if (views) {
      scene.attachAll(b.field);
    }
    state.ResumeTiming();
    b.field.StartCombat(false);
    for (int frame = 0; views && !b.field.m_bCombatEnd && frame < 20000; ++frame) {
      b.scheduler.frame(1.0 / 60);
      engine::Director::instance().step(1.0f / 60);
    }
    benchmark::DoNotOptimize(b.field.m_random.m_nLastSeed);
    state.PauseTiming();
    if (views) b.field.AttachWithView(nullptr);
    for (auto& s : scene.sprites) s->removeFromParent();
    state.ResumeTiming();
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (auto [name, views] : {std::pair{"views/round_30s", true}, {"headless/round_30s", false}})
    benchmark::RegisterBenchmark(name, [views](benchmark::State& s) { playRound(s, views); })
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
  bench::SummaryReporter reporter;
  if (!bench::runBenchmarks(argc, argv, reporter)) return 1;
  const double views = reporter.nanos("views/round_30s"), headless = reporter.nanos("headless/round_30s");
  if (headless > 0) std::printf("\n30 s round, views off-screen/headless %.2f\n", views / headless);
  benchmark::Shutdown();
  return 0;
}
