// The troops steps of the shipped guides on the real troops screen: the
// second team's tab while it is not selected, then its page's empty hero
// portrait, then the auto-deploy button (or, in the training guides, the
// close button once team 2 has soldiers), each hole over its real control;
// and a picture of a troops step.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/controls/common/recordfamily.hpp"
#include "app/models/guide/guidematch.hpp"
#include "app/views/guide/datamodules.hpp"
#include "app/views/guide/registration.hpp"
#include "app/views/guide/uiguidetask.hpp"
#include "app/views/team/uiteam.hpp"
#include "app/views/team/uiteamcreate.hpp"
#include "app/views/team/uiteampage.hpp"
#include "engine/render/screenshot.hpp"
#include "tests/app/views/team/troops_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/integration/guides_hole.hpp"
#include "tests/support/pictures.hpp"

namespace {

using team::UITeam;

class TroopsGuides : public troopstest::TroopsFixture {
 protected:
  void SetUp() override {
    TroopsFixture::SetUp();
    guide::defineGuideDataModules();
    guide::registerGuideViews();
    playerLevel(12, 1000);
    heroRow(7, 31);
    heroRow(8, 32);
    teamRow(1, 1, 7);
    stackRow(1, 1, 1, 1101, 3, 500);
    ownRow(1, 1101, 3, 2);
    reserveRow(11, 1101, 3, 1200);
  }
  UITeam& enter(bool secondTab) {
    app_->enterScene(UITeam::kViewName);
    UITeam* troops = shown<UITeam>();
    EXPECT_NE(troops, nullptr);
    if (secondTab) troops->tabs()->ClickTabButton(dynamic_cast<engine::ui::Button*>(at(*troops, "btTab", 2)));
    settle();
    return *troops;
  }
  // The step of the file's "team.uiteam" entry the screen shows, 0 for none.
  int step(double guideId) { return match_.step(guideId, *engine::Director::instance().getRunningScene()); }
  guidestest::FileMatch match_;
};

TEST_F(TroopsGuides, TheHandMovesFromTheTabToThePortraitToTheButton) {
  enum class Team2 { None, Empty, Manned };
  struct Case {
    const char* what;
    double guide;
    bool secondTab;
    Team2 team;
    int step;
    const char* control;  // the control under the hole, of the screen or (onPage) of the team page
    double index;         // its element, 0 for a single node
    bool onPage;
  };
  const Case cases[] = {
      {"first tab shows", 50106, false, Team2::None, 1, "btTab", 2, false},
      {"tab 2, no team 2", 50106, true, Team2::None, 2, "nodeHero", 0, true},
      {"team 2 without soldiers", 50106, true, Team2::Empty, 3, "btnOpt", 2, true},
      {"team 2 with soldiers", 50106, true, Team2::Manned, 0, nullptr, 0, false},
      {"first tab shows", 50107, false, Team2::Manned, 1, "btTab", 2, false},
      {"tab 2, no team 2", 50107, true, Team2::None, 2, "nodeHero", 0, true},
      {"team 2 with soldiers: close", 50107, true, Team2::Manned, 3, "btClose", 0, false},
      {"team 2 without soldiers", 50107, true, Team2::Empty, 4, "btnOpt", 2, true},
      {"the same steps in 50215", 50215, true, Team2::Manned, 3, "btClose", 0, false},
      {"the same steps in 50215", 50215, true, Team2::Empty, 4, "btnOpt", 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.guide)) + ": " + c.what);
    if (c.team != Team2::None) {
      teamRow(2, 2, 8);
      if (c.team == Team2::Manned) stackRow(2, 2, 1, 1101, 3, 100);
    }
    UITeam& troops = enter(c.secondTab);
    EXPECT_EQ(step(c.guide), c.step);
    if (c.control && match_.matched) {
      engine::Node& owner = c.onPage ? static_cast<engine::Node&>(*troops.teamPage()) : troops;
      engine::Node* control = c.index > 0 ? at(owner, c.control, c.index) : at(owner, c.control);
      ASSERT_NE(control, nullptr);
      EXPECT_TRUE(guidestest::holeCovers(*match_.matched, *control)) << c.control;
    }
    frames(2);
    drop("teamsoldier", 2);
    drop("team", 2);
  }
}

TEST_F(TroopsGuides, PictureOfTheAutoDeployStep) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  teamRow(2, 2, 8);
  UITeam& troops = enter(true);
  ASSERT_EQ(step(50106), 3);
  const core::Value args[] = {match_.matched->info, core::Value(match_.matched->view)};
  core::Ref<app::ViewBase> pointer = app_->createView(guide::UIGuideTask::kViewName, core::Args(args, 2));
  settle();
  frames(30);
  const engine::render::Image shot = testsupport::shootPicture(made, "guide_troops_autodeploy.png");
  engine::Node* button = at(*troops.teamPage(), "btnOpt", 2);
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(testsupport::drawnOver(shot, *at(*pointer, "imgHand")));
  // Dark round the hole, the button itself undimmed.
  EXPECT_TRUE(guidestest::brighterThanMask(shot, *button, 700, 420));
}

}  // namespace

namespace {

TEST_F(TroopsGuides, TeamCreationPointsAtTheFirstHeroThenTheConfirmButton) {
  auto& create =
      make<team::UITeamCreate>(team::UITeamCreate::kViewName, {core::Value(scene_), core::Value(), core::Value(2)});
  scene_->addChild(core::Ref<engine::Node>(&create));
  frames(2);
  settle();
  ASSERT_EQ(step(50106), 1);
  const std::vector<engine::Node*> cells = guidestest::leftToRight<team::UITeamCreateNode>(create);
  ASSERT_FALSE(cells.empty());
  engine::Node* first = cells.front();
  EXPECT_TRUE(guidestest::holeCovers(*match_.matched, *first));
  create.choose(core::Value(data().GetPlayerData("hero", 8)));
  frames(2);
  ASSERT_EQ(step(50106), 2);
  EXPECT_TRUE(guidestest::holeCovers(*match_.matched, *at(create, "btSure")));
}

}  // namespace
