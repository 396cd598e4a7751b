// The featured heroes as a player sees them: the list of the first row and
// the detail of its first hero. With GAME_KEEP_RECRUIT2_PICTURE naming a
// folder, the pictures are kept there.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/views/base/uiemptyview.hpp"
#include "app/views/tavern/uitavernexhibition.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "tests/app/views/tavern/tavern_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using core::Value;

class ExhibitionPicture : public taverntest::TavernFixture {
 protected:
  void keep(engine::render::testing::PictureScreen& made, const char* name) {
    made.scenes->renderFrame({0, 0, 0, 255});
    const std::string file = (std::filesystem::path(testsupport::tempDir()) / name).string();
    EXPECT_EQ(engine::render::saveScreenshot(*made.renderer, file), "");
    if (const char* folder = std::getenv("GAME_KEEP_RECRUIT2_PICTURE"))
      engine::render::saveScreenshot(*made.renderer, (std::filesystem::path(folder) / name).string());
  }
  std::vector<core::Ref<app::ViewBase>> views_;
  void TearDown() override {
    views_.clear();
    TavernFixture::TearDown();
  }
};

TEST_F(ExhibitionPicture, TheListAndTheDetail) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  app::registerUIEmptyView();
  heroviewtest::SkillStandIn::templates[35613] = heroviewtest::table({{"name", Value("烈焰")}, {"icon", Value(12)}});
  for (double id : {30011.0, 30031.0, 30051.0, 30091.0})
    heroviewtest::SkillStandIn::templates[id] = heroviewtest::table({{"name", Value("随机技")}, {"icon", Value(0)}});
  const Value a[] = {Value(scene_), Value(1)};
  views_.push_back(app_->createView(tavern::UITavernExhibition::kViewName, core::Args(a, 2)));
  frames(30);
  keep(made, "exhibition_list.png");

  auto entries = core::Table::make();
  entries->push(tavern::showEntry(true, 411, 1));
  entries->push(tavern::showEntry(true, 412, 2));
  const Value d[] = {Value(scene_), Value(entries), Value(1)};
  views_.push_back(app_->createView(tavern::UITavernExhibitionDetail::kViewName, core::Args(d, 3)));
  frames(30);
  keep(made, "exhibition_detail.png");
  testsupport::takeErrors();  // placeholder art: frames the tree does not hold
}

}  // namespace
