/*
 * Loads layouts from a shared fixture file and from inline JSON, then checks the node tree, the
 * textures, the timeline and the errors that come out. Layout turns a name or a text into a
 * LoadResult, which holds either the root, the timeline and the texture list, or an error with its
 * place. Playback tests put the root under a running scene, run the timeline as an action on it
 * and step the director by sixtieths of a second; jump tests move the timeline directly. The
 * director, search paths, text hook and layout cache are global, so the fixture sets and restores
 * them around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/texture_cache.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "engine/layout/layout.hpp"
#include "engine/render/scene_nodes.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image_view.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/list_view.hpp"
#include "engine/ui/page_view.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/text_field.hpp"
#include "tests/support/log_capture.hpp"

using engine::Director;
using engine::Node;
using engine::layout::Layout;
using engine::layout::LoadResult;

namespace {

class LayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::instance().reset();
    saved_ = engine::FileUtils::instance().searchPaths();
    // The fixture folder replaces the search paths, so layout and picture names in the tests
    // resolve inside it and nowhere else.
    engine::FileUtils::instance().setSearchPaths({std::string(GAME_FIXTURES_DIR) + "/layout/"});
    // The hook puts angle brackets round a text, so a test can see from the string alone whether
    // it went through the hook.
    Layout::setTextHook([](const std::string& s) { return "<" + s + ">"; });
  }
  void TearDown() override {
    // Hook and cache are static in Layout; left behind, they would change the strings and files
    // that a later test sees.
    Layout::setTextHook({});
    Layout::clearCache();
    Director::instance().reset();
    engine::FileUtils::instance().setSearchPaths(saved_);
  }

  // The root under a running scene, so that actions step with the director.
  void run(const core::Ref<Node>& node) {
    auto scene = Node::create();
    scene->addChild(node);
    Director::instance().runWithScene(scene);
  }
  static void frames(int n) {
    // At this step length a timeline moves on by one frame per call, so the tests can treat n as a
    // number of layout frames.
    for (int i = 0; i < n; ++i) Director::instance().step(1.0f / 60);
  }

  std::vector<std::string> saved_;
};

// Walks down by child name, one level per entry, and gives null as soon as a level is missing, so
// callers can name a deep path without checking each step. An empty path gives the root itself.
Node* at(Node* root, std::initializer_list<const char*> path) {
  Node* n = root;
  for (const char* p : path) {
    n = n ? n->getChildByName(p) : nullptr;
  }
  return n;
}

}  // namespace

TEST_F(LayoutTest, BuildsTheNamedTreeWithItsProperties) {
  LoadResult r = Layout::load("ui/test/round_trip");
  // This has to be an ASSERT: the lines below reach into the result, which holds no tree after a
  // failed load.
  ASSERT_TRUE(r) << r.errorText();
  Node* root = r->root.get();
  EXPECT_EQ(root->getName(), "root");
  EXPECT_EQ(root->getContentSize(), engine::Size(1136, 640));  // a layer takes the layout's size
  ASSERT_EQ(root->getChildrenCount(), 3u);

  // Casting null gives null, so the check that follows catches a missing node as well as one of
  // the wrong type.
  auto* bg = dynamic_cast<engine::render::SpriteNode*>(at(root, {"sprBg"}));
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ(bg->getLocalZOrder(), -1);
  EXPECT_EQ(bg->getPosition(), engine::Vec2(568, 320));
  EXPECT_EQ(bg->getContentSize(), engine::Size(4, 4));  // the picture's size

  auto* panel = dynamic_cast<engine::ui::Layout*>(at(root, {"#panel"}));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->getContentSize(), engine::Size(400, 300));
  EXPECT_EQ(panel->getBackGroundImageName(), "ui/test/panel.png");

  auto* title = dynamic_cast<engine::ui::Text*>(at(root, {"#panel", "#lbTitle"}));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->getFontSize(), 24);
  EXPECT_EQ(title->getTextColor().rgb(), (engine::Color3B{255, 200, 0}));
  EXPECT_EQ(title->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));

  // The whole text, with "#" and "@", is the name of a single child, and the loader keeps it
  // unsplit.
  auto* close = dynamic_cast<engine::ui::Button*>(at(root, {"#panel", "#btClose@btCloseSecond"}));
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->getNormalFile(), "#btn_close.png");
  EXPECT_EQ(close->getPressedFile(), "ui/test/icon.png");
  EXPECT_TRUE(close->isTouchEnabled());

  // Both items hold children with the same names, so the path has to go through the item to tell
  // them apart.
  for (const char* item : {"#item_1", "#item_2"}) {
    auto* icon = dynamic_cast<engine::ui::ImageView*>(at(root, {"#panel", item, "#ndIcon"}));
    ASSERT_NE(icon, nullptr) << item;
    EXPECT_EQ(icon->getImageName(), "ui/test/icon.png");
    EXPECT_NE(dynamic_cast<engine::ui::Text*>(at(root, {"#panel", item, "#lbName"})), nullptr) << item;
  }
  auto* input = dynamic_cast<engine::ui::TextField*>(at(root, {"#panel", "tfInput"}));
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->getTag(), 7);

  auto* star = dynamic_cast<engine::render::SpriteNode*>(at(root, {"sprStar"}));
  ASSERT_NE(star, nullptr);
  EXPECT_EQ(star->getScaleX(), 2);
  EXPECT_EQ(star->getScaleY(), 3);
  EXPECT_EQ(star->getOpacity(), 200);
  EXPECT_EQ(star->getColor(), (engine::Color3B{10, 20, 30}));
  EXPECT_TRUE(star->isFlippedX());
  EXPECT_EQ(star->getContentSize(), engine::Size(8, 8));  // the sheet frame's size
}

TEST_F(LayoutTest, EveryTextPassesTheHook) {
  LoadResult r = Layout::load("ui/test/round_trip");
  ASSERT_TRUE(r) << r.errorText();
  Node* root = r->root.get();
  EXPECT_EQ(dynamic_cast<engine::ui::Text*>(at(root, {"#panel", "#lbTitle"}))->getString(), "<标题>");
  EXPECT_EQ(dynamic_cast<engine::ui::Button*>(at(root, {"#panel", "#btClose@btCloseSecond"}))->getTitleText(),
            "<关闭>");
  EXPECT_EQ(dynamic_cast<engine::ui::Text*>(at(root, {"#panel", "#item_2", "#lbName"}))->getString(), "<名字>");
  EXPECT_EQ(dynamic_cast<engine::ui::TextField*>(at(root, {"#panel", "tfInput"}))->getPlaceHolder(), "<请输入>");

  // The hook runs at build time: a later language shows in the next build.
  Layout::setTextHook({});
  LoadResult again = Layout::load("ui/test/round_trip");
  // Had the loader cached the text after the hook, the brackets would still be here.
  EXPECT_EQ(dynamic_cast<engine::ui::Text*>(at(again->root.get(), {"#panel", "#lbTitle"}))->getString(), "标题");
}

TEST_F(LayoutTest, ListsTheTexturesOnceInFirstUseOrder) {
  // The button's pressed picture and the two item icons share ui/test/icon.png, yet it is listed
  // once.
  const std::vector<std::string> expected = {"spritesheets/test_sheet.plist", "ui/test/icon.png", "ui/test/panel.png",
                                             "ui/test/star_a.png"};
  EXPECT_EQ(Layout::getTextures("ui/test/round_trip"), expected);
  LoadResult r = Layout::load("ui/test/round_trip");
  EXPECT_EQ(r->textures, expected);
  // The listed sheet went through the asset layer.
  EXPECT_TRUE(engine::assets::SpriteFrameCache::instance().isSheetLoaded("spritesheets/test_sheet.plist"));
}

TEST_F(LayoutTest, LoopingAnimationWrapsAtItsEndAndFiresItsEventEachPass) {
  LoadResult r = Layout::load("ui/test/round_trip");
  ASSERT_TRUE(r) << r.errorText();
  run(r->root);
  auto tl = r->timeline;
  // Steps reach the timeline only as an action on a node of the running scene; play sets the range
  // but does not attach it.
  r->root->runAction(tl);
  std::vector<std::pair<std::string, int>> events;
  int ends = 0;
  tl->setFrameEventCallFunc([&](const engine::layout::FrameEvent& e) { events.emplace_back(e.name, e.frame); });
  tl->setLastFrameCallFunc([&] { ++ends; });
  ASSERT_TRUE(tl->play("shake", true));
  EXPECT_EQ(tl->getStartFrame(), 20);
  EXPECT_EQ(tl->getEndFrame(), 30);

  // One frame per step: 21, 22, ... 30, then back to 20.
  frames(10);
  EXPECT_EQ(tl->getCurrentFrame(), 30);
  EXPECT_EQ(ends, 1);
  frames(1);
  EXPECT_EQ(tl->getCurrentFrame(), 20);
  EXPECT_TRUE(tl->isPlaying());
  // A pass takes 11 steps, because 20 and 30 are both shown. From 20, 22 steps lead back to 20 and
  // cross 30 twice, which takes ends from 1 to 3.
  frames(22);  // two more whole passes
  EXPECT_EQ(tl->getCurrentFrame(), 20);
  EXPECT_EQ(ends, 3);
  // Three copies of the pair: of the 33 steps made, the 5th, 16th and 27th land on frame 25.
  const std::vector<std::pair<std::string, int>> expected(3, {"shakeMid", 25});
  EXPECT_EQ(events, expected);  // never the event of "open", outside the range
}

TEST_F(LayoutTest, OnceStopsOnTheEndFrameAfterOneEndCall) {
  LoadResult r = Layout::load("ui/test/round_trip");
  run(r->root);
  auto tl = r->timeline;
  r->root->runAction(tl);
  std::vector<std::string> events;
  int ends = 0;
  tl->setFrameEventCallFunc([&](const engine::layout::FrameEvent& e) { events.push_back(e.name); });
  tl->setLastFrameCallFunc([&] { ++ends; });
  tl->play("open", false);
  // Far more steps than the animation needs, to show that the surplus neither moves the frame nor
  // repeats the event or the end call.
  frames(30);
  EXPECT_EQ(tl->getCurrentFrame(), 10);
  EXPECT_FALSE(tl->isPlaying());
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(events, std::vector<std::string>{"opened"});
  // Stopping leaves the nodes as the last frame put them; nothing is reset to the loaded state.
  EXPECT_EQ(r->root->getChildByName("#panel")->getPosition(), engine::Vec2(100, 50));
}

TEST_F(LayoutTest, GotoFrameAndStopShowsTheKeyframeValues) {
  LoadResult r = Layout::load("ui/test/round_trip");
  Node* panel = r->root->getChildByName("#panel");
  Node* title = panel->getChildByName("#lbTitle");
  auto* star = dynamic_cast<engine::render::SpriteNode*>(r->root->getChildByName("sprStar"));
  // No scene and no runAction here: the timeline of a LoadResult is already bound to the tree it
  // came with, so jumps apply at once.
  auto tl = r->timeline;
  int fired = 0;
  tl->setFrameEventCallFunc([&](const engine::layout::FrameEvent&) { ++fired; });

  tl->gotoFrameAndStop(0);
  EXPECT_EQ(panel->getPosition(), engine::Vec2(100, 0));
  EXPECT_EQ(panel->getOpacity(), 0);
  EXPECT_FALSE(title->isVisible());
  EXPECT_EQ(r->root->getScaleX(), 0.5f);

  // Halfway from frame 0 to 10: y goes from 0 to 50 and gives 25, the scale from 0.5 to 1 gives
  // 0.75, and the opacity from 0 to 255 gives 127.5, rounded up to 128.
  tl->gotoFrameAndStop(5);  // half way, linear
  EXPECT_EQ(panel->getPosition(), engine::Vec2(100, 25));
  EXPECT_EQ(panel->getOpacity(), 128);
  EXPECT_TRUE(title->isVisible());
  EXPECT_EQ(r->root->getScaleX(), 0.75f);

  tl->gotoFrameAndStop(10);
  EXPECT_EQ(panel->getPosition(), engine::Vec2(100, 50));
  EXPECT_EQ(panel->getOpacity(), 255);

  tl->gotoFrameAndStop(25);
  EXPECT_EQ(star->getRotation(), 90);
  EXPECT_EQ(star->getContentSize(), engine::Size(8, 8));  // "#star.png", not the 4 x 4 file
  EXPECT_EQ(star->getColor(), (engine::Color3B{100, 50, 25}));
  // The segment runs from 20 to 25, so frame 22 is 2/5 = 0.4 of the way; squared that is 0.16, and
  // 90 degrees give 14.4. The comparison allows for float error.
  tl->gotoFrameAndStop(22);  // eased in: 0.4 squared of the way
  EXPECT_NEAR(star->getRotation(), 90 * 0.16f, 1e-3);
  // Pictures are not blended: a frame shows the last key at or before it. Jumping back from 25
  // must therefore bring the earlier picture back.
  EXPECT_EQ(star->getContentSize(), engine::Size(4, 4));  // "ui/test/star_a.png"
  EXPECT_EQ(tl->getCurrentFrame(), 22);
  EXPECT_FALSE(tl->isPlaying());
  EXPECT_EQ(fired, 0);  // a jump fires nothing
}

TEST_F(LayoutTest, PauseHoldsAndResumeGoesOn) {
  LoadResult r = Layout::load("ui/test/round_trip");
  run(r->root);
  auto tl = r->timeline;
  r->root->runAction(tl);
  // A range given by frames, with no named animation; 40 lies well past the steps made here, so
  // the end cannot interfere.
  tl->gotoFrameAndPlay(0, 40, false);
  frames(3);
  EXPECT_EQ(tl->getCurrentFrame(), 3);
  tl->pause();
  frames(5);
  EXPECT_EQ(tl->getCurrentFrame(), 3);
  EXPECT_FALSE(tl->isPlaying());
  tl->resume();
  // Time spent paused is not made up: 3 + 2 gives 5, where counting the five paused steps would
  // give 10.
  frames(2);
  EXPECT_EQ(tl->getCurrentFrame(), 5);
}

TEST_F(LayoutTest, GotoFrameAndPlayOverARangeFromAFrame) {
  LoadResult r = Layout::load("ui/test/round_trip");
  run(r->root);
  auto tl = r->timeline;
  r->root->runAction(tl);
  std::vector<int> seen;
  tl->setFrameEventCallFunc([&](const engine::layout::FrameEvent& e) { seen.push_back(e.frame); });
  // From 28 in 20..30, looping: 28 29 30 20 ... 25 fires once the range comes round.
  tl->gotoFrameAndPlay(20, 30, 28, true);
  EXPECT_EQ(tl->getCurrentFrame(), 28);
  frames(8);
  EXPECT_EQ(tl->getCurrentFrame(), 25);
  EXPECT_EQ(seen, std::vector<int>{25});
  // A frame entered at the start of a play counts as crossed.
  seen.clear();
  // The first step already moves on to 11, so an event on the opening frame would be lost if only
  // frames stepped onto were reported.
  tl->gotoFrameAndPlay(10, 12, false);
  frames(1);
  EXPECT_EQ(seen, std::vector<int>{10});
}

TEST_F(LayoutTest, ALongStallPlaysAtMostAPassAndTheRest) {
  LoadResult r = Layout::load("ui/test/round_trip");
  run(r->root);
  auto tl = r->timeline;
  r->root->runAction(tl);
  int fired = 0;
  tl->setFrameEventCallFunc([&](const engine::layout::FrameEvent&) { ++fired; });
  tl->play("shake", true);
  // A million seconds are 60 million frames, or over five million passes of 11; replaying them one
  // by one would fire the event as often. The test fixes a bound on the callbacks and the range of
  // the landing frame, not the exact frame.
  Director::instance().step(1e6f);  // no hang, bounded callbacks
  EXPECT_LE(fired, 3);
  EXPECT_GE(tl->getCurrentFrame(), 20);
  EXPECT_LE(tl->getCurrentFrame(), 30);
}

TEST_F(LayoutTest, UnknownAnimationIsAnErrorAndChangesNothing) {
  LoadResult r = Layout::load("ui/test/round_trip");
  auto tl = r->timeline;
  // Parks the timeline on a frame that is not the start of a range, so that a failed play which
  // still moved it would show.
  tl->gotoFrameAndStop(3);
  EXPECT_FALSE(tl->play("nope", true));
  EXPECT_EQ(tl->getCurrentFrame(), 3);
  auto errors = testsupport::takeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("no animation \"nope\""), std::string::npos) << errors[0];
  EXPECT_TRUE(tl->isAnimationInfoExists("open"));
  EXPECT_EQ(tl->getAnimationInfo("shake").startIndex, 20);
  EXPECT_EQ(tl->getAnimationInfo("shake").endIndex, 30);
}

TEST_F(LayoutTest, ACallbackThatRemovesTheNodeEndsThePlaySafely) {
  LoadResult r = Layout::load("ui/test/round_trip");
  run(r->root);
  auto tl = r->timeline;
  r->root->runAction(tl);
  int fired = 0;
  tl->setFrameEventCallFunc([&](const engine::layout::FrameEvent&) {
    ++fired;
    // This runs in the middle of the timeline's own step and takes away the node it is acting on.
    // The LoadResult still holds a reference to the root, so the node itself outlives the removal.
    r->root->removeFromParent();  // a toast ends at its event
  });
  tl->play("shake", true);
  // Steps 5, 16, 27 and 38 would land on frame 25, so a play that went on would fire four times.
  frames(40);
  EXPECT_EQ(fired, 1);
}

TEST_F(LayoutTest, ATimelineMadeByNameBindsThroughAView) {
  auto view = Node::create();
  view->setName("some.view");
  auto root = Layout::createNode("ui/test/round_trip");
  ASSERT_TRUE(root);
  view->addChild(root);
  run(view);
  // Made from the name alone, this timeline knows no nodes yet; it is bound when a node runs it.
  auto tl = Layout::createTimeline("ui/test/round_trip");
  ASSERT_TRUE(tl);
  // The view is not the layout's root but its parent, so binding has to look below the node that
  // runs the action to find the tree the tracks belong to.
  view->runAction(tl);
  tl->gotoFrameAndStop(10);
  EXPECT_EQ(root->getChildByName("#panel")->getPosition(), engine::Vec2(100, 50));
  EXPECT_EQ(view->getScaleX(), 1);  // the root's track moved the root, not the view
  EXPECT_EQ(root->getScaleX(), 1);
  tl->gotoFrameAndStop(0);
  EXPECT_EQ(root->getScaleX(), 0.5f);
}

TEST_F(LayoutTest, ListViewItemsGoIntoTheList) {
  // The root is itself a widget here, so the loader must hand its children to the list as items,
  // in file order, instead of adding them as plain child nodes.
  const char* text = R"({"version": 1, "root": {"type": "ListView", "name": "list", "size": [100, 200],
    "direction": "vertical", "itemsMargin": 4, "children": [
      {"type": "Widget", "name": "a", "size": [100, 50]},
      {"type": "Widget", "name": "b", "size": [100, 50]}]}})";
  // The second argument is no path to read: it is the name that errors carry.
  LoadResult r = Layout::loadFromText(text, "list.json");
  ASSERT_TRUE(r) << r.errorText();
  auto* list = dynamic_cast<engine::ui::ListView*>(r->root.get());
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->getItems().size(), 2u);
  EXPECT_EQ(list->getItems()[1]->getName(), "b");
  EXPECT_EQ(list->getItemsMargin(), 4);
}

TEST_F(LayoutTest, PageViewChildrenArePagesAndTracksReachThem) {
  // A track's node path starts below the root, so "p2/img" leaves out "pages"; the loader has to
  // resolve it through the page view's pages.
  const char* text = R"({"version": 1, "root": {"type": "PageView", "name": "pages", "size": [100, 100],
    "children": [{"type": "Layout", "name": "p1"}, {"type": "Layout", "name": "p2", "children": [
      {"type": "ImageView", "name": "img", "image": "ui/test/icon.png"}]}]},
    "timeline": {"duration": 2, "tracks": [{"node": "p2/img", "property": "spriteFrame",
      "keys": [{"frame": 0, "value": "ui/test/panel.png"}, {"frame": 2, "value": "ui/test/star_a.png"}]}]}})";
  LoadResult r = Layout::loadFromText(text, "pages.json");
  ASSERT_TRUE(r) << r.errorText();
  auto* pages = dynamic_cast<engine::ui::PageView*>(r->root.get());
  ASSERT_NE(pages, nullptr);
  ASSERT_EQ(pages->getPages().size(), 2u);
  auto* img = dynamic_cast<engine::ui::ImageView*>(pages->getPages()[1]->getChildByName("img"));
  ASSERT_NE(img, nullptr);
  r->timeline->gotoFrameAndStop(2);
  EXPECT_EQ(img->getImageName(), "ui/test/star_a.png");
  // Frame 1 lies between the keys at 0 and 2 and keeps the picture of the first, even when it is
  // reached from the later one.
  r->timeline->gotoFrameAndStop(1);
  EXPECT_EQ(img->getImageName(), "ui/test/panel.png");
}

TEST_F(LayoutTest, ScrollViewChildrenGoIntoItsInnerContainer) {
  // The track says just "lb" although the node's real parent is the inner container; layout files
  // name nodes as they are nested in the JSON.
  const char* text = R"({"version": 1, "root": {"type": "ScrollView", "name": "sv", "size": [100, 100],
    "innerSize": [100, 400], "direction": "vertical", "children": [{"type": "Text", "name": "lb", "text": "a"}]},
    "timeline": {"duration": 1, "tracks": [{"node": "lb", "property": "position",
      "keys": [{"frame": 0, "value": [5, 6]}]}]}})";
  LoadResult r = Layout::loadFromText(text, "scroll.json");
  ASSERT_TRUE(r) << r.errorText();
  auto* sv = dynamic_cast<engine::ui::ScrollView*>(r->root.get());
  ASSERT_NE(sv, nullptr);
  Node* lb = sv->getInnerContainer()->getChildByName("lb");
  ASSERT_NE(lb, nullptr);
  // Inline text goes through the hook like a loaded file.
  EXPECT_EQ(dynamic_cast<engine::ui::Text*>(lb)->getString(), "<a>");
  r->timeline->gotoFrameAndStop(0);
  EXPECT_EQ(lb->getPosition(), engine::Vec2(5, 6));
}

TEST_F(LayoutTest, AMissingPictureWithoutPlaceholdersIsAnErrorLineAndTheTreeStands) {
  // With placeholders off, a picture that cannot be found is reported as an error.
  engine::assets::setPlaceholderArt(false);
  const char* text = R"({"version": 1, "textures": ["spritesheets/gone.plist"], "root": {"type": "Node",
    "name": "root", "children": [{"type": "ImageView", "name": "#ndIcon", "image": "ui/test/gone.png"}]}})";
  LoadResult r = Layout::loadFromText(text, "pictures.json");
  // The switch is global, so it is turned back on before the first ASSERT, which would leave the
  // test early and keep it off for later ones.
  engine::assets::setPlaceholderArt(true);
  ASSERT_TRUE(r) << r.errorText();
  EXPECT_NE(r->root->getChildByName("#ndIcon"), nullptr);
  auto errors = testsupport::takeErrors();
  // One line for the listed sheet and one for the node's picture, in that order: the texture list
  // is dealt with before the nodes. Neither fails the load.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("pictures.json: textures: "), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("gone.plist"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("pictures.json: node root/#ndIcon: "), std::string::npos) << errors[1];
  EXPECT_NE(errors[1].find("ui/test/gone.png"), std::string::npos) << errors[1];
}

TEST_F(LayoutTest, ALayoutWithoutATimelineGivesAnEmptyOne) {
  LoadResult r = Layout::loadFromText(R"({"version": 1, "root": {"type": "Sprite", "name": "s"}})", "plain.json");
  ASSERT_TRUE(r) << r.errorText();
  // The timeline is never null after a good load, so callers can run it without asking whether the
  // layout has one.
  ASSERT_TRUE(r->timeline);
  EXPECT_EQ(r->timeline->getDuration(), 0);
  EXPECT_TRUE(r->timeline->animations().empty());
  EXPECT_TRUE(r->textures.empty());
  run(r->root);
  r->root->runAction(r->timeline);
  int ends = 0;
  // Set before the play call, since on a one-frame range the play itself already reports an end.
  r->timeline->setLastFrameCallFunc([&] { ++ends; });
  r->timeline->gotoFrameAndPlay(0, true);  // a one-frame loop: every frame is a pass
  frames(3);
  EXPECT_EQ(ends, 4);  // the pass shown at the play call, then one per step
  EXPECT_EQ(r->timeline->getCurrentFrame(), 0);
}

// --- bad input ----------------------------------------------------------------

TEST_F(LayoutTest, BadInputIsAClearErrorNamingFileLineKeyAndNode) {
  // One broken layout: a label for the failure message, the JSON, and the pieces of text which
  // must all occur in the error.
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> mentions;
  };
  const std::string head = R"({"version": 1, "root": {"type": "Node", "name": "root", "children": [)";
  const std::string tail = "]}}";
  const std::vector<Case> cases = {
      {"malformed JSON",
       R"({"version": 1, "root": {"type": "Node", "name": )",
       {"bad.json:1: root.name: a value was expected, found the end of the text"}},
      {"not an object", "[1, 2]", {"bad.json:1: the layout must be a JSON object, found a list"}},
      {"no root", R"({"version": 1})", {"bad.json:1: root: missing (required)"}},
      {"future version",
       R"({"version": 9, "root": {"type": "Node", "name": ""}})",
       {"bad.json:1: version: unsupported version 9"}},
      {"unknown top-level key", R"({"version": 1, "rot": {}})", {"bad.json:1: rot: unknown key \"rot\""}},
      {"unknown widget type",
       head + "\n" + R"({"type": "Layout", "name": "box", "children": [)" + "\n" +
           R"({"type": "Buton", "name": "bt"}]})" + tail,
       {"bad.json:3: root.children[1].children[1].type: unknown widget type \"Buton\"", "(node root/box/bt)"}},
      {"node without a name",
       head + R"({"type": "Sprite", "image": "a.png"})" + tail,
       {"bad.json:1: root.children[1].name: missing", "(node root/[0])"}},
      {"name of the wrong type",
       head + R"({"type": "Sprite", "name": 5})" + tail,
       {"root.children[1].name: must be a text, found a number"}},
      {"wrong property type",
       head + "\n\n" + R"({"type": "Text", "name": "lb", "fontSize": "big"})" + tail,
       {"bad.json:3: root.children[1].fontSize: must be a number, found a text (node root/lb)"}},
      {"opacity out of range",
       head + R"({"type": "Node", "name": "n", "opacity": 300})" + tail,
       {"root.children[1].opacity: must be a whole number from 0 to 255 (node root/n)"}},
      {"colour of two parts",
       head + R"({"type": "Node", "name": "n", "colour": [1, 2]})" + tail,
       {"root.children[1].colour: must be [r, g, b]", "(node root/n)"}},
      {"unknown property",
       head + R"({"type": "Sprite", "name": "s", "imag": "a.png"})" + tail,
       {"root.children[1].imag: unknown property \"imag\" for Sprite (node root/s)"}},
      {"image that is no picture",
       head + R"({"type": "Sprite", "name": "s", "image": "a.txt"})" + tail,
       {"root.children[1].image: \"a.txt\" must be a .png or .jpg file", "(node root/s)"}},
      {"image outside the search paths",
       head + R"({"type": "Sprite", "name": "s", "image": "../x.png"})" + tail,
       {"root.children[1].image: \"../x.png\" must not contain \"..\" (node root/s)"}},
      {"children not a list",
       head + R"({"type": "Node", "name": "n", "children": {"a": 1}})" + tail,
       {"root.children[1].children: must be a list of nodes, found a table (node root/n)"}},
      {"plain node in a list",
       R"({"version": 1, "root": {"type": "ListView", "name": "l", "children": [
          {"type": "Sprite", "name": "s"}]}})",
       {"bad.json:2: root.children[1].type: a ListView holds widgets only, not a Sprite (node l/s)"}},
      {"a key given twice",
       head + R"({"type": "Node", "name": "n", "name": "m"})" + tail,
       {"bad.json:1: root.children[1].name: the key appears twice in one object"}},
      {"track of a missing node",
       R"({"version": 1, "root": {"type": "Node", "name": "root"},
          "timeline": {"duration": 10, "tracks": [{"node": "ghost", "property": "position",
          "keys": [{"frame": 0, "value": [0, 0]}]}]}})",
       {"bad.json:2: timeline.tracks[1].node: node path \"ghost\" names no node (no \"ghost\")"}},
      {"keyframes out of order",
       R"({"version": 1, "root": {"type": "Node", "name": "root"},
          "timeline": {"duration": 10, "tracks": [{"node": "", "property": "opacity",
          "keys": [{"frame": 5, "value": 0},
                   {"frame": 2, "value": 9}]}]}})",
       {"bad.json:4: timeline.tracks[1].keys[2].frame: frame 2 does not come after frame 5"}},
      {"event past the end",
       R"({"version": 1, "root": {"type": "Node", "name": "root"},
          "timeline": {"duration": 10, "events": [{"frame": 11, "name": "x"}]}})",
       {"bad.json:2: timeline.events[1].frame: must be a whole frame number from 0 to 10"}},
      {"animation twice",
       R"({"version": 1, "root": {"type": "Node", "name": "root"},
          "timeline": {"duration": 10, "animations": [{"name": "a", "start": 0, "end": 1},
          {"name": "a", "start": 2, "end": 3}]}})",
       {"bad.json:3: timeline.animations[2].name: animation name \"a\" is used twice"}},
      {"sprite frame on a text",
       R"({"version": 1, "root": {"type": "Text", "name": "root"},
          "timeline": {"duration": 10, "tracks": [{"node": "", "property": "spriteFrame",
          "keys": [{"frame": 0, "value": "#a.png"}]}]}})",
       {"bad.json:2: timeline.tracks[1].property: a Text shows no sprite frame"}},
  };
  for (const Case& c : cases) {
    LoadResult r = Layout::loadFromText(c.text, "bad.json");
    // Ends the whole test at the first case that loads, because the lines below read the error,
    // which exists only after a failure.
    ASSERT_FALSE(r) << c.what;
    EXPECT_EQ(r.error().file, "bad.json") << c.what;
    for (const auto& m : c.mentions)
      EXPECT_NE(r.errorText().find(m), std::string::npos) << c.what << ": " << r.errorText();
  }
}

TEST_F(LayoutTest, LimitsOnDepthAndSizeAreErrorsNotCrashes) {
  // Deeper than the node limit.
  std::string deep = R"({"version": 1, "root": )";
  // Eighty nodes are opened here and eighty closed below, round one leaf. The JSON is well formed,
  // so depth is the one thing left to refuse.
  for (int i = 0; i < 80; ++i) deep += R"({"type": "Node", "name": "n", "children": [)";
  deep += R"({"type": "Node", "name": "leaf"})";
  for (int i = 0; i < 80; ++i) deep += "]}";
  deep += "}";
  LoadResult r = Layout::loadFromText(deep, "deep.json");
  EXPECT_FALSE(r);
  EXPECT_NE(r.errorText().find("deep.json"), std::string::npos) << r.errorText();

  // Brackets alone, a million deep: refused at the depth limit, not walked.
  std::string brackets(1'000'000, '[');
  r = Layout::loadFromText(brackets, "brackets.json");
  EXPECT_FALSE(r);
  EXPECT_NE(r.errorText().find("nested deeper than"), std::string::npos) << r.errorText();

  // One byte over the limit, and blanks only: the size has to be tested before parsing, or the
  // message would be about a missing value.
  std::string huge(engine::layout::kMaxFileBytes + 1, ' ');
  r = Layout::loadFromText(huge, "huge.json");
  EXPECT_FALSE(r);
  EXPECT_NE(r.errorText().find("huge.json: the file is too large"), std::string::npos) << r.errorText();
}

TEST_F(LayoutTest, AMissingFileIsNamedAndCreateNodeLogsIt) {
  // The error names the file that was looked for, with "res/" in front and ".json" behind, and not
  // the short name passed in.
  LoadResult r = Layout::load("ui/test/absent");
  EXPECT_FALSE(r);
  EXPECT_NE(r.errorText().find("res/ui/test/absent.json"), std::string::npos) << r.errorText();
  EXPECT_FALSE(Layout::createNode("ui/test/absent"));
  auto errors = testsupport::takeErrors();
  // One line for two failed calls: load only returns its error, while createNode, which has
  // nowhere to put one, logs it and gives null.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("absent.json"), std::string::npos);
  EXPECT_EQ(Layout::fileForName("ui/base/alert_common"), "res/ui/base/alert_common.json");
}

TEST_F(LayoutTest, AChangedFileIsReadAgain) {
  const std::string dir = testsupport::tempDir();
  // A full path with its extension is accepted as well as a short layout name.
  const std::string file = dir + "/changing.json";
  ASSERT_TRUE(engine::FileUtils::instance().writeStringToFile(
      R"({"version": 1, "root": {"type": "Node", "name": "one"}})", file));
  EXPECT_EQ(Layout::load(file)->root->getName(), "one");
  ASSERT_TRUE(engine::FileUtils::instance().writeStringToFile(
      R"({"version": 1, "root": {"type": "Node", "name": "two"}})", file));
  // The cache is not cleared in between, so the load has to notice the change itself. Both texts
  // have the same length, so size alone would not reveal it.
  EXPECT_EQ(Layout::load(file)->root->getName(), "two");
}
