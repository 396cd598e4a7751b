#pragma once
// The resource point views over the sample map's scene: the scene fixture
// with the resource point views registered, the shipped layouts, sounds and
// skeletons these views load, and the gold mine 1030001 (2600, 1500) and
// 1030002 (3000, 600) as the sample's two resource points.

#include <string>

#include "app/views/base/secondaryview.hpp"
#include "app/views/worldmap/respoint/registration.hpp"
#include "tests/app/views/worldmap/scene/mapscene_fixture.hpp"

namespace respointtest {

class ResPointViews : public worldmaptest::MapSceneFixture {
 protected:
  void SetUp() override {
    MapSceneFixture::SetUp();
    using worldmaptest::shippedText;
    for (const char* l : {"worldmap/hero_select_minerals", "worldmap/map_occupy", "worldmap/map_hanging",
                          "worldmap/map_herohead", "worldmap/node_resource", "uiresource", "uiresourceinfo"}) {
      const std::string f = std::string("ui/") + l + ".json";
      file("res/" + f, shippedText(f));
    }
    for (const char* p : {"ui/city/btn_blue.png", "ui/city/btn_red.png", "ui/city/btn_green.png",
                          "ui/city/card_plate.png", "spritesheets/common.plist", "spritesheets/common.png",
                          "audio/sound/base/occupy.mp3", "particles/capture.plist", "particles/sparkle.png",
                          "icon/currency/coin.png", "icon/currency/wood.png", "icon/currency/stone.png"})
      file(p, shippedText(p));
    for (const char* s : {"skeleton/ui/capture/", "skeleton/ui/mapbox/"})
      for (const char* part : {"skeleton.json", "skeleton.atlas", "skeleton.png"})
        file(std::string(s) + part, shippedText(std::string(s) + part));
    worldmap::registerWorldMapResPointViews();
  }
  void TearDown() override {
    app::SecondaryView::CloseAll();
    MapSceneFixture::TearDown();
  }
  void enterAt(double x, double y) {
    mapRecord(1, x, y);
    enter();
    frames(60);
  }
};

}  // namespace respointtest
