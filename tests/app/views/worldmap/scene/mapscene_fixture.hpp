#pragma once
// The world-map scene over the shipped sample map 1 (4096 x 2048, 32-pixel
// tiles): the world-map models' app, the scene registered, a running scene
// it is added to, and a 1136 x 640 screen.

#include <filesystem>
#include <string>

#include "app/controls/common/viewstack.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/worldmap/scene/buildingtitle.hpp"
#include "app/views/worldmap/scene/herotrain.hpp"
#include "app/views/worldmap/scene/mapscene.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/director.hpp"
#include "engine/skeleton/skeleton_cache.hpp"
#include "tests/app/models/worldmap/worldmap_fixture.hpp"
#include "tests/support/source_files.hpp"

namespace worldmaptest {

inline std::string shippedText(const std::string& name) { return testsupport::sourceText("res/" + name); }

class MapSceneFixture : public WorldMapFixture {
 protected:
  void SetUp() override {
    WorldMapFixture::SetUp();
    for (const char* f :
         {"worldmap/tiledmap/1.json", "worldmap/tiledmap/1.tmx", "worldmap/tiledmap/terrain.png", "cloud.png"})
      file(f, shippedText(f));
    for (const char* f : {"worldmap/cursor", "worldmap/player", "skeleton/ui/maptarget/above", "skeleton/ui/maparrow"})
      for (const char* part : {"/skeleton.json", "/skeleton.atlas", "/skeleton.png"})
        file(std::string(f) + part, shippedText(std::string(f) + part));
    // The map manager reads its tables when it is first made.
    for (const char* f : {"transfer", "treasuredesc", "explorepoint", "explorebox"})
      file(std::string("config/worldmap/") + f, shippedText(std::string("../config/worldmap/") + f));
    // Fully explored, so no fog covers the map; the fog's tests write the list.
    file("config/worldmap/explore/1", "{}");
    // The sample map's buildings: their templates and title layouts.
    for (const char* family : {"building", "respoint", "bootcamp"}) {
      const std::string dir = std::string("config/worldmap/") + family + "/";
      for (const auto& e : std::filesystem::directory_iterator(std::string(GAME_SOURCE_DIR) + "/" + dir))
        file(dir + e.path().filename().string(), shippedText("../" + dir + e.path().filename().string()));
    }
    for (const char* l : {"map_buildingtitle", "map_monster", "map_monster_first", "map_building_anima_1",
                          "map_building_anima_2", "hero_node"}) {
      const std::string f = std::string("ui/worldmap/") + l + ".json";
      file("res/" + f, shippedText(f));
    }
    app::registerUIEmptyView();
    worldmap::registerBuildingTitle();
    worldmap::registerHeroNode();
    worldmap::registerMapScene();
    engine::Director::instance().setFrameSize({1136, 640});
    root_ = engine::Node::create();
    engine::Director::instance().runWithScene(root_);
  }
  void TearDown() override {
    // A load still in flight holds its scene: it lands now, while the app
    // the scene refers to is still there.
    loadsDone();
    if (scene_) scene_->removeFromParent();
    scene_ = nullptr;
    root_ = nullptr;
    WorldMapFixture::TearDown();
  }
  worldmap::MapScene& enter() {
    auto v = app_->createView(worldmap::MapScene::kViewName);
    scene_ = core::Ref<worldmap::MapScene>(dynamic_cast<worldmap::MapScene*>(v.get()));
    root_->addChild(v);
    loadsDone();
    return *scene_;
  }
  // Background loads (the cursor's skeleton) delivered now, not at a
  // frame that depends on the worker's speed.
  void loadsDone() {
    for (int i = 0; i < 8; ++i) {
      engine::assets::TextureCache::instance().waitForLoads();
      engine::assets::TextureCache::instance().pollCompleted();
      engine::skeleton::SkeletonDataCache::instance().waitForLoads();
      engine::skeleton::SkeletonDataCache::instance().pollCompleted();
    }
  }
  void frames(int n, float dt = 1.0f / 30) {
    for (int i = 0; i < n; ++i) engine::Director::instance().step(dt);
  }

  core::Ref<engine::Node> root_;
  core::Ref<worldmap::MapScene> scene_;
};

}  // namespace worldmaptest
