// Drawing rewards into widgets: icon, amount and its visibility, name and
// quality by root type; small entries and rows reuse their nodes.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "core/format.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/director.hpp"
#include "engine/ui/text.hpp"
#include "tests/app/models/drop/drop_fixture.hpp"

namespace {

using core::Value;
using drop::Drop;
using droptest::DropFixture;

// Puts the four widgets into a running scene on top of the drop app. Icon and quality keep their
// state from one draw to the next within a test, which the soul gem test depends on.
class DropDrawTest : public DropFixture {
 protected:
  void SetUp() override {
    DropFixture::SetUp();
    engine::assets::setPlaceholderArt(true);
    scene_ = engine::Node::create();
    engine::Director::instance().runWithScene(scene_);
    // The casts give the list a single element type, as icon is a Node and the other three are
    // Texts.
    for (engine::Node* n : {icon.get(), static_cast<engine::Node*>(amount.get()),
                            static_cast<engine::Node*>(name.get()), static_cast<engine::Node*>(quality.get())})
      scene_->addChild(core::Ref<engine::Node>(n));
  }
  void TearDown() override {
    // The scene is let go and the director reset before the base class takes the app down.
    scene_ = nullptr;
    engine::Director::instance().reset();
    DropFixture::TearDown();
  }
  // Fresh widgets each time: the amount visible as a layout leaves it.
  void draw(const Drop& d, bool skip = false) {
    // "?" is a marker: if it is still there after the draw, SetDrop did not write the amount.
    amount->setString("?");
    amount->setVisible(true);
    name->setString("?");
    drops().SetDrop(d, icon.get(), amount.get(), name.get(), quality.get(), skip);
  }
  std::string iconName() const { return app::PortraitUtil::PortraitName(icon.get()).value_or("<none>"); }

