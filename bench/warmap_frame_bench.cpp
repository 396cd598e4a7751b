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
// counting operator new below). "still" is the same scene with the camera
// at rest; "_nogl" cases discard the screen's GL work, leaving the CPU's
// part (llvmpipe's rasterising is most of a drawn frame). Alerts, toasts,
// scene entry and views over the scene are recording stand-ins.
//
// How to run: /tmp/bld warmap_frame_bench && build/bench/warmap_frame_bench
// (--benchmark_filter=x16 for one size; WARMAP_BENCH_SHOTS=DIR saves a few
// of the captured frames as PNGs to look at).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "app/client/modules.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/campaignmap/campaignmap.hpp"
#include "app/views/campaignmap/mapscene.hpp"
#include "bench/bench_summary.hpp"
#include "bench/gl_world.hpp"
#include "core/json.hpp"
#include "core/log.hpp"
#include "engine/assets/sprite.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/clock.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/skeleton/skeleton_cache.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/settle_loads.hpp"
#include "tests/support/stand_ins.hpp"
#include "tools/localserver/scenario.hpp"

// ---- allocations ----

namespace {
std::atomic<long long> gAllocations{0};
// Out of line, so the compiler pairs no inlined free with a new.
[[gnu::noinline]] void release(void* p) noexcept { std::free(p); }
}  // namespace

void* operator new(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }

namespace {

using engine::render::BlendMode;
using engine::render::Quad;
using engine::render::Vertex;

// 2026-03-10 12:00:00 UTC: the device clock, and the server's when the map opens.
constexpr std::int64_t kNoon = 1773144000;
constexpr double kPlayer = 501;
// One camera round trip: the frames the scene and the floor cycle through.
constexpr int kPanFrames = 240;

// ---- GL calls seen on their way to the driver ----

struct CapturedBatch {
  GLuint texture = 0;
  GLuint program = 0;
  BlendMode blend = BlendMode::Normal;
  std::vector<Vertex> vertices;
};

struct GlSpy {
  engine::render::Gl real;
  GLuint bound = 0;
  GLuint program = 0;
  BlendMode blend = BlendMode::Normal;
  long long switches = 0;
  long long uploads = 0;                        // pictures sent to a texture
  long long deletes = 0;                        // textures given back
  std::map<GLuint, std::pair<int, int>> sizes;  // texture -> its upload's size
  std::vector<Vertex> upload;                   // the last vertex upload, while capturing
  std::vector<CapturedBatch>* capture = nullptr;
};
GlSpy spy;

void GL_APIENTRY spyBindTexture(GLenum target, GLuint id) {
  if (id != spy.bound) ++spy.switches;
  spy.bound = id;
  spy.real.BindTexture(target, id);
}
void GL_APIENTRY spyTexImage2D(GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border,
                               GLenum format, GLenum type, const void* pixels) {
  if (level == 0) spy.sizes[spy.bound] = {w, h};
  ++spy.uploads;
  spy.real.TexImage2D(target, level, internal, w, h, border, format, type, pixels);
}
void GL_APIENTRY spyDeleteTextures(GLsizei n, const GLuint* ids) {
  spy.deletes += n;
  spy.real.DeleteTextures(n, ids);
}
void GL_APIENTRY spyUseProgram(GLuint id) {
  spy.program = id;
  spy.real.UseProgram(id);
}
void GL_APIENTRY spyBlendFuncSeparate(GLenum src, GLenum dst, GLenum srcAlpha, GLenum dstAlpha) {
  spy.blend = dst == GL_ONE ? BlendMode::Additive : src == GL_ONE ? BlendMode::Premultiplied : BlendMode::Normal;
  spy.real.BlendFuncSeparate(src, dst, srcAlpha, dstAlpha);
}
void GL_APIENTRY spyBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
  if (spy.capture && target == GL_ARRAY_BUFFER && data) {
    const auto* v = static_cast<const Vertex*>(data);
    spy.upload.assign(v, v + size / static_cast<GLsizeiptr>(sizeof(Vertex)));
  }
  spy.real.BufferData(target, size, data, usage);
}
void GL_APIENTRY spyDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
  if (spy.capture) {
    CapturedBatch b{spy.bound, spy.program, spy.blend, {}};
    b.vertices.assign(spy.upload.begin(), spy.upload.begin() + std::min<std::size_t>(spy.upload.size(), count / 6 * 4));
    spy.capture->push_back(std::move(b));
  }
  spy.real.DrawElements(mode, count, type, indices);
}

