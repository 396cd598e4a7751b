// The initialisers ViewUtil registers: loading without the economy, star
// rows (with and without their template), edit boxes, table lists, the
// render cache, currency nodes through the currency looks the model above
// installs, and the currency tag's programming errors.

#include "app/controls/component/builtininits.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/controls/common/servicemodule.hpp"
#include "app/controls/common/services/currencylooks.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/viewcache.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "core/callable.hpp"
#include "engine/director.hpp"
#include "engine/ui/edit_box.hpp"
#include "engine/ui/image_view.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/viewbase.hpp"
#include "tests/app/controls/component/binding_fixture.hpp"
#include "tests/support/errors.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/stand_ins.hpp"

namespace ViewUtil = app::ViewUtil;
using bindtest::BindingTest;
using core::Value;
using engine::Node;

namespace {

class BuiltinInitsTest : public BindingTest {
 protected:
  void SetUp() override {
    BindingTest::SetUp();
    // Follows the base set-up, so the initialisers are in place before a test binds its first
    // layout.
    ViewUtil::RegisterBuiltinInits();
  }
  // A layout "res/<name>.json" of the children given.
  void layout(const std::string& name, const std::string& children) {
    // The children are pasted into the JSON array as they stand, so several need commas between
    // them. Tests that loop over cases write the same name again and bind anew each time.
    write("res/" + name + ".json",
          R"({"version": 1, "size": [400, 300], "root": {"type": "Node", "name": "root", "children": [)" + children +
              "]}}");
  }
  // The stars shown: the template and its unnamed copies.
  static std::vector<Node*> visibleChildren(Node& n) {
    // Leaves out "imgOther", the visible child of the row that has no template, so that row counts
    // as showing no stars. The pointers are borrowed and hold only as long as the row keeps its
    // children.
    std::vector<Node*> out;
    for (const auto& c : n.getChildren())
      if (c->isVisible() && c->getName() != "imgOther") out.push_back(c.get());
    return out;
  }
  // Binding leaves the setter on the row as a callable field, so it is looked up by name and takes
  // the count as a number.
  static void setStar(Node& row, double count) { ViewUtil::BoundField(row, "setStar").asCallable().invoke(count); }
};

TEST_F(BuiltinInitsTest, LoadingViewUtilRegistersTheTagsAndFetchesNoManager) {
  // A fresh app whose registries load the viewUtil member; no manager of
  // the economy is registered at all.
  testsupport::resetAppSingletons();
  // The reset has dropped what the fixture registered, so the view and both modules are registered
  // again before the app is created from them.
  app::registerView<bindtest::BoundView>("test.bound");
  ViewUtil::registerViewUtilBinding();
  ViewUtil::registerBuiltinInits();
  app_ = app::MyApp::create();
  // Checked before the viewUtil member is looked up, and holds only if creating the app doesn't
  // pull in a manager.
  EXPECT_TRUE(app_->loadedManagers().empty());
  const Value viewUtil = app_->registry("component").get("viewUtil");
  ASSERT_TRUE(viewUtil.isHost());
  EXPECT_TRUE(viewUtil.asHost().member("BindAutoStar").isCallable());
  for (const char* tag : {"viewCache", "richText", "editBox", "autoTableView", "autoStar"})
    EXPECT_TRUE(ViewUtil::HasSpecialInit(tag)) << tag;
  // Each tag is the prefix followed by a name from the shared table, so a currency added there is
  // covered here without a change.
  for (std::string_view name : ViewUtil::kCurrencyTagNames)
    EXPECT_TRUE(ViewUtil::HasSpecialInit("currency" + std::string(name))) << name;
  EXPECT_EQ(ViewUtil::CurrencyTypeOfTag("currencysilver"), 13);
  EXPECT_EQ(ViewUtil::CurrencyTypeOfTag("currencygold"), 1);

  // A currency node asks for its manager when it is first drawn.
  layout("cur", R"({"type": "Node", "name": "#ndGold@currencygold", "children": [
      {"type": "Node", "name": "cyType"}, {"type": "Text", "name": "cyValue", "text": "-"}]})");
  // Binding alone triggers the first draw. Only the manager's name is searched for, so the wording
  // around it may change.
  EXPECT_NE(testsupport::errorOf([&] { bound("cur"); }).find("currency.currencymanager"), std::string::npos);
}

