// Frame cost of the battle: the scene "combat.combatscene" (hex ground,
// obstacles, soldier skeletons with their bars, missiles, field effects and
// the HUD "combat.uicombat") over the fixture battle
// tests/fixtures/combat/battles/six_teams (six teams a side, its config/
// records ahead of the game's), all through the client's own registration,
// stepped and drawn off-screen a few seconds into the first round, soldiers
// walking and fighting. Beside it, in the same run, the floor: the renderer
// drawing the quads captured from those very frames (same order, programs
// and blends; one texture of the same size for each texture drawn) with no
// scene graph, views or updates.
//
// A battle does not repeat itself, so each scene case builds it again and
// steps it to the frame the capture began at: "run" draws the captured
// frames themselves, the battle ticking; "still" is the same battle paused
// there (nothing moves). Per frame: real time, draw calls, texture switches,
// texture uploads and deletes, nodes visited and allocations; "_nogl"
// discards the screen's GL work (the CPU's part). What the screen
// benchmarks share is in bench/frame_floor.hpp.
//
// How to run: /tmp/bld battle_frame_bench && build/bench/battle_frame_bench
// (BATTLE_BENCH_SHOTS=DIR saves a few of the captured frames as PNGs).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/models/combat/field/combatfield.hpp"
#include "app/models/combat/field/fieldhandle.hpp"
#include "app/views/combat/combatscene.hpp"
#include "bench/frame_floor.hpp"
#include "engine/file_utils.hpp"
#include "tools/battle/battlerun.hpp"

namespace {

using namespace bench::frame;
using combatview::CombatScene;

// 2026-03-10 12:00:00 UTC: the device clock, and the server's.
constexpr std::int64_t kNoon = 1773144000;
constexpr double kPlayer = 10001;
const std::string kBattles = std::string(GAME_SOURCE_DIR) + "/tests/fixtures/combat/battles";
constexpr const char* kBattle = "six_teams";
// Frames of the round before the warm-up round starts (4 s: the stacks
// have met), then the rounds of captureRounds, this many frames each.
constexpr int kIntoRound = 240;
constexpr int kFrames = 240;

struct Battle : AppHost {
  std::shared_ptr<combat::CombatField> field;
  CombatScene* view = nullptr;
  bool captured = false;
  std::string writable;
};

Battle& held() {
  static Battle b;
  return b;
}

// The battle of the team file, as the battle tool builds it.
std::shared_ptr<combat::CombatField> buildField(app::MyApp& app) {
  const auto text = engine::FileUtils::instance().getStringFromFile(kBattles + "/" + kBattle);
  if (!text) return nullptr;
  try {
    return battle::teamFileField(app, *text, {.gather = true, .animate = true}).field;
  } catch (const battle::BadFile&) {
    return nullptr;
  }
}

void drop(Battle& b) {
  // The frames captured stay for the floor.
  auto frames = std::move(b.frames);
  b.view = nullptr;
  dropApp(b);
  b.field = nullptr;
  b.frames = std::move(frames);
}

// A frame of the build, drawn as the client draws it (textures are sent to
// GL when first drawn, not in the first measured frame).
void drawnStep() {
  step();
  if (screen().scenes) screen().scenes->renderFrame();
}

// The battle built afresh and stepped to `frames` frames into its first
// round; every step lets the loads settle first, so each build reaches the
// same frame alike.
bool buildTo(Battle& b, int frames) {
  const SetupLog log;
  if (b.app) drop(b);
  startApp(b, kNoon, {kBattles});
  engine::FileUtils::instance().setWritablePath(b.writable);  // the HUD saves its speed
  loadRows(*b.app, kPlayer, {});
  runScene(b);
  b.field = buildField(*b.app);
  if (!b.field) return false;
  core::Value handle = combat::FieldHandle::wrap(b.field);
  core::Ref<app::ViewBase> v = b.app->createView(CombatScene::kViewName, core::Args(&handle, 1));
  b.view = dynamic_cast<CombatScene*>(v.get());
  if (!b.view) return false;
  b.scene->addChild(v);
  for (int i = 0; i < 1200 && b.view->m_nSceneStatus != CombatScene::COMBAT; ++i) drawnStep();
  if (b.view->m_nSceneStatus != CombatScene::COMBAT) return false;
  for (int i = 0; i < frames; ++i) drawnStep();
  return b.view->m_nSceneStatus == CombatScene::COMBAT && !b.view->sprites().empty();
}

Battle& battle() {
  Battle& b = held();
  if (b.captured) return b;
  b.captured = true;
  const auto dir = std::filesystem::temp_directory_path() / "battle_frame_bench";
  std::filesystem::create_directories(dir);
  b.writable = dir.string() + "/";
  if (!buildTo(b, kIntoRound)) {
    b.view = nullptr;
    return b;
  }
  const SetupLog log;
  captureRounds(
      b, kFrames, [](int) {}, "BATTLE_BENCH_SHOTS", kBattle);
  if (b.view->m_nSceneStatus != CombatScene::COMBAT) b.view = nullptr;  // the round ended under the capture
  return b;
}

// The battle captured, once there is a screen to draw it on.
Battle* ready(benchmark::State& state) {
  if (!haveScreen(state)) return nullptr;
  Battle& b = battle();
  if (!b.view) {
    state.SkipWithError("the battle scene was not built, or its round ended too soon");
    return nullptr;
  }
  return &b;
}

// The scene's cases start where the captured round did.
void SceneFrame(benchmark::State& state, bool running, bool rasterise) {
  Battle* at = ready(state);
  if (!at) return;
  Battle& b = *at;
  const double logLines = b.logLinesPerFrame;
  if (!buildTo(b, kIntoRound + kFrames)) {
    b.view = nullptr;
    state.SkipWithError("the battle did not reach the captured frames again");
    return;
  }
  if (!running) {
    b.field->Pause();
    for (int i = 0; i < 30; ++i) drawnStep();
  }
  screen().gl.context->gl().Finish();
  sceneFrames(state, running, rasterise, [](int) {});  // the battle moves itself
  if (b.view->m_nSceneStatus != CombatScene::COMBAT) state.SkipWithError("the round ended while measured");
  state.counters["stacks"] = static_cast<double>(b.view->sprites().size());
  state.counters["log_lines"] = logLines;
}

void FloorFrame(benchmark::State& state, bool rasterise) {
  if (Battle* b = ready(state)) floorFrames(state, *b, rasterise);
}

}  // namespace

int main(int argc, char** argv) {
  registerRow("battle", "/six_teams", SceneFrame, FloorFrame, kFrames, "run");
  return runFrameBench(argc, argv,
                       {.title = "battle frame against its floor, one run (run: the battle ticking; still: paused)",
                        .scene = "battle",
                        .rows = {"/six_teams"},
                        .rowHeading = "battle",
                        .extraHeading = "stacks",
                        .extraCounter = "stacks",
                        .moving = "run"},
                       [] {
                         if (held().app) drop(held());
                       });
}