// The context's entry points go through the spy from here on (the table is
// the context's own, handed out read-only; only this program patches it).
// Binds while a texture is made count as switches too.
void installSpy(engine::render::Context& context) {
  auto& gl = const_cast<engine::render::Gl&>(context.gl());
  spy.real = gl;
  gl.BindTexture = spyBindTexture;
  gl.TexImage2D = spyTexImage2D;
  gl.DeleteTextures = spyDeleteTextures;
  gl.UseProgram = spyUseProgram;
  gl.BlendFuncSeparate = spyBlendFuncSeparate;
  gl.BufferData = spyBufferData;
  gl.DrawElements = spyDrawElements;
}

// ---- the war map's rows ----

using Fields = std::map<std::string, core::Value>;
using Rows = std::map<std::string, std::vector<std::pair<double, Fields>>>;

// The scenario's starting rows for the player at noon, as localserver builds them.
Rows shippedRows() {
  const auto scenario =
      localserver::Scenario::load(std::string(GAME_SOURCE_DIR) + "/tools/localserver/scenarios/warmap.json");
  localserver::World world = scenario.start();
  world.vars["playerId"] = static_cast<std::int64_t>(kPlayer);
  world.vars["now"] = static_cast<std::int64_t>(kNoon);
  scenario.buildTables(world, localserver::Clock{kNoon, 1});
  Rows out;
  for (const auto& [tag, table] : world.tables)
    for (const auto& [id, row] : table.rows) {
      Fields f;
      for (std::size_t i = 0; i < row.values.size() && i < table.st->fields.size(); ++i)
        f[table.st->fields[i].name] = std::visit([](const auto& v) { return core::Value(v); }, row.values[i]);
      out[tag].push_back({id, std::move(f)});
    }
  return out;
}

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

// ---- the app, the scene and the renderer ----

struct Screen {
  bench::GlWorld gl;
  std::unique_ptr<engine::render::SceneRenderer> scenes;
};

Screen& screen() {
  static Screen s = [] {
    Screen s;
    s.gl = bench::makeGlWorld(0);
    if (!s.gl.renderer) return s;
    installSpy(*s.gl.context);
    engine::Director::instance().setFrameSize(
        {static_cast<float>(s.gl.context->width()), static_cast<float>(s.gl.context->height())});
    s.scenes = std::make_unique<engine::render::SceneRenderer>(*s.gl.renderer);
    return s;
  }();
  return s;
}

struct WarMap {
  int scale = 0;
  std::unique_ptr<testsupport::Wire> wire;
  std::unique_ptr<testsupport::StandIns> standIns;
  testsupport::RecordingAlerts alerts;
  testsupport::RecordingToasts toasts;
  testsupport::RecordingSceneEntry entry;
  testsupport::RecordingSceneViews views;
  core::Ref<app::MyApp> app;
  core::Ref<engine::Node> scene;
  campaignmap::MapScene* mapScene = nullptr;
  campaignmap::CampaignMap::ViewPort home;
  int armies = 0;
  double logLinesPerFrame = 0;
  std::vector<std::vector<CapturedBatch>> frames;  // the floor's, one per pan frame
  std::vector<std::shared_ptr<engine::render::Texture>> floorTextures;
};

void dropWarMap(WarMap& w) {
  engine::Director::instance().reset();
  w.mapScene = nullptr;
  w.scene = nullptr;
  w.app = nullptr;
  app::AppStatic = nullptr;
  app::setAppHost(nullptr);
  w.standIns.reset();
  testsupport::resetAppSingletons();
  w.wire.reset();
  w.frames.clear();
  w.floorTextures.clear();
  engine::assets::SpriteFrameCache::instance().removeAll();
  engine::assets::TextureCache::instance().removeAll();
  engine::skeleton::SkeletonDataCache::instance().removeAll();
  engine::setDeviceClock(nullptr);
}

void step() {
  testsupport::settleLoads();
  engine::Director::instance().step(1.0f / 60);
}

// The camera's place in frame i of the round trip: an ellipse round where
// the map opened.
void panTo(WarMap& w, int i) {
  const double a = 2 * M_PI * (i % kPanFrames) / kPanFrames;
  w.mapScene->mapView->MoveCamera(w.home.x + 500 * std::sin(a), w.home.y + 250 * std::sin(2 * a), false);
}

