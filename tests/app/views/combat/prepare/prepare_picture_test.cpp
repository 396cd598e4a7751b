// The preparation dialogs as a player sees them, drawn off-screen: the
// one-team dialog with a cost the player cannot pay (in red) and the team
// picker over it, the several-team dialog barred by an empty team, and the
// castellan line-up against a garrison.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/registration.hpp"
#include "app/models/guide/registration.hpp"
#include "app/views/combat/prepare/uimultiprepare.hpp"
#include "app/views/combat/prepare/uipreparemanypeople.hpp"
#include "app/views/combat/prepare/uiteamselect.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/ui/text.hpp"
#include "tests/app/views/combat/prepare/prepare_fixture.hpp"
#include "tests/app/views/combat/prepare/war_tables.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/node_boxes.hpp"
#include "tests/support/pictures.hpp"

namespace {

using combatprepare::UISinglePrepare;
using combatprepare::UITeamSelect;

class PreparePicture : public preparetest::PrepareFixture {
 protected:
  // Team 11 has two kinds of soldiers, 320 and 180, so its power is 500 against the enemy's 400.
  // Team 12 is there to be offered by the picker.
  void SetUp() override {
    PrepareFixture::SetUp();
    ownRow(1, 1101, 1, 1);
    ownRow(2, 2101, 1, 1);
    team(11, 1, 320);
    // Stack 110 already belongs to this team through the helper above, so the second one takes
    // 111.
    stackRow(111, 11, 2, 2101, 1, 180);
    team(12, 2, 1500);
    preparetest::BattleTeamsStandIn::enemies[1201] = preparetest::enemyTeam(400, {300, 200, 100});
  }
  // The 40 frames give a dialog that has just opened time to come to rest, so the picture does not
  // catch it halfway.
  engine::render::Image shoot(engine::render::testing::PictureScreen& made, const char* name) {
    settle();
    frames(40);
    return testsupport::shootPicture(made, name);
  }
  // The first text below the node drawn in that colour, if any.
  static engine::ui::Text* textIn(engine::Node& n) {
    // Searches depth first, the node itself before its children, and takes the first text of
    // whatever colour. The colour is checked by the caller.
    if (auto* t = dynamic_cast<engine::ui::Text*>(&n)) return t;
    for (auto& c : n.getChildren())
      if (engine::ui::Text* t = textIn(*c)) return t;
    return nullptr;
  }
};

TEST_F(PreparePicture, TheOneTeamDialogWithARedCostAndThePickerOverIt) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  // Two costs are sent, but the one of amount 0 gets no entry, hence the single child expected
  // below.
  start({1201}, {{2, 500}, {3, 0}});
  UISinglePrepare* v = dialog<UISinglePrepare>();
  ASSERT_NE(v, nullptr);
  shoot(made, "single_prepare.png");
  engine::Node* costs = at(*v, "nodeCost");
  ASSERT_EQ(costs->getChildren().size(), 1u);
  engine::ui::Text* amount = textIn(*costs->getChildren()[0]);
  ASSERT_NE(amount, nullptr);
  // Full red with no green is the colour of a cost the player cannot pay, here 500 of type 2.
  EXPECT_EQ(amount->getTextColor().r, 0xFF);
  EXPECT_EQ(amount->getTextColor().g, 0x00);

  v->changeTeam();
  shoot(made, "team_select.png");
  UITeamSelect* picker = nullptr;
  // The picker is a child of the dialog and not of the scene, so the fixture's dialog lookup would
  // not find it.
  for (auto& c : v->getChildren())
    if ((picker = dynamic_cast<UITeamSelect*>(c.get()))) break;
  ASSERT_NE(picker, nullptr);
  // Of the two teams one is already in the dialog, which leaves one card.
  EXPECT_EQ(picker->cards().size(), 1u);
}

TEST_F(PreparePicture, TheSeveralTeamDialogWithTheReasonThatBarsEntering) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  team(13, 3, 0);
  preparetest::BattleTeamsStandIn::enemies[1202] = preparetest::enemyTeam(300, {150, 150});
  start({1201, 1202});
  combatprepare::UIMultiPrepare* v = dialog<combatprepare::UIMultiPrepare>();
  ASSERT_NE(v, nullptr);
  shoot(made, "multi_prepare.png");
  EXPECT_EQ(v->barReason(), 1);
  EXPECT_TRUE(visible(at(*v, "lbGray", 1)));
}

TEST_F(PreparePicture, TheCastellanLineUp) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  // The war map model's garrison of the city: two teams of 1201.
  guide::registerGuideModels();
  // The models have to be registered before the manager is asked for below, and its file reader
  // set before the dialog looks up the garrison.
  campaignmap::registerCampaignMapModels();
  preparetest::WarTables::garrison = {{77, {{1201, 2}}}};
  app_->manager<campaignmap::CampaignMapMgr>()->setFileReader(preparetest::WarTables::read);
  // Made directly and not through start, since this line-up is opened for a city, here 77, and not
  // by a message from the server.
  auto& v = make<combatprepare::UIPrepareManyPeople>(combatprepare::UIPrepareManyPeople::kViewName,
                                                     {core::Value(core::Ref<core::HostObject>(scene_.get())),
                                                      core::Value(), core::Value(77), core::Value(1), core::Value()});
  shoot(made, "prepare_many_people.png");
  // The garrison's two teams fill cards 1 and 2, so the third card stays empty.
  EXPECT_TRUE(visible(at(*v.card(false, 2), "node")));
  EXPECT_FALSE(visible(at(*v.card(false, 3), "node")));
}

}  // namespace
