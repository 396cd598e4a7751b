/*
 * Checks the app::nodebits helpers, which find nodes bound to a view by field name and change how
 * they look or react to touch. The fixture runs a scene with one empty view in it; bindAs binds a
 * node to that view and parents it there, while widgetAt puts widgets straight into the scene. The
 * tests act through the helpers and read the outcome back from the nodes themselves. The tap test
 * depends on the running scene, because its taps are aimed at a widget's place in it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/touches.hpp"

namespace {

namespace kit = app::nodebits;
using engine::Node;

class NodeBits : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAppSingletons();
    scene_ = Node::create();
    scene_->setContentSize({1136, 640});
    engine::Director::instance().runWithScene(scene_);
    view_ = Node::create();
    scene_->addChild(view_);
  }
  void TearDown() override { engine::Director::instance().reset(); }

  // Stores the node as a plain Node reference, so the field itself does not say which kind it
  // holds and the typed lookups have to find out. The returned raw pointer stays valid after n
  // goes, because view_ keeps the node as its child.
  template <class T>
  T* bindAs(const std::string& name, core::Ref<T> n) {
    app::ViewUtil::SetBoundField(*view_, name, core::Value(core::Ref<Node>(n)));
    view_->addChild(n);
    return n.get();
  }
  core::Ref<engine::ui::Widget> widgetAt(float x) {
    auto w = engine::ui::Widget::create();
    w->setContentSize({100, 60});
    w->setPosition({x, 100});
    scene_->addChild(w);
    return w;
  }

  core::Ref<Node> scene_;
  core::Ref<Node> view_;
};

// Every setter takes a missing node and a node of another kind alike.
TEST_F(NodeBits, MissingNodesAndOtherKindsAreLeftBe) {
  const std::vector<std::pair<const char*, std::function<void(Node*)>>> calls = {
      {"show", [](Node* n) { kit::show(n, false); }},
      {"setText", [](Node* n) { kit::setText(n, "x"); }},
      {"setFormat", [](Node* n) { kit::setFormat(n, {}); }},
      {"setColour", [](Node* n) { kit::setColour(n, 1, 2, 3); }},
      {"grey", [](Node* n) { kit::grey(n, true); }},
      {"setRich", [](Node* n) { kit::setRich(n, "x"); }},
      {"onClick", [](Node* n) { kit::onClick(n, [] {}); }},
      {"onTap", [](Node* n) { kit::onTap(n, [] {}); }},
      {"onTapSwallowed", [](Node* n) { kit::onTapSwallowed(n, [] {}); }},
  };
  // Nothing is asserted in the loop: a setter passes by coming back from both calls.
  for (const auto& [name, call] : calls) {
    SCOPED_TRACE(name);
    call(nullptr);
    auto plain = Node::create();
    call(plain.get());
  }
  kit::setGrey(nullptr, true);
  kit::show(*view_, "absent", false);
  EXPECT_EQ(kit::richOn(nullptr), nullptr);
  EXPECT_EQ(kit::bound(*view_, "absent"), nullptr);
  EXPECT_EQ(kit::bound(*view_, "absent", 1), nullptr);
  EXPECT_EQ(kit::boundButton(*view_, "absent"), nullptr);
  EXPECT_EQ(kit::boundText(*view_, "absent"), nullptr);
}

TEST_F(NodeBits, BoundNodesByKind) {
  engine::ui::Text* title = bindAs("lbTitle", engine::ui::Text::create("old"));
  engine::ui::Button* ok = bindAs("btOk", engine::ui::Button::create());
  EXPECT_EQ(kit::bound(*view_, "lbTitle"), title);
  EXPECT_EQ(kit::boundText(*view_, "lbTitle"), title);
  // A name bound to the wrong kind gives null: lbTitle holds a Text, so asking for a Button finds
  // nothing.
  EXPECT_EQ(kit::boundButton(*view_, "lbTitle"), nullptr);
  EXPECT_EQ(kit::boundButton(*view_, "btOk"), ok);
  EXPECT_EQ(kit::boundText(*view_, "btOk"), nullptr);

  kit::setText(title, "new");
  EXPECT_EQ(title->getString(), "new");
  kit::show(*view_, "lbTitle", false);
  EXPECT_FALSE(title->isVisible());
}

// An array field's list ends at its first gap; numbered names keep a slot
// for each missing one.
TEST_F(NodeBits, ArraysAndNumberedNames) {
  auto a = Node::create();
  auto b = Node::create();
  auto c = Node::create();
  // Keys count from 1 and leave a gap at 3. The list stops there and holds a and b, while asking
  // for index 4 directly still reaches c.
  core::Ref<core::Table> stars = core::Table::make();
  stars->set(1.0, core::Value(core::Ref<Node>(a)));
  stars->set(2.0, core::Value(core::Ref<Node>(b)));
  stars->set(4.0, core::Value(core::Ref<Node>(c)));
  app::ViewUtil::SetBoundField(*view_, "imgStar", core::Value(stars));
  EXPECT_EQ(kit::boundList(*view_, "imgStar"), (std::vector<Node*>{a.get(), b.get()}));
  EXPECT_EQ(kit::bound(*view_, "imgStar", 4), c.get());
  EXPECT_EQ(kit::bound(*view_, "imgStar", 3), nullptr);
  EXPECT_TRUE(kit::boundList(*view_, "absent").empty());

  Node* s1 = bindAs("heroStar1", Node::create());
  Node* s3 = bindAs("heroStar3", Node::create());
  // The count fixes the length of the result: 3 asks for heroStar1 to heroStar3, and the unbound
  // heroStar2 leaves null in the second slot.
  EXPECT_EQ(kit::numbered(*view_, "heroStar", 3), (std::vector<Node*>{s1, nullptr, s3}));
  EXPECT_TRUE(kit::numbered(*view_, "heroStar", 0).empty());
}

// Grey by colour shades the node; grey by brightness dims a button that
// still takes taps.
TEST_F(NodeBits, GreyLooks) {
  auto bt = engine::ui::Button::create();
  kit::setGrey(bt.get(), true);
  EXPECT_FALSE(bt->isBright());
  EXPECT_TRUE(bt->isEnabled());
  kit::setGrey(bt.get(), false);
  EXPECT_TRUE(bt->isBright());
}

// A click keeps the layout's touch setting; a tap switches touch on; a bar's
// tap also swallows it. Each runs its function once per finger tap.
TEST_F(NodeBits, TapsAndClicks) {
  // The two flags are the state expected after wire has run.
  struct Case {
    const char* name;
    std::function<void(Node*, std::function<void()>)> wire;
    bool touchOn;
    bool swallow;
  };
  const std::vector<Case> cases = {
      {"onClick", kit::onClick, false, false},
      {"onTap", kit::onTap, true, false},
      {"onTapSwallowed", kit::onTapSwallowed, true, true},
  };
  float x = 50;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto w = widgetAt(x);
    // The widgets are 100 wide and stand 200 apart, at 50, 250 and 450, so a tap on one cannot hit
    // another. An earlier widget stays in the scene with a callback that refers to a runs counter
    // already gone, so it must not be tapped again.
    x += 200;
    // Both flags start off, so one that reads true was switched on by the wiring call.
    w->setTouchEnabled(false);
    w->setSwallowTouches(false);
    int runs = 0;
    c.wire(w.get(), [&] { ++runs; });
    EXPECT_EQ(w->isTouchEnabled(), c.touchOn);
    EXPECT_EQ(w->isSwallowTouches(), c.swallow);
    // onClick leaves touch off, so the test turns it on for the tap to arrive.
    w->setTouchEnabled(true);
    testsupport::tapMiddle(*w);
    EXPECT_EQ(runs, 1);
  }
}

TEST_F(NodeBits, RichTextIsMadeOnceOnItsPlace) {
  auto place = Node::create();
  // The first call makes the rich text as a child of place. setRich and the second richOn must
  // find that same child, which is why the count stays at 1 and the new text can be read through
  // first.
  app::RichText* first = kit::richOn(place.get());
  ASSERT_NE(first, nullptr);
  kit::setRich(place.get(), "two");
  EXPECT_EQ(kit::richOn(place.get()), first);
  EXPECT_EQ(place->getChildrenCount(), 1u);
  EXPECT_EQ(first->getString(), "two");
}

}  // namespace
