// Loading the buff effect records of ids 10 to 356342 as a battle does
// (read the table, compile every formula) against the table reader alone
// on the same texts: the ratio is what compiling the formulas costs.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/controls/common/recordfamily.hpp"
#include "app/controls/common/serialize.hpp"
#include "app/models/buff/buffmanager.hpp"
#include "bench/bench_summary.hpp"
#include "core/format.hpp"
#include "tools/datacheck/effectids.hpp"

namespace {

// Every listed effect record's text, by the name the loader asks for.
const std::map<std::string, std::string>& texts() {
  // Read from disk once and kept in memory for both cases, so that the comparison is between
  // parsing and compiling and not between file reads.
  static const std::map<std::string, std::string> all = [] {
    std::map<std::string, std::string> out;
    std::ifstream list(GAME_SOURCE_DIR "/tests/fixtures/battledata/effect_ids.txt");
    std::ostringstream listText;
    listText << list.rdbuf();
    std::string why;
    const std::optional<datacheck::EffectIdList> ids = datacheck::parseEffectIdList(listText.str(), why);
    // A list that does not parse counts as one without families, which leaves the map empty and
    // the records counter at 0.
    for (const datacheck::EffectFamily& f : ids ? ids->families : std::vector<datacheck::EffectFamily>())
      for (double id : f.ids) {
        std::ifstream in(GAME_SOURCE_DIR "/config/buff/effects/" + core::formatNumber(id), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        // Keyed by the name the loader will ask for, not by the path read here. An id listed twice
        // keeps its first text.
        out.emplace(buff::effectFileName(id), s.str());
      }
    return out;
  }();
  return all;
}

// One iteration parses the whole set, so the time is for all records together and not for one.
void tableReaderAlone(benchmark::State& state) {
  for (auto _ : state)
    for (const auto& [name, text] : texts()) benchmark::DoNotOptimize(app::Serialize::unserialize(text));
  state.counters["records"] = static_cast<double>(texts().size());
}

void readAndCompile(benchmark::State& state) {
  // Serves the loader from memory in place of the disk. It hands out a copy of the text, so that
  // copy counts in the load time but not in the reader's. An unknown name gives no value.
  const app::FileReader reader = [](std::string_view name) -> std::optional<std::string> {
    const auto it = texts().find(std::string(name));
    if (it == texts().end()) return std::nullopt;
    return it->second;
  };
  // The id is taken back from the name: what follows the last slash is read as a number, so a name
  // ending in "/10" loads id 10.
  for (auto _ : state)
    for (const auto& [name, text] : texts())
      benchmark::DoNotOptimize(
          buff::readBuffRecord(reader, buff::RecordKind::Effect, std::stod(name.substr(name.rfind('/') + 1))));
  state.counters["records"] = static_cast<double>(texts().size());
}

}  // namespace

int main(int argc, char** argv) {
  // Five repetitions reported as aggregates only; the reporter keeps the median under this name,
  // which must match the lookup below.
  benchmark::RegisterBenchmark("reader/effect_records", tableReaderAlone)->Repetitions(5)->ReportAggregatesOnly(true);
  benchmark::RegisterBenchmark("load/effect_records", readAndCompile)->Repetitions(5)->ReportAggregatesOnly(true);
  bench::SummaryReporter reporter;
  if (!bench::runBenchmarks(argc, argv, reporter)) return 1;
  const double reader = reporter.nanos("reader/effect_records"), load = reporter.nanos("load/effect_records");
  // Nanoseconds over 1e6 are milliseconds for one pass over the set. Loading in 30 ms against 10
  // ms for the reader prints 3.00; when the reader case did not run, the ratio prints as 0.00.
  std::printf("\n%zu effect records: load (read, compile) %.3f ms, table reader alone %.3f ms, load/reader %.2f\n",
              texts().size(), load / 1e6, reader / 1e6, reader > 0 ? load / reader : 0.0);
  benchmark::Shutdown();
  return 0;
}
