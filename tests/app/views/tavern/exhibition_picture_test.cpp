// The featured heroes as a player sees them: the list of the first row and
// the detail of its first hero.

#include <gtest/gtest.h>

#include "app/views/base/uiemptyview.hpp"
#include "app/views/tavern/uitavernexhibition.hpp"
#include "tests/app/views/tavern/tavern_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace {

using core::Value;

// Opens the exhibition list and then the detail view over one scene, runs 30 frames after each and
// checks in a picture that the expected node was drawn. The list is photographed before the detail
// is made, so the detail cannot cover it. views_ keeps both windows alive through the test, and
// TearDown releases them before the base fixture takes down what they were built on.
class ExhibitionPicture : public taverntest::TavernFixture {
 protected:
  std::vector<core::Ref<app::ViewBase>> views_;
  void TearDown() override {
    views_.clear();
    TavernFixture::TearDown();
  }
};

TEST_F(ExhibitionPicture, TheListAndTheDetail) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  // Registered before the first window is created, so that the view can already be found by name.
  app::registerUIEmptyView();
  heroviewtest::SkillFiles::templates[35613] = heroviewtest::table({{"name", Value("烈焰")}, {"icon", Value(12)}});
  for (double id : {30011.0, 30031.0, 30051.0, 30091.0})
    heroviewtest::SkillFiles::templates[id] = heroviewtest::table({{"name", Value("随机技")}, {"icon", Value(0)}});
  // The second argument picks the row, counted from 1.
  const Value a[] = {Value(scene_), Value(1)};
  views_.push_back(app_->createView(tavern::UITavernExhibition::kViewName, core::Args(a, 2)));
  frames(30);
  const engine::render::Image list = testsupport::shootPicture(made, "exhibition_list.png");
  auto& shown = dynamic_cast<tavern::UITavernExhibition&>(*views_.back());
  ASSERT_NE(shown.cell(1), nullptr);
  EXPECT_TRUE(testsupport::drawnOver(list, *shown.cell(1))) << "the first featured hero";

  auto entries = core::Table::make();
  entries->push(tavern::showEntry(true, 411, 1));
  entries->push(tavern::showEntry(true, 412, 2));
  // Two entries are passed and the closing 1 selects the first, 411.
  const Value d[] = {Value(scene_), Value(entries), Value(1)};
  views_.push_back(app_->createView(tavern::UITavernExhibitionDetail::kViewName, core::Args(d, 3)));
  frames(30);
  const engine::render::Image detail = testsupport::shootPicture(made, "exhibition_detail.png");
  auto& info = dynamic_cast<tavern::UITavernExhibitionDetail&>(*views_.back());
  ASSERT_NE(info.info(), nullptr);
  EXPECT_TRUE(testsupport::drawnOver(detail, *info.info())) << "the first hero's detail";
  testsupport::takeErrors();  // placeholder art: frames the tree does not hold
}

}  // namespace
