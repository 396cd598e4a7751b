// Drawing an item or piece into widgets, and the rich-text lines of an
// equipment attribute.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/models/item/itemmanager.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/director.hpp"
#include "engine/node.hpp"
#include "engine/ui/text.hpp"
#include "tests/app/models/item/item_fixture.hpp"

namespace {

using core::Value;
using itemtest::ItemFixture;

// Checks how the item manager draws a template into an icon and three texts, and how it words
// equipment attributes as rich text. The drawing tests use widgets attached to a running scene and
// read back what they hold afterwards. The wording tests need only the item fixture and compare
// whole lines, both from the direct method and from the by-name call that data uses.
class ItemInfoTest : public ItemFixture {
 protected:
  void SetUp() override {
    ItemFixture::SetUp();
    engine::assets::setPlaceholderArt(true);
    scene_ = engine::Node::create();
    engine::Director::instance().runWithScene(scene_);
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (auto* n : {icon.get(), static_cast<engine::Node*>(amount.get()), static_cast<engine::Node*>(name.get()),
                    static_cast<engine::Node*>(quality.get())})
      scene_->addChild(core::Ref<engine::Node>(n));
  }
  void TearDown() override {
    // The scene and director are let go before the base fixture drops the app.
    scene_ = nullptr;
    engine::Director::instance().reset();
    ItemFixture::TearDown();
  }

  core::Ref<engine::Node> icon = engine::Node::create();
  // The starting text "old" lets a test tell a widget that was left alone from one that was
  // written.
  core::Ref<engine::ui::Text> amount = engine::ui::Text::create("old");
  core::Ref<engine::ui::Text> name = engine::ui::Text::create("old");
  core::Ref<engine::ui::Text> quality = engine::ui::Text::create("q");

 private:
  core::Ref<engine::Node> scene_;
};

// Drops the alpha, since the quality colours are compared as three channels.
engine::Color3B rgb(engine::ui::Color4B c) { return {c.r, c.g, c.b}; }

TEST_F(ItemInfoTest, AnItemOrAPieceFillsEveryWidgetGiven) {
  struct Case {
    const char* what;
    double id;
    std::string icon, name;
    double quality;
  };
  // 1 is an item; 7 has only an equipment template.
  const std::vector<Case> cases = {{"item", 1, "icon/item/11.png", "矿石", 2},
                                   {"equipment only", 7, "icon/item/70.png", "长剑", 5}};
  // The same widgets serve both cases, so the second also shows that equipment replaces the icon,
  // name and colour left by the item.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mgr().SetItemInfo(c.id, Value(12), icon.get(), amount.get(), name.get(), quality.get());
    EXPECT_EQ(app::PortraitUtil::PortraitName(icon.get()).value_or("<none>"), c.icon);
    EXPECT_NE(app::PortraitUtil::PortraitSprite(icon.get()), nullptr) << "loaded before the call returned";
    EXPECT_EQ(amount->getString(), "12");
    EXPECT_EQ(name->getString(), c.name);
    EXPECT_EQ(rgb(quality->getTextColor()), app::QualityUtil::GetQualityColor(c.quality));
  }
}

TEST_F(ItemInfoTest, AbsentWidgetsAreSkippedAndAnUnknownIdIsLogged) {
  mgr().SetItemInfo(7, Value(3), nullptr, amount.get(), nullptr, nullptr);
  EXPECT_EQ(amount->getString(), "3");
  EXPECT_EQ(name->getString(), "old");

  // No template of either kind has id 99, so nothing is drawn: the amount keeps the "3" of the
  // call above and the icon gets no portrait.
  mgr().SetItemInfo(99, Value(5), icon.get(), amount.get(), name.get(), quality.get());
  // The data's id, not a fault of the client: information, no error road.
  EXPECT_TRUE(testsupport::loggedInfo("can't find item tmpl 99"));
  EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{});
  EXPECT_EQ(amount->getString(), "3");
  EXPECT_FALSE(app::PortraitUtil::PortraitName(icon.get()).has_value());
}

TEST_F(ItemFixture, AnAttributeReadsAsItsNameAndItsGain) {
  struct Case {
    // For an attribute, param 1 adds a percent sign, while 0 and 3 leave the plain number. For
    // type 10, param is the skill id and value its level: level 3 of skill 900 gives 3 * 10 = 30
    // points, and 3 * 100 = 300 magic from the fixture's level function.
    double type, param, value;
    std::vector<std::string> expected;
  };
  const std::string name = "<font color='#F7DF96'>", gain = "<font color='#28EE28'>", end = "</font>";
  const std::vector<Case> cases = {
      {2, 1, 10, {name + "防御" + end + gain + "+10%" + end}},
      {2, 0, 10, {name + "防御" + end + gain + "+10" + end}},
      {1, 3, 25, {name + "攻击" + end + gain + "+25" + end}},
      {3, 1, 2.5, {name + "魔法" + end + gain + "+2.5%" + end}},
      {4, 0, 100, {name + "兵力" + end + gain + "+100" + end}},
      // A skill: its line, then its description at that level.
      {10, 900, 3, {"圣光" + gain + "3级" + end, "治疗30点，魔力300"}},
      {10, 901, 3, {}},  // no such skill
      {5, 0, 10, {}},
      {0, 0, 10, {}},
      {1.5, 0, 10, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(mgr().GetEquipAttrTypeDescHtml(c.type, c.param, c.value), c.expected);
  }
  // The skill manager reports the skill it has no template of.
  EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{"can't find skill template id:901"});
}

// The shape of the result depends on the number of lines: one line comes as text, two as a table
// counted from 1, and none as nil.
TEST_F(ItemFixture, DataGetsOneAttributeTextOrTheSkillsTwo) {
  const Value defence[] = {Value(2), Value(0), Value(10)};
  EXPECT_TRUE(mgr().call("GetEquipAttrTypeDescHtml", core::Args(defence, 3)).isText());
  const Value skill[] = {Value(10), Value(900), Value(1)};
  const Value both = mgr().call("GetEquipAttrTypeDescHtml", core::Args(skill, 3));
  ASSERT_TRUE(both.isTable());
  EXPECT_EQ(both.asTable().get(2.0), Value("治疗10点，魔力100"));
  const Value other[] = {Value(6), Value(0), Value(10)};
  EXPECT_TRUE(mgr().call("GetEquipAttrTypeDescHtml", core::Args(other, 3)).isNil());
}

}  // namespace
