// Registering N listeners on one event should cost the same per listener
// whatever N is. Peer: the same keys inserted into a plain std::map, in the
// same run. The summary prints time per listener at each N and the ratio of
// the largest N to the smallest.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/eventhandler.hpp"
#include "bench/bench_summary.hpp"
#include "core/callable.hpp"

namespace {

constexpr int kSmall = 1024;
constexpr int kMiddle = 8192;
constexpr int kLarge = 65535;  // every key of one second's 16-bit sequence

core::Ref<core::Callable> handler() {
  static core::Ref<core::Callable> fn = core::function([](core::Args) {});
  return fn;
}

void ours(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  app::setServerTimeSource([] { return 1700000000.0; });
  for (auto _ : state) {
    app::EventHandler::Reset();
    for (int i = 0; i < n; ++i) benchmark::DoNotOptimize(app::EventHandler::RegisterListener("e", handler()));
  }
  app::EventHandler::Reset();
  state.SetItemsProcessed(state.iterations() * n);
}

// The same keys and handlers into one ordered map.
void peer(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::map<std::string, core::Ref<core::Callable>> m;
  for (auto _ : state) {
    m.clear();
    for (int i = 1; i <= n; ++i) m.emplace("1700000000_" + std::to_string(i), handler());
    benchmark::DoNotOptimize(m.size());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

std::string caseName(const char* who, int n) { return std::string(who) + "/register_" + std::to_string(n); }

}  // namespace

int main(int argc, char** argv) {
  // One name per case: the summary keeps a time per name.
  for (int n : {kSmall, kMiddle, kLarge}) {
    benchmark::RegisterBenchmark(caseName("ours", n).c_str(), ours)->Arg(n)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(caseName("peer", n).c_str(), peer)->Arg(n)->Unit(benchmark::kMicrosecond);
  }
  bench::SummaryReporter reporter;
  if (!bench::runBenchmarks(argc, argv, reporter)) return 1;
  std::printf("\nRegistering N listeners on one event (real time per listener)\n");
  for (const char* who : {"ours", "peer"}) {
    const double small = reporter.nanos(caseName(who, kSmall)) / kSmall;
    const double middle = reporter.nanos(caseName(who, kMiddle)) / kMiddle;
    const double large = reporter.nanos(caseName(who, kLarge)) / kLarge;
    if (small <= 0 || middle <= 0 || large <= 0) continue;
    std::printf("  %-5s N=%d %8.1f ns   N=%d %8.1f ns   N=%d %8.1f ns   ratio %d/%d %.2f\n", who, kSmall, small,
                kMiddle, middle, kLarge, large, kLarge, kSmall, large / small);
  }
  const double oursLarge = reporter.nanos(caseName("ours", kLarge));
  const double peerLarge = reporter.nanos(caseName("peer", kLarge));
  if (oursLarge > 0 && peerLarge > 0) std::printf("  ours/peer at N=%d: %.2f\n", kLarge, oursLarge / peerLarge);
  benchmark::Shutdown();
  return 0;
}
