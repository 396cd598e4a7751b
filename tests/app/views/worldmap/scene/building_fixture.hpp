#pragma once
// Building nodes on a bare ground layer over a small description: the
// world-map and soldier models' app, the title and layout views, the
// shipped building layouts, pictures written as files, and the delayed-call
// queue drained by frames. Buildings of one test are made from the description's
// "build" object by id.

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "app/controls/common/viewstack.hpp"
#include "app/models/skill/registration.hpp"
#include "app/models/soldier/registration.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/worldmap/scene/building.hpp"
#include "app/views/worldmap/scene/buildingtitle.hpp"
#include "app/views/worldmap/scene/groundlayer.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "engine/render/image.hpp"
#include "tests/app/views/worldmap/model_files.hpp"
#include "tests/app/views/worldmap/scene/mapscene_fixture.hpp"

namespace worldmaptest {

class BuildingFixture : public WorldMapFixture {
 protected:
  void SetUp() override {
    WorldMapFixture::SetUp();
    // The soldier model over soldier template 7, whose resid is "knight".
    for (const auto& [name, text] : soldierStartFiles()) file(name, text);
    file("config/soldiers/7", soldierSeven("resid = \"knight\""));
    skill::registerSkillModels();
    soldier::registerSoldierModels();
    for (const char* l : {"map_buildingtitle", "map_monster", "map_monster_first", "map_building_anima_1"}) {
      const std::string f = std::string("ui/worldmap/") + l + ".json";
      file("res/" + f, shippedText(f));
    }
    // The map manager reads its tables when it is first made.
    for (const char* f : {"transfer", "treasuredesc", "explorepoint", "explorebox"})
      file(std::string("config/worldmap/") + f, shippedText(std::string("../config/worldmap/") + f));
    app::registerUIEmptyView();
    worldmap::registerBuildingTitle();
    engine::Director::instance().setFrameSize({1136, 640});
    root_ = engine::Node::create();
    engine::Director::instance().runWithScene(root_);
  }
  void TearDown() override {
    nodes_.clear();
    if (layer_) layer_->removeFromParent();
    layer_ = nullptr;
    root_ = nullptr;
    WorldMapFixture::TearDown();
  }
  // A square picture file under the test folder.
  void picture(const std::string& name, int side = 8) {
    const std::filesystem::path p =
        std::filesystem::path(engine::FileUtils::instance().fullPathForFilename("config/datastruct/structs.json"))
            .parent_path()
            .parent_path()
            .parent_path() /
        name;
    std::filesystem::create_directories(p.parent_path());
    ASSERT_EQ(engine::render::savePng(p.string(), engine::render::Image::filled(side, side, {90, 140, 60, 255})), "");
    engine::FileUtils::instance().purgeCachedEntries();
  }
  // The layer over a description whose "build" object is `build`.
  void describe(const std::string& build) {
    const std::string text = R"({"width": 2048, "height": 1024, "tilewidth": 32, "tileheight": 32,
      "properties": {"startpos": "2,3"}, "build": )" +
                             build + R"(, "obsTmpl": {}, "obsArea": {}})";
    auto d = worldmap::readMapDescription(text, 1, "worldmap/tiledmap/1.json");
    ASSERT_TRUE(d) << d.errorText();
    desc_ = std::make_shared<const worldmap::MapDescription>(std::move(*d));
    layer_ = core::make<worldmap::GroundLayer>(desc_);
    root_->addChild(layer_);
  }
  worldmap::Building& make(std::int64_t id) {
    auto b = core::make<worldmap::Building>(*app_, desc_->build.at(id), *layer_, nullptr);
    nodes_.push_back(b);
    return *b;
  }
  // Runs the delayed-call queue's ticks and actions for that many seconds.
  void frames(float seconds) {
    for (float t = 0; t < seconds; t += 0.05f) engine::Director::instance().step(0.05f);
  }
  worldmap::Building& drawn(std::int64_t id) {
    worldmap::Building& b = make(id);
    frames(0.2f);
    return b;
  }
  // The keys of what a node draws now, sorted.
  static std::vector<std::string> looks(const engine::Node& n) {
    std::vector<std::string> out;
    for (const auto& [key, part] : worldmap::Building::components(n)) out.push_back(key);
    std::sort(out.begin(), out.end());
    return out;
  }

  core::Ref<engine::Node> root_;
  std::shared_ptr<const worldmap::MapDescription> desc_;
  core::Ref<worldmap::GroundLayer> layer_;
  std::vector<core::Ref<worldmap::Building>> nodes_;
};

}  // namespace worldmaptest
