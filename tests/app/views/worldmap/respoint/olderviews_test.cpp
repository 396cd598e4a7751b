// The older resource views, made by test hosts with their creation
// arguments: the mine panel's second line cut into highlighted pieces (two
// "{1}", none, the hourly amount and a period of 0), its data error without
// an ore record and its own popup only over a parent; the resource cell's
// "+" part present and absent, diamonds, an item's amount and name; the currency bar
// before and after the "player" record and its labels' places; pictures.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/drop/registration.hpp"
#include "app/models/item/registration.hpp"
#include "app/models/worldmap/registration.hpp"
#include "app/views/worldmap/respoint/noderesource.hpp"
#include "app/views/worldmap/respoint/uimine.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/ui/rich_text.hpp"
#include "engine/ui/text.hpp"
#include "tests/app/views/worldmap/respoint/respoint_views_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/touches.hpp"

namespace {

using worldmap::TextPiece;

// Checks the text helpers on plain tables, without any application, and then the views that show
// their results. For the views, SetUp lays configuration and records, make() creates one view and
// runs it for two frames, and the tests read labels, pieces and positions from it. view_ holds
// just the latest view, so a test that needs an earlier one keeps its own reference. Later pushes
// of records show whether a view that is already standing follows the data or has stopped
// listening.
TEST(MineText, MarksBecomeHighlightedPieces) {
  struct Case {
    const char* what;
    std::vector<TextPiece> in;
    std::vector<TextPiece> out;
  } cases[] = {
      {"none", {{"每小时恢复", false}}, {{"每小时恢复", false}}},
      {"one in the middle", {{"恢复{1}点", false}}, {{"恢复", false}, {"9", true}, {"点", false}}},
      {"two", {{"{1}和{1}", false}}, {{"", false}, {"9", true}, {"和", false}, {"9", true}}},
      {"highlighted pieces pass", {{"{1}", true}, {"a{1}", false}}, {{"{1}", true}, {"a", false}, {"9", true}}},
  };
  // A mark at the start leaves an empty plain piece before it, but a mark at the end leaves none
  // after it: "{1}和{1}" gives "", "9", "和", "9". Highlighted pieces pass untouched even when they
  // contain the mark, so a value already put in is not replaced again.
  for (const Case& c : cases) EXPECT_EQ(worldmap::replaceMark(c.in, "{1}", "9"), c.out) << c.what;
}

// The result is amount x 3600 / period and is not rounded: 10 every 1800 s is 20 an hour, 1 every
// 7200 s is 0.5. A period of zero or less gives 0 instead of a division.
TEST(MineText, HourlyRecovery) {
  struct Case {
    double amount, period, perHour;
  } cases[] = {{10, 3600, 10}, {10, 1800, 20}, {1, 7200, 0.5}, {10, 0, 0}, {10, -60, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(worldmap::hourlyRecovery(c.amount, c.period), c.perHour) << c.amount << " per " << c.period;
}

// The part is amount x perMille / 1000 with the fraction dropped: 99 x 11 / 1000 = 1.089 gives
// "+1". When it drops to zero, as with 10 x 50 / 1000 = 0.5, the text is empty and not "+0".
TEST(ResourceCellText, BonusPart) {
  struct Case {
    double amount, perMille;
    const char* text;
  } cases[] = {{1000, 50, "+50"}, {1000, 0, ""}, {10, 50, ""}, {99, 11, "+1"}};
  for (const Case& c : cases) EXPECT_EQ(worldmap::bonusText(c.amount, c.perMille), c.text) << c.amount;
}

// Adds the models and configuration that the older views read to the resource point fixture. The
// defaults are a mine with an ore row, a mine without one and a coin workshop at level 1.
class OlderViewsTest : public respointtest::ResPointViews {
 protected:
  void SetUp() override {
    ResPointViews::SetUp();
    worldmap::registerWorldMapOlderModels();
    item::registerItemModels();
    drop::registerDropModels();
    file("config/worldmap/ore/1030001",
         "{{id = 1, buildId = 1030001, type = 2, recoverTime = 1800, recoverAmount = 10}}");
    // The table is there but empty, which is how building 1030002 comes to have no ore record.
    file("config/worldmap/ore/1030002", "{}");
    // The coin workshop at level 1 gives 50 per mille.
    file("config/home/building", "{[114] = {id = 114, tmplId = 2001, func = 14, type = 2, param = 2}}");
    file("config/home/currencyincrease2", "{[1] = {value = 50}}");
    // The level picks the row of currencyincrease2. Only row 1 exists, so level 1 gives 50 per
    // mille and level 2 finds nothing.
    push("homebuilding", {{114, {{"tmplId", core::Value(114)}, {"level", core::Value(1)}}}});
  }
  void TearDown() override {
    view_ = nullptr;
    ResPointViews::TearDown();
  }
  // Replaces the view of the previous call, which goes away unless something else holds it. The
  // new view has no parent unless it was given one or the test adds it. The returned reference is
  // view_ itself, so it follows the next call too.
  core::Ref<app::ViewBase>& make(const char* name, std::vector<core::Value> args) {
    view_ = app_->createView(name, core::Args(args.data(), args.size()));
    // The mine panel's sheet arrives before it is built.
    loadsDone();
    frames(2);
    return view_;
  }
  // A missing node or one that is not a Text gives "?", which no test expects, so a wrong name
  // fails the comparison instead of crashing.
  static std::string text(engine::Node* n) {
    auto* t = dynamic_cast<engine::ui::Text*>(n);
    return t ? t->getString() : "?";
  }
  // One reward row. In these tests type 1 is a currency with its id in param, and type 4 is an
  // item.
  core::Value drop(double type, double param, double amount) {
    core::Ref<core::Table> t = core::Table::make();
    t->set("type", core::Value(type));
    t->set("param", core::Value(param));
    t->set("amount", core::Value(amount));
    return core::Value(t);
  }

  core::Ref<app::ViewBase> view_;
};

TEST_F(OlderViewsTest, TheMinePanelPicksOutAmountAndCurrency) {
  const core::Value tmpl = buildings().GetBuildingTmpl(1030001);
  make(worldmap::UIMine::kViewName, {tmpl});
  auto& mine = dynamic_cast<worldmap::UIMine&>(*view_);
  EXPECT_EQ(text(mine.boundNode("txt_Name")), core::toDisplayText(tmpl.asTable().get("name")));
  EXPECT_NE(text(mine.boundNode("txt_DescOne")).find(core::toDisplayText(tmpl.asTable().get("name"))),
            std::string::npos);
  // 10 every 1800 s makes the 20 an hour. The amount and the currency name stand side by side, so
  // an empty plain piece remains between them, by the same rule as for a mark at the start of a
  // text.
  EXPECT_EQ(mine.pieces(), (std::vector<TextPiece>{{"每小时恢复", false}, {"20", true}, {"", false}, {"铜钱", true}}));
  auto* rich = dynamic_cast<engine::ui::RichTextWidget*>(mine.richText());
  ASSERT_NE(rich, nullptr);
  // The empty piece gets an element as well, so element and piece indexes agree and element 1 is
  // the amount.
  ASSERT_EQ(rich->getElements().size(), 4u);
  EXPECT_EQ(rich->getElements()[1]->getColor(), (engine::Color3B{0x02, 0xE6, 0x16}));
  EXPECT_NE(rich->getElements()[0]->getColor(), (engine::Color3B{0x02, 0xE6, 0x16}));
  EXPECT_FALSE(mine.boundNode("txt_DescTwo")->isVisible()) << "replaced by the rich text";
  EXPECT_EQ(rich->getPosition(), mine.boundNode("txt_DescTwo")->getPosition());
  EXPECT_EQ(mine.getParent(), nullptr) << "no parent: it does not open itself";
}

TEST_F(OlderViewsTest, TheMinePanelOverAParentClosesFromIt) {
  enterAt(2600, 1500);
  // The second argument is the parent; with it the panel attaches itself, and the test does not
  // call addChild.
  make(worldmap::UIMine::kViewName, {buildings().GetBuildingTmpl(1030001), core::Value(root_)});
  frames(5);
  ASSERT_NE(view_->getParent(), nullptr);
  testsupport::tapMiddle(*dynamic_cast<worldmap::UIMine&>(*view_).boundNode("m_btnClose"));
  // Closing may take some frames, so the parent is read only after 30 of them.
  frames(30);
  // view_ still holds the panel after it has left the root, which is why it can still be asked for
  // its parent.
  EXPECT_EQ(view_->getParent(), nullptr);
}

TEST_F(OlderViewsTest, AMineWithoutOreIsADataError) {
  testsupport::clearLog();
  make(worldmap::UIMine::kViewName, {buildings().GetBuildingTmpl(1030002)});
  EXPECT_TRUE(errorsContain("can't find mine tmpl on building 1030002"));
  // The view is still created after the error, only without its rich text, so callers have to
  // allow for null here.
  EXPECT_EQ(dynamic_cast<worldmap::UIMine&>(*view_).richText(), nullptr);
}

// The workshop raises coin only: 1000 x 50 / 1000 gives "+50", while 10 coins come to 0.5 and show
// no part. For a single item the label's text is still set to "1" but the label is hidden, so text
// and visibility are checked apart.
TEST_F(OlderViewsTest, ResourceCell) {
  struct Case {
    const char* what;
    double type, param, amount;
    bool withAmount;
    const char* label;
    bool labelShown;
  } cases[] = {
      {"coin with the workshop's part", 1, 2, 1000, true, "1000+50", true},
      {"coin too little for a part", 1, 2, 10, true, "10", true},
      {"diamonds never get a part", 1, 1, 1000, true, "1000", true},
      {"the name without amount", 1, 2, 1000, false, "铜钱", true},
      {"an item of one hides its amount", 4, 101, 1, true, "1", false},
      {"an item's name", 4, 101, 1, false, "铁矿石", true},
  };
  // Item rows are laid only for this test, the one that makes item cells.
  for (const char* f : {"config/item/101", "config/itemsource/source"})
    file(f, worldmaptest::shippedText(std::string("../") + f));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    make(worldmap::NodeResource::kViewName, {drop(c.type, c.param, c.amount), core::Value(c.withAmount)});
    engine::Node* label = app::ViewUtil::BoundNode(*view_, "labelAmount");
    EXPECT_EQ(text(label), c.label);
    EXPECT_EQ(label->isVisible(), c.labelShown);
    EXPECT_FALSE(app::ViewUtil::BoundNode(*view_, "nodeIcon")->getChildren().empty()) << "its icon";
  }
  // The workshop's level gives the part: level 2 has no row, so no bonus.
  push("homebuilding", {{114, {{"tmplId", core::Value(114)}, {"level", core::Value(2)}}}});
  make(worldmap::NodeResource::kViewName, {drop(1, 2, 1000), core::Value(true)});
  EXPECT_EQ(text(app::ViewUtil::BoundNode(*view_, "labelAmount")), "1000");
}

TEST_F(OlderViewsTest, TheCurrencyBarFollowsThePlayerRecord) {
  // Removes the player record first, so that the bar is built with nothing to show.
  data().DeletePlayerData("player", 501);
  make(worldmap::UIResourceInfo::kViewName, {});
  // The bar needs a parent here, because the end of the test takes it off again to end its
  // updates.
  root_->addChild(view_);
  auto& bar = dynamic_cast<worldmap::UIResourceInfo&>(*view_);
  EXPECT_EQ(text(bar.boundNode("m_labelCoin")), "0") << "the layout's text before the record";
  push("player", {{501,
                   {{"coin", core::Value(1200)},
                    {"gold", core::Value(30)},
                    {"wood", core::Value(7)},
                    {"stone", core::Value(5)}}}});
  EXPECT_EQ(text(bar.boundNode("m_labelCoin")), "1200");
  EXPECT_EQ(text(bar.boundNode("m_labelGold")), "30");
  EXPECT_EQ(text(bar.boundNode("m_labelWood")), "7");
  EXPECT_EQ(text(bar.boundNode("m_labelStone")), "5");
  const std::optional<engine::Vec2> wood = bar.GetResDestPos("wood");
  ASSERT_TRUE(wood.has_value());
  engine::Node* label = bar.boundNode("m_labelWood");
  // A label's position is relative to its parent, so the parent converts it to world space, where
  // a fly-in can aim at it.
  EXPECT_EQ(*wood, label->getParent()->convertToWorldSpace(label->getPosition()));
  // A currency without a label, or an empty name, gives no position rather than a default point.
  EXPECT_FALSE(bar.GetResDestPos("iron").has_value());
  EXPECT_FALSE(bar.GetResDestPos("").has_value());
  // Gone with the view: no redraw after its cleanup.
  view_->removeFromParent();
  push("player", {{501, {{"coin", core::Value(5)}}}});
  // The record now says 5, but the bar has left the tree. view_ keeps it alive, so its label can
  // be read and still shows the old amount.
  EXPECT_EQ(text(bar.boundNode("m_labelCoin")), "1200");
}

TEST_F(OlderViewsTest, Pictures) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  enterAt(2600, 1500);
  make(worldmap::UIMine::kViewName, {buildings().GetBuildingTmpl(1030001), core::Value(root_)});
  frames(10);
  const engine::render::Image mine = testsupport::shootPicture(made, "uiresource.png");
  EXPECT_TRUE(testsupport::drawnOver(mine, *dynamic_cast<worldmap::UIMine&>(*view_).richText()));
  // Closes the mine panel and gives it time to go, so that it does not cover the second picture.
  app::SecondaryView::CloseAll();
  frames(30);
  push("player", {{501,
                   {{"coin", core::Value(1200)},
                    {"gold", core::Value(30)},
                    {"wood", core::Value(7)},
                    {"stone", core::Value(5)}}}});
  make(worldmap::UIResourceInfo::kViewName, {});
  root_->addChild(view_);
  // The next make() points view_ at the resource cell, so the bar needs a reference of its own for
  // the check at the end.
  core::Ref<app::ViewBase> bar = view_;
  make(worldmap::NodeResource::kViewName, {drop(1, 2, 1000), core::Value(true)});
  view_->setPosition(500, 300);
  root_->addChild(view_);
  frames(5);
  const engine::render::Image shot = testsupport::shootPicture(made, "uiresourceinfo.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *dynamic_cast<worldmap::UIResourceInfo&>(*bar).boundNode("m_labelCoin")));
  EXPECT_TRUE(testsupport::drawnOver(shot, *app::ViewUtil::BoundNode(*view_, "labelAmount")));
}

}  // namespace
