// Frame cost of the world map: the scene "worldmap.mapscene" (tile map,
// ground layer with its streamed areas and buildings, the walking avatar
// and the three HUD bars) over the rows of
// tools/localserver/scenarios/worldmap.json, all through the client's own
// registration, stepped and drawn off-screen with the camera panning and
// the avatar walking to and fro. Beside it, in the same run, the floor: the
// renderer drawing the quads captured from those very frames (same order,
// programs and blends; one texture of the same size for each texture drawn)
// with no scene graph, views or updates.
//
// Per frame: real time, draw calls, texture switches, texture uploads and
// deletes, nodes visited and allocations; "still" is the map at rest (the
// avatar arrived, the camera still), "_nogl" discards the screen's GL work
// (the CPU's part). What the screen benchmarks share is in
// bench/frame_floor.hpp.
//
// How to run: /tmp/bld worldmap_frame_bench && build/bench/worldmap_frame_bench
// (WORLDMAP_BENCH_SHOTS=DIR saves a few of the captured frames as PNGs).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "app/views/worldmap/scene/groundlayer.hpp"
#include "app/views/worldmap/scene/mapscene.hpp"
#include "app/views/worldmap/scene/playernode.hpp"
#include "bench/frame_floor.hpp"

namespace {

using namespace bench::frame;

// 2026-03-10 12:00:00 UTC: the device clock, and the server's when the map opens.
constexpr std::int64_t kNoon = 1773144000;
constexpr double kPlayer = 10001;  // the scenario's player
// One camera round trip: the frames the scene and the floor cycle through.
constexpr int kPanFrames = 240;

struct WorldMap : AppHost {
  bool built = false;
  worldmap::MapScene* map = nullptr;
  worldmap::pathgrid::Vector2f start, end;  // the avatar walks between them
  bool outward = false;
  double homeX = 0, homeY = 0, scale = 1;
};

WorldMap& held() {
  static WorldMap w;
  return w;
}

// Frame i of the round trip: the camera on an ellipse round where the map
// opened, and a new walk whenever the last one has arrived.
void moveTo(WorldMap& w, int i) {
  worldmap::GroundLayer& g = *w.map->m_groundLayer();
  if (!g.playerMoving) {
    w.outward = !w.outward;
    g.movePlayerTo(w.outward ? w.end : w.start);
  }
  const double a = 2 * M_PI * (i % kPanFrames) / kPanFrames;
  auto port = *w.map->m_curViewPort();
  port.x = w.homeX + 400 * std::sin(a);
  port.y = w.homeY + 200 * std::sin(2 * a);
  port.scale = w.scale;
  w.map->SetCameraViewPort(port, true);
}

// An open tile some way east of the avatar (else where it stands).
worldmap::pathgrid::Vector2f openEast(worldmap::GroundLayer& g, worldmap::pathgrid::Vector2f from) {
  for (int i = 0; i < 40; ++i) {
    const worldmap::pathgrid::Vector2f q{from.x + 320 + 32 * i, from.y};
    if (g.pathfinder()->IsPosOpen(q, std::nullopt)) return q;
  }
  return from;
}

WorldMap& worldMap() {
  WorldMap& w = held();
  if (w.built) return w;
  w.built = true;
  const SetupLog log;
  startApp(w, kNoon);
  loadRows(*w.app, kPlayer, scenarioRows("worldmap.json", kPlayer, kNoon));
  runScene(w);
  core::Ref<app::ViewBase> v = w.app->createView(worldmap::MapScene::kViewName, {});
  w.map = dynamic_cast<worldmap::MapScene*>(v.get());
  if (!w.map) return w;
  w.scene->addChild(v);
  // The entry zoom (one second), then loads settle.
  for (int i = 0; i < 180; ++i) step();
  if (!w.map->m_groundLayer() || !w.map->m_groundLayer()->sprPlayer() || !w.map->m_groundLayer()->pathfinder() ||
      !w.map->m_curViewPort()) {
    w.map = nullptr;
    return w;
  }
  worldmap::GroundLayer& g = *w.map->m_groundLayer();
  const auto at = g.sprPlayer()->position();
  w.start = {at.x, at.y};
  w.end = openEast(g, w.start);
  w.homeX = w.map->m_curViewPort()->x;
  w.homeY = w.map->m_curViewPort()->y;
  w.scale = w.map->m_curViewPort()->scale;
  captureRounds(
      w, kPanFrames, [&w](int i) { moveTo(w, i); }, "WORLDMAP_BENCH_SHOTS", "worldmap");
  return w;
}

bool ready(benchmark::State& state, WorldMap& w) {
  if (!haveScreen(state)) return false;
  if (!w.map) {
    state.SkipWithError("the world-map scene was not built");
    return false;
  }
  return true;
}

void SceneFrame(benchmark::State& state, bool moving, bool rasterise) {
  WorldMap& w = worldMap();
  if (!ready(state, w)) return;
  moveTo(w, 0);
  step();
  // At rest: the walk under way ends first.
  for (int i = 0; !moving && i < 1200 && w.map->m_groundLayer()->playerMoving; ++i) step();
  sceneFrames(state, moving, rasterise, [&w](int i) { moveTo(w, i); });
  state.counters["log_lines"] = w.logLinesPerFrame;
}

void FloorFrame(benchmark::State& state, bool rasterise) {
  WorldMap& w = worldMap();
  if (!ready(state, w)) return;
  floorFrames(state, w, rasterise);
}

}  // namespace

int main(int argc, char** argv) {
  registerRow("worldmap", "/map1", SceneFrame, FloorFrame);
  return runFrameBench(argc, argv,
                       {.title = "world-map frame against its floor, one run (pan: camera panning, avatar walking)",
                        .scene = "worldmap",
                        .rows = {"/map1"},
                        .rowHeading = "map",
                        .extraHeading = "nodes",
                        .extraCounter = "nodes"},
                       [] {
                         if (held().built) {
                           held().map = nullptr;
                           dropApp(held());
                         }
                       });
}
