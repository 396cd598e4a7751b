// One emitter holding about 2,000 live particles: a frame is its update and
// its quads (or its off-screen draw).
#include <benchmark/benchmark.h>

#include "bench/gl_world.hpp"
#include "engine/particles/particle_system_node.hpp"

namespace {

using engine::particles::EmitterConfig;
using engine::particles::ParticleSystemNode;

// Returns an emitter already in its steady state. At 2,400 particles a second living about one
// second each, emission alone would hold some 2,400, so the cap of 2,000 is what sets the count.
core::Ref<ParticleSystemNode> busyEmitter(EmitterConfig::Type type, std::shared_ptr<engine::render::Texture> t) {
  EmitterConfig c;
  c.type = type;
  c.maxParticles = 2000;
  c.lifespan = 1;
  c.lifespanVariance = 0.1f;
  c.emissionRate = 2400;
  c.angleVariance = 180;
  c.speed = 80;
  c.speedVariance = 20;
  // Settings for both emitter types are filled in, so the same config serves whichever type is
  // passed.
  c.gravity = {0, -30};
  c.radialAcceleration = 5;
  c.tangentialAcceleration = 10;
  c.maxRadius = 100;
  c.rotatePerSecond = 90;
  c.startSize = 8;
  c.finishSize = 2;
  c.rotationEnd = 180;
  c.startColour = {1, 0.8f, 0.4f, 1};
  c.finishColour = {1, 0.2f, 0.1f, 0};
  auto node = ParticleSystemNode::createWithConfig(c, std::move(t));
  // 120 steps of 1/60 s make two seconds, longer than the longest life of 1.1 s, so the first
  // burst has already been replaced when timing starts.
  for (int i = 0; i < 120; ++i) node->update(1.0f / 60);  // reach the steady count
  return node;
}

void BM_EmitterUpdateAndQuads(benchmark::State& state) {
  // Argument 0 picks gravity and 1 radial. No texture is needed because the quads are only
  // visited, not drawn.
  auto node = busyEmitter(state.range(0) ? EmitterConfig::Type::Radial : EmitterConfig::Type::Gravity, nullptr);
  for (auto _ : state) {
    node->update(1.0f / 60);
    node->forEachQuad(engine::AffineTransform::identity(),
                      [](const engine::render::Quad& q) { benchmark::DoNotOptimize(q); });
  }
  state.counters["particles"] = node->getParticleCount();
}
BENCHMARK(BM_EmitterUpdateAndQuads)->Arg(0)->Arg(1)->ArgName("radial")->Unit(benchmark::kMicrosecond);

void BM_EmitterUpdateAndDrawOffScreen(benchmark::State& state) {
  // Static, because the library may call this function several times and the context should be
  // made once.
  static bench::GlWorld world = bench::makeGlWorld(1);
  if (!world.renderer) return state.SkipWithError(world.error.c_str());
  auto node = busyEmitter(EmitterConfig::Type::Gravity, world.textures[0]);
  auto& r = *world.renderer;
  engine::AffineTransform at;
  // The middle of the 1136 x 640 target.
  at.tx = 568;
  at.ty = 320;
  for (auto _ : state) {
    r.beginFrame();
    r.clear({0, 0, 0, 255});
    node->update(1.0f / 60);
    node->draw(r, at);
    r.endFrame();
  }
  state.counters["particles"] = node->getParticleCount();
  state.counters["draw calls"] = r.stats().drawCalls;
}
BENCHMARK(BM_EmitterUpdateAndDrawOffScreen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
