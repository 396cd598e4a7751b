#pragma once
// Console reporter that also keeps each benchmark's time per iteration, so a
// run can end with the Lua/ours ratios of the pairs it measured.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      // Repeated runs: keep the median only.
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
      if (r.run_type == Run::RT_Iteration && r.repetitions > 1) continue;
      nanos_[r.run_name.function_name] = r.GetAdjustedRealTime() * toNanos(r.time_unit);
      for (const auto& [key, c] : r.counters) counters_[r.run_name.function_name + "#" + key] = c.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // The median real time per iteration of a benchmark in nanoseconds, or a
  // counter of it; 0 when it did not run.
  double nanos(const std::string& name) const {
    auto it = nanos_.find(name);
    return it == nanos_.end() ? 0 : it->second;
  }
  double counter(const std::string& name, const std::string& key) const {
    auto it = counters_.find(name + "#" + key);
    return it == counters_.end() ? 0 : it->second;
  }

  // Prints "case: ours X, lua Y, lua/ours R" for every case measured as both
  // "ours/<case>" and "lua/<case>". Gives the smallest ratio (0 if none).
  double printRatios(const char* title) const {
    double worst = 0;
    std::printf("\n%s (median real time per iteration)\n", title);
    for (const auto& [name, ours] : nanos_) {
      if (name.rfind("ours/", 0) != 0) continue;
      const std::string rest = name.substr(5);
      auto lua = nanos_.find("lua/" + rest);
      if (lua == nanos_.end()) continue;
      const double ratio = lua->second / ours;
      std::printf("  %-28s ours %12s   lua %12s   lua/ours %6.2f\n", rest.c_str(), human(ours).c_str(),
                  human(lua->second).c_str(), ratio);
      if (worst == 0 || ratio < worst) worst = ratio;
    }
    return worst;
  }

 private:
  static double toNanos(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kNanosecond: return 1;
      case benchmark::kMicrosecond: return 1e3;
      case benchmark::kMillisecond: return 1e6;
      case benchmark::kSecond: return 1e9;
    }
    return 1;
  }
  static std::string human(double ns) {
    char buf[32];
    if (ns >= 1e6)
      std::snprintf(buf, sizeof buf, "%.3f ms", ns / 1e6);
    else if (ns >= 1e3)
      std::snprintf(buf, sizeof buf, "%.3f us", ns / 1e3);
    else
      std::snprintf(buf, sizeof buf, "%.2f ns", ns);
    return buf;
  }

  std::map<std::string, double> nanos_;
  std::map<std::string, double> counters_;
};

// Runs the benchmarks the command line selects, reporting to reporter;
// false (nothing run) when an argument is not a benchmark flag.
inline bool runBenchmarks(int& argc, char** argv, SummaryReporter& reporter) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  return true;
}

// Runs the registered benchmarks with the summary reporter and prints the
// ratios. Exit status 0: a slower result is a figure to read, not a failure.
inline int runWithSummary(int argc, char** argv, const char* title) {
  SummaryReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  reporter.printRatios(title);
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
