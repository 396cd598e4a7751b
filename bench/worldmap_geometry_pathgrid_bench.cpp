// The grid path finder against two peers on seeded maps (128 x 128 and
// 256 x 256 tiles of 32 pixels, 30 % blocked, 64 start and end pairs per
// iteration): the open list as first written (append, re-sort, take the
// first, no closed set) and Boost Graph's astar_search with the same step
// costs and heuristic. All three must find the same costs; the ratios are
// printed when the run ends.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>
#include <nlohmann/json.hpp>

#include "app/models/worldmap/pathgrid/pathfinder.hpp"
#include "core/json.hpp"
#include "core/random.hpp"

namespace {

using worldmap::pathgrid::PathFinder;
using worldmap::pathgrid::PathResult;
using worldmap::pathgrid::Vector2f;

constexpr double kTile = 32;
constexpr int kPairs = 64;
constexpr double kBlocked = 0.30;

// One seeded map shared by the three peers. A tile's key runs row by row, so on the 128 map key
// 130 is x 2, y 1. size stays 0 until benchMap fills the entry, and that zero is its "not built
// yet" mark.
struct BenchMap {
  int size = 0;
  std::vector<char> open;                  // by key x + y * size
  std::vector<std::pair<int, int>> pairs;  // start key, end key
  std::optional<PathFinder> finder;
};

// The map's walking grid decoded as a map description's is.
worldmap::pathgrid::PathMiniGrid walkingGrid(const BenchMap& m) {
  // One hex digit carries four cells, the leftmost in the high bit: cells open, open, blocked,
  // open give 8 + 4 + 1 = 13, so 'd'. The position is worked out per cell, so a digit may straddle
  // two rows, and the bound on b leaves the missing bits of a short last digit at 0.
  std::string data;
  const int tiles = m.size * m.size;
  for (int cell = 0; cell < tiles; cell += 4) {
    int digit = 0;
    for (int b = 0; b < 4 && cell + b < tiles; ++b) {
      const int c = cell + b;
      const int x = c % m.size;
      // On the 128 map cell 0 is x 0, y 127 and cell 128 is x 0, y 126. Without the flip our
      // finder would search a mirrored map while the peers read m.open directly, and the costs
      // would no longer be comparable.
      const int y = m.size - 1 - c / m.size;  // cells run from the top row
      if (m.open[static_cast<std::size_t>(y * m.size + x)]) digit |= 8 >> b;
    }
    data += "0123456789abcdef"[digit];
  }
  const nlohmann::json description = {{"pathminigrid", {{"data", data}, {"obsid", nlohmann::json::array()}}}};
  core::Decoded<core::Document> doc = core::readJson(description.dump(), "bench.json");
  return std::move(worldmap::pathgrid::PathMiniGrid::decode(core::DataNode(*doc)["pathminigrid"], m.size, m.size))
      .value();
}

const BenchMap& benchMap(int size) {
  static std::map<int, BenchMap> maps;
  // References into a std::map survive later insertions, so a caller may keep this one while the
  // other size is built.
  BenchMap& m = maps[size];
  if (m.size != 0) return m;
  m.size = size;
  // The seed depends on the size alone, so the peers and repeated runs get the same tiles and
  // pairs.
  core::Random rnd(static_cast<std::uint64_t>(size) * 7919);
  m.open.resize(static_cast<std::size_t>(size) * size);
  std::vector<int> openKeys;
  for (int k = 0; k < size * size; ++k) {
    m.open[static_cast<std::size_t>(k)] = rnd.nextDouble() >= kBlocked;
    if (m.open[static_cast<std::size_t>(k)]) openKeys.push_back(k);
  }
  const auto pick = [&] { return openKeys[static_cast<std::size_t>(rnd.range(0, openKeys.size() - 1))]; };
  // Both ends are open tiles, but nothing makes them distinct or connected: a pair may be one tile
  // twice, or be cut off by blocked tiles, which the peers report as -1.
  for (int i = 0; i < kPairs; ++i) m.pairs.push_back({pick(), pick()});
  // walkingGrid reads m.size and m.open, so both must be filled before this.
  m.finder.emplace(PathFinder::create(walkingGrid(m), kTile, kTile, {}));
  return m;
}

Vector2f centerOf(const BenchMap& m, int key) {
  return {(key % m.size) * kTile + kTile / 2, (key / m.size) * kTile + kTile / 2};
}

double distance(Vector2f p, Vector2f q) { return std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y)); }

// ---- Ours ----

