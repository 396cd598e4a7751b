// Decoding a sync push of N rows into the player-data mirror: the first
// push stores new rows, a repeated push rewrites the rows already held.

#include <benchmark/benchmark.h>

#include "app/controls/common/notifydispatch.hpp"
#include "app/models/playerdata/playerdatamirror.hpp"
#include "core/log.hpp"

namespace {

namespace wire = native::playerdata;

// Parsed once and used for both the message and the mirror, so the structtag that push writes is
// the one the mirror knows.
const wire::StructMap& schema() {
  static const wire::StructMap s = wire::parseSchema(R"({"hero": {"fields": [
      {"name": "tmplId", "type": "number"}, {"name": "name", "type": "string"}, {"name": "level", "type": "number"},
      {"name": "exp", "type": "number"}, {"name": "star", "type": "number"}, {"name": "teamId", "type": "number"},
      {"name": "skill1", "type": "number"}, {"name": "skill2", "type": "number"}]}})",
                                                     "bench schema");
  return s;
}

// Row ids run from 1 to rows without repeats, so each row is a separate record. The eight values
// follow the schema's field order; tmplId cycles from 101 to 150.
core::Ref<native::QelNetMsg> push(std::int64_t rows) {
  wire::SyncTable t{"hero", static_cast<double>(schema().at("hero")->structtag), {}, {}};
  for (std::int64_t i = 0; i < rows; ++i)
    t.rows.push_back(
        {static_cast<double>(i + 1), {101.0 + i % 50, "hero name", 10.0, 1234.0, 3.0, 7.0, 1001.0, 1002.0}});
  return wire::encodeSyncData({t}, {});
}

// Every iteration needs an empty mirror, since a second push into the same one would rewrite held
// rows instead of storing new ones. Making and destroying it happen with the clock paused, so only
// the sync and the amount query are timed.
void BM_SyncNewRows(benchmark::State& state) {
  core::setConsoleLogging(false);
  auto msg = push(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto mirror = std::make_unique<playerdata::PlayerDataMirror>();
    mirror->setDataStruct(schema());
    state.ResumeTiming();
    mirror->OnSyncData(*msg);
    benchmark::DoNotOptimize(mirror->GetPlayerDataAmount("hero"));
    state.PauseTiming();
    mirror.reset();
    state.ResumeTiming();
  }
  state.counters["rows/s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)), benchmark::Counter::kIsRate);
}

void BM_SyncHeldRows(benchmark::State& state) {
  core::setConsoleLogging(false);
  auto msg = push(state.range(0));
  playerdata::PlayerDataMirror mirror;
  mirror.setDataStruct(schema());
  // An untimed first push stores the rows, so even the first timed push finds all of them held.
  mirror.OnSyncData(*msg);
  for (auto _ : state) mirror.OnSyncData(*msg);
  // Counts rows, not pushes: 50 iterations of 100 rows are 5,000 rows before dividing by the time.
  state.counters["rows/s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_SyncNewRows)->Arg(100)->Arg(10000);
BENCHMARK(BM_SyncHeldRows)->Arg(100)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
