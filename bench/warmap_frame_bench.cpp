// Frame cost of the war map: the scene "campaignmap.mapscene" (map view,
// markers, route lines, HUD bars) over the shipped season map 1 and the
// rows of tools/localserver/scenarios/warmap.json, all through the client's
// own registration, stepped and drawn off-screen with the camera panning.
// Beside it, in the same run, the floor: the renderer drawing the quads
// captured from those very frames (same order, programs and blends; one
// texture of the same size for each texture drawn) with no scene graph,
// views or updates. Armies, path-break marches and raid lines at 1x, 4x and
// 16x the shipped number show how the cost grows.
//
// Per frame: real time, draw calls, texture switches (binds of another
// texture), texture uploads and deletes, nodes visited and allocations (a
// counting operator new). "still" is the same scene with the camera at
// rest; "_nogl" cases discard the screen's GL work, leaving the CPU's part
// (llvmpipe's rasterising is most of a drawn frame). Alerts, toasts, scene
// entry and views over the scene are recording stand-ins. What the screen
// benchmarks share is in bench/frame_floor.hpp.
//
// How to run: /tmp/bld warmap_frame_bench && build/bench/warmap_frame_bench
// (--benchmark_filter=x16 for one size; WARMAP_BENCH_SHOTS=DIR saves a few
// of the captured frames as PNGs to look at).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/views/campaignmap/campaignmap.hpp"
#include "app/views/campaignmap/mapscene.hpp"
#include "bench/frame_floor.hpp"
#include "core/json.hpp"

