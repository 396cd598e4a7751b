// The five hints as a player sees them beside a tapped building: drawn
// headless, the panel behind its texts and buttons.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/views/worldmap/hint/hintattrschool.hpp"
#include "app/views/worldmap/hint/hintbootcamp.hpp"
#include "app/views/worldmap/hint/hintbrush.hpp"
#include "app/views/worldmap/hint/hintcity.hpp"
#include "app/views/worldmap/hint/mainmenu.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "tests/app/views/worldmap/hint/hint_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/node_boxes.hpp"
#include "tests/support/pictures.hpp"

namespace {

// Draws five hints and the map's test menu through the GL renderer and checks single pixels of the
// pictures. SetUp writes the building templates and pushes the records that give the hints
// something to show. A test then makes its view, steps the director until the view has settled and
// hands the frame to shoot. Node boxes are in world units, so they are turned into image
// coordinates before a pixel is read. Without a GL context both tests are skipped.
class HintsPicture : public hinttest::HintFixture {
 protected:
  void SetUp() override {
    HintFixture::SetUp();
    monster(901, {{"level", core::Value(12)}, {"team1", core::Value(5)}, {"team3", core::Value(7)}});
    // 2001 and 2002 share bootcamp record 31 through param. Only 2001 names a guard record; 2002
    // gets a pushed bootcamp record and an occupation entry instead, so one view is drawn in two
    // states.
    building(2001, "bootcamp",
             "name = \"新兵营地\", param = 31, monsterId = 901, enemyDesc = \"山脚下的营地，可招募枪兵。\"");
    building(2002, "bootcamp", "name = \"新兵营地\", param = 31, enemyDesc = \"山脚下的营地，可招募枪兵。\"");
    file("config/worldmap/bootcamp/31", "{id = 31, amount = 10, soldierTmplId = 7, time = 600}");
    // freshTime lies 300 seconds before kNoon, half of the 600 in the template's time field, and
    // amount is 0 against the template's 10.
    push("bootcamp", {{1,
                       {{"buildId", core::Value(2002)},
                        {"amount", core::Value(0)},
                        {"freshTime", core::Value(static_cast<double>(worldmaptest::kNoon) - 300)}}}});
    building(2010, "attrschool", "name = \"武学院\", param = 41, enemyDesc = \"英雄在此特训属性。\"");
    school(41, {{"attack", core::Value(10)}, {"magic", core::Value(5)}});
    building(3001, "brush", "name = \"演武场\", param = 1, monsterId = 901, enemyDesc = \"三关守军，逐关挑战。\"");
    file("config/worldmap/brush/1", "{[1] = {id = 1}, [2] = {id = 2}, [3] = {id = 3}}");
    building(4001, "playerfort", "name = \"我的城池\", enemyDesc = \"领主的家园。\"");
    occupation(1, 2002, 0x1);
    occupation(2, 2010, 0x1);
  }
  // The ground colour has a green of 70, above the 60 asked for beside a panel, while the panel
  // must stay below 50. The green channel alone therefore tells the two apart.
  engine::render::Image shoot(engine::render::testing::PictureScreen& made, const std::string& name) {
    return testsupport::shootPicture(made, name, {40, 70, 50, 255});
  }
};

TEST_F(HintsPicture, EachHintDrawsItsPanel) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  // The game's screen, drawn at half size.
  engine::Director::instance().setFrameSize({1136, 640});
  const struct {
    const char* view;
    double id;
    const char* file;
  } cases[] = {
      {worldmap::HintBootcamp::kViewName, 2001, "hint_camp_guarded.png"},
      {worldmap::HintBootcamp::kViewName, 2002, "hint_camp_held.png"},
      {worldmap::HintAttrSchool::kViewName, 2010, "hint_school_held.png"},
      {worldmap::HintBrush::kViewName, 3001, "hint_brush.png"},
      {worldmap::HintCity::kViewName, 4001, "hint_city.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const core::Value a[] = {core::Value(c.id), core::Value()};
    auto v = app_->createView(c.view, core::Args(a, 2));
    // A cast to a reference throws when the view is no HintBase, so a wrong view ends the test
    // here.
    auto& h = dynamic_cast<app::HintBase&>(*v);
    h.ShowHint({300, 320}, app::HintBase::RIGHT);
    // Twenty steps of 0.05 make one second, so the pop-in is over before the panel is measured and
    // drawn.
    for (int i = 0; i < 20; ++i) engine::Director::instance().step(0.05f);
    const engine::render::Image shot = shoot(made, c.file);
    // The panel's dark ground where it stands, the map's green beside it.
    const engine::Rect box = testsupport::worldBox(*h.m_panelHint);
    const engine::Size seen = engine::Director::instance().getVisibleSize();
    // Scales a world point to the picture and flips y, because world y grows upwards while picture
    // rows count down from the top. With 640 units seen and 320 rows, y = 100 gives row 320 - 1 -
    // 50 = 269.
    const auto px = [&](float x, float y) {
      return shot.at(static_cast<int>(x * static_cast<float>(shot.width) / seen.width),
                     shot.height - 1 - static_cast<int>(y * static_cast<float>(shot.height) / seen.height));
    };
    const auto inside = px(box.maxX() - 4, box.minY() + 4);
    EXPECT_LT(inside.g, 50);
    // The cap keeps the sample on the picture when the panel ends near the right edge: for 1136
    // units and 568 columns, 1135 gives column 567, the last one.
    const auto beside = px(std::min(box.maxX() + 8, seen.width - 1), box.minY() + 4);
    EXPECT_GT(beside.g, 60);
    app::HintBase::CloseHint();
    // Gives the closed hint a second to leave before the next case is drawn.
    for (int i = 0; i < 20; ++i) engine::Director::instance().step(0.05f);
  }
}

TEST_F(HintsPicture, TheMapTestMenu) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  engine::Director::instance().setFrameSize({1136, 640});
  file("res/ui/mainmenu.json", hinttest::shippedText("ui/mainmenu.json"));
  for (const char* p : {"ui/city/btn_gold.png", "ui/skill/progress_ring.png"}) file(p, hinttest::shippedText(p));
  push("map", {{1, {{"mapId", core::Value(1)}, {"food", core::Value(7500)}}}});
  auto menu = app_->createView(worldmap::MainMenu::kViewName);
  root_->addChild(menu);
  for (int i = 0; i < 4; ++i) engine::Director::instance().step(0.05f);
  const engine::render::Image shot = shoot(made, "mainmenu.png");
  // The city button's green in the bottom row.
  engine::Node* city = app::ViewUtil::BoundNode(*menu, "btncity");
  ASSERT_NE(city, nullptr);
  const engine::Rect box = testsupport::worldBox(*city);
  // Dividing by 2 relies on the picture being half the screen's size; y is flipped as in the hint
  // test.
  const auto c =
      shot.at(static_cast<int>((box.minX() + 6) / 2), shot.height - 1 - static_cast<int>((box.minY() + 6) / 2));
  EXPECT_GT(c.g, c.r);
  menu->removeFromParent();
}

}  // namespace
