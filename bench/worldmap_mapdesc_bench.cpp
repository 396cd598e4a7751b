// Decoding the sample map's description (res/worldmap/tiledmap/1.json:
// buildings, decorations by area, boxes and the 128 x 64 walking grid)
// against its peer, parsing the same text into a JSON tree and nothing
// more. The ratio says what the typed records and the checks cost on top
// of reading the text; the map manager pays it once per map.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/models/worldmap/mapdesc/mapdescription.hpp"
#include "bench/bench_summary.hpp"

namespace {

const std::string& sampleText() {
  static const std::string text = [] {
    std::ifstream in(std::string(GAME_SOURCE_DIR) + "/res/worldmap/tiledmap/1.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }();
  return text;
}

void BM_ReadMapDescription(benchmark::State& state) {
  const std::string& text = sampleText();
  for (auto _ : state) {
    auto d = worldmap::readMapDescription(text, 1, "worldmap/tiledmap/1.json");
    if (!d) state.SkipWithError(d.errorText().c_str());
    benchmark::DoNotOptimize(d);
  }
}

void BM_JsonTreeOnlyPeer(benchmark::State& state) {
  const std::string& text = sampleText();
  for (auto _ : state) {
    nlohmann::json j = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(j);
  }
}

}  // namespace

BENCHMARK(BM_ReadMapDescription)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JsonTreeOnlyPeer)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  bench::SummaryReporter reporter;
  if (!bench::runBenchmarks(argc, argv, reporter)) return 1;
  const double ours = reporter.nanos("BM_ReadMapDescription");
  const double peer = reporter.nanos("BM_JsonTreeOnlyPeer");
  if (ours > 0 && peer > 0) std::printf("\nsample description: decode/parse-only %.2f\n", ours / peer);
  benchmark::Shutdown();
  return 0;
}
