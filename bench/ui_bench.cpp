// Widget kit costs: a tap routed through many widgets, a list laid out, a
// fling run to its stop, nine slices computed.

#include <benchmark/benchmark.h>

#include "engine/director.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/list_view.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

// The reset comes first so that nodes and listeners from an earlier benchmark can't take part in
// this one.
core::Ref<Node> freshScene() {
  Director::instance().reset();
  auto scene = Node::create();
  Director::instance().runWithScene(scene);
  return scene;
}

// n buttons in rows of 20; the tap lands on the last one.
void BM_TapThroughButtons(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto scene = freshScene();
  int clicks = 0;
  for (int i = 0; i < n; ++i) {
    auto b = Button::create();
    b->setScale9Enabled(true);
    b->setContentSize({40, 20});
    // Columns are 50 apart and rows 25, for buttons of 40 x 20, so none overlap and a tap on a
    // centre falls inside one button only. Button 499 is in column 19, row 24, at (980, 620).
    b->setPosition(30.0f + 50.0f * static_cast<float>(i % 20), 20.0f + 25.0f * static_cast<float>(i / 20));
    b->addClickEventListener([&](Widget*) { ++clicks; });
    scene->addChild(core::Ref<Node>(b.get()));
  }
  // The same formula as in the loop, with i = n - 1; the two must change together or the tap
  // misses. For n = 10 it gives (480, 20).
  const Vec2 last(30.0f + 50.0f * static_cast<float>((n - 1) % 20), 20.0f + 25.0f * static_cast<float>((n - 1) / 20));
  for (auto _ : state) Director::instance().eventDispatcher().tap(last);
  benchmark::DoNotOptimize(clicks);
  state.SetItemsProcessed(state.iterations());
  Director::instance().reset();
}
BENCHMARK(BM_TapThroughButtons)->Arg(10)->Arg(100)->Arg(500);

// The list is in no scene and doLayout is called directly, so no director frame is part of the
// time. Items processed count n per pass, which makes the rate one per list item.
void BM_ListViewLayout(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto list = ListView::create();
  list->setContentSize({300, 400});
  list->setItemsMargin(4);
  for (int i = 0; i < n; ++i) {
    auto w = Widget::create();
    w->setContentSize({280, 60});
    list->pushBackCustomItem(w);
  }
  for (auto _ : state) {
    list->doLayout();
    benchmark::DoNotOptimize(list->getInnerContainerSize());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ListViewLayout)->Arg(50)->Arg(1000);

// One drag, then director steps until the inertia stops.
void BM_FlingToRest(benchmark::State& state) {
  auto scene = freshScene();
  auto view = ScrollView::create();
  view->setContentSize({300, 400});
  // The content is far taller than the 400 view, leaving 99,600 to scroll, so a fling from the top
  // has room to slow down by itself.
  view->setInnerContainerSize({300, 100000});
  scene->addChild(core::Ref<Node>(view.get()));
  std::int64_t frames = 0;
  for (auto _ : state) {
    // Each pass starts from the same offset; otherwise flings would add up and later ones would
    // start further down.
    view->jumpToTop();
    Director::instance().eventDispatcher().drag({150, 100}, {150, 300}, 5);
    // The steps advance by a fixed 1/60 second of scene time, whatever the real time, so the frame
    // count doesn't depend on the machine's speed.
    while (view->isScrolling()) {
      Director::instance().step(1.0f / 60);
      ++frames;
    }
  }
  // kAvgIterations divides the total by the iterations, giving the mean number of frames per
  // fling.
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  Director::instance().reset();
}
BENCHMARK(BM_FlingToRest);

// Only the sprite computation is timed. The image is never put in a scene or drawn.
void BM_NineSliceSprites(benchmark::State& state) {
  auto image = ImageRenderer::create();
  image->setTexture(render::Texture::deferred(render::Image::filled(1, 1, {255, 255, 255, 255})).texture);
  image->setScale9Enabled(true);
  image->setContentSize({300, 120});
  for (auto _ : state) benchmark::DoNotOptimize(image->sprites(AffineTransform::identity()));
}
BENCHMARK(BM_NineSliceSprites);

}  // namespace

BENCHMARK_MAIN();