TEST_F(BuiltinInitsTest, StarRowsCopyTheirTemplateAtItsSpacing) {
  // One star row, with the counts to set on it in turn and the error, if any, that binding it must
  // log.
  struct Case {
    const char* what;
    std::string children;                                      // of the star row
    // The steps run on the same row, so 3, 1, 2, 0 checks that stars are hidden and shown again as
    // well as created.
    std::vector<std::pair<double, std::vector<float>>> steps;  // count -> x of the visible stars
    std::string error;
  };
  // The number at the end of the template's name is the distance between stars, and the first star
  // stays at the template's x. With imgStar_40 at x 10, three stars stand at 10, 10 + 40 = 50 and
  // 10 + 80 = 90; imgStar_25 at 0 gives 0 and 25.
  const Case cases[] = {
      {"an image template 40 apart",
       R"({"type": "ImageView", "name": "imgStar_40", "position": [10, 5], "size": [30, 30]})",
       {{0, {}}, {3, {10, 50, 90}}, {1, {10}}, {2, {10, 50}}, {0, {}}},
       ""},
      {"a sprite template", R"({"type": "Sprite", "name": "imgStar_25", "position": [0, 5]})", {{2, {0, 25}}}, ""},
      {"without a template nothing shows, whatever the count",
       R"({"type": "ImageView", "name": "imgOther"})",
       {{0, {}}, {3, {}}},
       "can't find autoStar sub component imgStar_space"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    layout("stars", R"({"type": "Node", "name": "#ndStar@autoStar", "children": [)" + c.children + "]}");
    auto v = bound("stars");
    ASSERT_TRUE(v);
    Node& row = *ViewUtil::BoundNode(*v, "ndStar");
    // Taken after binding and before the first count, as the baseline for the check that a row
    // without a template gains no children.
    const std::size_t made = row.getChildrenCount();
    if (c.error.empty()) {
      EXPECT_TRUE(visibleChildren(row).empty()) << "the template is hidden at once";
    } else {
      // Taking the errors also empties the log, so the check after the loop sees just what came
      // later.
      EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{c.error});
    }
    for (const auto& [count, xs] : c.steps) {
      setStar(row, count);
      std::vector<float> seen;
      // Positions are gathered in child order, so the comparison also requires the copies to
      // follow the template from left to right.
      for (Node* star : visibleChildren(row)) seen.push_back(star->getPosition().x);
      EXPECT_EQ(seen, xs) << "count " << count;
    }
    if (!c.error.empty()) {
      EXPECT_EQ(row.getChildrenCount(), made) << "no copies";
    }
  }
  // The missing template was reported once, at binding; setting counts on such a row afterwards
  // must stay silent.
  EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{});
}