namespace {

using namespace bench::frame;

// 2026-03-10 12:00:00 UTC: the device clock, and the server's when the map opens.
constexpr std::int64_t kNoon = 1773144000;
constexpr double kPlayer = 501;
// One camera round trip: the frames the scene and the floor cycle through.
constexpr int kPanFrames = 240;

// ---- the war map's rows ----

// The scenario's starting rows for the player at noon.
Rows shippedRows() { return scenarioRows("warmap.json", kPlayer, kNoon); }

// The road keys of the shipped map 1, both ways: from * 4096 + to for each
// pair of cities next to each other on a path.
std::vector<double> roadKeys() {
  std::vector<double> keys;
  const auto text = engine::FileUtils::instance().getStringFromFile("config/war/map1.json");
  if (!text) return keys;
  auto doc = core::readJson(*text, "config/war/map1.json");
  if (!doc) return keys;
  const core::Value paths = doc.value().root.asTable().get("paths");
  if (!paths.isTable()) return keys;
  for (std::size_t i = 1; i <= paths.asTable().length(); ++i) {
    std::vector<double> ids;
    const std::string rest(paths.asTable().get(static_cast<double>(i)).textOr(""));
    for (std::size_t at = 0; at <= rest.size();) {
      const std::size_t comma = std::min(rest.find(',', at), rest.size());
      ids.push_back(std::strtod(rest.substr(at, comma - at).c_str(), nullptr));
      at = comma + 1;
    }
    for (std::size_t k = 0; k + 1 < ids.size(); ++k) {
      keys.push_back(ids[k] * 4096 + ids[k + 1]);
      keys.push_back(ids[k + 1] * 4096 + ids[k]);
    }
  }
  return keys;
}

// scale - 1 more copies of every army, path-break march and raid line, each
// copy another player's; a marching copy takes the next road of the map
// (both ways), its march a few seconds further on.
Rows scaledRows(int scale) {
  Rows rows = shippedRows();
  const std::vector<double> roads = roadKeys();
  std::size_t road = 0;
  for (const char* tag : {"wararmy", "warpathbreakarmy", "raidarmy"}) {
    auto& list = rows[tag];
    const auto shipped = list;
    for (int k = 1; k < scale; ++k)
      for (const auto& [id, fields] : shipped) {
        Fields f = fields;
        const double copy = id + 100000.0 * k;
        f["dataId"] = core::Value(copy);
        auto shift = [&](const char* name, double by) {
          if (auto it = f.find(name); it != f.end() && it->second.numberOr(0) > kNoon)
            it->second = core::Value(it->second.numberOr(0) + by);
        };
        shift("moveEndTime", 3.0 * k);
        shift("endTime", 7.0 * k);
        if (auto it = f.find("pathKey"); it != f.end() && it->second.numberOr(0) != 0 && !roads.empty())
          it->second = core::Value(roads[road++ % roads.size()]);
        if (f.count("movePath")) f["movePath"] = core::Value("");
        if (f.count("teamId") && f["teamId"].numberOr(0) != 0) f["teamId"] = core::Value(copy);
        if (f.count("armyPlayerId")) f["armyPlayerId"] = core::Value(30000.0 + k);
        if (f.count("raidPlayerId")) f["raidPlayerId"] = core::Value(30000.0 + k);
        list.push_back({copy, std::move(f)});
      }
  }
  return rows;
}
// ---- the scene ----

struct WarMap : AppHost {
  int scale = 0;
  campaignmap::MapScene* mapScene = nullptr;
  campaignmap::CampaignMap::ViewPort home;
  int armies = 0;
};

// The camera's place in frame i of the round trip: an ellipse round where
// the map opened.
void panTo(WarMap& w, int i) {
  const double a = 2 * M_PI * (i % kPanFrames) / kPanFrames;
  w.mapScene->mapView->MoveCamera(w.home.x + 500 * std::sin(a), w.home.y + 250 * std::sin(2 * a), false);
}

WarMap& held() {
  static WarMap w;
  return w;
}

WarMap& warMap(int scale) {
  WarMap& w = held();
  if (w.scale == scale) return w;
  const SetupLog log;
  if (w.scale) {
    w.mapScene = nullptr;
    dropApp(w);
  }
  w.scale = scale;
  startApp(w, kNoon);
  const Rows rows = scaledRows(scale);
  w.armies = static_cast<int>(rows.count("wararmy") ? rows.at("wararmy").size() : 0);
  loadRows(*w.app, kPlayer, rows);

  runScene(w);
  core::Ref<app::ViewBase> v = w.app->createView(campaignmap::MapScene::kViewName, {});
  w.mapScene = dynamic_cast<campaignmap::MapScene*>(v.get());
  w.scene->addChild(v);
  for (int i = 0; i < 120; ++i) step();
  if (!w.mapScene || !w.mapScene->mapView) return w;
  if (auto port = w.mapScene->mapView->cameraViewPort()) w.home = *port;
  captureRounds(
      w, kPanFrames, [&w](int i) { panTo(w, i); }, "WARMAP_BENCH_SHOTS", "warmap_x" + std::to_string(scale));
  return w;
}

bool ready(benchmark::State& state, WarMap& w) {
  if (!haveScreen(state)) return false;
  if (!w.mapScene || !w.mapScene->mapView) {
    state.SkipWithError("the war-map scene was not built");
    return false;
  }
  return true;
}

void SceneFrame(benchmark::State& state, int scale, bool pan, bool rasterise) {
  WarMap& w = warMap(scale);
  if (!ready(state, w)) return;
  panTo(w, 0);
  step();
  sceneFrames(state, pan, rasterise, [&w](int i) { panTo(w, i); });
  state.counters["armies"] = w.armies;
  state.counters["log_lines"] = w.logLinesPerFrame;
}

void FloorFrame(benchmark::State& state, int scale, bool rasterise) {
  WarMap& w = warMap(scale);
  if (!ready(state, w)) return;
  floorFrames(state, w, rasterise);
}

void registerAll() {
  for (int scale : {1, 4, 16})
    registerRow(
        "warmap", "/x" + std::to_string(scale),
        [scale](benchmark::State& s, bool pan, bool gl) { SceneFrame(s, scale, pan, gl); },
        [scale](benchmark::State& s, bool gl) { FloorFrame(s, scale, gl); });
}

}  // namespace

int main(int argc, char** argv) {
  registerAll();
  return runFrameBench(argc, argv,
                       {.title = "war-map frame against its floor, one run",
                        .scene = "warmap",
                        .rows = {"/x1", "/x4", "/x16"},
                        .rowHeading = "size",
                        .extraHeading = "armies",
                        .extraCounter = "armies"},
                       [] {
                         if (held().scale) {
                           held().mapScene = nullptr;
                           dropApp(held());
                         }
                       });
}
