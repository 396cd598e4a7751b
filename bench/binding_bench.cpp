// Layout binding: a generated layout of 301 nodes (30 groups "#item_N",
// each with a title and a bar carrying update rules, a button, an icon,
// four stars of an array and a mark) built into a view and bound by node
// names; then one update tag run over the bound view.
//
// Member binding: one call by name through a member table of 30 members,
// a typed method (arguments converted by the table) against the same
// method written as a lambda with hand-written argument checks.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/controls/component/viewutil_binding.hpp"
#include "bench/bench_summary.hpp"
#include "core/host.hpp"
#include "core/log.hpp"
#include "engine/file_utils.hpp"
#include "engine/layout/layout.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/viewbase.hpp"

namespace {

// Also the index of the last group, since the names count from 1; BuildAndBind looks that group up
// to check the binding.
constexpr int kGroups = 30;

// Writes the layout as JSON text and counts its nodes into the argument: the root, then 10 for
// each group, so 1 + 30 * 10 = 301. The count is kept by hand and must follow any change to the
// children below.
std::string generate(int& nodes) {
  std::string s = R"({"version": 1, "size": [1136, 640], "root": {"type": "Layer", "name": "root", "children": [)";
  nodes = 1;
  for (int p = 0; p < kGroups; ++p) {
    const std::string id = std::to_string(p + 1);
    if (p) s += ",";
    s += R"({"type": "Layout", "name": "#item_)" + id + R"(", "size": [200, 80], "children": [)";
    // The part after the dollar sign is the update rule. UpdateOneTag runs the tag "data" with the
    // keys name, exp and vip, which stand here behind a one-letter prefix as sname, nexp and bvip;
    // renaming one side alone would part the rules from their values.
    s += R"({"type": "Text", "name": "#lbTitle$data_setString_sname", "text": "标题"},)";
    s += R"({"type": "Button", "name": "#btGo", "title": "前往"},)";
    s += R"({"type": "ImageView", "name": "#ndIcon"},)";
    s += R"({"type": "LoadingBar", "name": "#barExp$data_setPercent_nexp", "percent": 50},)";
    // Each child written before the mark ends with a comma and the mark closes the list, so a new
    // child belongs above the mark.
    for (int k = 1; k <= 4; ++k) s += R"({"type": "Sprite", "name": "#imgStar_)" + std::to_string(k) + R"("},)";
    s += R"({"type": "Sprite", "name": "#sprMark$data_setVisible_bvip", "visible": false}]})";
    nodes += 10;
  }
  return s + "]}}";
}

// Differs from Unbound only in the onCreate that binds. Both name the same layout, so BuildAndBind
// less BuildOnly is the cost of binding.
struct BenchView : app::ViewBase {
  using ViewBase::ViewBase;
  static inline const app::ViewClass<BenchView> kViewClass{{.RESOURCE_FILENAME = "ui/bench/binding300"}};
  void onCreate(core::Args) override { app::ViewUtil::BindComponent(*this); }
};

struct Unbound : app::ViewBase {
  using ViewBase::ViewBase;
  static inline const app::ViewClass<Unbound> kViewClass{{.RESOURCE_FILENAME = "ui/bench/binding300"}};
};

// Sets up what the layout cases share. The layout must be on disk and its directory on the search
// path before a view is created from it.
struct Fixture {
  int nodes = 0;
  core::Ref<app::MyApp> app;
  Fixture() {
    core::setConsoleLogging(false);
    const std::string text = generate(nodes);
    // The process id keeps runs going on at the same time from writing to each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("binding_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "res/ui/bench");
    engine::FileUtils::instance().writeStringToFile(text, (dir / "res/ui/bench/binding300.json").string());
    // The generated directory comes before the game's sources in the search order.
    engine::FileUtils::instance().setSearchPaths({dir.string() + "/", GAME_SOURCE_DIR});
    app = app::MyApp::create();
    app::registerView<BenchView>("bench.bound");
    app::registerView<Unbound>("bench.unbound");
  }
};

// Built on the first call and then kept, so the layout cases share one app. The member cases never
// call it, and a run filtered to them writes no layout.
Fixture& fixture() {
  static Fixture f;
  return f;
}

// The view's build without binding, for comparison.
void BuildOnly(benchmark::State& state) {
  auto& f = fixture();
  for (auto _ : state) {
    // The reference is dropped at the end of each pass, so releasing it is part of the measured
    // time.
    auto v = f.app->createView("bench.unbound");
    benchmark::DoNotOptimize(v.get());
  }
  state.counters["nodes"] = f.nodes;
  state.counters["layouts/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BuildOnly)->Unit(benchmark::kMicrosecond);

void BuildAndBind(benchmark::State& state) {
  auto& f = fixture();
  for (auto _ : state) {
    auto v = f.app->createView("bench.bound");
    benchmark::DoNotOptimize(v.get());
  }
  auto v = f.app->createView("bench.bound");
  // One more view, built after the timed loop, is asked for star 4 inside group 30, the last entry
  // of the nested arrays.
  if (!app::ViewUtil::BoundNode(*app::ViewUtil::BoundNode(*v, "item", kGroups), "imgStar", 4))
    state.SkipWithError("the last group was not bound");
  state.counters["nodes"] = f.nodes;
  state.counters["layouts/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BuildAndBind)->Unit(benchmark::kMicrosecond);

// One tag over the bound view: 90 rules.
void UpdateOneTag(benchmark::State& state) {
  auto& f = fixture();
  auto v = f.app->createView("bench.bound");
  // Built once outside the loop: each pass applies the same three values, so the time is that of
  // running the rules and not of making the data.
  const core::Value data(core::Table::map({{"name", "name"}, {"exp", 30}, {"vip", true}}));
  for (auto _ : state) app::ViewUtil::UpdateComponent(*v, "data", data);
  state.counters["updates/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(UpdateOneTag)->Unit(benchmark::kMicrosecond);

// ---- member binding ----

class Records final : public core::HostObject {
 public:
  std::string_view typeName() const override { return "Records"; }
  // The filter may be null. For the arguments in kCalls the result is 6 letters + 1 for the table
  // = 7.
  double Amount(std::string_view tag, const core::Table* filter) const {
    return static_cast<double>(tag.size()) + (filter ? 1 : 0);
  }
  // Adds to a running sum, 6 + 7 = 13 for each call in kCalls, so the call has an effect that
  // lasts.
  void Delete(std::string_view tag, double id) { removed += static_cast<double>(tag.size()) + id; }
  double Filler() const { return removed; }
  double removed = 0;
};

// The hand-written form: what the tables held before typed methods.
std::string_view textArg(core::Args a, std::size_t i, const char* method) {
  const core::Value& v = core::arg(a, i);
  // The index counts from 0 but the message from 1: index 0 is reported as argument 1.
  if (!v.isText()) core::raise(std::string(method) + " expects a text as argument " + std::to_string(i + 1));
  return v.asText();
}
double numberArg(core::Args a, std::size_t i, const char* method) {
  const core::Value& v = core::arg(a, i);
  if (!v.isNumber()) core::raise(std::string(method) + " expects a number as argument " + std::to_string(i + 1));
  return v.asNumber();
}
const core::Table* filterArg(core::Args a, std::size_t i) {
  const core::Value& v = core::arg(a, i);
  // Anything but a table becomes null instead of raising, which makes the filter optional, unlike
  // the text and number arguments.
  return v.isTable() ? &v.asTable() : nullptr;
}

// With the two methods under test this fills each table to 30 members, so a lookup by name has a
// realistic number of names to tell apart.
constexpr int kFillers = 28;
const std::vector<std::string>& fillerNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (int i = 0; i < kFillers; ++i) n.push_back("Filler" + std::to_string(i));
    return n;
  }();
  return names;
}

// Built once, when dispatch is handed its argument, so filling the table stays out of the timed
// loop.
const core::MemberTable<Records>& typedTable() {
  static const auto table = [] {
    core::MemberTable<Records> t;
    for (const auto& n : fillerNames()) t.method(n, &Records::Filler);
    t.method("GetPlayerDataAmount", &Records::Amount).method("DeletePlayerData", &Records::Delete);
    return t;
  }();
  return table;
}

// Holds the same names, added in the same order, as typedTable, so that the two differ only in how
// a call reaches its method.
const core::MemberTable<Records>& lambdaTable() {
  static const auto table = [] {
    core::MemberTable<Records> t;
    for (const auto& n : fillerNames()) t.method(n, [](Records& r, core::Args) { return core::Value(r.Filler()); });
    t.method("GetPlayerDataAmount", [](Records& r, core::Args a) {
       return core::Value(r.Amount(textArg(a, 0, "GetPlayerDataAmount"), filterArg(a, 1)));
     }).method("DeletePlayerData", [](Records& r, core::Args a) {
      r.Delete(textArg(a, 0, "DeletePlayerData"), numberArg(a, 1, "DeletePlayerData"));
      return core::Value();
    });
    return t;
  }();
  return table;
}

struct CallCase {
  const char* method;
  std::vector<core::Value> args;
};
const CallCase kCalls[] = {
    {"GetPlayerDataAmount", {core::Value("player"), core::Value(core::Table::map({{"id", 1}}))}},
    {"DeletePlayerData", {core::Value("player"), core::Value(7)}},
    {"Filler3", {}},
};

// Times the whole path of a call: the lookup by name, the argument checks, the method, and making
// and dropping the result. A new Records each time starts the sum at 0.
void dispatch(benchmark::State& state, const core::MemberTable<Records>& table, const CallCase& c) {
  auto records = core::make<Records>();
  for (auto _ : state) {
    core::Value out;
    table.call(*records, c.method, c.args, out);
    benchmark::DoNotOptimize(out);
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (const auto& c : kCalls) {
    // The lambda keeps a reference to an element of kCalls, which outlives the run; looping over
    // copies would leave it dangling. The name must match the one asked for below.
    benchmark::RegisterBenchmark((std::string("typed/") + c.method).c_str(),
                                 [&c](benchmark::State& s) { dispatch(s, typedTable(), c); });
    benchmark::RegisterBenchmark((std::string("lambda/") + c.method).c_str(),
                                 [&c](benchmark::State& s) { dispatch(s, lambdaTable(), c); });
  }
  bench::SummaryReporter reporter;
  if (!bench::runBenchmarks(argc, argv, reporter)) return 1;
  std::printf("\nOne call by name, typed method against a hand-written lambda (real time per call)\n");
  for (const auto& c : kCalls) {
    const double typed = reporter.nanos(std::string("typed/") + c.method);
    const double lambda = reporter.nanos(std::string("lambda/") + c.method);
    // A case left out by the command line gives 0, so its pair is not printed and nothing is
    // divided by zero. A ratio above 1 means the typed form is slower: 50 ns against 40 ns prints
    // 1.25.
    if (typed > 0 && lambda > 0)
      std::printf("  %-22s typed %7.2f ns   lambda %7.2f ns   typed/lambda %.2f\n", c.method, typed, lambda,
                  typed / lambda);
  }
  benchmark::Shutdown();
  return 0;
}
