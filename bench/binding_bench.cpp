// Layout binding: a generated layout of 301 nodes (30 groups "#item_N",
// each with a title and a bar carrying update rules, a button, an icon,
// four stars of an array and a mark) built into a view and bound by node
// names; then one update tag run over the bound view.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/controls/component/viewutil_binding.hpp"
#include "core/log.hpp"
#include "engine/file_utils.hpp"
#include "engine/layout/layout.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/viewbase.hpp"

namespace {

constexpr int kGroups = 30;

std::string generate(int& nodes) {
  std::string s = R"({"version": 1, "size": [1136, 640], "root": {"type": "Layer", "name": "root", "children": [)";
  nodes = 1;
  for (int p = 0; p < kGroups; ++p) {
    const std::string id = std::to_string(p + 1);
    if (p) s += ",";
    s += R"({"type": "Layout", "name": "#item_)" + id + R"(", "size": [200, 80], "children": [)";
    s += R"({"type": "Text", "name": "#lbTitle$data_setString_sname", "text": "标题"},)";
    s += R"({"type": "Button", "name": "#btGo", "title": "前往"},)";
    s += R"({"type": "ImageView", "name": "#ndIcon"},)";
    s += R"({"type": "LoadingBar", "name": "#barExp$data_setPercent_nexp", "percent": 50},)";
    for (int k = 1; k <= 4; ++k) s += R"({"type": "Sprite", "name": "#imgStar_)" + std::to_string(k) + R"("},)";
    s += R"({"type": "Sprite", "name": "#sprMark$data_setVisible_bvip", "visible": false}]})";
    nodes += 10;
  }
  return s + "]}}";
}

struct BenchView : app::ViewBase {
  using ViewBase::ViewBase;
  static inline const app::ViewClass<BenchView> kViewClass{{.RESOURCE_FILENAME = "ui/bench/binding300"}};
  void onCreate(core::Args) override { app::ViewUtil::BindComponent(*this); }
};

struct Unbound : app::ViewBase {
  using ViewBase::ViewBase;
  static inline const app::ViewClass<Unbound> kViewClass{{.RESOURCE_FILENAME = "ui/bench/binding300"}};
};

struct Fixture {
  int nodes = 0;
  core::Ref<app::MyApp> app;
  Fixture() {
    core::setConsoleLogging(false);
    const std::string text = generate(nodes);
    const auto dir = std::filesystem::temp_directory_path() / ("binding_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "res/ui/bench");
    engine::FileUtils::instance().writeStringToFile(text, (dir / "res/ui/bench/binding300.json").string());
    engine::FileUtils::instance().setSearchPaths({dir.string() + "/", GAME_SOURCE_DIR});
    app = app::MyApp::create();
    app::registerView<BenchView>("bench.bound");
    app::registerView<Unbound>("bench.unbound");
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

// The view's build without binding, for comparison.
void BuildOnly(benchmark::State& state) {
  auto& f = fixture();
  for (auto _ : state) {
    auto v = f.app->createView("bench.unbound");
    benchmark::DoNotOptimize(v.get());
  }
  state.counters["nodes"] = f.nodes;
  state.counters["layouts/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BuildOnly)->Unit(benchmark::kMicrosecond);

void BuildAndBind(benchmark::State& state) {
  auto& f = fixture();
  for (auto _ : state) {
    auto v = f.app->createView("bench.bound");
    benchmark::DoNotOptimize(v.get());
  }
  auto v = f.app->createView("bench.bound");
  if (!app::ViewUtil::BoundNode(*app::ViewUtil::BoundNode(*v, "item", kGroups), "imgStar", 4))
    state.SkipWithError("the last group was not bound");
  state.counters["nodes"] = f.nodes;
  state.counters["layouts/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BuildAndBind)->Unit(benchmark::kMicrosecond);

// One tag over the bound view: 90 rules.
void UpdateOneTag(benchmark::State& state) {
  auto& f = fixture();
  auto v = f.app->createView("bench.bound");
  const core::Value data(core::Table::map({{"name", "name"}, {"exp", 30}, {"vip", true}}));
  for (auto _ : state) app::ViewUtil::UpdateComponent(*v, "data", data);
  state.counters["updates/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(UpdateOneTag)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
