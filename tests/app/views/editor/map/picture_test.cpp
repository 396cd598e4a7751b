// A picture of the "map edit" page at the editor's screen: a map with a
// background, two obstacles and a selected hex, the list beside it.

#include "tests/app/views/editor/map/map_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace {

using namespace maptest;

class MapPicture : public MapPage {
 protected:
  void SetUp() override {
    screen_ = engine::render::testing::makePictureScreen(1280, 640);
    if (!screen_.context) GTEST_SKIP() << "no GL context: " << screen_.error;
    MapPage::SetUp();
  }
  engine::render::testing::PictureScreen screen_;
};

TEST_F(MapPicture, AMapWithObstaclesAndASelectedHex) {
  open();
  press("add");
  press("add");
  model().m_tMapConfigs->get(1.0).asTable().set("bgimage", 1001);
  tapRow(0);
  tapHex(2, 2);
  model().AddObstacle(model().m_nSelHex);
  tapHex(4, 1);
  model().AddObstacle(model().m_nSelHex);
  tapHex(3, 3);
  const engine::render::Image shot = testsupport::shootPicture(screen_, "editor_map_page.png");
  MapTile& blocked = *mapView().tileOf(combat::Hex(2, 2));
  MapTile& selected = *mapView().tileOf(combat::Hex(3, 3));
  const engine::Vec2 b = onScreen(blocked), s = onScreen(selected);
  // Red over the meadow beside the boulder; the selected hex lighter than
  // its neighbours.
  EXPECT_GT(testsupport::pixelsIn(shot, {b.x - 40, b.y - 30, 14, 60}, {170, 40, 30, 255}, true, 60), 20);
  const engine::render::Rgba lit = testsupport::pictureAt(shot, s.x, s.y + 40);
  const engine::render::Rgba plain =
      testsupport::pictureAt(shot, onScreen(*mapView().tileOf(combat::Hex(1, 3))).x, s.y + 40);
  EXPECT_GT(lit.r, plain.r);
  EXPECT_TRUE(testsupport::drawnOver(shot, *list()->cellAt(0)->editID));
  EXPECT_TRUE(list()->cellAt(0)->labelSel->isVisible());
}

}  // namespace
