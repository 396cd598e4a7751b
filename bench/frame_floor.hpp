#pragma once
// What the screen frame benchmarks share: a counting operator new, the GL
// calls watched (and captured) on their way to the driver, the client app
// over its own registration with recording stand-ins, the scene's frame
// and the floor (the captured quads straight into the renderer), and the
// closing table of scene against floor.
//
// Include it from exactly one file of a program: it replaces operator new.

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <array>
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
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "app/client/modules.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "bench/bench_summary.hpp"
#include "bench/gl_world.hpp"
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

namespace bench::frame {
inline std::atomic<long long> gAllocations{0};
// Out of line, so the compiler pairs no inlined free with a new.
[[gnu::noinline]] inline void release(void* p) noexcept { std::free(p); }

// Where a frame allocates, when FRAME_BENCH_ALLOCS is set: the callers of
// each new in the scene's frames at rest (or panning), kept in a fixed
// table (noting one must not allocate) and printed as offsets into the
// program for addr2line.
struct AllocSite {
  void* pcs[16];
  int depth;
};
inline std::atomic<bool> gTracing{false};
inline AllocSite gSites[8192];
inline std::atomic<int> gSiteCount{0};
inline thread_local bool gInTrace = false;
[[gnu::noinline]] inline void noteSite() {
  if (!gTracing.load(std::memory_order_relaxed) || gInTrace) return;
  const int i = gSiteCount.fetch_add(1);
  if (i >= static_cast<int>(std::size(gSites))) return;
  gInTrace = true;
  gSites[i].depth = ::backtrace(gSites[i].pcs, 16);
  gInTrace = false;
}
}  // namespace bench::frame

void* operator new(std::size_t n) {
  bench::frame::gAllocations.fetch_add(1, std::memory_order_relaxed);
  bench::frame::noteSite();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void operator delete(void* p) noexcept { bench::frame::release(p); }
void operator delete[](void* p) noexcept { bench::frame::release(p); }
void operator delete(void* p, std::size_t) noexcept { bench::frame::release(p); }
void operator delete[](void* p, std::size_t) noexcept { bench::frame::release(p); }

namespace bench::frame {

using engine::render::BlendMode;
using engine::render::Quad;
using engine::render::Vertex;

// ---- GL calls seen on their way to the driver ----

// The clip a draw was made under: what no batch can be merged across.
struct ClipState {
  bool scissor = false;
  std::array<GLint, 4> box{};
  bool stencil = false;
  GLint stencilLevel = 0;
  bool operator==(const ClipState&) const = default;
};

struct CapturedBatch {
  GLuint texture = 0;
  GLuint program = 0;
  BlendMode blend = BlendMode::Normal;
  ClipState clip;
  std::vector<Vertex> vertices;
};
using CapturedFrame = std::vector<CapturedBatch>;

struct GlSpy {
  engine::render::Gl real;
  GLuint bound = 0;
  GLuint program = 0;
  BlendMode blend = BlendMode::Normal;
  ClipState clip;
  long long switches = 0;
  long long uploads = 0;                        // pictures sent to a texture
  long long deletes = 0;                        // textures given back
  std::map<GLuint, std::pair<int, int>> sizes;  // texture -> its upload's size
  std::vector<Vertex> upload;                   // the last vertex upload, while capturing
  CapturedFrame* capture = nullptr;
};
inline GlSpy spy;

inline void GL_APIENTRY spyBindTexture(GLenum target, GLuint id) {
  if (id != spy.bound) ++spy.switches;
  spy.bound = id;
  spy.real.BindTexture(target, id);
}
inline void GL_APIENTRY spyTexImage2D(GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border,
                                      GLenum format, GLenum type, const void* pixels) {
  if (level == 0) spy.sizes[spy.bound] = {w, h};
  ++spy.uploads;
  spy.real.TexImage2D(target, level, internal, w, h, border, format, type, pixels);
}
inline void GL_APIENTRY spyDeleteTextures(GLsizei n, const GLuint* ids) {
  spy.deletes += n;
  spy.real.DeleteTextures(n, ids);
}
inline void GL_APIENTRY spyUseProgram(GLuint id) {
  spy.program = id;
  spy.real.UseProgram(id);
}
inline void GL_APIENTRY spyBlendFuncSeparate(GLenum src, GLenum dst, GLenum srcAlpha, GLenum dstAlpha) {
  spy.blend = dst == GL_ONE ? BlendMode::Additive : src == GL_ONE ? BlendMode::Premultiplied : BlendMode::Normal;
  spy.real.BlendFuncSeparate(src, dst, srcAlpha, dstAlpha);
}
inline void GL_APIENTRY spyEnable(GLenum cap) {
  if (cap == GL_SCISSOR_TEST) spy.clip.scissor = true;
  if (cap == GL_STENCIL_TEST) spy.clip.stencil = true;
  spy.real.Enable(cap);
}
inline void GL_APIENTRY spyDisable(GLenum cap) {
  if (cap == GL_SCISSOR_TEST) spy.clip.scissor = false;
  if (cap == GL_STENCIL_TEST) spy.clip.stencil = false;
  spy.real.Disable(cap);
}
inline void GL_APIENTRY spyScissor(GLint x, GLint y, GLsizei w, GLsizei h) {
  spy.clip.box = {x, y, w, h};
  spy.real.Scissor(x, y, w, h);
}
inline void GL_APIENTRY spyStencilFunc(GLenum func, GLint ref, GLuint mask) {
  spy.clip.stencilLevel = ref;
  spy.real.StencilFunc(func, ref, mask);
}
inline void GL_APIENTRY spyBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
  if (spy.capture && target == GL_ARRAY_BUFFER && data) {
    const auto* v = static_cast<const Vertex*>(data);
    spy.upload.assign(v, v + size / static_cast<GLsizeiptr>(sizeof(Vertex)));
  }
  spy.real.BufferData(target, size, data, usage);
}
inline void GL_APIENTRY spyDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
  if (spy.capture) {
    CapturedBatch b{spy.bound, spy.program, spy.blend, spy.clip, {}};
    b.vertices.assign(spy.upload.begin(), spy.upload.begin() + std::min<std::size_t>(spy.upload.size(), count / 6 * 4));
    spy.capture->push_back(std::move(b));
  }
  spy.real.DrawElements(mode, count, type, indices);
}

