// The simulator page's sweep over the sample work folder (two heroes, four
// skills with a book, three soldiers: 435 battles), headless, frame after
// frame until it ends: its battles per second.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "app/controls/common/globalsettings.hpp"
#include "app/models/combat/control/registration.hpp"
#include "app/models/editor/map/registration.hpp"
#include "app/models/editor/registration.hpp"
#include "app/models/editor/simulator/crazycombat.hpp"
#include "app/views/editor/simulator/simulatorview.hpp"
#include "core/log.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/scenestack.hpp"
#include "tests/support/battle_models.hpp"

namespace {

void sweep(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path work = fs::temp_directory_path() / "editor_sweep_bench";
  engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR, GAME_SOURCE_DIR "/res"});
  engine::Director::instance().setFrameSize({1136, 640});
  auto root = engine::Node::create();
  engine::Director::instance().runWithScene(root);
  testsupport::registerBattleTeamModels();
  combat::registerCombatControlModels();
  editor::registerEditorModels();
  editor::map::registerMapModels();
  editor::registerSimulatorViews();
  core::setConsoleLogging(false);  // the sweep logs every battle
  double battles = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Leftovers must go first: the copy below has no overwrite option, so a file already there
    // would make it throw.
    fs::remove_all(work);
    fs::copy(GAME_SOURCE_DIR "/tools/editor/sample", work, fs::copy_options::recursive);
    // The setting is in place before the app and the page are created, so the sweep works on the
    // copy and not on the sample in the source tree.
    app::setSetting("WORKING_PATH", core::Value(work.string() + "/"));
    core::Ref<app::MyApp> app = app::MyApp::create();
    core::Ref<app::ViewBase> v = app->createView(editor::SimulatorView::kViewName);
    root->addChild(v);
    // The cast is unchecked and rests on kViewName creating a SimulatorView.
    auto* page = static_cast<editor::SimulatorView*>(v.get());
    state.ResumeTiming();
    page->onAutoTest();
    // The count is taken right after the start, before any frame is stepped. Without a sweep
    // object it is 0, and the iteration adds no battles to the rate.
    const int all = page->crazy ? page->crazy->allCount : 0;
    while (page->scheduleId) engine::Director::instance().step(1.0f / 60);
    battles += all;
    state.PauseTiming();
    v->removeFromParent();
    state.ResumeTiming();
  }
  // A rate counter divides the total by the measured time, so 435 battles in 10 s would show as
  // 43.5. Copying the folder and building the page fall in paused spans and do not count.
  state.counters["battles_per_second"] = benchmark::Counter(battles, benchmark::Counter::kIsRate);
  fs::remove_all(work);
}

}  // namespace

int main(int argc, char** argv) {
  // One iteration is one whole sweep; without the fixed count the library would choose how often
  // to repeat it.
  benchmark::RegisterBenchmark("editor/sample_sweep", sweep)->Iterations(1)->Unit(benchmark::kSecond);
  benchmark::Initialize(&argc, argv);
  // Initialize has taken out the flags it knows, so whatever is left is reported and ends the run
  // with 1.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
