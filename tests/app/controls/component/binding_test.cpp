/*
 * Binds layout trees to views and checks which fields, marks and errors come out of the node
 * names. In a name, # binds a field, with _n for an array slot, @ runs a registered initialiser
 * and $ adds an update rule; the walk hands each node to the nearest view or array element above
 * it. Most tests go through bound, which builds and binds inside the view's onCreate, so hooks and
 * initialisers have to be registered before it. Small layouts are written to the temporary game
 * folder on the spot.
 */
#include <gtest/gtest.h>

#include "app/controls/common/notifydefine.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/text.hpp"
#include "tests/app/controls/component/binding_fixture.hpp"
#include "tests/support/errors.hpp"

namespace ViewUtil = app::ViewUtil;
using bindtest::BindingTest;
using bindtest::textOf;
using core::Value;
using engine::Node;

namespace {

// A layout file from the children given, under the temporary game folder.
std::string layoutOf(const std::string& children) {
  // The argument is the inside of a JSON array, so several nodes are separated by commas. The
  // root's own name has no leading operator and therefore binds nothing.
  return R"({"version": 1, "root": {"type": "Node", "name": "root", "children": [)" + children + "]}}";
}

}  // namespace

TEST_F(BindingTest, FieldsArraysAndMarksFollowTheNameGrammar) {
  int pressSetups = 0;
  // Has to be in place before bound, as binding is over when that returns. The fixture takes the
  // hook out again in TearDown.
  ViewUtil::SetButtonPressSetup([&](engine::ui::Button& b) {
    EXPECT_EQ(b.getName(), "#btClose");
    ++pressSetups;
  });
  auto v = bound("binding/groups");
  ASSERT_TRUE(v);

  EXPECT_EQ(textOf(ViewUtil::BoundNode(*v, "lbTitle")), "标题");
  EXPECT_EQ(ViewUtil::BindName(*ViewUtil::BoundNode(*v, "lbTitle")), "lbTitle");
  // A plain field has no index at all, which differs from having index 0.
  EXPECT_FALSE(ViewUtil::BindAryIdx(*ViewUtil::BoundNode(*v, "lbTitle")));
  // Views answer to their bound fields by name.
  EXPECT_EQ(v->member("lbTitle").identity(), ViewUtil::BoundNode(*v, "lbTitle"));
  // No leading operator: not bound. "##" is one segment; "#" alone none.
  EXPECT_TRUE(ViewUtil::BoundField(*v, "lbPlain").isNil());
  EXPECT_EQ(textOf(ViewUtil::BoundNode(*v, "lbDouble")), "double");
  EXPECT_TRUE(ViewUtil::BoundField(*v, "").isNil());

  // Slots land where their index says, whatever the order in the file.
  Value item = ViewUtil::BoundField(*v, "item");
  ASSERT_TRUE(item.isTable());
  // Indexes are used as written in the names, with no shift: #item_1 is slot 1. The unused slots 2
  // and 4 stay nil instead of being closed up.
  Node* one = ViewUtil::BoundNode(*v, "item", 1);
  Node* three = ViewUtil::BoundNode(*v, "item", 3);
  Node* five = ViewUtil::BoundNode(*v, "item", 5);
  ASSERT_TRUE(one && three && five);
  EXPECT_EQ(one->getName(), "#item_1");
  EXPECT_EQ(three->getName(), "#item_3");
  EXPECT_TRUE(item.asTable().get(2).isNil());
  EXPECT_TRUE(item.asTable().get(4).isNil());
  EXPECT_EQ(ViewUtil::BindName(*three), "item");
  EXPECT_EQ(ViewUtil::BindAryIdx(*three), 3);

  // Named nodes under an element are the element's fields, at any depth.
  EXPECT_EQ(textOf(ViewUtil::BoundNode(*one, "lbName")), "one");
  EXPECT_EQ(textOf(ViewUtil::BoundNode(*three, "lbName")), "three");
  EXPECT_EQ(textOf(ViewUtil::BoundNode(*five, "lbName")), "five");
  ASSERT_TRUE(ViewUtil::BoundNode(*one, "ndIcon"));
  EXPECT_EQ(ViewUtil::BoundNode(*one, "ndIcon")->getName(), "#ndIcon");
  // The view itself must not see fields that belong to its elements; otherwise the three lbName
  // texts would collide as duplicates.
  EXPECT_EQ(ViewUtil::BoundNode(*v, "lbName"), nullptr);
  EXPECT_EQ(ViewUtil::BoundNode(*v, "ndIcon"), nullptr);
  // Later segments of an element's own name bind on the element.
  EXPECT_EQ(ViewUtil::BoundNode(*five, "lbSelf"), five);

  // Standard setup, and the common view operations after the walk.
  EXPECT_EQ(pressSetups, 1);
  auto* bar = dynamic_cast<engine::ui::LoadingBar*>(ViewUtil::BoundNode(*v, "barExp"));
  ASSERT_TRUE(bar);
  EXPECT_TRUE(bar->isScale9Enabled());
  EXPECT_TRUE(ViewUtil::BoundField(*v, "ApplyDesc").isCallable());
  EXPECT_TRUE(v->member("SafeAckFunc").isCallable());
  // An element is no view: it offers none of them.
  EXPECT_TRUE(ViewUtil::BoundField(*one, "ApplyDesc").isNil());
}

