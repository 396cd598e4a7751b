// Frame cost of drawing a scene graph of 5,000 sprite nodes over 10
// textures in the off-screen renderer (visit, batching, drawing, glFinish),
// against the scene-graph visit of the same scene with no renderer.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_summary.hpp"
#include "bench/gl_world.hpp"
#include "engine/director.hpp"
#include "engine/render/scene_renderer.hpp"

namespace {

using namespace engine::render;

// 50 panels of 100 sprites make the 5,000 nodes named in the report. The report text in main
// spells that number out, so changing either constant means changing the text too.
constexpr int kPanels = 50;
constexpr int kSpritesPerPanel = 100;
constexpr int kTextures = 10;

// If no GL context could be made, scenes and scene stay empty and each benchmark skips itself. The
// members here are destroyed before the GlWorld base, so this struct lets go of its scene before
// the GL objects in the base.
struct World : bench::GlWorld {
  std::unique_ptr<SceneRenderer> scenes;
  core::Ref<engine::Node> scene;
  // Plain pointers into the tree: they stay valid only while scene keeps the panels as its
  // children.
  std::vector<engine::Node*> panels;
};

// 50 panels of 100 sprites; a panel's sprites share one of the textures.
void buildScene(World& w, const std::vector<std::shared_ptr<Texture>>& textures) {
  w.scene = engine::Node::create();
  for (int p = 0; p < kPanels; ++p) {
    auto panel = engine::Node::create();
    panel->setPosition(static_cast<float>(p * 20), static_cast<float>(p % 5 * 100));
    w.scene->addChild(panel);
    w.panels.push_back(panel.get());
    for (int s = 0; s < kSpritesPerPanel; ++s) {
      // Neighbouring panels get different textures, so in tree order the texture changes at every
      // panel boundary: 50 runs of 100 sprites.
      auto sprite = SpriteNode::create(textures[p % kTextures]);
      sprite->setContentSize({24, 24});
      sprite->setAnchorPoint({0.5f, 0.5f});
      // A 10 by 10 grid: sprite 37 sits at (84, 36). Sprites are 24 wide but only 12 apart, so
      // they overlap.
      sprite->setPosition(static_cast<float>(s % 10 * 12), static_cast<float>(s / 10 * 12));
      sprite->setRotation(static_cast<float>(s * 7));
      panel->addChild(sprite);
    }
  }
}

World& world() {
  // Built on the first call and shared by both benchmarks, so they measure the same tree.
  static World w = [] {
    World w;
    static_cast<bench::GlWorld&>(w) = bench::makeGlWorld(kTextures);
    if (!w.renderer) return w;
    w.scenes = std::make_unique<SceneRenderer>(*w.renderer);
    buildScene(w, w.textures);
    engine::Director::instance().runWithScene(w.scene);
    return w;
  }();
  return w;
}

// Every panel moves each frame, so every world transform is recomputed.
void movePanels(World& w, float x) {
  // The panels all take the same x but keep their y, so after the first frame they lie in five
  // stacks of ten.
  for (engine::Node* p : w.panels) p->setPosition(x, p->getPosition().y);
}

void SceneFrame_Render(benchmark::State& state) {
  World& w = world();
  if (!w.scenes) {
    state.SkipWithError(("no GL context: " + w.error).c_str());
    return;
  }
  float x = 0;
  FrameStats stats;
  for (auto _ : state) {
    movePanels(w, x += 0.5f);
    stats = w.scenes->renderFrame();
    // Waits for the GPU; without it the loop could time little more than the handing over of
    // commands.
    w.context->gl().Finish();
  }
  // Taken from the last frame only, not summed over the iterations.
  state.counters["draw_calls_per_frame"] = stats.drawCalls;
  state.counters["quads_per_frame"] = stats.quads;
  state.SetItemsProcessed(state.iterations() * kPanels * kSpritesPerPanel);
}
BENCHMARK(SceneFrame_Render)->Unit(benchmark::kMillisecond)->UseRealTime();

void SceneFrame_VisitOnly(benchmark::State& state) {
  World& w = world();
  if (!w.scene) {
    state.SkipWithError(("no GL context: " + w.error).c_str());
    return;
  }
  float x = 0;
  for (auto _ : state) {
    movePanels(w, x += 0.5f);
    w.scene->visit();
  }
  state.SetItemsProcessed(state.iterations() * kPanels * kSpritesPerPanel);
}
BENCHMARK(SceneFrame_VisitOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  bench::SummaryReporter reporter;
  if (!bench::runBenchmarks(argc, argv, reporter)) return 1;
  const double render = reporter.nanos("SceneFrame_Render") / 1e6, visit = reporter.nanos("SceneFrame_VisitOnly") / 1e6;
  // A benchmark that was filtered out or skipped has no time to compare, and this also keeps the
  // division away from zero.
  if (render > 0 && visit > 0)
    std::printf(
        "\nframe of 5,000 sprite nodes: rendered %.3f ms, visit only %.3f ms, rendered/visit %.1f (median real time)\n",
        render, visit, render / visit);
  benchmark::Shutdown();
  // The scene's textures go before the context that made them.
  engine::Director::instance().reset();
  return 0;
}
