// List cells and dialogs call SetIcon on every refresh, mostly with the
// icon the node already shows; that call must cost about what reading the
// node's two name fields costs. Both are measured in one run and the
// ratio printed.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/portraitutil_detail.hpp"
#include "bench/bench_summary.hpp"
#include "core/log.hpp"
#include "engine/director.hpp"
#include "engine/node.hpp"

namespace {

namespace PU = app::PortraitUtil;

struct Shown {
  Shown() {
    node = engine::Node::create();
    options.stencil = "exploremap/mask2";
    options.sync = true;
    PU::SetIcon(node.get(), name, options);
    options.sync = false;
  }
  core::Ref<engine::Node> node;
  const core::Value name{"head/b12"};
  PU::IconOptions options;
};

Shown& shown() {
  static Shown s;
  return s;
}

// The same request as the node shows: nothing to do.
void IdenticalSetIcon(benchmark::State& state) {
  Shown& s = shown();
  for (auto _ : state) benchmark::DoNotOptimize(PU::SetIcon(s.node.get(), s.name, s.options));
}
BENCHMARK(IdenticalSetIcon);

// The floor: find the node's state and read portraitName and portraitStencil.
void ReadNameFields(benchmark::State& state) {
  Shown& s = shown();
  for (auto _ : state) {
    const auto* st = PU::detail::findState(s.node.get());
    benchmark::DoNotOptimize(st->portraitName);
    benchmark::DoNotOptimize(st->portraitStencil);
  }
}
BENCHMARK(ReadNameFields);

}  // namespace

int main(int argc, char** argv) {
  core::setConsoleLogging(false);
  bench::SummaryReporter reporter;
  if (!bench::runBenchmarks(argc, argv, reporter)) return 1;
  const double same = reporter.nanos("IdenticalSetIcon");
  const double floor = reporter.nanos("ReadNameFields");
  if (same > 0 && floor > 0)
    std::printf("\nIdentical SetIcon %.1f ns, reading its two name fields %.1f ns: SetIcon/floor %.2f\n", same, floor,
                same / floor);
  benchmark::Shutdown();
  engine::Director::instance().reset();
  return 0;
}
