// AutoViewUtil's initialisers: loading registers them, reward cells get
// their bound nodes and the quality colour on the name, and a close button
// under an array element closes the element.

#include "app/views/base/autoviewutil.hpp"

#include <gtest/gtest.h>

#include <string>

#include "app/controls/component/builtininits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "engine/ui/text.hpp"
#include "tests/packages/mvc/mvc_fixture.hpp"
#include "tests/support/economy_stand_ins.hpp"
#include "tests/support/errors.hpp"

namespace {

using core::Value;
using engine::Node;

class AutoViewUtilTest : public mvctest::MvcTest {
 protected:
  void SetUp() override {
    MvcTest::SetUp();
    // The fixture's own folder is searched first, so files written by a test are found before
    // those of the same name in the game sources.
    engine::FileUtils::instance().setSearchPaths({root_, GAME_FIXTURES_DIR "/builtininits/", GAME_SOURCE_DIR});
    writePng("icon/currency/gold.png");
    app::registerUIEmptyView();
    app::AutoViewUtil::RegisterInits();
    testsupport::EconomyStandIns::install(standIns);
    scene = Node::create();
    engine::Director::instance().runWithScene(scene);
  }
  void TearDown() override {
    // The scene reference is dropped before the base class tears down, so its nodes are not kept
    // alive by this member past that point.
    scene = nullptr;
    MvcTest::TearDown();
  }
  core::Ref<app::ViewBase> view(const std::string& children) {
    // Every call writes to this one path, so the parsed layout must be dropped from the cache
    // below; a second call could otherwise get the first call's nodes. The children string is
    // pasted between the brackets of the root's child list.
    write("res/ui/test/auto.json",
          R"({"version": 1, "size": [400, 300], "root": {"type": "Node", "name": "root", "children": [)" + children +
              "]}}");
    engine::layout::Layout::clearCache();
    const Value argv[] = {Value("ui/test/auto")};
    return app_->createView(app::UIEmptyView::kViewName, core::Args(argv, 1));
  }

  testsupport::StandIns standIns;
  core::Ref<Node> scene;
};

TEST_F(AutoViewUtilTest, LoadingTheRegistryMemberRegistersTheThreeTags) {
  // Clears what SetUp registered, so the tags found below come from loading the registry member on
  // a new app. Reading that member is what triggers the load, so it has to come before the tag
  // checks.
  testsupport::resetAppSingletons();
  app::AutoViewUtil::registerAutoViewUtil();
  app_ = app::MyApp::create();
  EXPECT_TRUE(app_->registry("component").get("autoViewUtil").isHost());
  for (const char* tag : {"dropListH", "costListH", "btCloseSecond"})
    EXPECT_TRUE(app::ViewUtil::HasSpecialInit(tag)) << tag;
  EXPECT_TRUE(app_->loadedManagers().empty()) << "the drop and cost managers wait for the first fill";
  // A lone cell sits at 0, and the last of four lies 177 to its right.
  EXPECT_EQ(app::AutoViewUtil::DropCellX(1, 1), 0);
  EXPECT_EQ(app::AutoViewUtil::DropCellX(4, 4), 177);
}

TEST_F(AutoViewUtilTest, RewardCellsShowThroughTheirBoundNodesAndColourTheName) {
  // In a node name, the part after # is the name it is bound under and the part after @ is the tag
  // whose initialiser runs on it.
  auto v = view(R"({"type": "Node", "name": "#ndReward@dropListH"})");
  Node& row = *app::ViewUtil::BoundNode(*v, "ndReward");
  auto list = core::Table::make();
  list->push(Value(core::Table::map({{"type", 1}, {"param", 1}, {"amount", 1}})));
  // The initialiser leaves a callable on the row under autoUpdate. Invoking it with a list of
  // rewards builds the cells, which can then be read from autoData, counted from 1.
  app::ViewUtil::BoundField(row, "autoUpdate").asCallable().invoke(Value(list));

  const Value cells = app::ViewUtil::BoundField(row, "autoData");
  ASSERT_EQ(cells.asTable().arrayPart().size(), 1u);
  auto* cell = dynamic_cast<app::UIEmptyView*>(&cells.asTable().get(1).asHost());
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->csbName(), Value("ui/base/base_drop"));
  EXPECT_EQ(cell->getParent(), &row);
  auto* name = dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(*cell, "lbName"));
  auto* amount = dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(*cell, "lbAmt"));
  Node* quality = app::ViewUtil::BoundNode(*cell, "imgQuality");
  EXPECT_EQ(app::PortraitUtil::PortraitName(app::ViewUtil::BoundNode(*cell, "ndIcon")), "icon/currency/gold.png");
  EXPECT_FALSE(amount->isVisible()) << "an amount of 1 is not shown";
  EXPECT_EQ(quality->getColor(), app::QualityUtil::GetQualityColor(5));
  EXPECT_EQ(name->getTextColor().rgb(), quality->getColor());

  // A value that is not a list raises an error instead of leaving the row empty.
  EXPECT_NE(testsupport::errorOf([&] {
              app::ViewUtil::BoundField(row, "autoUpdate").asCallable().invoke(Value("no list"));
            }).find("table expected"),
            std::string::npos);
}

