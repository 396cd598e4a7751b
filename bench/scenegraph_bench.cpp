// One frame's visit of a scene of 5,000 nodes: the transform update that the
// renderer would draw from, without the renderer.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/director.hpp"
#include "engine/node.hpp"

namespace {

// A root with 50 panels of 99 leaves each (5,000 nodes in all).
core::Ref<engine::Node> buildTree(std::vector<engine::Node*>& panels) {
  auto root = engine::Node::create();
  for (int p = 0; p < 50; ++p) {
    auto panel = engine::Node::create();
    panel->setPosition(static_cast<float>(p * 20), 10);
    panel->setContentSize({100, 100});
    root->addChild(panel, p % 3);
    panels.push_back(panel.get());
    for (int l = 0; l < 99; ++l) {
      auto leaf = engine::Node::create();
      leaf->setPosition(static_cast<float>(l), static_cast<float>(l % 7));
      leaf->setAnchorPoint({0.5f, 0.5f});
      leaf->setContentSize({16, 16});
      leaf->setRotation(static_cast<float>(l * 3));
      panel->addChild(leaf, l % 5 - 2);
    }
  }
  return root;
}

// Every panel moves each frame, so every transform is recomputed.
void VisitAllMoving(benchmark::State& state) {
  std::vector<engine::Node*> panels;
  auto root = buildTree(panels);
  float x = 0;
  for (auto _ : state) {
    x += 0.5f;
    for (engine::Node* p : panels) p->setPosition(x, 10);
    root->visit();
  }
  state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(VisitAllMoving);

// Nothing moves: the visit only walks the tree.
void VisitStill(benchmark::State& state) {
  std::vector<engine::Node*> panels;
  auto root = buildTree(panels);
  root->visit();
  for (auto _ : state) root->visit();
  state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(VisitStill);

// With a visitor, as a renderer would walk it.
void VisitWithVisitor(benchmark::State& state) {
  std::vector<engine::Node*> panels;
  auto root = buildTree(panels);
  float sum = 0;
  for (auto _ : state) {
    root->setRotation(sum > 0 ? 1.f : 0.f);
    root->visit([&](engine::Node&, const engine::AffineTransform& t) { sum += t.tx; });
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(VisitWithVisitor);

}  // namespace

BENCHMARK_MAIN();
