/*
 * Creates UIEmptyView through the app with a layout name and checks that the layout is loaded,
 * that its "#" names become fields, and that a closed view lets go of what was bound to it. The
 * fixture writes one cell layout before each test; the tests build views from it, from no name at
 * all or from names that must fail, then look at fields, nodes and error texts. ViewUtil's pending
 * calls outlive a single view, so the fixture resets them on both sides of a test.
 */
#include "app/views/base/uiemptyview.hpp"

#include <gtest/gtest.h>

#include <string>

#include "app/controls/common/notifydefine.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "core/callable.hpp"
#include "engine/ui/text.hpp"
#include "tests/packages/mvc/mvc_fixture.hpp"
#include "tests/support/errors.hpp"

namespace {

using app::UIEmptyView;
using core::Value;

class UIEmptyViewTest : public mvctest::MvcTest {
 protected:
  void SetUp() override {
    MvcTest::SetUp();
    app::registerUIEmptyView();
    app::ViewUtil::ResetCalls();
    // A cell: a title, and two groups with a name each.
    write("res/ui/test/cell.json", R"({"version": 1, "size": [200, 80], "root": {"type": "Node", "name": "root",
      "children": [{"type": "Text", "name": "#lbTitle", "text": "title"},
                   {"type": "Layout", "name": "#item_1", "children": [{"type": "Text", "name": "#lbName", "text": "a"}]},
                   {"type": "Layout", "name": "#item_2", "children": [{"type": "Text", "name": "#lbName", "text": "b"}]}]}})");
  }
  void TearDown() override {
    app::ViewUtil::ResetCalls();
    MvcTest::TearDown();
  }
  core::Ref<app::ViewBase> create(core::Args args) { return app_->createView(UIEmptyView::kViewName, args); }
  // Args is built from a pointer and a count, so the array stays in a local that lives through the
  // call.
  core::Ref<app::ViewBase> create(const char* layout) {
    const Value a[] = {Value(layout)};
    return create(core::Args(a, 1));
  }
  // Null means either that the field holds no host object or that the object is not a text, so one
  // assertion covers both. The pointer owns nothing and is good only while the view keeps the
  // node.
  static engine::ui::Text* textField(app::ViewBase& v, std::string_view name) {
    Value f = v.member(name);
    return f.isHost() ? dynamic_cast<engine::ui::Text*>(&f.asHost()) : nullptr;
  }
};

TEST_F(UIEmptyViewTest, BuildsAndBindsItsLayoutInsideCreateView) {
  auto view = create("ui/test/cell");
  ASSERT_NE(dynamic_cast<UIEmptyView*>(view.get()), nullptr);
  EXPECT_EQ(view->getName(), "base.view.uiemptyview");
  EXPECT_TRUE(view->isBuilt());
  ASSERT_NE(view->getResourceNode(), nullptr);
  EXPECT_EQ(view->getResourceNode()->getParent(), view.get());
  EXPECT_EQ(view->getParent(), nullptr) << "the caller adds it";
  auto* title = textField(*view, "lbTitle");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->getString(), "title");
  // The groups are an array field, each with its own fields.
  engine::Node* second = app::ViewUtil::BoundNode(*view, "item", 2);
  ASSERT_NE(second, nullptr);
  // Both groups of the cell have a "#lbName". That is no duplicate, because names are bound within
  // their group: group 2 gives "b", while two equal names under one parent fail, as the dup layout
  // below shows.
  engine::Node* name = app::ViewUtil::BoundNode(*second, "lbName");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(dynamic_cast<engine::ui::Text*>(name)->getString(), "b");
}

TEST_F(UIEmptyViewTest, CsbNameIsTheNameGiven) {
  auto view = create("ui/test/cell");
  EXPECT_EQ(view->member("csbName"), Value("ui/test/cell"));
  EXPECT_EQ(dynamic_cast<UIEmptyView&>(*view).csbName(), Value("ui/test/cell"));
}

