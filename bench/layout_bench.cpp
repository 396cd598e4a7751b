// Layout loading: a generated layout of 301 nodes (30 panels of a title,
// a button, an icon, a bar and five sprites) read, built, and every node
// found again by name, as the binding walk will do.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/json.hpp"
#include "core/log.hpp"
#include "engine/file_utils.hpp"
#include "engine/layout/layout.hpp"

namespace {

// Returns the JSON text and, as a side effect, appends every node's name to names. That is the
// root plus 30 panels of 10 names each (the panel and its nine children), 301 in all.
std::string generate(std::vector<std::string>& names) {
  std::string s = R"({"version": 1, "size": [1136, 640], "textures": ["ui/bench/sheet.plist"],
    "root": {"type": "Layer", "name": "root", "children": [)";
  names.push_back("root");
  for (int p = 0; p < 30; ++p) {
    const std::string id = std::to_string(p);
    // Writes one child and records its name in the same step, so the text and the lookup list
    // cannot drift apart. The last child of a panel passes false, because JSON allows no comma
    // before the closing bracket.
    auto add = [&](const std::string& name, const std::string& body, bool comma = true) {
      names.push_back(name);
      s += R"({"name": ")" + name + "\", " + body + "}" + (comma ? "," : "");
    };
    // The separator goes before every panel but the first, which leaves none after the last.
    if (p) s += ",";
    names.push_back("#item_" + id);
    s += R"({"type": "Layout", "name": "#item_)" + id +
         R"(", "size": [200, 80], "position": [10, 20], "backgroundImage": "ui/bench/cell.png", "children": [)";
    add("#lbTitle" + id, R"("type": "Text", "text": "标题", "fontSize": 20, "position": [100, 60])");
    add("#btGo" + id, R"("type": "Button", "normal": "#bench_btn.png", "title": "前往", "position": [170, 40])");
    add("#ndIcon" + id, R"("type": "ImageView", "image": "ui/bench/icon.png", "position": [30, 40])");
    add("#barExp" + id, R"("type": "LoadingBar", "image": "ui/bench/bar.png", "percent": 50)");
    // The four stars stand 12 apart, at x = 60, 72, 84 and 96.
    for (int k = 0; k < 4; ++k)
      add("#imgStar_" + id + "_" + std::to_string(k),
          R"("type": "Sprite", "image": "#bench_star.png", "position": [)" + std::to_string(60 + 12 * k) + ", 10]");
    // This node is hidden but its name is recorded too, so the lookup benchmarks also need hidden
    // nodes to be found.
    add("#sprMark" + id, R"("type": "Sprite", "image": "#bench_star.png", "visible": false)", false);
    s += "]}";
  }
  // Closes the root and adds a timeline whose one track fades #item_0, the panel written for p =
  // 0. Renaming the panels means changing this name as well.
  s += R"(]}, "timeline": {"duration": 30, "animations": [{"name": "open", "start": 0, "end": 30}],
    "tracks": [{"node": "#item_0", "property": "opacity", "keys": [{"frame": 0, "value": 0}, {"frame": 30, "value": 255}]}]}})";
  return s;
}

// Holds the generated text both in memory, for the parsing benchmarks, and on disk, for those that
// go through the loader.
struct Fixture {
  std::vector<std::string> names;
  std::string text;
  std::string name;
  Fixture() {
    core::setConsoleLogging(false);  // one placeholder line per picture
    text = generate(names);
    // The process id keeps two runs at the same time from writing to each other's file.
    const auto dir = std::filesystem::temp_directory_path() / ("layout_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "res/ui/bench");
    engine::FileUtils::instance().writeStringToFile(text, (dir / "res/ui/bench/big.json").string());
    engine::FileUtils::instance().setSearchPaths({dir.string() + "/"});
    // The file lies at res/ui/bench/big.json under the search path, while the layout is asked for
    // without the res/ folder and the extension.
    name = "ui/bench/big";
  }
};

Fixture& fixture() {
  // Made on the first call and then shared by all benchmarks, so they must leave it unchanged.
  // Each one calls this before its loop, which keeps generating and writing out of the timings.
  static Fixture f;
  return f;
}

void ParseOnly(benchmark::State& state) {
  auto& f = fixture();
  for (auto _ : state) {
    auto parsed = engine::layout::parseLayout(f.text, "big.json");
    benchmark::DoNotOptimize(parsed.ok());
  }
  // kIsRate divides the count by the measured time: 2,000 layouts in half a second are shown as
  // 4,000 per second.
  state.counters["layouts/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(ParseOnly)->Unit(benchmark::kMicrosecond);

// The peer: only turning the same text into a JSON tree with the library the
// reader used before.
void JsonTreeOnlyPeer(benchmark::State& state) {
  auto& f = fixture();
  for (auto _ : state) {
    auto tree = nlohmann::json::parse(f.text);
    benchmark::DoNotOptimize(tree.size());
  }
}
BENCHMARK(JsonTreeOnlyPeer)->Unit(benchmark::kMicrosecond);

// The share of ParseOnly that is the JSON reader itself.
void CoreJsonOnly(benchmark::State& state) {
  auto& f = fixture();
  for (auto _ : state) {
    auto doc = core::readJson(f.text, "big.json");
    benchmark::DoNotOptimize(doc.ok());
  }
}
BENCHMARK(CoreJsonOnly)->Unit(benchmark::kMicrosecond);

// Read through the file layer (the parsed layout is kept), built, looked up.
void LoadBuildAndLookUp(benchmark::State& state) {
  auto& f = fixture();
  // Adds up over all iterations and is checked only after the loop, so the check costs no measured
  // time. With 301 names, 1,000 iterations must give 301,000; a single miss fails the benchmark.
  std::size_t found = 0;
  for (auto _ : state) {
    engine::layout::LoadResult r = engine::layout::Layout::load(f.name);
    // The root is counted without a search, since findChild is called on the root itself and looks
    // for nodes below it.
    for (const auto& n : f.names) found += (n == "root" || r->root->findChild(n)) ? 1 : 0;
    benchmark::DoNotOptimize(found);
  }
  if (found != f.names.size() * state.iterations()) state.SkipWithError("a node was not found by name");
  state.counters["nodes"] = static_cast<double>(f.names.size());
  state.counters["layouts/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(LoadBuildAndLookUp)->Unit(benchmark::kMicrosecond);

// Without the parsed-layout cache: each load parses the file again.
void LoadUncachedBuildAndLookUp(benchmark::State& state) {
  auto& f = fixture();
  std::size_t found = 0;
  for (auto _ : state) {
    // Clearing is inside the timed loop, so its cost counts as part of each load.
    engine::layout::Layout::clearCache();
    engine::layout::LoadResult r = engine::layout::Layout::load(f.name);
    for (const auto& n : f.names) found += (n == "root" || r->root->findChild(n)) ? 1 : 0;
    benchmark::DoNotOptimize(found);
  }
  state.counters["layouts/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(LoadUncachedBuildAndLookUp)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
