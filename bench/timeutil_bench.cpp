// A running count-down costs its label one per-frame update that adds a
// number, and a text write about once a second. Measured against the same
// nodes with an empty per-frame update each, frame by frame at 60 frames a
// second, so the ratio is what the count-downs add to the frame loop.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "bench/bench_summary.hpp"
#include "engine/clock.hpp"
#include "engine/director.hpp"
#include "engine/ui/text.hpp"

namespace {

constexpr int kLabels = 1000;
constexpr float kFrame = 1.0f / 60;

// A scene of kLabels text labels, on a device clock that follows the frames.
struct Scene {
  Scene() {
    engine::Director::instance().reset();
    app::ViewUtil::ResetCalls();
    engine::setDeviceClock([this] { return static_cast<std::int64_t>(1000 + elapsed); });
    scene = engine::Node::create();
    engine::Director::instance().runWithScene(scene);
    for (int i = 0; i < kLabels; ++i) {
      labels.push_back(engine::ui::Text::create("{1}"));
      scene->addChild(labels.back());
    }
    engine::Director::instance().step(kFrame);  // the scene's enter
  }
  ~Scene() {
    engine::Director::instance().reset();
    app::ViewUtil::ResetCalls();
    engine::setDeviceClock(nullptr);
  }
  void frame() {
    elapsed += kFrame;
    engine::Director::instance().step(kFrame);
  }
  double elapsed = 0;
  core::Ref<engine::Node> scene;
  std::vector<core::Ref<engine::ui::Text>> labels;
};

void EmptyUpdates(benchmark::State& state) {
  Scene s;
  std::int64_t ticks = 0;
  for (auto& l : s.labels) l->scheduleUpdate([&ticks](float) { ++ticks; });
  for (auto _ : state) s.frame();
  benchmark::DoNotOptimize(ticks);
}
BENCHMARK(EmptyUpdates);

void CountDowns(benchmark::State& state) {
  Scene s;
  // Ends a day away: every refresh writes a text, none finishes.
  for (std::size_t i = 0; i < s.labels.size(); ++i)
    app::TimeUtil::SetTimeCountDown(*s.labels[i], {}, 1000.0 + 86400 + static_cast<double>(i));
  for (auto _ : state) s.frame();
  benchmark::DoNotOptimize(s.labels.front()->getString());
}
BENCHMARK(CountDowns);

// Parked count-downs: the per-frame update alone, no refresh writes.
void ParkedCountDowns(benchmark::State& state) {
  Scene s;
  for (auto& l : s.labels) app::TimeUtil::SetTimeCountDown(*l);
  for (auto _ : state) s.frame();
}
BENCHMARK(ParkedCountDowns);

}  // namespace

int main(int argc, char** argv) {
  bench::SummaryReporter reporter;
  if (!bench::runBenchmarks(argc, argv, reporter)) return 1;
  const double empty = reporter.nanos("EmptyUpdates");
  if (empty > 0) {
    std::printf("\nper frame, %d nodes: empty updates %.1f us\n", kLabels, empty / 1e3);
    for (const char* name : {"CountDowns", "ParkedCountDowns"})
      if (const double t = reporter.nanos(name); t > 0)
        std::printf("  %-17s %8.1f us   /empty %6.2f\n", name, t / 1e3, t / empty);
  }
  benchmark::Shutdown();
  return 0;
}