// The product's log is off while the frames run (nothing listening, no
// line is formatted); while a scene is built its errors go to stderr, once
// each.
struct SetupLog {
  SetupLog() {
    core::setConsoleLogging(false);
    sink = core::addLogSink([](core::LogLevel level, std::string_view line) {
      static std::set<std::string, std::less<>> seen;
      if (level == core::LogLevel::Error && seen.emplace(line).second)
        std::fprintf(stderr, "error: %.*s\n", static_cast<int>(line.size()), line.data());
    });
  }
  ~SetupLog() { core::removeLogSink(sink); }
  SetupLog(const SetupLog&) = delete;
  SetupLog& operator=(const SetupLog&) = delete;
  int sink = 0;
};

WarMap& held() {
  static WarMap w;
  return w;
}

WarMap& warMap(int scale) {
  WarMap& w = held();
  if (w.scale == scale) return w;
  const SetupLog log;
  if (w.scale) dropWarMap(w);
  w.scale = scale;
  testsupport::resetAppSingletons();
  engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR, GAME_SOURCE_DIR "/res"});
  engine::setDeviceClock([] { return kNoon; });
  w.wire = std::make_unique<testsupport::Wire>();
  w.wire->serverClockAt(kNoon);
  client::registerModules();
  w.standIns = std::make_unique<testsupport::StandIns>();
  w.standIns->service<app::Alerts>(w.alerts)
      .service<app::Toasts>(w.toasts)
      .service<app::SceneEntry>(w.entry)
      .service<app::SceneViews>(w.views);
  w.app = app::MyApp::create();
  auto& data = *w.app->manager<playerdata::PlayerDataMgr>();
  data.m_nPlayerID = core::Value(kPlayer);
  const Rows rows = scaledRows(scale);
  w.armies = static_cast<int>(rows.count("wararmy") ? rows.at("wararmy").size() : 0);
  for (const auto& [tag, list] : rows)
    if (data.m_tDataStruct.count(tag)) testsupport::syncRecords(data, tag, list);

  w.scene = engine::Node::create();
  engine::Director::instance().runWithScene(w.scene);
  step();
  core::Ref<app::ViewBase> v = w.app->createView(campaignmap::MapScene::kViewName, {});
  w.mapScene = dynamic_cast<campaignmap::MapScene*>(v.get());
  w.scene->addChild(v);
  for (int i = 0; i < 120; ++i) step();
  if (!w.mapScene || !w.mapScene->mapView) return w;
  if (auto port = w.mapScene->mapView->cameraViewPort()) w.home = *port;
  // One round trip loads what the camera passes; the next is captured.
  for (int i = 0; i < kPanFrames; ++i) {
    panTo(w, i);
    step();
    screen().scenes->renderFrame();
  }
  w.frames.resize(kPanFrames);
  const char* shots = std::getenv("WARMAP_BENCH_SHOTS");
  for (int i = 0; i < kPanFrames; ++i) {
    panTo(w, i);
    step();
    spy.capture = &w.frames[i];
    screen().scenes->renderFrame();
    spy.capture = nullptr;
    if (shots && i % 60 == 0) {
      const std::string path =
          std::string(shots) + "/warmap_x" + std::to_string(scale) + "_" + std::to_string(i) + ".png";
      std::printf("picture: %s %s\n", path.c_str(),
                  engine::render::savePng(path, engine::render::screenshot(*screen().gl.renderer)).c_str());
    }
  }
  // Log lines a panning frame writes (counted apart: a listening sink makes
  // every line be formatted).
  long long lines = 0;
  const int counting = core::addLogSink([&lines](core::LogLevel, std::string_view) { ++lines; });
  for (int i = 0; i < kPanFrames; ++i) {
    panTo(w, i);
    engine::Director::instance().step(1.0f / 60);
    screen().scenes->renderFrame();
  }
  core::removeLogSink(counting);
  w.logLinesPerFrame = static_cast<double>(lines) / kPanFrames;
  return w;
}

// Nodes one visit of the running scene reaches.
long long nodesVisited() {
  long long n = 0;
  if (engine::Node* s = engine::Director::instance().getRunningScene())
    s->visit([&n](engine::Node&, const engine::AffineTransform&) { ++n; });
  return n;
}

// Batches counted but not sent to GL while it lives: the CPU's part alone.
struct Discard {
  Discard(engine::render::Renderer& r, bool on) : r(r) { r.setScreenDiscarded(on); }
  ~Discard() { r.setScreenDiscarded(false); }
  Discard(const Discard&) = delete;
  Discard& operator=(const Discard&) = delete;
  engine::render::Renderer& r;
};

struct Counts {
  long long allocations = 0, switches = 0, draws = 0, quads = 0, uploads = 0, deletes = 0;
};

