// The equipment texts, the details filler on a target view and the
// template tooltip.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/views/bag/equiptext.hpp"
#include "app/views/bag/hintequiptmpl.hpp"
#include "app/views/bag/uiequipinfo.hpp"
#include "app/views/base/hint/hintstring.hpp"
#include "tests/app/views/bag/reward_fixture.hpp"

namespace {

using bagtest::RewardFixture;
using core::Value;
using native::playerdata::SyncRow;

// Checks how equipment data becomes text and visible nodes: first the text helpers alone, then the
// details filler working on a separate target view, then the tooltip of a template. SetUp runs the
// base fixture first and then adds the bag fixtures to the search paths and a config for piece 8,
// which the set and tooltip tests use. In the filler tests target() puts a view on the scene,
// fill() hands it with a {dataId, tmplId} record to the filler, and the result is read from the
// nodes bound on the target, not from the filler.
class EquipInfoTest : public RewardFixture {
 protected:
  void SetUp() override {
    RewardFixture::SetUp();
    // Set after the base SetUp, which sets the paths without the bag fixtures and would otherwise
    // win.
    engine::FileUtils::instance().setSearchPaths({GAME_FIXTURES_DIR "/bag", GAME_SOURCE_DIR, GAME_SOURCE_DIR "/res"});
    app::registerHintViews();
    // A piece of set 1, which defines the tiers 2 and 4 only.
    files.set("config/equips/8",
              "{name = \"勇者之剑\", icon = 8, quality = 4, type = 1, star = 2, maxstar = 2, "
              "symp = 1, exAttr = 2, baseAttr = {{type = 1, param = 0, value = 40}}}");
  }
  // The scene holds the view as its child, so the plain references the tests take from *target()
  // stay valid once the returned Ref is gone.
  core::Ref<app::ViewBase> target() {
    const Value argv[] = {Value("ui/equipinfo_target")};
    auto t = app_->createView(app::UIEmptyView::kViewName, core::Args(argv, 1));
    scene_->addChild(t);
    return t;
  }
  // The default dataId 70 is the piece that the extra attribute rows of the details test refer to.
  // The view created here is not kept, because the tests look at the target passed as its first
  // argument.
  void fill(app::ViewBase& t, double tmplId, double dataId = 70) {
    const Value piece(core::Table::map({{Value("dataId"), Value(dataId)}, {Value("tmplId"), Value(tmplId)}}));
    const Value argv[] = {Value(core::Ref<core::HostObject>(&t)), piece};
    app_->createView(bag::UIEquipInfo::kViewName, core::Args(argv, 2));
  }
  // The node is used without a null check, so name and index must exist in the layout.
  static bool visible(engine::Node& t, const char* name, double i) {
    return app::ViewUtil::BoundNode(t, name, i)->isVisible();
  }
  static Value exRecord(double tmpl, double value) {
    return Value(core::Table::map({{Value("tmplId"), Value(tmpl)}, {Value("value"), Value(value)}}));
  }
};

TEST_F(EquipInfoTest, TierAndExtraAttributeTexts) {
  auto& items = mgr();
  // Template 31: attack in percent, at most 12.
  const std::string below = bag::exAttrText(items, exRecord(31, 11));
  // The colour switches at the maximum itself, not past it: 11 of 12 carries the green mark, 12 of
  // 12 the red one and no green.
  const std::string atMax = bag::exAttrText(items, exRecord(31, 12));
  EXPECT_NE(below.find(bag::kAmountGreen), std::string::npos);
  EXPECT_EQ(atMax.find(bag::kAmountGreen), std::string::npos);
  EXPECT_NE(atMax.find(bag::kAmountRed), std::string::npos) << "a roll at its maximum is red";
  EXPECT_EQ(bag::exAttrText(items, exRecord(9999, 1)), "");
  // A tier with a ready text shows it; else its attributes joined.
  const Value ready(core::Table::map({{Value("desc"), Value("全属性+5")}, {Value(1.0), Value(core::Table::make())}}));
  // The ready text wins although the table also holds an attribute at index 1.
  EXPECT_EQ(bag::tierText(items, ready), "全属性+5");
  auto attr = [](double type, double value) {
    return Value(
        core::Table::map({{Value("type"), Value(type)}, {Value("param"), Value(0)}, {Value("value"), Value(value)}}));
  };
  // This tier has no desc, so its text comes from the attributes at 1 and 2, joined in index order
  // by kTierComma.
  auto two = core::Table::make();
  two->set(Value(1), attr(1, 5));
  two->set(Value(2), attr(2, 3));
  const std::string joined = bag::tierText(items, Value(two));
  EXPECT_EQ(joined,
            items.GetEquipAttrTypeDescHtml(1, 0, 5)[0] + bag::kTierComma + items.GetEquipAttrTypeDescHtml(2, 0, 3)[0]);
}

TEST_F(EquipInfoTest, DetailsOfAPieceWithASetAndExtraAttributes) {
  app::ViewBase& setPiece = *target();
  // After the row id come the piece's dataId, the template and the value. Row 2 is given before
  // row 1, so the order of the lines shows that they are sorted. Row 3 belongs to piece 71 and
  // must not appear, which is what the hidden third line checks.
  sync("equipExAttr", {SyncRow{2, {Value(70), Value(31), Value(12), Value(0), Value(0), Value(0)}},
                       SyncRow{1, {Value(70), Value(31), Value(4), Value(0), Value(0), Value(0)}},
                       SyncRow{3, {Value(71), Value(31), Value(5), Value(0), Value(0), Value(0)}}});
  fill(setPiece, 501);
  EXPECT_EQ(text(setPiece, "lbName"), "铁剑");
  // Star 1 of 3: one lit, two grey.
  EXPECT_TRUE(visible(setPiece, "star", 1));
  // Lit and grey stars are separate nodes under one index, so both have to be checked for star 2.
  EXPECT_FALSE(visible(setPiece, "star", 2));
  EXPECT_TRUE(visible(setPiece, "starGray", 2));
  EXPECT_TRUE(visible(setPiece, "lbBaseAttr", 1));
  EXPECT_FALSE(visible(setPiece, "lbBaseAttr", 2));
  // 501 has no set.
  EXPECT_EQ(text(setPiece, "lbSympName"), "套装属性");
  EXPECT_TRUE(app::ViewUtil::BoundNode(setPiece, "lbSympEmpty")->isVisible());
  for (double i = 1; i <= 4; ++i) EXPECT_FALSE(visible(setPiece, "lbSympAttr", i));
  // The piece's two extra attributes in ascending dataId: 4, then 12 (red).
  EXPECT_TRUE(visible(setPiece, "lbExAttr", 1));
  EXPECT_TRUE(visible(setPiece, "lbExAttr", 2));
  EXPECT_FALSE(visible(setPiece, "lbExAttr", 3));
  EXPECT_NE(text(setPiece, "lbExAttr", 1).find(bag::kAmountGreen), std::string::npos);
  EXPECT_NE(text(setPiece, "lbExAttr", 2).find(bag::kAmountRed), std::string::npos);
  EXPECT_NE(text(setPiece, "lbExAttr", 2).find("(最大12)"), std::string::npos);
  // The lines are rich texts: the amounts are drawn in their colours.
  auto colours = [&](const char* list, double i) {
    std::vector<engine::Color3B> out;
    // A node that is not a rich text gives null here and an empty list, so the checks for an
    // expected colour fail instead of crashing.
    auto* rich = dynamic_cast<app::RichText*>(app::ViewUtil::BoundNode(setPiece, list, i));
    if (rich)
      for (const auto& e : rich->m_tElements) out.push_back(e->getColor());
    return out;
  };
  auto has = [](const std::vector<engine::Color3B>& cs, engine::Color3B c) {
    return std::find(cs.begin(), cs.end(), c) != cs.end();
  };
  const engine::Color3B green{0x28, 0xEE, 0x28}, red{0xFF, 0, 0};
  EXPECT_TRUE(has(colours("lbExAttr", 1), green));
  EXPECT_FALSE(has(colours("lbExAttr", 1), red));
  EXPECT_TRUE(has(colours("lbExAttr", 2), red)) << "a roll at its maximum";
  EXPECT_FALSE(has(colours("lbExAttr", 2), green));
  EXPECT_TRUE(has(colours("lbBaseAttr", 1), green)) << "a base attribute's amount";
  EXPECT_FALSE(app::ViewUtil::BoundNode(setPiece, "lbExAttrEmpty")->isVisible());
}

TEST_F(EquipInfoTest, SetTiersTwoAndFourFillTwoLines) {
  app::ViewBase& t = *target();
  // The config promises exAttr = 2, but no equipExAttr rows are synced here, so the extra
  // attribute part stays empty: the rows count, not the template.
  fill(t, 8);
  EXPECT_EQ(text(t, "lbSympName"), "勇者套装");
  EXPECT_FALSE(app::ViewUtil::BoundNode(t, "lbSympEmpty")->isVisible());
  std::vector<bool> shown;
  for (double i = 1; i <= 4; ++i) shown.push_back(visible(t, "lbSympAttr", i));
  EXPECT_EQ(shown, (std::vector<bool>{true, true, false, false}));
  // The line's own text holds the piece count, while its nested lbValue holds the tier's
  // attributes.
  EXPECT_EQ(text(*app::ViewUtil::BoundNode(t, "lbSympAttr", 1), "lbValue"), mgr().GetEquipAttrTypeDescHtml(1, 0, 5)[0]);
  auto line = [&](double i) { return text(t, "lbSympAttr", i); };
  EXPECT_EQ(line(1), "2件");
  EXPECT_EQ(line(2), "4件");
  EXPECT_NE(
      dynamic_cast<app::RichText*>(app::ViewUtil::BoundNode(*app::ViewUtil::BoundNode(t, "lbSympAttr", 1), "lbValue")),
      nullptr)
      << "the tier's amounts in colour";
  // Without extra attributes the empty label shows.
  EXPECT_TRUE(app::ViewUtil::BoundNode(t, "lbExAttrEmpty")->isVisible());
  // A refill of the same target keeps the formats and the measurements.
  const float y1 = app::ViewUtil::BoundNode(t, "lbSympAttr", 1)->getPosition().y;
  // The second fill starts from nodes that already hold text and positions. Taking the filled text
  // as the format, or the moved node as the base, would change "4件" or y1.
  fill(t, 8);
  EXPECT_EQ(line(2), "4件");
  EXPECT_EQ(app::ViewUtil::BoundNode(t, "lbSympAttr", 1)->getPosition().y, y1);
}

TEST_F(EquipInfoTest, TemplateTooltip) {
  struct Case {
    double tmpl;
    bool heading;
    const char* firstLine;
    bool symp;
  };
  // Piece 8 has exAttr = 2 and a set, so its line says 2 and ndSymp shows. Piece 501 gets one
  // random attribute and has no set.
  const Case cases[] = {{8, true, "随机2条", true}, {501, true, "随机1条", false}};
  for (const Case& c : cases) {
    const Value argv[] = {mgr().GetEquipTemplate(c.tmpl)};
    auto hint = app_->createView(bag::HintEquipTmpl::kViewName, core::Args(argv, 1));
    EXPECT_EQ(app::ViewUtil::BoundNode(*hint, "lbHaveExAttr")->isVisible(), c.heading);
    EXPECT_EQ(text(*hint, "lbExAttr", 1), c.firstLine);
    // The number of random attributes goes into the first line's text, so the second line is
    // hidden even for piece 8 with two.
    EXPECT_FALSE(app::ViewUtil::BoundNode(*hint, "lbExAttr", 2)->isVisible());
    EXPECT_EQ(app::ViewUtil::BoundNode(*hint, "ndSymp")->isVisible(), c.symp);
    EXPECT_FALSE(app::ViewUtil::BoundNode(*hint, "btRandExAttr")->isVisible());
    EXPECT_FALSE(app::ViewUtil::BoundNode(*hint, "btEquip")->isVisible());
  }
  // exAttr 0: no heading at all.
  Value plain = mgr().GetEquipTemplate(8);
  auto copy = core::Table::make();
  // A shallow copy is enough, since exAttr alone is replaced and the manager's own template stays
  // unchanged for later reads.
  plain.asTable().forEach([&](const Value& k, const Value& v) { copy->set(k, v); });
  copy->set(Value("exAttr"), Value(0));
  const Value argv[] = {Value(copy)};
  auto hint = app_->createView(bag::HintEquipTmpl::kViewName, core::Args(argv, 1));
  EXPECT_FALSE(app::ViewUtil::BoundNode(*hint, "lbHaveExAttr")->isVisible());
  EXPECT_FALSE(app::ViewUtil::BoundNode(*hint, "lbExAttr", 1)->isVisible());
}

}  // namespace