  core::Ref<engine::Node> scene_;
  core::Ref<engine::Node> icon = engine::Node::create();
  core::Ref<engine::ui::Text> amount = engine::ui::Text::create("?");
  core::Ref<engine::ui::Text> name = engine::ui::Text::create("?");
  core::Ref<engine::ui::Text> quality = engine::ui::Text::create("q");
};

TEST_F(DropDrawTest, EachRootTypeDrawsItsIconAmountAndName) {
  struct Case {
    Drop drop;
    bool skip;
    std::string icon, amount;
    bool shown;
    std::string name;
  };
  // Adding 65536 sets sub type 1 and leaves the root type alone, so 65540 is still drawn as root
  // type 4.
  constexpr double kSub = 1 << 16;
  // An amount of 1 is normally hidden, but how depends on the type. Currency 2 still has "1"
  // written into the hidden label, while a hero leaves it at "?". With skip set, both write "1"
  // and show it. Type 1002 shows its count even at 1 without skip, and keeps the sign of -35.
  const std::vector<Case> cases = {
      {{1, 2, 1}, false, "icon/currency/coin.png", "1", false, "铜钱"},
      {{1, 2, 15000}, false, "icon/currency/coin.png", "15.0K", true, "铜钱"},
      {{4, 1, 3}, false, "icon/item/11.png", "3", true, "矿石"},
      {{kSub + 4, 7, 2}, false, "icon/item/70.png", "2", true, "长剑"},
      {{5, 3001, 12}, false, "icon/head/3001.png", "12", true, "步兵"},
      {{13, 0, 250}, false, "icon/other/playerxp.png", "250", true, "经验"},
      {{20, 0, 40}, false, "icon/currency/heroxp.png", "40", true, "英雄经验"},
      {{23, 101, 3}, false, "icon/head/h101.png", "3", true, "亚瑟(魂)"},
      {{2, 101, 1}, false, "icon/head/h101.png", "?", false, "亚瑟"},
      {{2, 101, 1}, true, "icon/head/h101.png", "1", true, "亚瑟"},
      {{1002, 3001, -35}, false, "icon/head/3001.png", "-35", true, "掉落类型1002"},
      {{1002, 3001, 1}, false, "icon/head/3001.png", "1", true, "掉落类型1002"},
      {{1, 2, 1}, true, "icon/currency/coin.png", "1", true, "铜钱"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(core::formatNumber(c.drop.type) + " " + core::formatNumber(c.drop.amount));
    draw(c.drop, c.skip);
    EXPECT_EQ(iconName(), c.icon);
    EXPECT_EQ(amount->getString(), c.amount);
    EXPECT_EQ(amount->isVisible(), c.shown);
    EXPECT_EQ(name->getString(), c.name);
  }
  // Checked once after the loop: none of the rows may have logged an error.
  EXPECT_TRUE(testsupport::takeErrors().empty());
}

// Labels hold a colour with alpha and the quality colours have none, so alpha is dropped before
// comparing.
engine::Color3B rgb(engine::ui::Color4B c) { return {c.r, c.g, c.b}; }

TEST_F(DropDrawTest, QualityFollowsTheRewardAndAHeroNameTakesTheHerosColour) {
  // Type 1 takes the quality of its currency, and currency 1 has quality 5.
  draw({1, 1, 5});
  EXPECT_EQ(rgb(quality->getTextColor()), app::QualityUtil::GetQualityColor(5));
  // Hero 101 has quality 4 in the fixture's own hero file, and the name label takes the same
  // colour as the quality label.
  draw({2, 101, 1});
  EXPECT_EQ(rgb(quality->getTextColor()), app::QualityUtil::GetQualityColor(4));
  EXPECT_EQ(rgb(name->getTextColor()), app::QualityUtil::GetQualityColor(4));
}

TEST_F(DropDrawTest, PseudoCurrenciesAreDrawnByTheCurrencyManager) {
  const struct {
    Drop drop;
    const char* icon;
    const char* name;
  } cases[] = {
      {{21, 0, 7}, "icon/other/heroxp.png", "英雄经验"},
      {{26, 0, 9}, "icon/other/contribution.png", "国家贡献"},
      {{1001, 0, 1}, "icon/other/contribution.png", "国家贡献"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.drop.type);
    draw(c.drop);
    EXPECT_EQ(iconName(), c.icon);
    // The amounts are below 10000, where the short form is just the plain number.
    EXPECT_EQ(amount->getString(), core::formatNumber(c.drop.amount));
    EXPECT_EQ(name->getString(), c.name);
  }
  // This and the next check look at what the last row left behind: type 1001 with an amount of 1.
  EXPECT_FALSE(amount->isVisible()) << "a single reward shows no count";
  EXPECT_EQ(rgb(quality->getTextColor()), app::QualityUtil::GetQualityColor(2));
}

// Soldiers, plots and kinds the game does not know: the reward's data, not a
// fault of the client, so an information line and no error road.
TEST_F(DropDrawTest, ATypeWithoutADrawingIsLoggedAndOnlyItsCountIsHidden) {
  for (double type : {3.0, 6.0, 0.0, 77.0}) {
    SCOPED_TRACE(type);
    // Cleared on each pass, so a line logged for an earlier type cannot satisfy the check for this
    // one.
    testsupport::clearLog();
    draw({type, 0, 1});
    EXPECT_TRUE(testsupport::loggedInfo("can't show drop type " + core::formatNumber(type)));
    EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{});
    EXPECT_FALSE(amount->isVisible());
    // The label is hidden because the amount is 1, but its text is never written.
    EXPECT_EQ(amount->getString(), "?");
    EXPECT_EQ(iconName(), "<none>");
  }
}

TEST_F(DropDrawTest, TheSoulGemStaysForTheSameHeroAndGoesWithAnotherPicture) {
  draw({23, 101, 2});
  // Counts the icon's children at local z-order 2, which is how the soul gem is recognised here.
  auto gems = [&] {
    int n = 0;
    for (const auto& child : icon->getChildren())
      if (child->getLocalZOrder() == 2) ++n;
    return n;
  };
  EXPECT_EQ(gems(), 1);
  // Only the amount differs from the first draw, so the gem must neither double nor vanish.
  draw({23, 101, 5});
  EXPECT_EQ(gems(), 1);
  // Player experience has no gem, so drawing it into the same icon has to remove the one already
  // there.
  draw({13, 0, 5});
  EXPECT_EQ(gems(), 0);
}

TEST_F(DropDrawTest, RowsReuseTheirEntriesAndHideTheSurplus) {
  core::Ref<engine::Node> row = engine::Node::create();
  icon->addChild(row);
  drops().SetNodeDropAry({{1, 2, 500}, {13, 0, 9}, {4, 1, 2}}, *row, true, 10);
  const std::size_t children = row->getChildren().size();
  // Stops here on a wrong count, since the lines below index the children.
  ASSERT_EQ(children, 3u);
  // This pointer and the label found through it are kept on purpose: reading them after the next
  // call shows that the entry was refilled and not replaced.
  engine::Node* first = row->getChildren()[0].get();
  auto* value = dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(*first, "dropVal"));
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->getString(), "500");
  EXPECT_EQ(value->getPosition().x, 42);
  EXPECT_LT(first->getPosition().x, 0) << "the line is centred";

  // One reward for three existing entries: the first is refilled and the other two are hidden, not
  // removed.
  drops().SetNodeDropAry({{2, 101, 1}}, *row, true, 10);
  EXPECT_EQ(row->getChildren().size(), children) << "entries are kept";
  // Drawn alone without skip, a single hero leaves the amount unwritten; inside a row entry the
  // count is filled in.
  EXPECT_EQ(value->getString(), "1") << "a hero's count is always written in an entry";
  EXPECT_TRUE(first->isVisible());
  EXPECT_FALSE(row->getChildren()[1]->isVisible());
  EXPECT_FALSE(row->getChildren()[2]->isVisible());

  // Two rewards now, so the second entry has to be made visible again while the third stays
  // hidden. The container form works on the same entries as the line form.
  drops().SetNodeDropAryContainer({{1, 2, 5}, {1, 1, 5}}, *row, 1000, 12, 5);
  EXPECT_TRUE(row->getChildren()[1]->isVisible());
  EXPECT_FALSE(row->getChildren()[2]->isVisible());
  EXPECT_EQ(row->getChildren()[0]->getPosition().y, 0);
}

}  // namespace