// Texture switches are seen only on their way to GL.
void report(benchmark::State& state, const Counts& c, long long nodes, bool rasterised) {
  const double frames = static_cast<double>(state.iterations());
  state.counters["draw_calls"] = static_cast<double>(c.draws) / frames;
  if (rasterised) state.counters["tex_switches"] = static_cast<double>(c.switches) / frames;
  state.counters["quads"] = static_cast<double>(c.quads) / frames;
  state.counters["allocs"] = static_cast<double>(c.allocations) / frames;
  state.counters["uploads"] = static_cast<double>(c.uploads) / frames;
  state.counters["tex_deletes"] = static_cast<double>(c.deletes) / frames;
  state.counters["nodes"] = static_cast<double>(nodes);
}

bool ready(benchmark::State& state, WarMap& w) {
  if (!screen().scenes) {
    state.SkipWithError(("no GL context: " + screen().gl.error).c_str());
    return false;
  }
  if (!w.mapScene || !w.mapScene->mapView) {
    state.SkipWithError("the war-map scene was not built");
    return false;
  }
  return true;
}

// The product's frame: the director's step (updates, actions, timers) and
// the scene drawn, the camera moving (pan) or at rest.
void SceneFrame(benchmark::State& state, int scale, bool pan, bool rasterise) {
  WarMap& w = warMap(scale);
  if (!ready(state, w)) return;
  Screen& s = screen();
  panTo(w, 0);
  step();
  Discard discard(*s.gl.renderer, !rasterise);
  Counts c;
  int i = 0;
  for (auto _ : state) {
    const long long allocs = gAllocations.load(), switches = spy.switches, uploads = spy.uploads, deletes = spy.deletes;
    if (pan) panTo(w, i++);
    engine::Director::instance().step(1.0f / 60);
    const engine::render::FrameStats stats = s.scenes->renderFrame();
    s.gl.context->gl().Finish();
    c.allocations += gAllocations.load() - allocs;
    c.switches += spy.switches - switches;
    c.uploads += spy.uploads - uploads;
    c.deletes += spy.deletes - deletes;
    c.draws += stats.drawCalls;
    c.quads += stats.quads;
  }
  report(state, c, nodesVisited(), rasterise);
  state.counters["armies"] = w.armies;
  state.counters["log_lines"] = w.logLinesPerFrame;
}

// The floor: the captured quads of the same frames straight into the renderer.
void FloorFrame(benchmark::State& state, int scale, bool rasterise) {
  WarMap& w = warMap(scale);
  if (!ready(state, w)) return;
  Screen& s = screen();
  engine::render::Renderer& r = *s.gl.renderer;
  std::map<GLuint, const engine::render::Texture*> textures;
  std::map<GLuint, const engine::render::Program*> programs;
  for (std::string_view name :
       {engine::render::programs::kTextured, engine::render::programs::kGrey, engine::render::programs::kOverlay,
        engine::render::programs::kGreyOverlay, engine::render::programs::kAlphaMask}) {
    const engine::render::Program& p = r.program(name);
    programs[p.id()] = &p;
  }
  for (const auto& frame : w.frames)
    for (const CapturedBatch& b : frame) {
      if (textures.count(b.texture)) continue;
      auto size = spy.sizes.count(b.texture) ? spy.sizes.at(b.texture) : std::pair<int, int>{64, 64};
      std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size.first) * size.second * 4, 160);
      auto made = engine::render::Texture::fromPixels(*s.gl.context, size.first, size.second, pixels.data());
      if (!made.texture) {
        state.SkipWithError(made.error.c_str());
        return;
      }
      w.floorTextures.push_back(made.texture);
      textures[b.texture] = made.texture.get();
    }
  // Quads by frame, ready to submit.
  struct Batch {
    const engine::render::Texture* texture;
    const engine::render::Program* program;
    BlendMode blend;
    std::vector<Quad> quads;
  };
  std::vector<std::vector<Batch>> frames(w.frames.size());
  for (std::size_t f = 0; f < w.frames.size(); ++f)
    for (const CapturedBatch& b : w.frames[f]) {
      Batch out{textures.at(b.texture),
                programs.count(b.program) ? programs.at(b.program) : programs.begin()->second,
                b.blend,
                {}};
      for (std::size_t v = 0; v + 3 < b.vertices.size(); v += 4) {
        Quad q;
        for (int k = 0; k < 4; ++k) q.v[k] = b.vertices[v + k];
        out.quads.push_back(q);
      }
      frames[f].push_back(std::move(out));
    }
  Discard discard(r, !rasterise);
  Counts c;
  std::size_t i = 0;
  for (auto _ : state) {
    const long long allocs = gAllocations.load(), switches = spy.switches, uploads = spy.uploads, deletes = spy.deletes;
    r.beginFrame();
    r.clear({0, 0, 0, 255});
    for (const Batch& b : frames[i++ % frames.size()])
      for (const Quad& q : b.quads) r.submit(q, *b.texture, *b.program, b.blend);
    r.endFrame();
    s.gl.context->gl().Finish();
    c.quads += r.stats().quads;
    c.draws += r.stats().drawCalls;
    c.allocations += gAllocations.load() - allocs;
    c.switches += spy.switches - switches;
    c.uploads += spy.uploads - uploads;
    c.deletes += spy.deletes - deletes;
  }
  report(state, c, 0, rasterise);
}

