// The constrained triangulation of seeded regions (a rectangle with star
// holes) at about 500, 2,000, 5,000 and 50,000 vertices: ours, the plain
// scan of every vertex and edge it must agree with, and CGAL's constrained
// Delaunay triangulation of the same constraints. The scan runs once at
// 5,000 (half a minute) and not at 50,000 (hours). The ratios are printed
// when the run ends, with the growth of each peer's time against n log n.

#include <benchmark/benchmark.h>

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/models/worldmap/navmesh/delaunay.hpp"
#include "tests/app/models/worldmap/navmesh/delaunay_reference.hpp"
#include "tests/app/models/worldmap/navmesh/seeded_regions.hpp"

namespace {

using Clock = std::chrono::steady_clock;

std::size_t vertexCount(const std::vector<worldmap::Polygon>& region) {
  std::size_t n = 0;
  for (const worldmap::Polygon& p : region) n += p.vertexs.size();
  return n;
}

// Seconds per iteration of each benchmark's last run, printed as ratios at
// exit (the shared main has no hook after the run).
struct Ratios {
  std::map<std::string, std::map<int, double>> seconds;  // peer -> size -> s
  std::map<int, bool> same;                              // size -> ours == scan
  ~Ratios() {
    const auto& ours = seconds["ours"];
    if (ours.empty()) return;
    std::printf("\ntriangulation, seconds per run and peer/ours (goal: cgal/ours >= 0.5 at 5000 and 50000)\n");
    for (const auto& [size, mine] : ours) {
      std::printf("  %5d vertices  ours %10.6f s", size, mine);
      for (const char* peer : {"scan", "cgal"}) {
        auto p = seconds[peer].find(size);
        if (p != seconds[peer].end())
          std::printf("   %s %10.6f s  %s/ours %8.2f", peer, p->second, peer, p->second / mine);
      }
      auto s = same.find(size);
      if (s != same.end()) std::printf("   %s", s->second ? "same triangles" : "TRIANGLES DIFFER");
      std::printf("\n");
    }
    // Time per (n log n) against the smallest size: flat when it grows so.
    for (const char* peer : {"ours", "cgal"}) {
      const auto& times = seconds[peer];
      if (times.size() < 2) continue;
      const auto& [n0, t0] = *times.begin();
      std::printf("  %s time / (n log n), relative to %d vertices:", peer, n0);
      for (const auto& [n, t] : times)
        std::printf("  %d: %.2f", n, (t / (n * std::log(n))) / (t0 / (n0 * std::log(n0))));
      std::printf("\n");
    }
  }
} ratios;

template <class F>
void timed(benchmark::State& state, const char* peer, F&& run) {
  const auto start = Clock::now();
  std::int64_t runs = 0;
  for (auto _ : state) {
    run();
    ++runs;
  }
  const double s = std::chrono::duration<double>(Clock::now() - start).count();
  if (runs > 0) ratios.seconds[peer][static_cast<int>(state.range(0))] = s / static_cast<double>(runs);
}

const std::vector<worldmap::Polygon>& region(int n) {
  static std::map<int, std::vector<worldmap::Polygon>> made;
  auto it = made.find(n);
  if (it == made.end()) it = made.emplace(n, testsupport::seededRegionOfSize(static_cast<std::uint64_t>(n), n)).first;
  return it->second;
}

std::map<int, std::vector<worldmap::Triangle>>& oursOutput() {
  static std::map<int, std::vector<worldmap::Triangle>> out;
  return out;
}

void BM_Ours(benchmark::State& state) {
  const auto& r = region(static_cast<int>(state.range(0)));
  std::vector<worldmap::Triangle> out;
  timed(state, "ours", [&] {
    out = worldmap::Delaunay::create(r);
    benchmark::DoNotOptimize(out.data());
  });
  oursOutput()[static_cast<int>(state.range(0))] = out;
  state.counters["vertices"] = static_cast<double>(vertexCount(r));
  state.counters["triangles"] = static_cast<double>(out.size());
}

bool sameTriangles(const std::vector<worldmap::Triangle>& a, const std::vector<worldmap::Triangle>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].p != b[i].p) return false;
  return true;
}

void BM_Scan(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const auto& r = region(n);
  std::vector<worldmap::Triangle> out;
  timed(state, "scan", [&] {
    out = testsupport::DelaunayReference::create(r);
    benchmark::DoNotOptimize(out.data());
  });
  auto ours = oursOutput().find(n);
  if (ours != oursOutput().end()) ratios.same[n] = sameTriangles(ours->second, out);
  state.counters["triangles"] = static_cast<double>(out.size());
}

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, CGAL::Default, CGAL::Exact_predicates_tag>;

void BM_Cgal(benchmark::State& state) {
  const auto& r = region(static_cast<int>(state.range(0)));
  std::size_t faces = 0;
  timed(state, "cgal", [&] {
    Cdt cdt;
    for (const worldmap::Polygon& polygon : r) {
      std::vector<Cdt::Point> ring;
      for (const worldmap::Vector2f& p : polygon.vertexs) ring.emplace_back(p.x, p.y);
      cdt.insert_constraint(ring.begin(), ring.end(), true);
    }
    faces = cdt.number_of_faces();
    benchmark::DoNotOptimize(faces);
  });
  state.counters["faces"] = static_cast<double>(faces);
}

BENCHMARK(BM_Ours)->Name("triangulate/ours")->Arg(500)->Arg(2000)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cgal)->Name("triangulate/cgal")->Arg(500)->Arg(2000)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scan)->Name("triangulate/scan")->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scan)->Name("triangulate/scan")->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
