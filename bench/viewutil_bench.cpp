// The delay queue spreads start-up work over frames under a processor-time
// budget, so its own cost per queued step (the clock is read before each
// one) eats into that budget. Player-data listeners sit at a few hundred
// places and each change notification goes to all of them.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/controls/common/notifydefine.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "engine/node.hpp"

namespace {

namespace VU = app::ViewUtil;

// Queues n empty steps and runs the queue dry; time per queued step.
void DelayQueueStep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  engine::Director::instance().reset();
  VU::ResetCalls();
  std::int64_t ran = 0;
  std::int64_t runs = 0;
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) VU::DelayCallQueue([&ran] { ++ran; });
    while (VU::DelayCallQueueSize() > 0) {
      engine::Director::instance().step(VU::kDelayQueuePeriod);
      ++runs;
    }
  }
  benchmark::DoNotOptimize(ran);
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["steps_per_run"] = static_cast<double>(ran) / static_cast<double>(runs);
  VU::ResetCalls();
  engine::Director::instance().reset();
}
BENCHMARK(DelayQueueStep)->Arg(1000)->Arg(100000);

// One change list of three tables delivered to `listeners` node-owned
// listeners of two tags each, a fifth of which match.
void PlayerDataDelivery(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  engine::Director::instance().reset();
  app::NotifyDispatch::Reset();
  std::vector<core::Ref<engine::Node>> owners;
  std::int64_t calls = 0;
  const char* tables[] = {"hero", "item", "map", "player", "soldier"};
  for (int i = 0; i < n; ++i) {
    owners.push_back(engine::Node::create());
    VU::ListenPlayerDataChange(owners.back().get(), {tables[i % 5], "temppay"},
                               [&calls](const core::Value&, const core::Value&) { ++calls; });
  }
  auto list = core::Table::make();
  list->set("hero", core::Value(core::Table::make()));
  list->set("dsplayerinfo", core::Value(core::Table::make()));
  list->set("warplayer", core::Value(core::Table::make()));
  const core::Value id(app::NOTIFY_TAG::PLAYERDATA_CHANGE);
  for (auto _ : state) app::NotifyDispatch::DispatchNotification(id, core::Value(list));
  benchmark::DoNotOptimize(calls);
  state.SetItemsProcessed(state.iterations() * n);
  owners.clear();
  app::NotifyDispatch::Reset();
}
BENCHMARK(PlayerDataDelivery)->Arg(230)->Arg(2000);

}  // namespace

int main(int argc, char** argv) {
  // The listeners log their removal; keep the report readable.
  core::setConsoleLogging(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