double oursCost(const BenchMap& m, int pair) {
  const auto [s, e] = m.pairs[static_cast<std::size_t>(pair)];
  const PathResult r = m.finder->FindPath(centerOf(m, s), centerOf(m, e), std::nullopt, std::nullopt);
  // Points on the path are counted as tiles one step apart, so 5 points are 4 steps and cost 128.
  // The -1 for no path matches the peers, which lets the cost lists be compared whole.
  return r.found() ? static_cast<double>(r.path.size() - 1) * kTile : -1;
}

// ---- The open list as first written ----

double naiveCost(const BenchMap& m, int pair) {
  // The search runs backwards, from the end tile towards the start tile, so "goal" is the start's
  // centre.
  const auto [startKey, endKey] = m.pairs[static_cast<std::size_t>(pair)];
  const Vector2f goal = centerOf(m, startKey);
  const std::size_t tiles = m.open.size();
  std::vector<double> g(tiles, 0), f(tiles, 0);
  // Marks tiles that have been given a cost, not tiles that are finished: g begins at 0
  // everywhere, so a zero alone could not tell an unseen tile from the one the search begins at.
  std::vector<char> visited(tiles, 0);
  std::vector<int> open{endKey};
  visited[static_cast<std::size_t>(endKey)] = 1;
  const int dx[] = {1, 0, -1, 0};
  const int dy[] = {0, -1, 0, 1};
  while (!open.empty()) {
    const int cur = open.front();
    open.erase(open.begin());
    if (cur == startKey) return g[static_cast<std::size_t>(cur)];
    for (int d = 0; d < 4; ++d) {
      const int nx = cur % m.size + dx[d];
      const int ny = cur / m.size + dy[d];
      // This has to come before the key is formed: x = -1 would otherwise land on the last tile of
      // the row before.
      if (nx < 0 || nx >= m.size || ny < 0 || ny >= m.size) continue;
      const std::size_t n = static_cast<std::size_t>(ny * m.size + nx);
      if (!m.open[n]) continue;
      const double cost = g[static_cast<std::size_t>(cur)] + kTile;
      // A tile already seen is queued again only when the new cost is strictly lower, which is
      // what lets the loop end. The older entry stays in the list, so a tile can be in it twice.
      if (visited[n] && !(cost < g[n])) continue;
      visited[n] = 1;
      g[n] = cost;
      f[n] = cost + distance(centerOf(m, static_cast<int>(n)), goal);
      open.push_back(static_cast<int>(n));
      std::sort(open.begin(), open.end(),
                [&](int a, int b) { return f[static_cast<std::size_t>(a)] < f[static_cast<std::size_t>(b)]; });
    }
  }
  return -1;
}

// ---- Boost Graph ----

using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, boost::no_property,
                                    boost::property<boost::edge_weight_t, double>>;
using Vertex = boost::graph_traits<Graph>::vertex_descriptor;

const Graph& boostGraph(const BenchMap& m) {
  static std::map<int, Graph> graphs;
  auto it = graphs.find(m.size);
  if (it != graphs.end()) return it->second;
  // Blocked tiles get a vertex too, just without edges, so that vertex numbers and tile keys are
  // the same and need no translation.
  Graph graph(m.open.size());
  for (int k = 0; k < static_cast<int>(m.open.size()); ++k) {
    if (!m.open[static_cast<std::size_t>(k)]) continue;
    const int x = k % m.size;
    const int y = k / m.size;
    // Looking only at x + 1 and y + 1 adds an undirected edge once per neighbouring pair. The test
    // on x keeps key 127 of the 128 map from being joined to key 128, which begins the next row.
    if (x + 1 < m.size && m.open[static_cast<std::size_t>(k + 1)]) boost::add_edge(k, k + 1, kTile, graph);
    if (y + 1 < m.size && m.open[static_cast<std::size_t>(k + m.size)]) boost::add_edge(k, k + m.size, kTile, graph);
  }
  return graphs.emplace(m.size, std::move(graph)).first->second;
}

// Straight-line distance never exceeds the four-way walk, so the cost found stays the lowest: 3
// tiles across and 4 up estimate 160 against at least 224 walked.
struct ToStart : boost::astar_heuristic<Graph, double> {
  const BenchMap* m;
  Vector2f goal;
  double operator()(Vertex v) const { return distance(centerOf(*m, static_cast<int>(v)), goal); }
};
struct ReachedStart {};
// astar_search has no return value to stop it, so the visitor throws. examine_vertex fires when a
// vertex leaves the queue, and with this heuristic its distance is final by then.
struct StopAtStart : boost::default_astar_visitor {
  Vertex start;
  template <class G>
  void examine_vertex(Vertex v, const G&) {
    if (v == start) throw ReachedStart{};
  }
};