// The context's entry points go through the spy from here on (the table is
// the context's own, handed out read-only; only these programs patch it).
// Binds while a texture is made count as switches too.
inline void installSpy(engine::render::Context& context) {
  auto& gl = const_cast<engine::render::Gl&>(context.gl());
  spy.real = gl;
  gl.BindTexture = spyBindTexture;
  gl.TexImage2D = spyTexImage2D;
  gl.DeleteTextures = spyDeleteTextures;
  gl.UseProgram = spyUseProgram;
  gl.BlendFuncSeparate = spyBlendFuncSeparate;
  gl.BufferData = spyBufferData;
  gl.DrawElements = spyDrawElements;
  gl.Enable = spyEnable;
  gl.Disable = spyDisable;
  gl.Scissor = spyScissor;
  gl.StencilFunc = spyStencilFunc;
}

// ---- the off-screen context and the scene's renderer ----

struct Screen {
  bench::GlWorld gl;
  std::unique_ptr<engine::render::SceneRenderer> scenes;
};

inline Screen& screen() {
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

// ---- the client app with recording stand-ins ----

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

// The running app's wire: what it has sent so far.
inline const std::vector<std::string>* gWireTrace = nullptr;

// Alerts, toasts, scene entry and views over the scene are recording
// stand-ins; the server's clock reads `now`.
struct AppHost {
  std::unique_ptr<testsupport::Wire> wire;
  std::unique_ptr<testsupport::StandIns> standIns;
  testsupport::RecordingAlerts alerts;
  testsupport::RecordingToasts toasts;
  testsupport::RecordingSceneEntry entry;
  testsupport::RecordingSceneViews views;
  core::Ref<app::MyApp> app;
  core::Ref<engine::Node> scene;
  double logLinesPerFrame = 0;
  std::vector<CapturedFrame> frames;  // the floor's, one per captured frame
  // The drawn textures' sizes when the frames were captured (a scene built
  // again since may reuse their ids).
  std::map<GLuint, std::pair<int, int>> sizes;
  std::vector<std::shared_ptr<engine::render::Texture>> floorTextures;
};

// `first`: folders searched ahead of the game's (a fixture's records).
inline void startApp(AppHost& h, std::int64_t now, const std::vector<std::string>& first = {}) {
  testsupport::resetAppSingletons();
  std::vector<std::string> paths = first;
  paths.insert(paths.end(), {GAME_SOURCE_DIR, GAME_SOURCE_DIR "/res"});
  engine::FileUtils::instance().setSearchPaths(paths);
  static std::int64_t clock = 0;
  clock = now;
  engine::setDeviceClock([] { return clock; });
  h.wire = std::make_unique<testsupport::Wire>();
  h.wire->serverClockAt(now);
  gWireTrace = &h.wire->trace;
  client::registerModules();
  h.standIns = std::make_unique<testsupport::StandIns>();
  h.standIns->service<app::Alerts>(h.alerts)
      .service<app::Toasts>(h.toasts)
      .service<app::SceneEntry>(h.entry)
      .service<app::SceneViews>(h.views);
  h.app = app::MyApp::create();
}

// ---- a scenario's rows ----

using Fields = std::map<std::string, core::Value>;
using Rows = std::map<std::string, std::vector<std::pair<double, Fields>>>;

// The scenario's starting rows for the player at `now`, as localserver
// builds them (`file` under tools/localserver/scenarios/).
inline Rows scenarioRows(const std::string& file, double player, std::int64_t now) {
  const auto scenario =
      localserver::Scenario::load(std::string(GAME_SOURCE_DIR) + "/tools/localserver/scenarios/" + file);
  localserver::World world = scenario.start();
  world.vars["playerId"] = static_cast<std::int64_t>(player);
  world.vars["now"] = now;
  scenario.buildTables(world, localserver::Clock{now, 1});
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

// The player's records, those of tags the client's schema knows.
inline void loadRows(app::MyApp& app, double player, const Rows& rows) {
  auto& data = *app.manager<playerdata::PlayerDataMgr>();
  data.m_nPlayerID = core::Value(player);
  for (const auto& [tag, list] : rows)
    if (data.m_tDataStruct.count(tag)) testsupport::syncRecords(data, tag, list);
}

inline void step() {
  testsupport::settleLoads();
  engine::Director::instance().step(1.0f / 60);
}

// The running scene: an empty node the screen's view goes on.
inline void runScene(AppHost& h) {
  h.scene = engine::Node::create();
  engine::Director::instance().runWithScene(h.scene);
  step();
}

// Everything the app made goes, the caches' textures with it (before the
// context that made them).
inline void dropApp(AppHost& h) {
  engine::Director::instance().reset();
  h.scene = nullptr;
  h.app = nullptr;
  app::AppStatic = nullptr;
  app::setAppHost(nullptr);
  h.standIns.reset();
  testsupport::resetAppSingletons();
  gWireTrace = nullptr;
  h.wire.reset();
  h.frames.clear();
  h.floorTextures.clear();
  engine::assets::SpriteFrameCache::instance().removeAll();
  engine::assets::TextureCache::instance().removeAll();
  engine::skeleton::SkeletonDataCache::instance().removeAll();
  engine::setDeviceClock(nullptr);
}

// One round of `count` frames loads what the camera passes; the next is
// captured for the floor (with a picture every 60 frames to DIR when the
// variable `shotsVar` names one, files `name`_i.png); a third counts the
// log lines a frame writes (apart: a listening sink makes every line be
// formatted). move(i) places frame i.
template <class Move>
void captureRounds(AppHost& h, int count, Move&& move, const char* shotsVar, const std::string& name) {
  for (int i = 0; i < count; ++i) {
    move(i);
    step();
    screen().scenes->renderFrame();
  }
  h.frames.assign(count, {});
  const char* shots = std::getenv(shotsVar);
  for (int i = 0; i < count; ++i) {
    move(i);
    step();
    spy.capture = &h.frames[i];
    screen().scenes->renderFrame();
    spy.capture = nullptr;
    h.sizes = spy.sizes;
    if (shots && i % 60 == 0) {
      const std::string path = std::string(shots) + "/" + name + "_" + std::to_string(i) + ".png";
      std::printf("picture: %s %s\n", path.c_str(),
                  engine::render::savePng(path, engine::render::screenshot(*screen().gl.renderer)).c_str());
    }
  }
  long long lines = 0;
  const int counting = core::addLogSink([&lines](core::LogLevel, std::string_view) { ++lines; });
  for (int i = 0; i < count; ++i) {
    move(i);
    engine::Director::instance().step(1.0f / 60);
    screen().scenes->renderFrame();
  }
  core::removeLogSink(counting);
  h.logLinesPerFrame = static_cast<double>(lines) / count;
  // The rounds' GL work is drawn now, not in the first measured frame.
  screen().gl.context->gl().Finish();
}

// ---- measuring ----

// Nodes one visit of the running scene reaches.
inline long long nodesVisited() {
  long long n = 0;
  if (engine::Node* s = engine::Director::instance().getRunningScene())
    s->visit([&n](engine::Node&, const engine::AffineTransform&) { ++n; });
  return n;
}

// What a frame changes beyond its draws: the nodes the walk reaches, the
// actions running on them and the wire's lines so far (a request sent).
struct Motion {
  long long nodes = 0, actions = 0;
  std::size_t wire = 0;
  // A sprite frame's first use makes it (a load, like a texture's).
  std::size_t framesMade = 0;
  bool operator==(const Motion&) const = default;
};
inline Motion motion() {
  Motion m;
  m.framesMade = engine::assets::SpriteFrameCache::instance().framesMade();
  engine::Director& d = engine::Director::instance();
  if (engine::Node* s = d.getRunningScene())
    s->visit([&m, &d](engine::Node& n, const engine::AffineTransform&) {
      ++m.nodes;
      m.actions += static_cast<long long>(d.actionManager().numberOfRunningActions(&n));
    });
  if (gWireTrace) m.wire = gWireTrace->size();
  return m;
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
inline void report(benchmark::State& state, const Counts& c, long long nodes, bool rasterised) {
  const double frames = static_cast<double>(state.iterations());
  state.counters["draw_calls"] = static_cast<double>(c.draws) / frames;
  if (rasterised) state.counters["tex_switches"] = static_cast<double>(c.switches) / frames;
  state.counters["quads"] = static_cast<double>(c.quads) / frames;
  state.counters["allocs"] = static_cast<double>(c.allocations) / frames;
  state.counters["uploads"] = static_cast<double>(c.uploads) / frames;
  state.counters["tex_deletes"] = static_cast<double>(c.deletes) / frames;
  state.counters["nodes"] = static_cast<double>(nodes);
}

inline bool haveScreen(benchmark::State& state) {
  if (screen().scenes) return true;
  state.SkipWithError(("no GL context: " + screen().gl.error).c_str());
  return false;
}

// The sites noted, most frequent first, per frame (FRAME_BENCH_ALLOCS).
inline void printSites(const char* name, double frames) {
  const int n = std::min<int>(gSiteCount.load(), static_cast<int>(std::size(gSites)));
  std::map<std::vector<std::uintptr_t>, int> count;
  Dl_info self{};
  dladdr(reinterpret_cast<void*>(&printSites), &self);
  const auto base = reinterpret_cast<std::uintptr_t>(self.dli_fbase);
  for (int i = 0; i < n; ++i) {
    std::vector<std::uintptr_t> pcs;
    // Past noteSite and operator new.
    for (int k = 2; k < gSites[i].depth; ++k) pcs.push_back(reinterpret_cast<std::uintptr_t>(gSites[i].pcs[k]) - base);
    ++count[pcs];
  }
  std::vector<std::pair<int, std::vector<std::uintptr_t>>> order;
  for (const auto& [pcs, k] : count) order.push_back({k, pcs});
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::printf("allocation sites of %s (per frame, then the callers as program offsets)\n", name);
  for (const auto& [k, pcs] : order) {
    std::printf("  %.2f:", k / frames);
    for (std::uintptr_t pc : pcs) std::printf(" 0x%lx", static_cast<unsigned long>(pc - 1));
    std::printf("\n");
  }
  gSiteCount = 0;
}

// The product's frame: the director's step (updates, actions, timers) and
// the scene drawn; move(i) before frame i when `moving` (the camera panning,
// the avatar walking), else the scene at rest.
template <class Move>
void sceneFrames(benchmark::State& state, bool moving, bool rasterise, Move&& move) {
  Screen& s = screen();
  Discard discard(*s.gl.renderer, !rasterise);
  Counts c;
  int i = 0;
  // The first frames of the timed run (not the runs that choose its length),
  // the screen discarded: FRAME_BENCH_ALLOCS=still traces the frames at
  // rest, =steady only the steady ones among them, =pan the panning ones.
  const char* traced = std::getenv("FRAME_BENCH_ALLOCS");
  const std::string_view mode = traced ? traced : "";
  const bool steadyOnly = mode == "steady";
  const bool trace = traced && !rasterise && state.max_iterations > 100 && moving == (mode == "pan");
  // Two seconds, the once-a-second ticks in them; FRAME_BENCH_TRACED sets
  // another count (the checks every few seconds).
  const char* tracedFrames = std::getenv("FRAME_BENCH_TRACED");
  const int kTraced = tracedFrames ? std::max(1, std::atoi(tracedFrames)) : 120;
  int traces = 0;
  std::vector<long long> perFrame;
  perFrame.reserve(kTraced);  // no new of its own in the traced frames
  long long quiet = 0;
  // At rest, a frame that makes no sprite frame, makes, changes or lets go
  // of no texture, draws as many quads in as many draws as the last, walks
  // as many nodes, runs as many actions and sends nothing is a steady one:
  // nothing is loaded, nothing comes, goes or begins. What moves
  // (animations, the clock's hands, a count drawn in glyph sprites) moves
  // without allocating, so such a frame should allocate nothing.
  const bool judge = !rasterise && !moving;
  long long steady = 0, steadyAllocs = 0, steadyAllocating = 0;
  engine::render::FrameStats last{};
  Motion lastMotion;
  bool first = true;
  gSiteCount = 0;
  for (auto _ : state) {
    gTracing = trace && traces++ < kTraced;
    const int sites = gSiteCount.load();
    const long long allocs = gAllocations.load(), switches = spy.switches, uploads = spy.uploads, deletes = spy.deletes;
    if (moving) move(i++);
    engine::Director::instance().step(1.0f / 60);
    const engine::render::FrameStats stats = s.scenes->renderFrame();
    s.gl.context->gl().Finish();
    const long long made = gAllocations.load() - allocs;
    c.allocations += made;
    quiet += made == 0;
    const Motion now = judge ? motion() : Motion{};
    const bool isSteady = judge && !first && spy.uploads == uploads && spy.deletes == deletes &&
                          stats.quads == last.quads && stats.drawCalls == last.drawCalls && now == lastMotion;
    first = false;
    last = stats;
    lastMotion = now;
    steady += isSteady;
    if (isSteady) steadyAllocs += made;
    steadyAllocating += isSteady && made > 0;
    if (gTracing) {
      if (steadyOnly && !isSteady) gSiteCount = sites;  // the steady frames' sites alone
      perFrame.push_back(steadyOnly && !isSteady ? -1 : made);
    }
    c.switches += spy.switches - switches;
    c.uploads += spy.uploads - uploads;
    c.deletes += spy.deletes - deletes;
    c.draws += stats.drawCalls;
    c.quads += stats.quads;
  }
  gTracing = false;
  const double frames = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  // The share of frames that allocate nothing.
  state.counters["quiet"] = static_cast<double>(quiet) / frames;
  if (judge) {
    state.counters["steady"] = static_cast<double>(steady) / frames;
    state.counters["steady_allocs"] = static_cast<double>(steadyAllocs) / static_cast<double>(std::max(1LL, steady));
    state.counters["steady_allocating"] = static_cast<double>(steadyAllocating);
  }
  if (trace) {
    // Which frames allocate: a steady frame should show 0 (-1: a frame that
    // was not steady, when only the steady ones are traced).
    std::printf("allocations in each traced frame:");
    for (long long n : perFrame) std::printf(" %lld", n);
    std::printf("\n");
    const auto kept = std::count_if(perFrame.begin(), perFrame.end(), [](long long n) { return n >= 0; });
    printSites(steadyOnly ? "the steady frames at rest"
               : moving   ? "the scene panning"
                          : "the scene at rest",
               static_cast<double>(std::max<std::ptrdiff_t>(1, kept)));
  }
  report(state, c, nodesVisited(), rasterise);
}

// The floor: the captured quads of the same frames straight into the
// renderer (same order, programs and blends; one texture of the same size
// for each texture drawn), no scene graph, views or updates.
inline void floorFrames(benchmark::State& state, AppHost& h, bool rasterise) {
  if (h.frames.empty()) {
    state.SkipWithError("no frames were captured");
    return;
  }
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
  for (const auto& frame : h.frames)
    for (const CapturedBatch& b : frame) {
      if (textures.count(b.texture)) continue;
      auto size = h.sizes.count(b.texture) ? h.sizes.at(b.texture) : std::pair<int, int>{64, 64};
      std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size.first) * size.second * 4, 160);
      auto made = engine::render::Texture::fromPixels(*s.gl.context, size.first, size.second, pixels.data());
      if (!made.texture) {
        state.SkipWithError(made.error.c_str());
        return;
      }
      h.floorTextures.push_back(made.texture);
      textures[b.texture] = made.texture.get();
    }
  // Quads by frame, ready to submit.
  struct Batch {
    const engine::render::Texture* texture;
    const engine::render::Program* program;
    BlendMode blend;
    ClipState clip;
    std::vector<Quad> quads;
  };
  std::vector<std::vector<Batch>> frames(h.frames.size());
  for (std::size_t f = 0; f < h.frames.size(); ++f)
    for (const CapturedBatch& b : h.frames[f]) {
      Batch out{textures.at(b.texture),
                programs.count(b.program) ? programs.at(b.program) : programs.begin()->second,
                b.blend,
                b.clip,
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
    // Quads under another clip are another draw, as in the scene (the floor
    // sets no clip of its own: it draws the same runs, not the same pixels).
    const ClipState* clip = nullptr;
    for (const Batch& b : frames[i++ % frames.size()]) {
      if (clip && !(b.clip == *clip)) r.flush();
      clip = &b.clip;
      for (const Quad& q : b.quads) r.submit(q, *b.texture, *b.program, b.blend);
    }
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
  // The scene's own draw calls in the frames replayed, to set beside the
  // floor's (the timed scene frames are others).
  double sceneDraws = 0;
  for (const auto& frame : h.frames) sceneDraws += static_cast<double>(frame.size());
  state.counters["scene_draws"] = sceneDraws / static_cast<double>(h.frames.size());
}

// ---- registering and the closing table ----

// Six cases per row: `scene`/pan, `scene`/still and floor/pan, each drawn
// to the end (glFinish) and with the screen discarded ("_nogl", the CPU's
// part); each named <prefix>/<mode><kind><suffix>.
// sceneFrames > 0 runs each scene case that many frames, once (a scene
// that cannot repeat its frames is built again for each case), and the
// floor whole rounds of them (two drawn, a hundred discarded), so that it
// draws every captured frame alike; `moving` names the moving mode.
template <class SceneFn, class FloorFn>
void registerRow(const std::string& scene, const std::string& suffix, SceneFn sceneFn, FloorFn floorFn,
                 benchmark::IterationCount sceneFrames = 0, const std::string& moving = "pan") {
  auto add = [](const std::string& name, benchmark::IterationCount frames, auto fn) {
    auto* b = benchmark::RegisterBenchmark(name.c_str(), fn)->Unit(benchmark::kMillisecond)->UseRealTime();
    if (frames > 0) b->Iterations(frames);
  };
  for (bool gl : {true, false}) {
    const std::string kind = gl ? "" : "_nogl";
    add(scene + "/" + moving + kind + suffix, sceneFrames, [=](benchmark::State& s) { sceneFn(s, true, gl); });
    add(scene + "/still" + kind + suffix, sceneFrames, [=](benchmark::State& s) { sceneFn(s, false, gl); });
    add("floor/" + moving + kind + suffix, sceneFrames * (gl ? 2 : 100), [=](benchmark::State& s) { floorFn(s, gl); });
  }
}

// What the table prints for one screen: its rows (the suffixes registered,
// printed without their leading "/"), the row column's heading and a
// counter of the scene's panning case shown beside it.
struct TableSpec {
  std::string title;  // the first table's heading line
  std::string scene;  // the scene's prefix
  std::vector<std::string> rows;
  const char* rowHeading = "size";
  const char* extraHeading = "";
  const char* extraCounter = "";
  std::string moving = "pan";  // the moving mode's name (registerRow's)
};

inline void printTable(const SummaryReporter& reporter, const TableSpec& t) {
  std::printf("\n%s (median real time per frame; nogl: the screen discarded, the CPU's part)\n", t.title.c_str());
  const std::string movingMs = t.moving + " ms";
  std::printf("  %-4s %6s | %8s %8s %6s | %8s %8s %6s | %8s %6s\n", t.rowHeading, t.extraHeading, movingMs.c_str(),
              "floor ms", "ratio", "nogl ms", "floor ms", "ratio", "still ms", "ratio");
  const std::string pan = t.scene + "/" + t.moving, still = t.scene + "/still", bare = pan + "_nogl";
  const std::string floor = "floor/" + t.moving, floorBare = floor + "_nogl";
  for (const std::string& x : t.rows) {
    auto ms = [&](const std::string& name) { return reporter.nanos(name + x) / 1e6; };
    const double p = ms(pan), f = ms(floor), b = ms(bare), bf = ms(floorBare), s = ms(still);
    if (p <= 0 || f <= 0 || b <= 0 || bf <= 0) continue;
    std::printf("  %-4s %6.0f | %8.3f %8.3f %6.2f | %8.3f %8.3f %6.2f | %8.3f %6.2f\n", x.c_str() + 1,
                reporter.counter(pan + x, t.extraCounter), p, f, p / f, b, bf, b / bf, s, s / f);
  }
  std::printf(
      "\nper frame, scene (floor): draw calls, texture switches, quads; the scene's nodes, allocations "
      "%s and at rest, log lines\n",
      t.moving == "pan" ? "panning" : t.moving.c_str());
  for (const std::string& x : t.rows) {
    auto count = [&](const std::string& name, const char* key) { return reporter.counter(name + x, key); };
    if (reporter.nanos(pan + x) <= 0 || reporter.nanos(floor + x) <= 0) continue;
    std::printf(
        "  %-4s draws %6.1f (%6.1f)  switches %6.1f (%6.1f)  quads %6.0f (%6.0f)  nodes %6.0f  allocs %7.1f "
        "/ %7.1f  log %4.2f\n",
        x.c_str() + 1, count(pan, "draw_calls"), count(floor, "draw_calls"), count(pan, "tex_switches"),
        count(floor, "tex_switches"), count(pan, "quads"), count(floor, "quads"), count(pan, "nodes"),
        count(pan, "allocs"), count(still, "allocs"), count(pan, "log_lines"));
  }
  // The driver's threads allocate through the same operator new: these
  // are the cases with the screen discarded.
  std::printf("\nat rest, the screen discarded: allocations per frame, frames that allocate nothing\n");
  const std::string stillBare = t.scene + "/still_nogl";
  for (const std::string& x : t.rows)
    if (reporter.nanos(stillBare + x) > 0)
      std::printf("  %-4s %6.2f  %5.1f %%\n", x.c_str() + 1, reporter.counter(stillBare + x, "allocs"),
                  100 * reporter.counter(stillBare + x, "quiet"));
  std::printf(
      "\nsteady frames at rest (no texture or sprite frame made, no texture changed or let go of; the last frame's "
      "quads, draws, nodes and actions; nothing sent), the screen discarded: their share, "
      "allocations per steady frame, steady frames that allocate\n");
  for (const std::string& x : t.rows)
    if (reporter.nanos(stillBare + x) > 0)
      std::printf("  %-4s %5.1f %%  %6.3f  %4.0f\n", x.c_str() + 1, 100 * reporter.counter(stillBare + x, "steady"),
                  reporter.counter(stillBare + x, "steady_allocs"),
                  reporter.counter(stillBare + x, "steady_allocating"));
}

// A frame bench's run: the rows registered, the table printed, then
// dropScene (the scene's textures go before the context that made them).
// 1 when an argument is not a benchmark flag.
template <class DropScene>
int runFrameBench(int argc, char** argv, const TableSpec& table, DropScene dropScene) {
  SummaryReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  printTable(reporter, table);
  benchmark::Shutdown();
  dropScene();
  return 0;
}

}  // namespace bench::frame