TEST_F(BuiltinInitsTest, AnEditBoxTakesTheTextFieldsPlace) {
  layout("edit", R"({"type": "TextField", "name": "#tfName@editBox", "position": [120, 80], "anchor": [0, 0.5],
      "size": [240, 40], "placeholder": "输入名字", "fontSize": 24, "placeholderColour": [10, 20, 30]})");
  auto v = bound("edit");
  ASSERT_TRUE(v);
  // The bound name now leads to the edit box, so code that uses the view's field needn't know that
  // the node was exchanged.
  auto* box = dynamic_cast<engine::ui::EditBox*>(ViewUtil::BoundNode(*v, "tfName"));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->getParent(), v->getResourceNode());
  EXPECT_EQ(v->getResourceNode()->getChildrenCount(), 1u) << "the field is gone";
  // Looking for the box by its layout name among the children therefore finds nothing; the bound
  // field is the way to reach it.
  EXPECT_EQ(box->getName(), "") << "the name is not copied";
  EXPECT_EQ(box->getContentSize(), engine::Size(240, 40));
  EXPECT_EQ(box->getPosition(), engine::Vec2(120, 80));
  EXPECT_EQ(box->getAnchorPoint(), engine::Vec2(0, 0.5f));
  // The layout names no font, so this is the fallback. The log line checked below still shows the
  // field's own empty name.
  EXPECT_EQ(box->getFontName(), "Helvetica");
  EXPECT_EQ(box->getFontSize(), 24);
  EXPECT_EQ(box->getPlaceHolder(), "输入名字");
  // Only the colour channels are compared, as the layout gives no alpha.
  EXPECT_EQ(box->getPlaceholderFontColor().rgb(), (engine::Color3B{10, 20, 30}));
  EXPECT_FALSE(box->getBackgroundRenderer()->isVisible());
  EXPECT_TRUE(testsupport::loggedInfo("font Name:, font Size:24"));

  // A plain label with the same tag is an error that stops the binding, not something passed over.
  layout("notfield", R"({"type": "Text", "name": "#lbName@editBox", "text": "x"})");
  EXPECT_NE(testsupport::errorOf([&] { bound("notfield"); }).find("needs a text field"), std::string::npos);
}

TEST_F(BuiltinInitsTest, ATableListReadsItsCellAndCallbackFieldsWhenItRuns) {
  layout("list", R"({"type": "Node", "name": "#ndList@autoTableView", "size": [200, 300]})");
  auto v = bound("list");
  ASSERT_TRUE(v);
  // The field holds the table, while the tagged node stays in the tree as its parent and gives it
  // its size.
  auto* table = dynamic_cast<app::UtilTableView*>(ViewUtil::BoundNode(*v, "ndList"));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->getParent()->getName(), "#ndList@autoTableView");
  EXPECT_EQ(table->getContentSize(), engine::Size(200, 300));
  EXPECT_EQ(table->getDirection(), engine::ui::ScrollView::Direction::Vertical);
  EXPECT_EQ(table->getVerticalFillOrder(), engine::ui::TableView::VerticalFillOrder::TopDown);
  EXPECT_TRUE(table->cellDataAry.empty());
  // Measured means that sizes come from the cells themselves, which is why frames have to be
  // stepped below before the rows are final.
  EXPECT_TRUE(table->measured);

  // The owning view sets the fields after binding, then feeds records.
  struct Update {
    double record, idx;
    float cellWidth;
    bool operator==(const Update&) const = default;
  };
  // Both lists are filled through references captured by the callbacks, so they have to outlive
  // every use of the table.
  std::vector<Update> updates;
  std::vector<std::pair<double, double>> touches;
  // The field may hold a function that builds a cell, as here. The three fields are set after
  // binding, so the table has to look them up when it runs and can't take them at creation.
  ViewUtil::SetBoundField(*table, "autoCellViewName", Value(core::function([](core::Args) {
    auto n = Node::create();
    n->setContentSize({200, 50});
    return Value(core::Ref<core::HostObject>(n));
  })));
  // Called with the cell, its record and an index that starts at 0.
  ViewUtil::SetBoundField(*table, "autoUpdateFunc", Value(core::function([&](core::Args a) {
    auto* cell = dynamic_cast<Node*>(&core::arg(a, 0).asHost());
    updates.push_back({core::arg(a, 1).asNumber(), core::arg(a, 2).asNumber(), cell->getContentSize().width});
  })));
  // Called with the record and a position that starts at 1, unlike the update callback.
  ViewUtil::SetBoundField(*table, "autoTouchFunc", Value(core::function([&](core::Args a) {
    touches.emplace_back(core::arg(a, 0).asNumber(), core::arg(a, 1).asNumber());
  })));
  auto scene = Node::create();
  // The table needs a running scene: the director's steps lay it out, and the dispatcher delivers
  // the tap to nodes on it.
  engine::Director::instance().runWithScene(scene);
  scene->addChild(v);
  table->setTouchEnabled(true);
  app::TableViewUtil::UpdateData(*table, {Value(7.0), Value(8.0)});
  step(2);  // measured sizes settle
  // At least two and not exactly two, because settling the measured sizes may update a row again.
  // For that reason only the first and last calls are compared.
  ASSERT_GE(updates.size(), 2u);
  EXPECT_EQ(updates[0], (Update{7, 0, 200}));
  EXPECT_EQ(updates.back(), (Update{8, 1, 200}));
  // Indexes start at 0, so this is the row of record 8; its inner view is the node the cell
  // function returned.
  Node* second = static_cast<app::ListCell*>(table->cellAtIndex(1))->cellView();
  ASSERT_NE(second, nullptr);
  // The middle of the 200 by 50 cell, turned into world coordinates because the dispatcher works
  // in those.
  engine::Director::instance().eventDispatcher().tap(second->convertToWorldSpace({100, 25}));
  EXPECT_EQ(touches, (std::vector<std::pair<double, double>>{{8, 2}})) << "record and position from 1";

  // Without fields: plain empty cells and no callbacks.
  auto bare = bound("list");
  auto* plain = dynamic_cast<app::UtilTableView*>(ViewUtil::BoundNode(*bare, "ndList"));
  app::TableViewUtil::UpdateData(*plain, {Value(1.0)});
  Node* cell = static_cast<app::ListCell*>(plain->cellAtIndex(0))->cellView();
  ASSERT_NE(cell, nullptr);
  // With no cell function the row still gets a view, an empty node of no size, so callers can rely
  // on cellView() here.
  EXPECT_EQ(cell->getContentSize(), engine::Size(0, 0));
}

