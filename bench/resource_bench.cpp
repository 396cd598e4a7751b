// Loading and freeing a group of 100 images through the resource package.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/log.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "engine/render/image.hpp"
#include "packages/resource/res.hpp"

namespace {

constexpr int kImages = 100;

// 100 small pictures in a folder of their own, grouped as "hundred".
struct Hundred {
  // Before the package, whose set-up logs too.
  bool quiet = (core::setConsoleLogging(false), true);
  std::string dir;
  app::Res res;
  Hundred() {
    dir = (std::filesystem::temp_directory_path() / "resource_bench").string() + "/";
    std::filesystem::create_directories(dir + "img");
    engine::FileUtils::instance().setSearchPaths({dir});
    std::vector<std::string> keys;
    for (int i = 0; i < kImages; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "img%03d", i);
      const std::string url = std::string("img/") + name + ".png";
      if (!std::filesystem::exists(dir + url))
        engine::render::savePng(dir + url, engine::render::Image::filled(32, 32, {90, 120, 200, 255}));
      res.ResConfig.createCustomItem(name, "image", url);
      keys.push_back(name);
    }
    res.createGroup("hundred", keys);
  }
};

Hundred& hundred() {
  static Hundred h;
  return h;
}

// Every texture is cached and held by one other reference: each load only
// counts and completes at once, each free only counts down.
void BM_LoadAndFreeGroupOf100CachedImages(benchmark::State& state) {
  app::Res& res = hundred().res;
  res.loadGroupSync("hundred");
  int completed = 0;
  for (auto _ : state) {
    res.loadGroup("hundred", [&](const std::string&, core::Args) { ++completed; });
    res.unloadRes("hundred");
  }
  res.unloadRes("hundred");
  if (completed != static_cast<int>(state.iterations())) state.SkipWithError("a group did not complete at once");
  state.SetItemsProcessed(state.iterations() * kImages);
  state.counters["groups/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoadAndFreeGroupOf100CachedImages);

// The same group from disk: every free is the last reference, so every
// load reads and decodes the 100 files on the worker again.
void BM_LoadAndFreeGroupOf100ImagesFromDisk(benchmark::State& state) {
  app::Res& res = hundred().res;
  auto& textures = engine::assets::TextureCache::instance();
  for (auto _ : state) {
    bool done = false;
    res.loadGroup("hundred", [&](const std::string&, core::Args) { done = true; });
    for (int i = 0; i < 1000000 && !done; ++i) {
      textures.waitForLoads();
      engine::Director::instance().step(0);
    }
    if (!done) {
      state.SkipWithError("the group did not complete");
      break;
    }
    res.unloadRes("hundred");
  }
  state.SetItemsProcessed(state.iterations() * kImages);
  state.counters["groups/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoadAndFreeGroupOf100ImagesFromDisk)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
