// The bag's equipment details as the player sees them: a set piece with
// two extra attributes, one at its top roll, drawn headless and kept.

#include <gtest/gtest.h>

#include "app/views/bag/hintequiptmpl.hpp"
#include "app/views/bag/uiequipinfo.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "tests/app/views/bag/picture_fixture.hpp"
#include "tests/support/node_boxes.hpp"

namespace {

using core::Value;
using native::playerdata::SyncRow;

class EquipInfoPicture : public bagtest::RewardPicture {};

TEST_F(EquipInfoPicture, ASetPieceWithATopRoll) {
  if (!startPicture({34, 36, 46})) GTEST_SKIP() << "no GL context: " << error();
  files.set("config/equips/8",
            "{name = \"勇者之剑\", icon = 8, quality = 4, type = 1, star = 2, maxstar = 3, "
            "symp = 1, exAttr = 2, baseAttr = {{type = 1, param = 0, value = 40}, {type = 2, param = 1, value = 6}}}");
  sync("equipExAttr", {SyncRow{1, {Value(70), Value(31), Value(4), Value(0), Value(0), Value(0)}},
                       SyncRow{2, {Value(70), Value(31), Value(12), Value(0), Value(0), Value(0)}}});
  const Value layout[] = {Value("ui/bag/bag_equip")};
  auto panel = app_->createView(app::UIEmptyView::kViewName, core::Args(layout, 1));
  panel->setPosition(visible().width / 2 - 220, visible().height / 2 - 220);
  scene_->addChild(panel);
  const Value piece(core::Table::map({{Value("dataId"), Value(70)}, {Value("tmplId"), Value(8)}}));
  const Value argv[] = {Value(core::Ref<core::HostObject>(panel.get())), piece};
  app_->createView(bag::UIEquipInfo::kViewName, core::Args(argv, 2));
  step(0.2f);

  shoot("bag_equip_info.png");

  const engine::Color3B green{0x28, 0xEE, 0x28}, red{0xFF, 0, 0};
  auto line = [&](const char* name, double i) { return app::ViewUtil::BoundNode(*panel, name, i); };
  ASSERT_TRUE(line("lbExAttr", 1) && line("lbExAttr", 2) && line("lbBaseAttr", 1));
  EXPECT_GT(count(*line("lbBaseAttr", 1), green), 10) << "a base attribute's amount in green";
  EXPECT_GT(count(*line("lbExAttr", 1), green), 10);
  EXPECT_EQ(count(*line("lbExAttr", 1), red), 0);
  EXPECT_GT(count(*line("lbExAttr", 2), red), 3) << "the top roll in red";
  // The set's lines and the extra attributes stay inside the panel.
  const engine::Rect area(panel->getPosition().x, panel->getPosition().y, 440, 440);
  for (const char* list : {"lbExAttr", "lbSympAttr"})
    for (double i = 1; i <= 2; ++i)
      EXPECT_TRUE(testsupport::insideWithMargin(testsupport::worldBox(*line(list, i)), area, 0)) << list << i;
}

// The template tooltip of a set piece over the scene: its lines inside the
// panel, the tiers' amounts in green.
TEST_F(EquipInfoPicture, TheTemplateTooltipOfASetPiece) {
  if (!startPicture({70, 110, 80})) GTEST_SKIP() << "no GL context: " << error();
  files.set("config/equips/8",
            "{name = \"勇者之剑\", icon = 8, quality = 4, type = 1, star = 2, maxstar = 3, "
            "symp = 1, exAttr = 2, baseAttr = {{type = 1, param = 0, value = 40}}}");
  const Value argv[] = {mgr().GetEquipTemplate(8)};
  auto view = app_->createView(bag::HintEquipTmpl::kViewName, core::Args(argv, 1));
  auto& hint = dynamic_cast<app::HintBase&>(*view);
  hint.ShowHint({visible().width / 2, visible().height / 2 - 150}, app::HintBase::UP);
  step(0.5f);
  shoot("bag_hint_equip_tmpl.png");

  const engine::Rect panel = testsupport::worldBox(*hint.m_panelHint);
  EXPECT_TRUE(testsupport::insideWithMargin(panel, engine::Rect(0, 0, visible().width, visible().height), 0));
  const engine::Color3B green{0x28, 0xEE, 0x28};
  for (double i = 1; i <= 2; ++i) {
    engine::Node* tier = app::ViewUtil::BoundNode(*app::ViewUtil::BoundNode(hint, "lbSympAttr", i), "lbValue");
    ASSERT_NE(tier, nullptr);
    EXPECT_TRUE(testsupport::insideWithMargin(testsupport::worldBox(*tier), panel, 0)) << i;
    EXPECT_GT(count(*tier, green), 3) << "tier " << i;
  }
}

}  // namespace
