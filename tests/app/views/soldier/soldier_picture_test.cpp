// The soldier screens as a player sees them: the list on its all tab and
// an owned kind's scene.

#include <gtest/gtest.h>

#include <functional>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/views/soldier/uisoldierreset.hpp"
#include "app/views/soldier/uisoldierupgrade.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "tests/app/views/soldier/soldierviews_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/node_boxes.hpp"
#include "tests/support/pictures.hpp"

namespace {

// Opens the soldier list, an owned kind's scene and its popups on a drawing screen, and saves a
// picture of each. Each test first makes the screen, skipping when there is no GL context, and
// then calls openList, which writes the records and enters the list. Scenes are reached by
// touching a cell, as a player would. shoot runs the frames that let a screen settle, so checks on
// pixels and node boxes come after it.
class SoldierPicture : public soldierviewtest::SoldierViewsFixture {
 protected:
  // The base SetUp has to run first, because it provides the config of kind 1101 that is edited
  // here.
  void SetUp() override {
    SoldierViewsFixture::SetUp();
    // Star skills for the shown kind: one reached, one waiting for a star.
    std::string& kind = files_["config/soldiers/1101"];
    const std::string base = "skills = {[-1] = {skId = 100}}";
    // Swaps the skill table inside the config text. The base text must be there: if it were not
    // found, replace would throw. Skill 103 has no condition, while 102 asks for soldier 2101 at
    // star 2.
    kind.replace(kind.find(base), base.size(),
                 "skills = {[-1] = {skId = 100}, [1] = {skId = 103}, [5] = {skId = 102, condition = {{soldier = 2101, "
                 "star = 2}}}}");
    files_["config/skills/103"] =
        "{id = 103, type = 1, name = \"突击\", icon = 103, desc = \"首回合攻击提高${lv*20}%\", quality = 1}";
    // This description carries colour markup around its computed value and is the longer of the
    // two, so the picture also shows how such text is laid out.
    files_["config/skills/102"] =
        "{id = 102, type = 1, name = \"铁壁\", icon = 102, desc = \"受到的伤害降低<font "
        "color='#3cff3c'>${lv*10}%</font>，"
        "相邻友军同样受益\", quality = 1}";
    // Two clearly different colours tell the skill icons apart in the picture.
    picture("icon/skill/103.png", 64, {220, 120, 40, 255});
    picture("icon/skill/102.png", 64, {60, 140, 220, 255});
  }
  // The frame after a settling run, saved as name.
  engine::render::Image shoot(engine::render::testing::PictureScreen& made, const char* name) {
    frames(40);
    return testsupport::shootPicture(made, name);
  }
  // Reads the colour at the centre of a node. The centre is scaled from screen units to image
  // pixels, and y is turned over because nodes count from the bottom and image rows from the top:
  // in a 640-high image at scale 1, y = 100 is row 640 - 1 - 100 = 539. The node's centre has to
  // be on the screen, or the position falls outside the image.
  engine::render::Rgba pixel(const engine::render::Image& shot, engine::Node& node) {
    const engine::Size seen = engine::Director::instance().getVisibleSize();
    const engine::Rect box = testsupport::worldBox(node);
    const float x = (box.minX() + box.maxX()) / 2 * static_cast<float>(shot.width) / seen.width;
    const float y = (box.minY() + box.maxY()) / 2 * static_cast<float>(shot.height) / seen.height;
    return shot.at(static_cast<int>(x), shot.height - 1 - static_cast<int>(y));
  }
  // Two owned kinds (one new), reserves and the rare kind's unlock items,
  // and the list entered.
  soldier::UISoldierList* openList() {
    // The records are written before the list is entered, so it opens with them in place.
    soldierRow(1, 1101, 2, 3);
    soldierRow(2, 2101, 1, 0, 1);
    reserveRow(11, 1101, 2, 120);
    itemRow(1, 9003, 2);
    app_->enterScene(soldier::UISoldierList::kViewName);
    // The result can be null when the list did not come up, so callers check it before use.
    return shown<soldier::UISoldierList>();
  }
};

TEST_F(SoldierPicture, TheListOnTheAllTab) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  soldier::UISoldierList* list = openList();
  ASSERT_NE(list, nullptr);
  // The cells are read after the shot, once the list has settled, and their boxes then match what
  // was drawn.
  const engine::render::Image shot = shoot(made, "soldierlist.png");
  soldier::UITinySoldier* owned = list->cellAt(0);
  soldier::UITinySoldier* locked = list->cellAt(2);
  ASSERT_NE(owned, nullptr);
  ASSERT_NE(locked, nullptr);
  // An owned kind's head in colour, a kind not owned greyed.
  const auto head = pixel(shot, *at(*owned, "iconNode"));
  const auto grey = pixel(shot, *at(*locked, "iconNode"));
  // The icon is plainly blue in colour, with blue more than 40 above red; greyed, the two channels
  // come within 12 of each other.
  EXPECT_GT(head.b, head.r + 40);
  EXPECT_NEAR(grey.r, grey.b, 12);
  // A sub-level follows its level tag instead of lying over it.
  int subLevels = 0;
  for (soldier::UITinySoldier* cell : {owned, list->cellAt(1)}) {
    ASSERT_NE(cell, nullptr);
    engine::Node* sub = at(*cell, "lbSubLevel");
    // A cell without a sub-level hides the label, and a hidden label's place says nothing about
    // the layout.
    if (!visible(sub)) continue;
    ++subLevels;
    const engine::Rect level = testsupport::worldBox(*at(*cell, "soldierLevel"));
    const engine::Rect plus = testsupport::worldBox(*sub);
    EXPECT_TRUE(testsupport::apart(plus, level));
    EXPECT_NEAR(plus.minX(), level.maxX(), 0.5) << "right after the level";
  }
  // Makes sure the loop really compared a label; with every sub-level hidden the checks above
  // would pass without testing anything.
  EXPECT_EQ(subLevels, 1);
}