TEST_F(BuiltinInitsTest, ARenderCacheStandsInTheField) {
  // The tagged node sits one level down, so the binding has to search below the top children to
  // find it.
  layout("cache", R"({"type": "Node", "name": "place", "children": [
      {"type": "Layout", "name": "#ndCache@viewCache", "size": [50, 25]}]})");
  auto v = bound("cache");
  ASSERT_TRUE(v);
  // Read as a plain field and not through BoundNode, since what is stored is the cache object; the
  // node it works on is reached through node().
  const Value cache = ViewUtil::BoundField(*v, "ndCache");
  ASSERT_TRUE(cache.isHost());
  auto* made = dynamic_cast<app::ViewCache*>(&cache.asHost());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->node()->getName(), "#ndCache@viewCache");
}

TEST_F(BuiltinInitsTest, CurrencyNodesRaiseOnAnUnknownTagOrMissingChildren) {
  struct Case {
    const char* what;
    std::string children;
    std::string tag;
    std::string error;
  };
  // The first case has both children and only a bad tag; the other two have a good tag and lack
  // one child. Each message therefore has a single cause.
  const Case cases[] = {
      {"a tag of no currency", R"({"type": "Node", "name": "cyType"}, {"type": "Text", "name": "cyValue"})",
       "currencydiamond", "can't find special init currency tag currencydiamond"},
      {"no cyType", R"({"type": "Text", "name": "cyValue"})", "currencygold", "can't find cyType at node gold"},
      {"no cyValue", R"({"type": "Node", "name": "cyType"})", "currencygold", "can't find cyValue at node gold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The name carries no "#" and no tag, so binding leaves the node alone and the initialiser can
    // be called directly with the tag of the case.
    layout("cur", R"({"type": "Node", "name": "gold", "children": [)" + c.children + "]}");
    auto v = bound("cur");
    Node& node = *v->getResourceNode()->getChildByName("gold");
    EXPECT_EQ(testsupport::errorOf([&] { ViewUtil::SpecialInitCurrency(*v, node, c.tag); }), c.error);
  }
  // Through binding the error stops the view's binding.
  layout("bad", R"({"type": "Node", "name": "#ndGold@currencycoin"}, {"type": "Node", "name": "#ndAfter"})");
  // The message gives the node's full layout name, marker and tag included, which tells a layout's
  // author which node to mend.
  EXPECT_EQ(testsupport::errorOf([&] { bound("bad"); }), "can't find cyType at node #ndGold@currencycoin");
}

// The currency looks as the currency model gives them, recording what it
// is asked to draw, with a drop type code of its own.
class RecordingLooks final : public app::CurrencyLooks {
 public:
  // What one draw was asked for. The pointers are borrowed from the view and are compared while it
  // is still alive.
  struct Drawn {
    int code;
    Node* icon;
    Node* amount;
  };
  std::vector<Drawn> drawn;
  std::optional<std::string> currencyName(int) override { return std::nullopt; }
  int currencyQuality(int) override { return 0; }
  void drawBalance(int code, Node& icon, Node& amount) override { drawn.push_back({code, &icon, &amount}); }
  // Differs from silver's code 13, so the tooltip check would notice if type and param changed
  // places.
  int currencyDropType() override { return 77; }
};

// "hint.hintcost" as the views above have it: the entries it was made with.
class RecordedHint final : public app::ViewBase {
 public:
  // Static because the app makes the view by name and the test never holds the instance. It
  // outlives a test, so it is cleared before use.
  static inline std::vector<Value> entries;
  RecordedHint(app::MyApp& app, std::string name, core::Args args)
      : ViewBase(app, std::move(name), args), entry_(core::arg(args, 0)) {}
  // Notes the entry when asked to show, not when constructed, so a hint that is made but never
  // shown leaves no record. Other calls go to the base class.
  Value call(std::string_view m, core::Args a) override {
    if (m != "ShowHint") return ViewBase::call(m, a);
    entries.push_back(entry_);
    return {};
  }

 private:
  Value entry_;
};

// A currency node draws through the installed looks, with the tag's
// currency and the node's own children; its tooltip names the currency by
// the looks' drop type code.
TEST_F(BuiltinInitsTest, CurrencyNodesDrawThroughTheCurrencyLooks) {
  RecordingLooks looks;
  testsupport::StandIns standIns;
  // Has to be in place before bound(), since the node is drawn while it is being bound.
  standIns.service<app::CurrencyLooks>(looks).view<RecordedHint>(ViewUtil::kHintCostView);
  RecordedHint::entries.clear();
  auto scene = Node::create();
  engine::Director::instance().runWithScene(scene);

  layout("cur", R"({"type": "Layout", "name": "#pnSilver@currencysilver", "size": [100, 40], "children": [
      {"type": "Node", "name": "cyType"}, {"type": "Text", "name": "cyValue", "text": "-"}]})");
  auto v = bound("cur");
  scene->addChild(v);
  Node& panel = *ViewUtil::BoundNode(*v, "pnSilver");
  // Exactly one draw, and an assertion that stops the test, because the next lines index the first
  // entry.
  ASSERT_EQ(looks.drawn.size(), 1u);
  EXPECT_EQ(looks.drawn[0].code, 13);
  EXPECT_EQ(looks.drawn[0].icon, panel.getChildByName("cyType"));
  EXPECT_EQ(looks.drawn[0].amount, panel.getChildByName("cyValue"));

  // The centre of the 100 by 40 panel. The view was added to the running scene first, as otherwise
  // the tap would not reach it.
  engine::Director::instance().eventDispatcher().tap(panel.convertToWorldSpace({50, 20}));
  ASSERT_EQ(RecordedHint::entries.size(), 1u);
  // The type is the looks' own drop code, 77, and the param is the currency of the tag, 13 for
  // silver.
  EXPECT_EQ(RecordedHint::entries[0].asTable().get("type"), Value(77));
  EXPECT_EQ(RecordedHint::entries[0].asTable().get("param"), Value(13));
  v->removeFromParent();
}

}  // namespace
