// The map-name banner after entering a map with a transfer record: once,
// over the scene, the name looked up, gone at its timeline's end.

#include <gtest/gtest.h>

#include "app/controls/common/services/hub.hpp"
#include "app/views/base/baseservices.hpp"
#include "app/views/worldmap/scene/uimapname.hpp"
#include "engine/ui/text.hpp"
#include "tests/app/views/worldmap/scene/mapscene_fixture.hpp"

namespace {

using worldmap::UIMapName;

class MapNameBanner : public worldmaptest::MapSceneFixture {
 protected:
  void SetUp() override {
    MapSceneFixture::SetUp();
    file("res/ui/worldmap/map_name_w.json", worldmaptest::shippedText("ui/worldmap/map_name_w.json"));
    worldmap::registerMapNameBanner();
  }
  UIMapName* banner() const {
    for (const auto& c : root_->getChildren())
      if (auto* b = dynamic_cast<UIMapName*>(c.get())) return b;
    return nullptr;
  }
};

TEST_F(MapNameBanner, ShowsTheNameOnceAndGoesAtItsEnd) {
  // The client's own scene views make the popup, over the recording stand-in.
  app::services().sceneViews = nullptr;
  app::installBaseServices();
  mapRecord(1, 2000, 1000);
  enter();
  frames(8);
  EXPECT_FALSE(banner()) << "not before 0.3 s";
  frames(3);
  UIMapName* b = banner();
  ASSERT_TRUE(b);
  EXPECT_EQ(b->getLocalZOrder(), UIMapName::kZOrder) << "over the scene view";
  EXPECT_EQ(b->getPosition(), engine::Vec2(568, 320));
  auto* label = dynamic_cast<engine::ui::Text*>(b->findChild("lbName"));
  ASSERT_TRUE(label);
  EXPECT_FALSE(label->getString().empty());
  frames(60);
  EXPECT_EQ(banner(), b) << "still showing";
  frames(40);
  EXPECT_FALSE(banner()) << "gone after its timeline's playend";
}

}  // namespace
