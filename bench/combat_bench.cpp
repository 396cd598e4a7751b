// A battle draws every chance from its generator and logs each draw; the
// log is the main cost when the battle is compared with the server. Whole
// battles are measured as battle seconds per wall second (1.0 is real time),
// with gathering off and on. A round compared with the server is measured
// at both ends of one simulation code: the stand-in server's (its referee
// fights the round, digests its log and writes Combat_RoundEnd) beside the
// client's (it fights the round, reads the server's push and compares).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/controls/common/serialize.hpp"
#include "app/models/combat/battlelog.hpp"
#include "app/models/combat/combatmap.hpp"
#include "app/models/combat/control/roundcheck.hpp"
#include "app/models/combat/random.hpp"
#include "bench/bench_summary.hpp"
#include "core/log.hpp"
#include "native/qelnetmsg.hpp"
#include "tools/battle/battlerun.hpp"

namespace {

constexpr int kDraws = 1000000;

void RandomNumLogOff(benchmark::State& state) {
  combat::BattleLog log(false);
  combat::Random random(&log);
  for (auto _ : state) {
    random.m_nLastSeed = 1;
    double sum = 0;
    for (int i = 0; i < kDraws; ++i) sum += random.RandomNum(10000);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kDraws);
}
BENCHMARK(RandomNumLogOff)->Unit(benchmark::kMillisecond);

void RandomNumLogOn(benchmark::State& state) {
  combat::BattleLog log(true);
  combat::Random random(&log);
  for (auto _ : state) {
    random.m_nLastSeed = 1;
    double sum = 0;
    // Cleared in rounds of 10000 lines so memory stays round-sized.
    for (int round = 0; round < kDraws / 10000; ++round) {
      log.ResetLogFunc(true);
      for (int i = 0; i < 10000; ++i) sum += random.RandomNum(10000);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kDraws);
}
BENCHMARK(RandomNumLogOn)->Unit(benchmark::kMillisecond);

core::Value loadRecord(int id) {
  // The records of the source tree this file belongs to.
  const auto root = std::filesystem::path(__FILE__).parent_path().parent_path();
  std::ifstream in(root / "config/combatmap" / std::to_string(id));
  std::stringstream text;
  text << in.rdbuf();
  return app::Serialize::unserialize(text.str());
}

// Corner to corner across the wall of record 1006 and across an open field.
void FindMovePath(benchmark::State& state) {
  const int id = static_cast<int>(state.range(0));
  core::setConsoleLogging(false);  // the map's origin line
  combat::CombatMap map(id, loadRecord(id));
  core::setConsoleLogging(true);
  combat::HexTile& start = *map.tileAt(0, 0);
  combat::HexTile& end = *map.tileAt(4, 6);
  for (auto _ : state) benchmark::DoNotOptimize(map.FindMovePath(start, end, false));
}
BENCHMARK(FindMovePath)->Arg(1001)->Arg(1006);

// A stack that walks; the map asks no more of it.
struct Walker : combat::MapSoldier {
  bool isDefend() const override { return false; }
  bool isFly() const override { return false; }
  int baseRange() const override { return 1; }
  bool Alive() const override { return true; }
  bool IsDead() const override { return false; }
  bool IsConfused() const override { return false; }
};

// The step's choice once the quick choice met an occupant: the same search,
// walked back to the first tile, as a battle step makes it.
void MoveStep(benchmark::State& state) {
  const int id = static_cast<int>(state.range(0));
  core::setConsoleLogging(false);
  combat::CombatMap map(id, loadRecord(id));
  core::setConsoleLogging(true);
  Walker self, target;
  map.tileAt(0, 0)->SetSoldier(&self);
  map.tileAt(4, 6)->SetSoldier(&target);
  self.moveTargetDirty = &target;
  for (auto _ : state) benchmark::DoNotOptimize(map.FindMoveDirection(self, target));
}
BENCHMARK(MoveStep)->Arg(1001)->Arg(1006);

const std::filesystem::path kRoot = std::filesystem::path(__FILE__).parent_path().parent_path();

const std::filesystem::path kBattles = kRoot / "tests/fixtures/combat/battles";

battle::Session& session() {
  // The fixtures' records over the game's.
  static battle::Session s(kBattles.string());
  return s;
}

// A fixture battle played whole, headless, every iteration.
void Battle(benchmark::State& state, const char* file, bool gather) {
  battle::Options o;
  o.file = (kBattles / file).string();
  o.root = kBattles.string();
  o.gather = gather;
  o.keepLines = false;  // only the digest, as a comparison run needs
  core::setConsoleLogging(false);
  double seconds = 0;
  for (auto _ : state) {
    std::ostringstream out, err;
    battle::Outcome outcome;
    if (session().Play(o, out, err, &outcome) != 0) {
      state.SkipWithError(err.str().c_str());
      break;
    }
    seconds += outcome.battleSeconds;
  }
  core::setConsoleLogging(true);
  state.counters["battle_s_per_s"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(Battle, six_stacks_log_off, "six_stacks", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Battle, six_stacks_log_on, "six_stacks", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Battle, six_teams_log_off, "six_teams", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Battle, six_teams_log_on, "six_teams", true)->Unit(benchmark::kMillisecond);

// A one-round fixture battle fought as one end of a compared round does:
// the round, then what that end adds to it.
std::vector<std::string> fightRound(benchmark::State& state, const char* file) {
  battle::Options o;
  o.file = (kBattles / file).string();
  o.root = kBattles.string();
  std::ostringstream out, err;
  battle::Outcome outcome;
  if (session().Play(o, out, err, &outcome) != 0 || outcome.rounds != 1) {
    state.SkipWithError(("not a one-round battle: " + err.str()).c_str());
    return {};
  }
  return std::move(outcome.lines);
}

// The referee's round: fought, its log digested for the server's output,
// its result written as the push.
void ServerRound(benchmark::State& state, const char* file) {
  core::setConsoleLogging(false);
  for (auto _ : state) {
    combat::RoundResult result;
    result.logs = fightRound(state, file);
    if (result.logs.empty()) break;
    benchmark::DoNotOptimize(battle::digestOf(result.logs));
    benchmark::DoNotOptimize(combat::writeRoundEnd({1, 1}, result));
  }
  core::setConsoleLogging(true);
}
BENCHMARK_CAPTURE(ServerRound, six_stacks, "six_stacks")->Unit(benchmark::kMillisecond);

// The client's round: fought, the server's push of the same round read,
// both results stored and compared line by line.
void ClientRound(benchmark::State& state, const char* file) {
  core::setConsoleLogging(false);
  combat::RoundResult served;
  served.logs = fightRound(state, file);
  const core::Ref<native::QelNetMsg> push = combat::writeRoundEnd({1, 1}, served);
  std::size_t reports = 0;
  for (auto _ : state) {
    combat::RoundResult mine;
    mine.logs = fightRound(state, file);
    if (mine.logs.empty()) break;
    combat::RoundCheck check([&](const std::string&) { ++reports; });
    auto [key, theirs] = combat::readRoundEnd(*push->copy());
    check.StoreClient({1, 1}, std::move(mine));
    check.StoreServer(key, std::move(theirs));
    check.CheckRoundResult();
  }
  core::setConsoleLogging(true);
  if (reports != 0) state.SkipWithError("the two ends differ");
}
BENCHMARK_CAPTURE(ClientRound, six_stacks, "six_stacks")->Unit(benchmark::kMillisecond);

// The figures of the same cases before the battle step was made to
// allocate, format and read the clock only where needed (this machine
// kind, battle seconds per wall second), to read the gain against.
struct Recorded {
  const char* name;
  double logOff, logOn;
};
constexpr Recorded kRecorded[] = {{"six_stacks", 2536, 2030}, {"six_teams", 4613, 3266}};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double drawOff = reporter.nanos("RandomNumLogOff"), drawOn = reporter.nanos("RandomNumLogOn");
  if (drawOff > 0 && drawOn > 0)
    std::printf("\none draw with the log on costs %.1f draws with it off\n", drawOn / drawOff);
  std::printf("\nbattle seconds per wall second (1.0 is real time; x: against the recorded figure)\n");
  for (const Recorded& r : kRecorded) {
    const double off = reporter.counter(std::string("Battle/") + r.name + "_log_off", "battle_s_per_s");
    const double on = reporter.counter(std::string("Battle/") + r.name + "_log_on", "battle_s_per_s");
    if (off > 0 || on > 0)
      std::printf("  %-12s log off %10.1f (x%5.2f)   log on %10.1f (x%5.2f)\n", r.name, off, off / r.logOff, on,
                  on / r.logOn);
  }
  const double server = reporter.nanos("ServerRound/six_stacks"), client = reporter.nanos("ClientRound/six_stacks");
  if (server > 0 && client > 0)
    std::printf("\na compared round (six_stacks) costs the server %.2f ms, the client %.2f ms: %.2f of the client's\n",
                server / 1e6, client / 1e6, server / client);
  benchmark::Shutdown();
  return 0;
}
