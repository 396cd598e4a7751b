// Frame cost of the home city: the scene "city.uicity" (ground, building
// nodes, ornaments, resource carriages, sky skeletons and its three HUD
// bars) over the rows of tools/localserver/scenarios/default.json, all
// through the client's own registration, stepped and drawn off-screen with
// the camera panning once the entry glide has ended. Beside it, in the same
// run, the floor: the renderer drawing the quads captured from those very
// frames (same order, programs and blends; one texture of the same size for
// each texture drawn) with no scene graph, views or updates.
//
// Per frame: real time, draw calls, texture switches, texture uploads and
// deletes, nodes visited and allocations; "still" is the city at rest,
// "_nogl" discards the screen's GL work (the CPU's part). What the screen
// benchmarks share is in bench/frame_floor.hpp.
//
// How to run: /tmp/bld city_frame_bench && build/bench/city_frame_bench
// (CITY_BENCH_SHOTS=DIR saves a few of the captured frames as PNGs).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "app/views/city/citycamera.hpp"
#include "app/views/city/uicity.hpp"
#include "bench/frame_floor.hpp"

namespace {

using namespace bench::frame;

// 2026-03-10 12:00:00 UTC: the device clock, and the server's when the city opens.
constexpr std::int64_t kNoon = 1773144000;
constexpr double kPlayer = 10001;  // the scenario's player
// One camera round trip: the frames the scene and the floor cycle through.
constexpr int kPanFrames = 240;

struct City : AppHost {
  bool built = false;
  city::CityScene* city = nullptr;
};

City& held() {
  static City c;
  return c;
}

// The camera's place in frame i of the round trip: an ellipse round the
// entry point at the entry zoom.
void panTo(City& c, int i) {
  const double a = 2 * M_PI * (i % kPanFrames) / kPanFrames;
  const engine::Vec2 at{city::camera::kEntryPoint.x + static_cast<float>(400 * std::sin(a)),
                        city::camera::kEntryPoint.y + static_cast<float>(200 * std::sin(2 * a))};
  c.city->SetScaleTo(at, city::camera::kEntryZoom);
}

City& home() {
  City& c = held();
  if (c.built) return c;
  c.built = true;
  const SetupLog log;
  startApp(c, kNoon);
  loadRows(*c.app, kPlayer, scenarioRows("default.json", kPlayer, kNoon));
  runScene(c);
  core::Ref<app::ViewBase> v = c.app->createView(city::CityScene::kViewName, {});
  c.city = dynamic_cast<city::CityScene*>(v.get());
  if (!c.city) return c;
  c.scene->addChild(v);
  // The entry glide (a few seconds at most), then loads settle.
  for (int i = 0; i < 900 && c.city->isGliding(); ++i) step();
  for (int i = 0; i < 120; ++i) step();
  captureRounds(
      c, kPanFrames, [&c](int i) { panTo(c, i); }, "CITY_BENCH_SHOTS", "city");
  return c;
}

bool ready(benchmark::State& state, City& c) {
  if (!haveScreen(state)) return false;
  if (!c.city) {
    state.SkipWithError("the city scene was not built");
    return false;
  }
  return true;
}

void SceneFrame(benchmark::State& state, bool pan, bool rasterise) {
  City& c = home();
  if (!ready(state, c)) return;
  panTo(c, 0);
  step();
  sceneFrames(state, pan, rasterise, [&c](int i) { panTo(c, i); });
  state.counters["log_lines"] = c.logLinesPerFrame;
}

void FloorFrame(benchmark::State& state, bool rasterise) {
  City& c = home();
  if (!ready(state, c)) return;
  floorFrames(state, c, rasterise);
}

}  // namespace

int main(int argc, char** argv) {
  registerRow("city", "/home", SceneFrame, FloorFrame);
  return runFrameBench(argc, argv,
                       {.title = "city frame against its floor, one run",
                        .scene = "city",
                        .rows = {"/home"},
                        .rowHeading = "city",
                        .extraHeading = "nodes",
                        .extraCounter = "nodes"},
                       [] {
                         if (held().built) {
                           held().city = nullptr;
                           dropApp(held());
                         }
                       });
}
