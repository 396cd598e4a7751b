// The view preloader: a scene's tags already held by another call (the
// common case at a door swap between root scenes that share their HUD),
// and the expansion of a class's tag list through "#view" references.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/log.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/file_utils.hpp"
#include "engine/render/image.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/viewresloader.hpp"

namespace {

constexpr int kTags = 100;

// Writes the images, puts them in the texture cache and loads their tags once, keeping that first
// call in holder. It is never unloaded, so the timed calls find every tag already held.
struct Held {
  // A member only so that its initializer runs before the constructor body, and logging is off
  // before the first image is written or loaded. The comma expression makes the value true.
  bool quiet = (core::setConsoleLogging(false), true);
  std::vector<std::string> tags;
  std::optional<std::string> holder;
  Held() {
    std::string dir = (std::filesystem::temp_directory_path() / "viewresloader_bench").string() + "/";
    std::filesystem::create_directories(dir + "img");
    // Tags are relative names such as "img/t0.png", so the temporary directory must be on the
    // search path before addImage is called.
    engine::FileUtils::instance().setSearchPaths({dir});
    for (int i = 0; i < kTags; ++i) {
      std::string name = "img/t" + std::to_string(i) + ".png";
      engine::render::savePng(dir + name, engine::render::Image::filled(4, 4, {9, 9, 9, 255}));
      engine::assets::TextureCache::instance().addImage(name);
      tags.push_back(name);
    }
    holder = app::ViewResLoader::Load(tags);
  }
};

void BM_LoadUnloadHeldTags(benchmark::State& state) {
  // Static because the library may call this function several times while it settles the iteration
  // count; the set-up then runs once.
  static Held held;
  for (auto _ : state) {
    auto call = app::ViewResLoader::Load(held.tags);
    // Pairs with the Load above, so calls don't pile up from one iteration to the next.
    app::ViewResLoader::Unload(call);
  }
  state.SetItemsProcessed(state.iterations() * kTags);
}
BENCHMARK(BM_LoadUnloadHeldTags);

// Registered below under three names, so each "#view" reference in City leads to the same three
// tags.
struct Hud : app::ViewBase {
  using ViewBase::ViewBase;
  static inline const app::ViewClass<Hud> kViewClass{{
      .RES_REQUIRE = std::vector<app::ResRequire>{"icon/a.png", "icon/b.png", "spritesheets/hud.spritesheet"},
  }};
};
struct City : app::ViewBase {
  using ViewBase::ViewBase;
  // Two plain tags surround three references, so the expansion has to look up three more classes.
  // References carry the "app.views." prefix, while registerView gets the name without it.
  static inline const app::ViewClass<City> kViewClass{{
      .RES_REQUIRE = std::vector<app::ResRequire>{"icon/minibg.jpg", "app.views.b.hud1#view", "app.views.b.hud2#view",
                                                  "app.views.b.hud3#view", "spritesheets/city.spritesheet"},
  }};
};

void BM_ExpandViewTags(benchmark::State& state) {
  // Registration has to come before the lookup and stays outside the timed loop, so only the
  // expansion is measured.
  app::registerView<Hud>("b.hud1");
  app::registerView<Hud>("b.hud2");
  app::registerView<Hud>("b.hud3");
  app::registerView<City>("b.city");
  for (auto _ : state) benchmark::DoNotOptimize(app::ViewResLoader::GetViewResTagAry("app.views.b.city"));
}
BENCHMARK(BM_ExpandViewTags);

}  // namespace

BENCHMARK_MAIN();