// Per size: the scene panning and at rest, and the floor, each drawn to
// the end (glFinish) and with the screen discarded (the CPU's part).
void registerAll() {
  for (int scale : {1, 4, 16}) {
    const std::string x = "/x" + std::to_string(scale);
    auto add = [](const std::string& name, auto fn) {
      benchmark::RegisterBenchmark(name.c_str(), fn)->Unit(benchmark::kMillisecond)->UseRealTime();
    };
    for (bool gl : {true, false}) {
      const std::string kind = gl ? "" : "_nogl";
      add("warmap/pan" + kind + x, [=](benchmark::State& s) { SceneFrame(s, scale, true, gl); });
      add("warmap/still" + kind + x, [=](benchmark::State& s) { SceneFrame(s, scale, false, gl); });
      add("floor/pan" + kind + x, [=](benchmark::State& s) { FloorFrame(s, scale, gl); });
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  registerAll();
  bench::SummaryReporter reporter;
  if (!bench::runBenchmarks(argc, argv, reporter)) return 1;
  std::printf(
      "\nwar-map frame against its floor, one run (median real time per frame; nogl: the screen discarded, the CPU's "
      "part)\n");
  std::printf("  %-4s %6s | %8s %8s %6s | %8s %8s %6s | %8s %6s\n", "size", "armies", "pan ms", "floor ms", "ratio",
              "nogl ms", "floor ms", "ratio", "still ms", "ratio");
  for (int scale : {1, 4, 16}) {
    const std::string x = "/x" + std::to_string(scale);
    auto ms = [&](const std::string& name) { return reporter.nanos(name + x) / 1e6; };
    const double pan = ms("warmap/pan"), floor = ms("floor/pan"), bare = ms("warmap/pan_nogl"),
                 bareFloor = ms("floor/pan_nogl"), still = ms("warmap/still");
    if (pan <= 0 || floor <= 0 || bare <= 0 || bareFloor <= 0) continue;
    std::printf("  %-4s %6.0f | %8.3f %8.3f %6.2f | %8.3f %8.3f %6.2f | %8.3f %6.2f\n", x.c_str() + 1,
                reporter.counter("warmap/pan" + x, "armies"), pan, floor, pan / floor, bare, bareFloor,
                bare / bareFloor, still, still / floor);
  }
  std::printf(
      "\nper frame, scene (floor): draw calls, texture switches, quads; the scene's nodes, allocations "
      "panning and at rest, log lines\n");
  for (int scale : {1, 4, 16}) {
    const std::string x = "/x" + std::to_string(scale);
    auto count = [&](const std::string& name, const char* key) { return reporter.counter(name + x, key); };
    if (reporter.nanos("warmap/pan" + x) <= 0 || reporter.nanos("floor/pan" + x) <= 0) continue;
    std::printf(
        "  %-4s draws %6.1f (%6.1f)  switches %6.1f (%6.1f)  quads %6.0f (%6.0f)  nodes %6.0f  allocs %7.1f "
        "/ %7.1f  log %4.2f\n",
        x.c_str() + 1, count("warmap/pan", "draw_calls"), count("floor/pan", "draw_calls"),
        count("warmap/pan", "tex_switches"), count("floor/pan", "tex_switches"), count("warmap/pan", "quads"),
        count("floor/pan", "quads"), count("warmap/pan", "nodes"), count("warmap/pan", "allocs"),
        count("warmap/still", "allocs"), count("warmap/pan", "log_lines"));
  }
  benchmark::Shutdown();
  // The scene's textures go before the context that made them.
  if (held().scale) dropWarMap(held());
  return 0;
}