TEST_F(UIEmptyViewTest, TwoViewsOfOneLayoutAreIndependent) {
  auto a = create("ui/test/cell");
  auto b = create("ui/test/cell");
  // Different nodes rule out a shared tree; the write to one title then shows that the texts are
  // separate too.
  ASSERT_NE(a->getResourceNode(), b->getResourceNode());
  textField(*a, "lbTitle")->setString("changed");
  EXPECT_EQ(textField(*b, "lbTitle")->getString(), "title");
}

TEST_F(UIEmptyViewTest, WithoutALayoutNameThereIsNoLayoutAndNoFailure) {
  auto view = create(core::Args());
  EXPECT_TRUE(view->isBuilt());
  EXPECT_EQ(view->getResourceNode(), nullptr);
  EXPECT_TRUE(view->member("csbName").isNil());
}

TEST_F(UIEmptyViewTest, BadLayoutNamesFailWithTheFileNamed) {
  EXPECT_EQ(testsupport::errorOf([&] { create("ui/test/absent"); }),
            "ViewBase:createResourceNode() - load resouce node from file \"ui/test/absent\" failed file not exist");
  const Value number[] = {Value(3)};
  EXPECT_NE(testsupport::errorOf([&] { create(core::Args(number, 1)); }).find("not a text"), std::string::npos);
  // A layout whose names break the binding grammar.
  write("res/ui/test/dup.json", R"({"version": 1, "root": {"type": "Node", "name": "root",
      "children": [{"type": "Node", "name": "#x"}, {"type": "Node", "name": "#x"}]}})");
  EXPECT_NE(testsupport::errorOf([&] { create("ui/test/dup"); }).find("bind node find duplicate name x"),
            std::string::npos);
  // Takes any errors the failed creations logged, so that none is left over for a later check.
  testsupport::takeErrors();
}

TEST_F(UIEmptyViewTest, ClosesCleanlyWithWhatWasBoundToIt) {
  auto scene = engine::Node::create();
  engine::Director::instance().runWithScene(scene);
  auto view = create("ui/test/cell");
  scene->addChild(view);
  // The callbacks capture a plain pointer, since a Ref would itself keep the view alive and spoil
  // the reference count checked below.
  app::ViewBase* raw = view.get();
  int heard = 0, acked = 0, ticks = 0;
  app::ViewUtil::ListenPlayerDataChange(view.get(), "hero",
                                        [&heard, raw](const Value&, const Value&) { heard += raw->isBuilt(); });
  auto ack =
      app::ViewUtil::SafeAckFunc(view.get(), core::function([&acked, raw](core::Args) { acked += raw->isBuilt(); }));
  app::ViewUtil::SetFrequenceCall(view.get(), 0.125f, [&ticks, raw] { ticks += raw->isBuilt(); });
  app::ViewUtil::extendEnterFrame(view.get())->addEnterFrame("afterEnter", [&ticks, raw](float) {
    ticks += raw->isBuilt();
  });
  step(8, 0.125f);
  // The timed call and the enter-frame callback both add to ticks, so the total is noted here
  // instead of being fixed in advance. After the close it must not have grown.
  const int ticksOpen = ticks;
  EXPECT_GT(ticksOpen, 0);

  view->removeFromParent(true);
  // Nothing but the test holds the view now: nothing bound to it keeps it.
  EXPECT_EQ(view->referenceCount(), 1u);
  // Drops the last reference and so destroys the view. The ack is held by the test on its own and
  // can still be invoked afterwards.
  view = nullptr;

  ack->invoke("");  // the reply after the close
  app::ViewUtil::DispatchPlayerDataChangeImmediately("hero");
  step(8, 0.125f);
  EXPECT_EQ(heard, 0);
  EXPECT_EQ(acked, 0);
  EXPECT_EQ(ticks, ticksOpen);
}

}  // namespace