TEST_F(BindingTest, EveryNodePassesItsOpacityOn) {
  write("res/case/opacity.json", layoutOf(R"({"type": "Node", "name": "plain", "children": [
      {"type": "Text", "name": "#lbA"}]})"));
  // Build without binding, switch cascading off, then bind.
  struct Unbound : app::ViewBase {
    using ViewBase::ViewBase;
  };
  app::registerView<Unbound>("test.unbound");
  auto v = app_->createView("test.unbound");
  v->createResourceNode("case/opacity");
  Node* plain = v->getResourceNode()->getChildByName("plain");
  Node* label = plain->getChildByName("#lbA");
  // Both flags are cleared by hand so that a true afterwards can only come from BindComponent. The
  // node called plain binds nothing, yet it is visited and set like the label.
  plain->setCascadeOpacityEnabled(false);
  label->setCascadeOpacityEnabled(false);
  ViewUtil::BindComponent(*v);
  EXPECT_TRUE(plain->isCascadeOpacityEnabled());
  EXPECT_TRUE(label->isCascadeOpacityEnabled());
}

TEST_F(BindingTest, ViewWithoutLayoutStillGetsTheCommonOperations) {
  struct NoLayout : app::ViewBase {
    using ViewBase::ViewBase;
  };
  app::registerView<NoLayout>("test.nolayout");
  auto v = app_->createView("test.nolayout");
  // There is no resource node to walk here, so binding must accept that and still add the
  // operations.
  ViewUtil::BindComponent(*v);
  EXPECT_TRUE(ViewUtil::BoundField(*v, "ApplyDesc").isCallable());
}

TEST_F(BindingTest, BindingErrorsNameTheNodes) {
  struct Case {
    const char* children;
    const char* error;
  };
  // A message names the node that came too late first, then the holder of the name. If the holder
  // is an array, as when #item follows #item_1, there is no single node to name and the text ends
  // after "and ". Names clash across unnamed nodes such as panel, because these do not start a new
  // target. The part after an underscore must be a number, and an @ tag must be registered.
  const Case cases[] = {
      {R"({"type": "Text", "name": "#lbName"}, {"type": "Text", "name": "#lbName$t_setVisible_b"})",
       "bind node find duplicate name lbName at node #lbName$t_setVisible_b and #lbName"},
      // Same target through a node without a name of its own.
      {R"({"type": "Text", "name": "#lbName"}, {"type": "Node", "name": "panel", "children": [
          {"type": "Text", "name": "#lbName@x"}]})",
       "bind node find duplicate name lbName at node #lbName@x and #lbName"},
      {R"({"type": "Node", "name": "#item_1"}, {"type": "Node", "name": "#item_1#extra"})",
       "bind node find duplicate name item at node #item_1#extra and #item_1"},
      {R"({"type": "Node", "name": "#item"}, {"type": "Node", "name": "#item_1"})",
       "bind node find duplicate name item at node #item_1 and #item"},
      {R"({"type": "Node", "name": "#item_1"}, {"type": "Node", "name": "#item"})",
       "bind node find duplicate name item at node #item and "},
      {R"({"type": "Node", "name": "#item_x"})", "bind node array index x is not a number at node #item_x"},
      {R"({"type": "Node", "name": "#lbA@nope"})", "can't find special init func nope at node #lbA@nope"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case gets a file of its own, error0 to error6, so that none can pick up the layout of
    // another.
    const std::string name = "case/error" + std::to_string(n++);
    write("res/" + name + ".json", layoutOf(c.children));
    EXPECT_EQ(testsupport::errorOf([&] { bound(name); }), c.error) << c.children;
  }
}

