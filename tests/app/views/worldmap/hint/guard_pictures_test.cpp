// The monster hint, the outpost's opening popup and the older preparation
// panel as a player sees them, drawn headless at the design size.

#include <gtest/gtest.h>

#include <string>

#include "app/models/cost/registration.hpp"
#include "app/models/drop/registration.hpp"
#include "app/models/item/registration.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/worldmap/hint/hintmonster.hpp"
#include "app/views/worldmap/hint/hintoutpost.hpp"
#include "app/views/worldmap/hint/uipreparecombat.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "tests/app/views/worldmap/hint/hint_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/node_boxes.hpp"
#include "tests/support/pictures.hpp"

namespace {

class GuardPictures : public hinttest::HintFixture {
 protected:
  void SetUp() override {
    HintFixture::SetUp();
    // The shipped layouts are put in place before a view is created, so the pictures show the real
    // arrangement and not a reduced one made for tests.
    for (const char* l :
         {"ui/worldmap/hint_monster.json", "ui/worldmap/map_outpost_open.json", "ui/uipreparecombat.json"})
      file(std::string("res/") + l, hinttest::shippedText(l));
    for (const char* s :
         {"spritesheets/common.plist", "spritesheets/common.png", "spritesheets/mainmenu.plist",
          "spritesheets/mainmenu.png", "spritesheets/uipreparecombat.plist", "spritesheets/uipreparecombat.png"})
      file(s, hinttest::shippedText(s));
    // Item 101 is the one the monster's last drop entry refers to; its record comes from the
    // source config.
    for (const char* f : {"config/item/101", "config/itemsource/source"}) file(f, worldmaptest::sourceFile(f));
    cost::registerCostModels();
    item::registerItemModels();
    drop::registerDropModels();
    monster(901, {{"level", core::Value(12)}, {"team1", core::Value(5)}, {"team3", core::Value(7)}});
    // Record 300 is tied to the monster building below through its param.
    file("config/worldmap/mapmonsterlimit/300", "{countLimit = 3}");
    // Five drop entries and a long description make the hint tall, which gives the check against
    // the screen's upper and lower edges something to catch. The last entry also has a random
    // amount.
    building(1010001, "monster",
             "name = \"山贼\", enemyDesc = \"盘踞山口的山贼，劫掠过往商队。\", monsterId = 901, param = 300, "
             "firstDropList = {{type = 1, param = 2, amount = 1000}, {type = 1, param = 3, amount = 800}, "
             "{type = 1, param = 4, amount = 600}, {type = 1, param = 5, amount = 400}, "
             "{type = 4, param = 101, amount = 2, randamount = 3}}");
    building(1059001, "outpost", "param = 1");
    // The two costs are 500 and 90000. The player pushed below has 800 coin and 10 wood, so the
    // second cost is beyond either balance and the popup is drawn with a price that cannot be met.
    file("config/worldmap/outpost/1",
         "{openDesc = \"交出买路钱便可通过\", btnDesc = \"开启\", cost = {{type = 1, param = 2, value = 500}, {type = "
         "1, "
         "param = 3, value = 90000}}}");
    push("player", {{501, {{"playerId", core::Value(501)}, {"coin", core::Value(800)}, {"wood", core::Value(10)}}}});
  }
  // Both tests shoot through this helper, so their pictures share the same colour argument and can
  // be compared.
  engine::render::Image shoot(engine::render::testing::PictureScreen& made, const std::string& name) {
    return testsupport::shootPicture(made, name, {40, 70, 50, 255});
  }
};

TEST_F(GuardPictures, MonsterHint) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  // The frame size is set before the view is created, so that its layout is worked out for the
  // size being drawn.
  engine::Director::instance().setFrameSize({1136, 640});
  const core::Value a[] = {core::Value(1010001), core::Value()};
  // The array must match the count given with it. The returned handle has to stay in scope while h
  // is used, since h is just a reference to the same view.
  auto v = app_->createView(worldmap::HintMonster::kViewName, core::Args(a, 2));
  auto& h = dynamic_cast<app::HintBase&>(*v);
  h.ShowHint({300, 320}, app::HintBase::RIGHT);
  // Twenty steps of 0.05 s let one second pass, so the shot is taken after the opening and not in
  // the middle of it.
  for (int i = 0; i < 20; ++i) engine::Director::instance().step(0.05f);
  const engine::render::Image shot = shoot(made, "hint_monster.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *h.m_panelHint));
  const engine::Rect panel = testsupport::worldBox(*h.m_panelHint);
  const engine::Size seen = engine::Director::instance().getVisibleSize();
  // Only the vertical extent is compared with the visible area; the horizontal place follows from
  // the point and side given to ShowHint.
  EXPECT_GE(panel.minY(), 0);
  EXPECT_LE(panel.maxY(), seen.height);
  app::HintBase::CloseHint();
}

TEST_F(GuardPictures, OpeningPopupAndPreparationPanel) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  engine::Director::instance().setFrameSize({1136, 640});
  const core::Value a[] = {core::Value(core::Ref<engine::Node>(root_.get())), core::Value(1059001)};
  auto popup = app_->createView(worldmap::UIOutpost::kViewName, core::Args(a, 2));
  for (int i = 0; i < 20; ++i) engine::Director::instance().step(0.05f);
  const engine::render::Image shot = shoot(made, "outpost_open.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *app::ViewUtil::BoundNode(*popup, "btnOpen")));
  // The popup is closed and given a second of frames to go before the panel is made, so that it
  // does not lie over the second picture.
  app::SecondaryView::CloseSecondaryView(root_.get(), popup.get());
  for (int i = 0; i < 20; ++i) engine::Director::instance().step(0.05f);

  // The enemy team is tied to the building below by monsterId 5001. Both its entries use soldier
  // kind 7, with a large and a small count.
  file("config/combatteam/5001", "{tmplid = 5001, soldiers = {{tmplId = 7, count = 1500}, {tmplId = 7, count = 80}}}");
  building(1051001, "outpost", "monsterId = 5001");
  push("team", {{701, {{"pos", core::Value(1)}}}});
  // The soldiers belong to team 701 through teamId, so the team has to be filed as well. The
  // amount of 2500000 shows how the panel copes with a long figure.
  push("teamsoldier", {{711,
                        {{"teamId", core::Value(701)},
                         {"pos", core::Value(1)},
                         {"tmplId", core::Value(7)},
                         {"amount", core::Value(2500000)}}}});
  // This panel takes the template itself and not a building id, so the building must be filed
  // before the manager is asked for it.
  const core::Value b[] = {app_->manager<worldmap::BuildingManager>()->GetBuildingTmpl(1051001), core::Value(""),
                           core::Value(core::Ref<engine::Node>(root_.get()))};
  auto panel = app_->createView(worldmap::UIPrepareCombat::kViewName, core::Args(b, 3));
  for (int i = 0; i < 20; ++i) engine::Director::instance().step(0.05f);
  // The cast to the concrete class is needed to reach boundNode, through which the combat button
  // is found by its member name.
  auto& p = dynamic_cast<worldmap::UIPrepareCombat&>(*panel);
  const engine::render::Image prepared = shoot(made, "preparecombat.png");
  EXPECT_TRUE(testsupport::drawnOver(prepared, *p.boundNode("m_btnCombat")));
}

}  // namespace
