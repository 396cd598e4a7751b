// Frame cost of the off-screen quad renderer: 5,000 sprites over 10
// textures, from building the quads to glFinish. Sprites arrive either in
// runs of one texture (what a texture-sorted or atlas-friendly tree gives)
// or with the texture changing at every sprite (the worst order).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/gl_world.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite.hpp"

namespace {

using namespace engine::render;

constexpr int kSprites = 5000;
constexpr int kTextures = 10;

using World = bench::GlWorld;

World& world() {
  static World w = bench::makeGlWorld(kTextures);
  return w;
}

void Frame(benchmark::State& state) {
  World& w = world();
  if (!w.renderer) {
    state.SkipWithError(("no GL context: " + w.error).c_str());
    return;
  }
  const bool interleaved = state.range(0) == 1;
  Renderer& r = *w.renderer;
  // Fixed placements; each frame turns every sprite a little, so the quads
  // are really rebuilt.
  std::vector<float> xs(kSprites), ys(kSprites);
  unsigned seed = 12345;
  for (int i = 0; i < kSprites; ++i) {
    seed = seed * 1103515245u + 12345u;
    xs[i] = static_cast<float>(seed % 1100);
    seed = seed * 1103515245u + 12345u;
    ys[i] = static_cast<float>(seed % 610);
  }
  Sprite s;
  s.width = 24;
  s.height = 24;
  float angle = 0;
  for (auto _ : state) {
    r.beginFrame();
    r.clear({0, 0, 0, 255});
    for (int i = 0; i < kSprites; ++i) {
      const int t = interleaved ? i % kTextures : i / (kSprites / kTextures);
      s.texture = w.textures[t];
      s.transform = Affine::translation(xs[i], ys[i]) * Affine::rotation(angle + 0.001f * i);
      drawSprite(r, s);
    }
    r.endFrame();
    w.context->gl().Finish();
    angle += 0.01f;
  }
  state.counters["draw_calls_per_frame"] = r.stats().drawCalls;
  state.counters["sprites_per_frame"] = r.stats().quads;
  state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(Frame)->ArgName("interleaved")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
