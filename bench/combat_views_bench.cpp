// A battle round with the views attached, off-screen: a sprite and bar on
// every stack, the field stepped frame by frame at 1/60 s and the scene's
// actions and skeletons with it, against the same round played headless
// (the peer). The ratio is the views' cost on top of the battle itself.
// The full battle scene plays the round too: deploy, reveal, the fight and
// the cleared field.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "app/views/combat/combatscene.hpp"
#include "bench/bench_summary.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/app/views/combat/combatscene_stand_ins.hpp"
#include "tests/app/views/combat/sprite_scene.hpp"

namespace {

using namespace combat;
using namespace combat::fieldtest;

// The bench's battle: two stacks a side with a plain attack, 30 s.
void arm(Battle& b) {
  auto normal = b.templates->addSkill(1, "{id = 1, type = 0, useprob = 6000, anilength = 900, atkcold = 1200}");
  b.field.m_moveTargets[MOVE_TARGET_NEAREST_ENEMY] = combatviewtest::firstEnemy;
  b.field.m_fMaxTime = 30;
  const auto team = [&](double slot) {
    return teamInfo({{.sort = 1, .initpos = slot, .skills = {skillEntry(normal, 1)}, .speed = 2},
                     {.sort = 2, .initpos = slot + 1, .skills = {skillEntry(normal, 1)}, .speed = 3}});
  };
  b.armies({team(1)}, {team(2)});
}

core::Ref<engine::Node> benchRoot() {
  engine::FileUtils::instance().setSearchPaths({std::string(GAME_SOURCE_DIR) + "/res", GAME_SOURCE_DIR});
  engine::Director::instance().setFrameSize({1136, 640});
  auto root = engine::Node::create();
  engine::Director::instance().runWithScene(root);
  return root;
}

// The round on "combat.combatscene", from its deploy to its cleared field.
void playSceneRound(benchmark::State& state) {
  auto root = benchRoot();
  app::registerView<combatview::CombatScene>(combatview::CombatScene::kViewName);
  app::registerView<combatviewtest::HudStandIn>(combatview::CombatScene::kHud);
  app::registerView<combatviewtest::ResultStandIn>(combatview::CombatScene::kResultView);
  core::Ref<app::MyApp> app = app::MyApp::create();
  for (auto _ : state) {
    state.PauseTiming();
    Battle b(true);
    arm(b);
    core::Ref<app::ViewBase> view = app->createView(combatview::CombatScene::kViewName);
    auto* scene = dynamic_cast<combatview::CombatScene*>(view.get());
    root->addChild(view);
    scene->isEditor = true;
    state.ResumeTiming();
    scene->SetCombatInfo(&b.field);
    for (int frame = 0; frame < 20000 && scene->m_nSceneStatus <= combatview::CombatScene::COMBAT; ++frame)
      engine::Director::instance().step(1.0f / 60);
    benchmark::DoNotOptimize(b.field.m_random.m_nLastSeed);
    state.PauseTiming();
    view->removeFromParent();
    state.ResumeTiming();
  }
}

void playRound(benchmark::State& state, bool views) {
  auto root = benchRoot();
  for (auto _ : state) {
    state.PauseTiming();
    Battle b(views);
    arm(b);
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
  benchmark::RegisterBenchmark("scene/round_30s", playSceneRound)->Repetitions(3)->ReportAggregatesOnly(true);
  bench::SummaryReporter reporter;
  if (!bench::runBenchmarks(argc, argv, reporter)) return 1;
  const double views = reporter.nanos("views/round_30s"), headless = reporter.nanos("headless/round_30s");
  const double scene = reporter.nanos("scene/round_30s");
  if (headless > 0) std::printf("\n30 s round, views off-screen/headless %.2f\n", views / headless);
  if (headless > 0) std::printf("30 s round on the battle scene off-screen/headless %.2f\n", scene / headless);
  benchmark::Shutdown();
  return 0;
}
