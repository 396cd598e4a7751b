// The smithy as a player sees it: the forge page with a forging, an idle
// and a locked slot, and the reroll window with a pending roll.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/views/equip/uiequipmake.hpp"
#include "app/views/equip/uiequiprand.hpp"
#include "app/views/equip/uiequipshop.hpp"
#include "app/views/equip/uiequipshopupgrade.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "tests/app/views/equip/equip_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/node_boxes.hpp"
#include "tests/support/pictures.hpp"

namespace {

// Draws the smithy's windows with a real GL context and saves the frames as pictures; where no
// context can be made, a test skips. A test first fills the player's records through the fixture,
// then makes the view, so the view's first drawing already finds its data. shoot lets the view
// settle for 30 frames before the picture is taken. The forge page is then judged by colours read
// back from the picture through at, the other windows by the state of their nodes.
class EquipPicture : public equiptest::EquipFixture {
 protected:
  // The frame after a settling run, saved as name.
  engine::render::Image shoot(engine::render::testing::PictureScreen& made, const char* name) {
    frames(30);
    return testsupport::shootPicture(made, name);
  }
  // Reads the colour at the node's horizontal middle, 8 units above its lower edge, which keeps
  // clear of texts in the panel's centre. The position is scaled from the visible size to the
  // picture's pixels. Node heights grow upward while picture rows count from the top, hence the
  // flip: at a scale of 1 and a height of 640, a box starting at 100 is read in row 640 - 1 - 108
  // = 531.
  engine::render::Rgba at(const engine::render::Image& shot, engine::Node& node) {
    const engine::Size visible = engine::Director::instance().getVisibleSize();
    const engine::Rect box = testsupport::worldBox(node);
    const float x = (box.minX() + box.maxX()) / 2 * static_cast<float>(shot.width) / visible.width;
    const float y = (box.minY() + 8) * static_cast<float>(shot.height) / visible.height;
    return shot.at(static_cast<int>(x), shot.height - 1 - static_cast<int>(y));
  }
};

TEST_F(EquipPicture, TheForgePageWithForgingIdleAndLockedSlots) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  now_ = equiptest::kDay + 11 * 3600;
  // Two open slots: the forge below takes slot 1, slot 2 stays idle and slot 3 is locked, so one
  // picture holds the three states.
  player(2, 20, 5000);
  piece(1, 503, 0, now_ + 3 * 3600 + 125, 1);
  auto& shop = make<equip::UIEquipShop>(equip::UIEquipShop::kViewName);
  scene_->addChild(core::Ref<engine::Node>(&shop));
  const engine::render::Image shot = shoot(made, "forge.png");
  engine::Node* page = shop.page();
  ASSERT_NE(page, nullptr);
  // Each slot's panel has its own colour: forging brown, idle green, locked grey.
  const auto forging = at(shot, *app::ViewUtil::BoundNode(*app::ViewUtil::BoundNode(*page, "ndSlot", 1), "ndForging"));
  const auto idle = at(shot, *app::ViewUtil::BoundNode(*app::ViewUtil::BoundNode(*page, "ndSlot", 2), "ndIdle"));
  const auto locked = at(shot, *app::ViewUtil::BoundNode(*app::ViewUtil::BoundNode(*page, "ndSlot", 3), "ndLocked"));
  // The colours are compared by channel and with margins instead of exact values, so small drawing
  // differences do not fail the test.
  EXPECT_GT(forging.r, forging.b + 15);
  EXPECT_GT(idle.g, idle.r);
  EXPECT_NEAR(locked.r, locked.b, 8);
}

TEST_F(EquipPicture, TheRerollWindowWithAPendingRoll) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  player(2, 1000, 5000);
  piece(1, 504);
  // This attribute is locked, so its pending roll repeats the current template 1 and value 20; the
  // two unlocked ones below get another template or value.
  exAttr(11, 1, 1, 20, 1, 1, 20);
  exAttr(12, 1, 2, 30, 0, 2, 40);
  exAttr(13, 1, 4, 150, 0, 3, 6);
  auto f = core::Table::map({{core::Value("dataId"), core::Value(1)}});
  auto& r = make<equip::UIEquipRand>(equip::UIEquipRand::kViewName,
                                     {core::Value(scene_), core::Value(data().GetPlayerDataOne("equip", f.get()))});
  r.setPosition({engine::Director::instance().getVisibleSize().width / 2,
                 engine::Director::instance().getVisibleSize().height / 2});
  const engine::render::Image shot = shoot(made, "reroll.png");
  EXPECT_TRUE(visible(app::ViewUtil::BoundNode(r, "ndPending")));
  (void)shot;
}

TEST_F(EquipPicture, TheTierChoiceAndTheUpgradePage) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  smithLevel(2);
  player(2, 20, 5000);
  item(1, 401, 1);
  item(2, 402, 2);
  item(3, 101, 8);
  piece(10, 501, 7);
  auto& shop = make<equip::UIEquipShop>(equip::UIEquipShop::kViewName);
  scene_->addChild(core::Ref<engine::Node>(&shop));
  shop.tab()->ClickTabButton(dynamic_cast<engine::ui::Button*>(app::ViewUtil::BoundNode(shop, "btTab2")));
  auto* upgrade = dynamic_cast<equip::UIEquipShopUpgrade*>(shop.page());
  ASSERT_NE(upgrade, nullptr);
  upgrade->select(0);
  shoot(made, "upgrade.png");
  // The 2 passed here is not the tier: it goes out as the last number of the forge message. Tier 2
  // is chosen because the smithy level is 2.
  auto& choice = make<equip::UIEquipMake>(equip::UIEquipMake::kViewName, {core::Value(scene_), core::Value(2)});
  EXPECT_EQ(choice.selected(), 2);
  shoot(made, "choice.png");
}

}  // namespace