TEST_F(AutoViewUtilTest, ACloseButtonUnderAnArrayElementClosesTheElement) {
  auto v = view(R"({"type": "Layout", "name": "#item_1", "size": [200, 100], "children": [
      {"type": "Button", "name": "#btClose@btCloseSecond", "position": [20, 20], "size": [40, 40]}]})");
  scene->addChild(v);
  Node* item = app::ViewUtil::BoundNode(*v, "item", 1);
  Node* button = app::ViewUtil::BoundNode(*item, "btClose");
  ASSERT_TRUE(item && button);
  // The item goes on the stack first and the view second. Closing simply the newest entry would
  // remove the view, so the check below proves that the button finds the element it belongs to.
  app::SecondaryView::StackAdd(item->getParent(), item);
  app::SecondaryView::StackAdd(scene.get(), v.get());
  // The point is local to the button: the middle of its 40 by 40 box.
  engine::Director::instance().eventDispatcher().tap(button->convertToWorldSpace({20, 20}));
  ASSERT_EQ(app::SecondaryView::openingView().size(), 1u);
  EXPECT_EQ(app::SecondaryView::openingView()[0].view.get(), v.get()) << "the element went, the view stays";

  // On a node that is not a button, the tag already fails while the view is being created.
  EXPECT_NE(
      testsupport::errorOf([&] { view(R"({"type": "Node", "name": "#ndX@btCloseSecond"})"); }).find("needs a button"),
      std::string::npos);
}

// The table list's cells named by a layout path are generic layout views of
// that layout (the view lives here, the list in the component layer).
TEST_F(AutoViewUtilTest, ATableListCellNamedByALayoutIsAGenericLayoutView) {
  app::ViewUtil::RegisterBuiltinInits();
  auto v = view(R"({"type": "Node", "name": "#ndList@autoTableView", "size": [200, 300]})");
  auto* table = dynamic_cast<app::UtilTableView*>(app::ViewUtil::BoundNode(*v, "ndList"));
  ASSERT_NE(table, nullptr);
  // The cell view's name has to be set before UpdateData, which fills the table from it. One data
  // value gives one row, read back as index 0.
  app::ViewUtil::SetBoundField(*table, "autoCellViewName", Value("ui/base/base_drop"));
  app::TableViewUtil::UpdateData(*table, {Value(1.0)});
  auto* cell = dynamic_cast<app::UIEmptyView*>(static_cast<app::ListCell*>(table->cellAtIndex(0))->cellView());
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->csbName(), Value("ui/base/base_drop"));
}

}  // namespace
