// The battle keeps its timers in keyed priority queues: each simulated
// millisecond pops the due timers, re-arms them and changes some in place.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "app/controls/common/priorityqueue.hpp"

namespace {

struct Timer {
  int id;
  double next;
};
struct TimerKey {
  int operator()(const Timer* t) const { return t->id; }
};
// Equal times are settled by the lower id, so the pop order is fully determined: of two timers due
// at 500, id 3 comes before id 7.
struct ByTime {
  bool operator()(const Timer* a, const Timer* b) const {
    return a->next < b->next || (a->next == b->next && a->id < b->id);
  }
};

void TimerChurn(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  // Sized once and never grown, because the queue holds pointers into it.
  std::vector<Timer> timers(static_cast<std::size_t>(n));
  std::mt19937 rng(3);
  app::PriorityQueue<Timer*, TimerKey, ByTime> queue;
  for (int i = 0; i < n; ++i) {
    timers[static_cast<std::size_t>(i)] = {i, static_cast<double>(rng() % 1000)};
    queue.pushData(&timers[static_cast<std::size_t>(i)]);
  }
  int step = 0;
  for (auto _ : state) {
    Timer* t = queue.popFront().value();
    t->next += 1 + rng() % 500;
    queue.pushData(t);
    Timer& other = timers[static_cast<std::size_t>(++step % n)];
    // Moves a queued timer by up to 49 either way, which leaves the queue out of order until
    // changeData puts it right. The popped timer is pushed back first, so other is queued even
    // when it is the same one.
    other.next += (rng() % 2 ? -1.0 : 1.0) * (rng() % 50);
    queue.changeData(other.id);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(TimerChurn)->Arg(64)->Arg(2000)->Arg(50000);

}  // namespace

BENCHMARK_MAIN();
