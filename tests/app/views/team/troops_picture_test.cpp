// The troops scene as a player sees it, entered headless on a sample
// player: the first team's page and the wall tab, where a defending stack
// of 500 with 500 dead draws grey.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/views/team/uihomesoldier.hpp"
#include "app/views/team/uiteam.hpp"
#include "app/views/team/uiteampage.hpp"
#include "app/views/team/uiwallpage.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "tests/app/views/team/troops_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/node_boxes.hpp"
#include "tests/support/pictures.hpp"

namespace {

using team::UITeam;

// Draws the real troops scene headless and judges it by sampled pixels as well as by node state.
// SetUp lays the sample player's records over the base fixture's data; both tests then make a GL
// screen, enter the scene through the app and take one picture with shoot(). pixel() turns a
// node's present position into a place in that picture, so nodes must not move between the shot
// and the sample. Without a GL context both tests skip.
class TroopsPicture : public troopstest::TroopsFixture {
 protected:
  void SetUp() override {
    TroopsFixture::SetUp();
    wire.serverClockAt(100000);
    playerLevel(12, 1000);
    heroRow(7, 31);
    heroRow(8, 32);
    // Tired until 101500 against a server clock of 100000 leaves 1500 to run, which is why the
    // first page must show lyTired.
    teamRow(1, 1, 7, 0, 100000 + 1500);
    teamRow(2, 2, 8, 0x100 | 5);
    sync("wararmy", {{1,
                      {core::Value(2), core::Value(501), core::Value(0), core::Value(100000 + 3700), core::Value(0),
                       core::Value("")}}});
    ownRow(1, 1101, 3, 2);
    ownRow(2, 2101, 1, 1);
    ownRow(3, 3101, 2, 0);
    stackRow(1, 1, 1, 1101, 3, 500);
    stackRow(2, 1, 2, 2101, 1, 320);
    reserveRow(11, 1101, 3, 1200);
    reserveRow(12, 3101, 2, 1950);
    reserveRow(13, 1101, 1, 80);
    // Overwrites office level 20, set by the base SetUp, with 14, whose row has tSoldierTmplLimit
    // = 3.
    troops(troopstest::Troops::kThreeKinds);  // slots 4 and 5 shut until levels 6 and 8
    // The wall defended at position 1 by team 1, all of its stack dead.
    sync("raid", {{1, {core::Value(40)}}});
    sync("dsArmy", {{40, {core::Value(501)}}});
    sync("dsArmyteam", {{1,
                         {core::Value(40), core::Value(1), core::Value(1), core::Value(31), core::Value(1),
                          core::Value(1), core::Value(0)}}});
    // Amount and deadAmt are the last two fields: 500 - 500 leaves the 0 that the wall test reads.
    sync("dsArmyteamsoldier", {{1,
                                {core::Value(1), core::Value(1), core::Value(1101), core::Value(3), core::Value(2),
                                 core::Value(500), core::Value(500)}}});
  }
  // Icons load in the background, so settle() has to come first; otherwise a sampled head might
  // not be drawn yet.
  engine::render::Image shoot(engine::render::testing::PictureScreen& made, const char* name) {
    settle();
    frames(40);
    return testsupport::shootPicture(made, name);
  }
  // Samples the centre of the node's box, scaled from the visible size to the image. World y grows
  // upwards and image rows grow downwards, hence the flip: with both sizes 1136 by 640, a centre
  // at (200, 100) reads column 200, row 640 - 1 - 100 = 539. A node outside the visible area has
  // no pixel here.
  static engine::render::Rgba pixel(const engine::render::Image& shot, engine::Node& node) {
    const engine::Size seen = engine::Director::instance().getVisibleSize();
    const engine::Rect box = testsupport::worldBox(node);
    const float x = (box.minX() + box.maxX()) / 2 * static_cast<float>(shot.width) / seen.width;
    const float y = (box.minY() + box.maxY()) / 2 * static_cast<float>(shot.height) / seen.height;
    return shot.at(static_cast<int>(x), shot.height - 1 - static_cast<int>(y));
  }
  UITeam* enter() {
    app_->enterScene(UITeam::kViewName);
    return shown<UITeam>();
  }
};

TEST_F(TroopsPicture, TheFirstTeamsPage) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  UITeam* troops = enter();
  ASSERT_NE(troops, nullptr);
  ASSERT_NE(troops->teamPage(), nullptr);
  const engine::render::Image shot = shoot(made, "troops_tab1.png");
  team::UITeamPage& page = *troops->teamPage();
  // A stack's head in colour, the fourth slot locked.
  const auto head = pixel(shot, *at(*page.slotWidget(1), "nodeIcon"));
  // Grey has nearly equal channels, so a blue lead of more than 40 cannot come from a head drawn
  // grey.
  EXPECT_GT(head.b, head.r + 40);
  EXPECT_TRUE(visible(at(page, "imgLock", 4)));
  EXPECT_TRUE(visible(at(page, "lyTired")));
  // Reserve tiles: the level tag above the icon, a sub-level right after it.
  int subLevels = 0;
  for (int place = 1; place <= 3; ++place) {
    SCOPED_TRACE(place);
    team::UIHomeSoldier* tile = page.reserveList()->nodeAt(place);
    ASSERT_NE(tile, nullptr);
    // The helper's result is counted rather than tied to a place, so the test does not depend on
    // the order of the three reserve tiles.
    if (testsupport::levelTagClear(*at(*tile, "bgContainer")->getChildByName("iconBg"), *at(*tile, "labelLv"),
                                   at(*tile, "lbSubLevel")))
      ++subLevels;
  }
  EXPECT_EQ(subLevels, 1) << "stack 12 is tagged 5 + 2";
}

TEST_F(TroopsPicture, TheWallTabWithADeadStackInGrey) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  UITeam* troops = enter();
  ASSERT_NE(troops, nullptr);
  troops->tabs()->ClickTabButton(dynamic_cast<engine::ui::Button*>(at(*troops, "btTab", 4)));
  ASSERT_NE(troops->wallPage(), nullptr);
  const engine::render::Image shot = shoot(made, "troops_tab4.png");
  team::UIWallNode* slot = troops->wallPage()->slot(1);
  ASSERT_NE(slot, nullptr);
  soldier::UITeamSoldier* dead = slot->stack(1);
  ASSERT_TRUE(visible(dead));
  EXPECT_EQ(textOf(at(*dead, "labelAmount")), "0");
  const auto head = pixel(shot, *at(*dead, "nodeIcon"));
  // Red and green may each differ from blue by up to 12, well under the lead of 40 that the other
  // test demands of a coloured head.
  EXPECT_NEAR(head.r, head.b, 12);
  EXPECT_NEAR(head.g, head.b, 12);
}

}  // namespace