double boostCost(const BenchMap& m, int pair) {
  const Graph& graph = boostGraph(m);
  const auto [startKey, endKey] = m.pairs[static_cast<std::size_t>(pair)];
  std::vector<Vertex> predecessor(boost::num_vertices(graph));
  // Declared outside the try block so that the distances outlive the exception that ends a
  // successful search.
  std::vector<double> dist(boost::num_vertices(graph));
  ToStart heuristic;
  heuristic.m = &m;
  heuristic.goal = centerOf(m, startKey);
  StopAtStart visitor;
  visitor.start = static_cast<Vertex>(startKey);
  try {
    boost::astar_search(graph, static_cast<Vertex>(endKey), heuristic,
                        boost::predecessor_map(predecessor.data()).distance_map(dist.data()).visitor(visitor));
  } catch (const ReachedStart&) {
    return dist[static_cast<std::size_t>(startKey)];
  }
  // Getting here means the queue ran empty without meeting the start tile.
  return -1;
}

// ---- Runs and ratios ----

using Finder = double (*)(const BenchMap&, int);

// Nanoseconds per iteration of each peer's last run, by map size; printed
// once every benchmark has run.
struct Ratios {
  std::map<int, std::map<std::string, double>> nanos;
  std::map<int, std::map<std::string, std::vector<double>>> costs;
  // Runs at static destruction, after main has returned, so the order in which the peers ran does
  // not matter.
  ~Ratios() {
    if (nanos.empty()) return;
    std::printf("\ngrid path finder, %d pairs per iteration (real time per iteration)\n", kPairs);
    for (auto& [size, byPeer] : nanos) {
      const double ours = byPeer["ours"];
      std::printf("  %dx%d  ours %.3f ms", size, size, ours / 1e6);
      for (const char* peer : {"naive", "boost"}) {
        // A peer left out by a benchmark filter has no entry. If ours was left out, the lookup
        // above yields 0, and this avoids dividing by it.
        if (byPeer.count(peer) == 0 || ours == 0) continue;
        // Exact comparison of doubles works here because the costs are whole multiples of 32, or
        // -1.
        const bool same = costs[size][peer] == costs[size]["ours"];
        std::printf("   %s %.3f ms, %s/ours %.1fx, costs %s", peer, byPeer[peer] / 1e6, peer, byPeer[peer] / ours,
                    same ? "equal" : "DIFFER");
      }
      std::printf("\n");
    }
  }
};
Ratios ratios;

// The library may call this several times with growing iteration counts; the assignments
// overwrite, so the last call's figures remain. The map is fetched before the clock starts, which
// keeps its building out of the time.
void run(benchmark::State& state, const char* peer, Finder find) {
  const BenchMap& m = benchMap(static_cast<int>(state.range(0)));
  std::vector<double> costs(kPairs);
  const auto begin = std::chrono::steady_clock::now();
  for (auto _ : state)
    for (int i = 0; i < kPairs; ++i) {
      costs[static_cast<std::size_t>(i)] = find(m, i);
      benchmark::DoNotOptimize(costs[static_cast<std::size_t>(i)]);
    }
  const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - begin;
  ratios.nanos[m.size][peer] = spent.count() / static_cast<double>(state.iterations());
  ratios.costs[m.size][peer] = costs;
  // A cost of 0, where start and end are the same tile, counts as reached; only -1 does not.
  state.counters["reached"] =
      static_cast<double>(std::count_if(costs.begin(), costs.end(), [](double c) { return c >= 0; }));
  state.SetItemsProcessed(state.iterations() * kPairs);
}

void GridAStarOurs(benchmark::State& state) { run(state, "ours", oursCost); }
void GridAStarNaive(benchmark::State& state) { run(state, "naive", naiveCost); }
void GridAStarBoost(benchmark::State& state) {
  // The graph is cached by size, so the lookup inside boostCost then finds it ready.
  boostGraph(benchMap(static_cast<int>(state.range(0))));  // built outside the timing
  run(state, "boost", boostCost);
}

BENCHMARK(GridAStarOurs)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(GridAStarBoost)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(GridAStarNaive)->Arg(128)->Unit(benchmark::kMillisecond);
// With the count fixed at one, the figure for this size rests on a single pass over the 64 pairs.
BENCHMARK(GridAStarNaive)->Arg(256)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