TEST_F(SoldierPicture, AnOwnedKindsScene) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  soldier::UISoldierList* list = openList();
  ASSERT_NE(list, nullptr);
  // Lets the list finish entering before a cell is touched.
  frames(30);
  list->cellAt(0)->touch();
  auto* scene = shown<soldier::UISoldier>();
  ASSERT_NE(scene, nullptr);
  // The picture is only saved, but the frames run by shoot also settle the scene before the
  // buttons are checked.
  shoot(made, "soldierscene.png");
  EXPECT_TRUE(visible(at(*scene->mainView(), "btnUpLv")));
  EXPECT_TRUE(visible(at(*scene, "btBack")));
}

// The kind with a sub-level: it follows the level beside the name, and the
// effect tabs stand whole above their list.
TEST_F(SoldierPicture, AKindsSceneWithASubLevelAndTheEffectTabs) {
  // A screen of set size, 1136 by 640, for the layout checks on the level and the tabs.
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  soldier::UISoldierList* list = openList();
  ASSERT_NE(list, nullptr);
  frames(30);
  // Looks for the cell that shows a sub-level instead of relying on its position in the list.
  soldier::UITinySoldier* tagged = nullptr;
  for (soldier::UITinySoldier* cell : {list->cellAt(0), list->cellAt(1)})
    if (cell && visible(at(*cell, "lbSubLevel"))) tagged = cell;
  ASSERT_NE(tagged, nullptr);
  tagged->touch();
  auto* scene = shown<soldier::UISoldier>();
  ASSERT_NE(scene, nullptr);
  shoot(made, "soldierscene_sublevel.png");
  engine::Node& main = *scene->mainView();
  engine::Node* sub = at(main, "lbSubLevel");
  // The label has to be visible first, or its distance from the level would prove nothing.
  ASSERT_TRUE(visible(sub));
  const engine::Rect level = testsupport::worldBox(*at(main, "labelNameLv"));
  const engine::Rect plus = testsupport::worldBox(*sub);
  EXPECT_TRUE(testsupport::apart(plus, level));
  EXPECT_NEAR(plus.minX(), level.maxX(), 0.5) << "right after the level";
  // Neither of the two tabs may overlap the table's box, where the list would cover part of it.
  const engine::Rect table = testsupport::worldBox(*at(main, "lyTableview"));
  for (int i = 1; i <= 2; ++i)
    EXPECT_TRUE(testsupport::apart(testsupport::worldBox(*at(main, "effectTab", i)), table)) << i;
}

// The popups an owned kind opens, each over the scene: level-up, star-up,
// reset and the level effect.
TEST_F(SoldierPicture, TheUpgradePopupsAndTheEffect) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  // The level-up, star-up and reset presses open windows of these views, so they are registered
  // before any press.
  soldier::registerUISoldierUpgrade();
  soldier::registerUISoldierReset();
  // A stub is enough for the level-up sound, since only the pictures matter here.
  write("audio/sound/base/lvup.mp3", "ID3");
  write("config/item/9002", "{id = 9002, type = 1, name = \"星魂\", quality = 3, icon = 9002}");
  picture("icon/item/9002.png", 32, {160, 60, 200, 255});
  soldier::UISoldierList* list = openList();
  ASSERT_NE(list, nullptr);
  list->cellAt(0)->touch();
  auto* scene = shown<soldier::UISoldier>();
  ASSERT_NE(scene, nullptr);
  // The popups are opened from this one main view, so the scene has to stay alive through all the
  // shots.
  soldier::UISoldierMain& m = *scene->mainView();
  struct Shot {
    std::function<void()> open;
    const char* file;
  } shots[] = {
      {[&] { m.pressUpLv(); }, "soldieruplv.png"},
      {[&] { m.pressUpStar(); }, "soldierupstar.png"},
      {[&] {
         soldierviewtest::GuideStandIn::open = {soldier::UISoldierMain::kFuncSoldierReset};
         m.pressReset();
       },
       "soldierreset.png"},
      {[&] { soldier::UISoldierUpEffect::Show(*app_, 1, soldier::UISoldierUpEffect::LEVEL); }, "soldiereffect.png"},
  };
  // The soldier scene's own content is its first child and the popups come after it, so the
  // clean-up below takes children from the back until one is left.
  engine::Node* running = engine::Director::instance().getRunningScene();
  for (const Shot& s : shots) {
    s.open();
    frames(30);
    shoot(made, s.file);
    // Back to the scene alone for the next one.
    while (running->getChildren().size() > 1) running->getChildren().back()->removeFromParent();
    // The popups were taken off the scene directly instead of being closed, so the state shared by
    // secondary views is reset by hand before the next one opens.
    app::SecondaryView::Reset();
  }
}

}  // namespace
