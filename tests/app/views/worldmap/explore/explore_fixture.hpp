#pragma once
// The exploration and treasure views over the world-map models' app and the
// economy's real models: the shipped layouts and pictures these views load,
// map 1 of the sample with its two regions (1051001, chest 1 with the
// monster 1010001 behind it; 1030001, chest 2), its explore points and
// big-chest reward, the kill limit 300 of two kills a day, the items 101
// and the equipment 503 (one star of three). A test pushes the records.

#include <string>
#include <vector>

#include "app/controls/common/serialize.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/cost/registration.hpp"
#include "app/models/drop/registration.hpp"
#include "app/models/item/registration.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/worldmap/explore/registration.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/skeleton/skeleton_cache.hpp"
#include "engine/ui/text.hpp"
#include "tests/app/views/worldmap/hint/hint_fixture.hpp"

namespace exploretest {

class ExploreFixture : public hinttest::HintFixture {
 protected:
  void SetUp() override {
    HintFixture::SetUp();
    using hinttest::shippedText;
    for (const char* l :
         {"worldmap/map_exploremap", "campaign_battle/nation/holycity_minimap_node",
          "campaign_battle/nation/hint_holycity_minimap", "worldmap/map_treasure", "worldmap/map_treasurenode",
          "worldmap/map_choose", "worldmap/map_choose_node", "worldmap/hint_treasure"}) {
      const std::string f = std::string("ui/") + l + ".json";
      file("res/" + f, shippedText(f));
    }
    for (const char* p : {"icon/exploremap/1.jpg", "icon/exploremap/mask1.png", "icon/exploremap/mask2.png",
                          "icon/exploremap/chest.png", "icon/head/101.png", "icon/currency/coin.png",
                          "icon/currency/gold.png", "icon/currency/wood.png", "ui/bag/item_frame.png",
                          "ui/bag/star.png", "ui/bag/star_gray.png", "skeleton/ui/holyminimap_dots/skeleton.json",
                          "skeleton/ui/holyminimap_dots/skeleton.atlas", "skeleton/ui/holyminimap_dots/skeleton.png"})
      file(p, shippedText(p));
    file("config/itemsource/source", worldmaptest::sourceFile("config/itemsource/source"));
    for (const char* t : {"transfer", "treasuredesc", "explorepoint", "explorebox", "explore/1", "explorereward/1"})
      file(std::string("config/worldmap/") + t, worldmaptest::sourceFile(std::string("config/worldmap/") + t));
    building(1051001, "outpost", "name = \"关隘\"");
    building(1030001, "respoint", "name = \"金矿\"");
    building(1010001, "monster", "name = \"山贼\", param = 300, monsterId = 11003, firstDropList = {{type = 1}}");
    file("config/worldmap/mapmonsterlimit/300", "{countLimit = 2}");
    file("config/item/101", "{id = 101, name = \"木材箱\", icon = 101, quality = 2, type = 1}");
    file("config/equips/503", worldmaptest::sourceFile("config/equips/503"));
    cost::registerCostModels();
    item::registerItemModels();
    drop::registerDropModels();
    worldmap::registerWorldMapExploreViews();
    mapRecord(1, 700, 1000);
  }
  void TearDown() override {
    app::SecondaryView::CloseAll();
    for (int i = 0; i < 30; ++i) engine::Director::instance().step(1.0f / 30);
    views_.clear();
    HintFixture::TearDown();
  }

  // The map's record with that bonus, and which regions are held.
  void mapOpen(double mapId, double bonus) {
    push("mapOpen", {{mapId, {{"mapId", core::Value(mapId)}, {"bonus", core::Value(bonus)}}}});
  }
  void held(bool first, bool second) {
    occupation(1, 1051001, first ? 1 : 0);
    occupation(2, 1030001, second ? 1 : 0);
  }
  // A view made with the running scene first, kept for the test.
  app::ViewBase& make(const char* name, std::vector<core::Value> args) {
    args.insert(args.begin(), core::Value(root_));
    views_.push_back(app_->createView(name, core::Args(args.data(), args.size())));
    steps(10);
    return *views_.back();
  }
  // Frames of dt, background loads (the dots' skeleton) landing first.
  static void steps(int n, float dt = 1.0f / 30) {
    for (int i = 0; i < n; ++i) {
      engine::assets::TextureCache::instance().waitForLoads();
      engine::assets::TextureCache::instance().pollCompleted();
      engine::skeleton::SkeletonDataCache::instance().waitForLoads();
      engine::skeleton::SkeletonDataCache::instance().pollCompleted();
      engine::Director::instance().step(dt);
    }
  }
  static engine::Node* node(engine::Node& v, const std::string& name, double index = 0) {
    return index ? app::ViewUtil::BoundNode(v, name, index) : app::ViewUtil::BoundNode(v, name);
  }
  static std::string textIn(engine::Node* n) {
    auto* t = dynamic_cast<engine::ui::Text*>(n);
    return t ? t->getString() : "?";
  }
  // Shown: the node and every parent up to the scene.
  static bool seen(const engine::Node* n) {
    for (; n; n = n->getParent())
      if (!n->isVisible()) return false;
    return true;
  }
  std::vector<std::string> sent(int number) {
    std::vector<std::string> out;
    const std::string head = "sent " + std::to_string(number) + "[";
    for (const std::string& t : wire.trace)
      if (t.rfind(head, 0) == 0) out.push_back(t.substr(5));
    return out;
  }

  std::vector<core::Ref<app::ViewBase>> views_;
};

}  // namespace exploretest