TEST_F(BindingTest, SameNameUnderTwoElementsIsFine) {
  write("res/case/twogroups.json", layoutOf(R"(
      {"type": "Node", "name": "#item_1", "children": [{"type": "Text", "name": "#lbName", "text": "a"}]},
      {"type": "Node", "name": "#item_2", "children": [{"type": "Text", "name": "#lbName", "text": "b"}]},
      {"type": "Node", "name": "#other_1", "children": [{"type": "Text", "name": "#item", "text": "c"}]})"));
  auto v = bound("case/twogroups");
  EXPECT_EQ(textOf(ViewUtil::BoundNode(*ViewUtil::BoundNode(*v, "item", 1), "lbName")), "a");
  EXPECT_EQ(textOf(ViewUtil::BoundNode(*ViewUtil::BoundNode(*v, "item", 2), "lbName")), "b");
  // The text called #item does not clash with the view's item array, because it is a field of the
  // element other_1.
  EXPECT_EQ(textOf(ViewUtil::BoundNode(*ViewUtil::BoundNode(*v, "other", 1), "item")), "c");
}

TEST_F(BindingTest, InitialiserReplacementStandsUnderTheBindName) {
  std::vector<Node*> probeTargets;
  // Starts as true so that the final check also fails if the probe is never reached with the view
  // as its target.
  bool opsDuringWalk = true;
  // Puts a new text in the node's place and takes the node out of the tree.
  ViewUtil::RegisterSpecialInit("swap", [](Node&, Node& node, const std::string& tag) {
    EXPECT_EQ(tag, "swap");
    auto text = engine::ui::Text::create("new");
    text->setName("#shouldNotBind");
    // The parent must be read first, since the node has none after its removal. Once out of the
    // tree, the old node is no longer a child of anything.
    Node* parent = node.getParent();
    parent->addChild(text);
    node.removeFromParent(true);
    return Value(core::Ref<core::HostObject>(text));
  });
  // Returning nil leaves the reached node bound as it is. The probe only records the target, and
  // for a view whether the common operations are there yet; they come after the walk.
  ViewUtil::RegisterSpecialInit("probe", [&](Node& target, Node&, const std::string&) {
    probeTargets.push_back(&target);
    if (auto* view = dynamic_cast<app::ViewBase*>(&target))
      opsDuringWalk = !ViewUtil::BoundField(*view, "ApplyDesc").isNil();
    return Value();
  });
  ViewUtil::RegisterSpecialInit(
      "same", [](Node&, Node& node, const std::string&) { return Value(core::Ref<core::HostObject>(&node)); });
  // Segments take effect from left to right. In #lbDesc@swap the field is bound first and then
  // passes to the replacement; in @swap#lbLater the swap comes first and the later segment binds
  // the node that was reached. The inner @probe sits under #item_1, so its target must be that
  // element.
  write("res/case/init.json", layoutOf(R"(
      {"type": "Text", "name": "#lbDesc@swap", "children": [{"type": "Node", "name": "#ndInner"}]},
      {"type": "Text", "name": "#item_2@swap"},
      {"type": "Text", "name": "@swap#lbLater"},
      {"type": "Node", "name": "#item_1@probe", "children": [{"type": "Node", "name": "@probe"}]},
      {"type": "Node", "name": "#ndSame@same"})"));
  auto v = bound("case/init");

  Node* desc = ViewUtil::BoundNode(*v, "lbDesc");
  ASSERT_TRUE(desc);
  EXPECT_EQ(desc->getName(), "#shouldNotBind");
  EXPECT_EQ(ViewUtil::BindName(*desc), "lbDesc");
  EXPECT_FALSE(ViewUtil::BindAryIdx(*desc));
  // The children of the node taken out are still visited.
  ASSERT_TRUE(ViewUtil::BoundNode(*v, "ndInner"));

  Node* slot = ViewUtil::BoundNode(*v, "item", 2);
  ASSERT_TRUE(slot);
  EXPECT_EQ(slot->getName(), "#shouldNotBind");
  // The marks carry over to the replacement, which still has its own node name.
  EXPECT_EQ(ViewUtil::BindName(*slot), "item");
  EXPECT_EQ(ViewUtil::BindAryIdx(*slot), 2);

  // Bound after the initialiser: the node as it was reached.
  ASSERT_TRUE(ViewUtil::BoundNode(*v, "lbLater"));
  EXPECT_EQ(ViewUtil::BoundNode(*v, "lbLater")->getName(), "@swap#lbLater");
  // What an initialiser puts into the parent is not visited.
  EXPECT_TRUE(ViewUtil::BoundField(*v, "shouldNotBind").isNil());

  // The initialiser gets the target the node was reached with.
  ASSERT_EQ(probeTargets.size(), 2u);
  EXPECT_EQ(probeTargets[0], v.get());
  // The outer probe runs on #item_1 with the view as target; only below that node does the element
  // become the target.
  EXPECT_EQ(probeTargets[1], ViewUtil::BoundNode(*v, "item", 1));
  EXPECT_FALSE(opsDuringWalk);
  EXPECT_EQ(ViewUtil::BoundNode(*v, "ndSame")->getName(), "#ndSame@same");
}

TEST_F(BindingTest, LaterRegistrationReplacesTheInitialiser) {
  int first = 0, second = 0;
  // The comma expression counts the call and then returns nil, so the node is left as it is.
  ViewUtil::RegisterSpecialInit("tagged", [&](Node&, Node&, const std::string&) { return ++first, Value(); });
  ViewUtil::RegisterSpecialInit("tagged", [&](Node&, Node&, const std::string&) { return ++second, Value(); });
  write("res/case/tagged.json", layoutOf(R"({"type": "Node", "name": "@tagged"})"));
  bound("case/tagged");
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_TRUE(ViewUtil::HasSpecialInit("tagged"));
}

// A view redraws from its listener with UpdateComponent; the listener, tied
// to the view, goes with the view's cleanup.
TEST_F(BindingTest, RuleRerunsOnPlayerDataChangeUntilTheViewIsCleanedUp) {
  int heard = 0;
  // Runs inside onCreate right after binding, so the listener is in place before bound returns.
  bindtest::BoundView::afterBind = [&heard](bindtest::BoundView& view) {
    bindtest::BoundView* self = &view;
    // The listener captures self as a plain pointer. That holds only because it is tied to the
    // view and goes at the view's cleanup.
    ViewUtil::ListenPlayerDataChange(self, "player", [self, &heard](const Value&, const Value& rows) {
      ++heard;
      // Takes the first row, or nil if the data is not a table. UpdateComponent then runs the
      // rules registered for "player".
      ViewUtil::UpdateComponent(*self, "player", rows.isTable() ? rows.asTable().get(1) : Value());
    });
  };
  auto v = bound("binding/player");
  Node* gold = ViewUtil::BoundNode(*v, "lbGold");
  // Builds a change of the shape {tag: {1: {gold: amount}}}, so the tag alone decides which
  // listeners are concerned.
  auto change = [](const char* tag, double amount) {
    auto rows = core::Table::map({{1, core::Table::map({{"gold", amount}})}});
    app::NotifyDispatch::DispatchNotification(Value(app::NOTIFY_TAG::PLAYERDATA_CHANGE),
                                              Value(core::Table::map({{tag, rows}})));
  };
  change("player", 1500);
  EXPECT_EQ(textOf(gold), "1500");
  change("hero", 7);
  EXPECT_EQ(textOf(gold), "1500");
  change("player", 2.5);
  EXPECT_EQ(textOf(gold), "2.5");
  // Two of the three changes carried the "player" tag; the one for "hero" neither ran the listener
  // nor touched the text.
  EXPECT_EQ(heard, 2);

  // Cleanup comes before the last reference is dropped. The dispatch of 9 further down must then
  // find no listener, as self would point to a destroyed view.
  v->cleanup();
  v = nullptr;
  EXPECT_EQ(bindtest::BoundView::destroyed, 1);
  change("player", 9);
  EXPECT_EQ(heard, 2);
  testsupport::clearLog();
}

TEST_F(BindingTest, BoundStateGoesWithTheNode) {
  auto v = bound("binding/groups");
  // This extra reference keeps the title alive beyond its view and so makes raw usable below.
  core::Ref<Node> title(ViewUtil::BoundNode(*v, "lbTitle"));
  Node* raw = title.get();
  v->cleanup();
  v = nullptr;
  EXPECT_EQ(bindtest::BoundView::destroyed, 1);
  // The field held by the view is gone; the node's marks stay while it lives.
  EXPECT_EQ(title->referenceCount(), 1u);
  EXPECT_EQ(ViewUtil::BindName(*raw), "lbTitle");
}

TEST_F(BindingTest, ViewUtilModuleBindsFromData) {
  ViewUtil::registerViewUtilBinding();
  // The lookup gives a pointer to a loader, null if nothing is registered, and calling the loader
  // yields the module.
  const auto* loader = app::ServiceCatalog::instance().find("component", "viewUtil");
  ASSERT_TRUE(loader);
  Value module = (*loader)();
  ASSERT_TRUE(module.isHost());
  const Value desc = module.asHost().invoke("ApplyDesc", "${lv*4}", core::Table::map({{"lv", 2}}));
  EXPECT_EQ(desc.asText(), "8");
  // The listener half is there too when it registers on top.
  ViewUtil::registerViewUtilCalls();
  // The module is fetched again after the second registration. Finding a member of each half shows
  // that registering the listeners adds to the entry and does not replace it.
  Value both = (*app::ServiceCatalog::instance().find("component", "viewUtil"))();
  EXPECT_TRUE(both.asHost().member("BindComponent").isCallable());
  EXPECT_TRUE(both.asHost().member("SafeAckFunc").isCallable());
}
