/*
 * Drives the app::ViewUtil helpers for texts, labels, node rows, scene lookup, image-font texts
 * and view creation, and compares the resulting nodes with worked numbers. Two fixtures first put
 * a fresh scene into the Director, because scene lookup and screen touches work on the running
 * scene. The first serves the plain node helpers and leaves the font sheet to the tests that call
 * loadFont(); the second, built on BindingTest, serves the helpers that load skeletons and
 * layouts. Image-font tests look at one node both through SpriteFrameStrNodes and through
 * ForEachSpriteFrameSpr, since character nodes outlast the pictures they show.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/servicemodule.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "core/error.hpp"
#include "core/table.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "engine/layout/timeline.hpp"
#include "engine/render/scene_nodes.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "engine/ui/radial_progress.hpp"
#include "engine/ui/text.hpp"
#include "packages/resource/res.hpp"
#include "tests/app/controls/component/binding_fixture.hpp"
#include "tests/support/allocation_count.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/log_capture.hpp"

namespace {

namespace VU = app::ViewUtil;
using engine::Node;
using engine::Vec2;

// Five characters of three bytes each.
const std::string kFiveChn = "\xE5\xA4\xA9\xE4\xB8\x8B\xE5\xA4\xAA\xE5\xB9\xB3\xE5\x9F\x8E";
// One character of three bytes. As an end mark it uses up one place of the limit, not three.
const std::string kEllipsis = "\xE2\x80\xA6";

// Fixture for helpers that need no loaded app, only a running scene and the search paths. Settings
// that are global to the program are put back in TearDown, so the tests can run in any order.
class ViewUtilNodes : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAppSingletons();
    VU::ResetCalls();
    engine::FileUtils::instance().setSearchPaths({GAME_FIXTURES_DIR "/component/", GAME_SOURCE_DIR});
    placeholder_ = engine::assets::placeholderArt();
    engine::assets::setPlaceholderArt(false);
    scene_ = Node::create();
    engine::Director::instance().runWithScene(scene_);
    // Cleared last, so that a log check in a test sees only lines written by the test itself.
    testsupport::clearLog();
  }
  void TearDown() override {
    VU::ResetCalls();
    engine::Director::instance().reset();
    // Frames loaded by one test would otherwise still be found by the next, and the tests that
    // count on an absent sheet would depend on the order of running.
    engine::assets::SpriteFrameCache::instance().removeAll();
    engine::assets::setPlaceholderArt(placeholder_);
  }
  // Returns void because ASSERT_EQ leaves its function with a plain return. A failed load
  // therefore ends only this helper; the calling test goes on and fails at its own checks.
  static void loadFont() {
    ASSERT_EQ(engine::assets::SpriteFrameCache::instance().addSpriteFrames("spritesheets/mainmenu.plist"), "");
  }
  // With the default anchor (0, 0) a box's position is its lower left corner, so the x values
  // expected in the row tests can be read as left edges.
  core::Ref<Node> box(float w, float h, Vec2 anchor = Vec2(0, 0)) {
    auto n = Node::create();
    n->setContentSize(engine::Size(w, h));
    n->setAnchorPoint(anchor);
    return n;
  }
  // What the character nodes of SetSpriteFrameStr show: their frame widths.
  static std::vector<double> frameWidths(Node& n) {
    std::vector<double> out;
    // A node without a frameWidth field gives -1, which keeps it apart from a character node that
    // is present but shows nothing and has width 0.
    for (Node* c : VU::SpriteFrameStrNodes(n)) out.push_back(VU::BoundField(*c, "frameWidth").numberOr(-1));
    return out;
  }
  // Counts the sprites now shown, not the character nodes. After a shorter text the two differ:
  // the spare nodes stay as children without a picture.
  static int pictures(Node& n) {
    int count = 0;
    VU::ForEachSpriteFrameSpr(n, [&](engine::render::SpriteNode&) { ++count; });
    return count;
  }

  core::Ref<Node> scene_;
  bool placeholder_ = true;
};

// ---- texts ----

TEST_F(ViewUtilNodes, TextsAreMeasuredAndCutByCharacter) {
  struct Case {
    const char* what;
    std::string text;
    // Width counts a character that starts with a multi-byte lead as two and any other as one. Two
    // Chinese characters and three digits are 5 characters but 2 * 2 + 3 = 7 wide.
    std::size_t chars, width;
    bool chn;
  };
  const Case cases[] = {
      {"two Chinese characters and three digits",
       "\xE4\xB8\xAD\xE6\x96\x87"
       "123",
       5, 7, true},
      {"plain digits", "12/50", 5, 5, false},
      {"empty", "", 0, 0, false},
      {"a stray continuation byte is a character",
       "\x80"
       "ab",
       3, 3, false},
      {"a lone 0xFC announces six bytes and ends the text", "\xFC", 1, 2, true},
      {"a 0xFC cut short after letters", "ab\xFC\x80", 3, 4, true},
      {"a three-byte character cut after two bytes", "a\xE4\xB8", 2, 3, true},
      {"a four-byte character",
       "\xF0\x9F\x98\x80"
       "x",
       2, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const VU::StringLen len = VU::GetStringLen(c.text);
    EXPECT_EQ(len.chars, c.chars);
    EXPECT_EQ(len.width, c.width);
    // In these cases the answer is true just where width exceeds chars. It therefore tells of a
    // multi-byte lead, not of Chinese as such: the four-byte character gives true, the stray
    // continuation byte false.
    EXPECT_EQ(VU::IsStringChn(c.text), c.chn);
  }
}

// The limit counts characters and includes the end mark. With limit 4 and a one-character mark,
// three characters of the text stay, which is 9 bytes of kFiveChn. A text that already fits gets
// no mark, and a cut never falls inside a character.
TEST_F(ViewUtilNodes, LongTextsAreCutToTheLimitWithTheEndMark) {
  struct Case {
    const char* what;
    std::string text;
    std::size_t limit;
    std::string mark, want;
  };
  const Case cases[] = {
      {"five characters, limit 4 and an ellipsis", kFiveChn, 4, kEllipsis, kFiveChn.substr(0, 9) + kEllipsis},
      {"four characters come back unchanged", kFiveChn.substr(0, 12), 4, kEllipsis, kFiveChn.substr(0, 12)},
      {"limit 1 without end mark: the first character", kFiveChn, 1, "", kFiveChn.substr(0, 3)},
      {"an end mark as long as the limit comes alone", "abcdef", 2, "..", ".."},
      {"a lone 0xFC counts one", "abc\xFC", 3, "", "abc"},
      {"a cut three-byte character stays whole within the limit", "a\xE4\xB8", 2, "", "a\xE4\xB8"},
      {"a cut three-byte character beyond the limit goes", "ab\xE4\xB8", 2, "", "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(VU::CheckLongString(c.text, c.limit, c.mark), c.want);
  }
}

TEST_F(ViewUtilNodes, DirectionsNameTheSectorAroundTheVector) {
  struct Case {
    double degrees;  // -1: the zero vector
    const char* want;
  };
  // Eight sectors of 45 degrees are each centred on their direction, so the borders lie at 22.5,
  // 67.5, 112.5 and so on. The pairs 22/23, 67/68 and 200/203 sit on both sides of such a border.
  // The zero vector has no angle and still gets a fixed answer, LeftUp.
  const Case cases[] = {{90, "Up"},    {315, "RightDown"}, {180, "Left"},   {-1, "LeftUp"},
                        {0, "Right"},  {22, "Right"},      {23, "RightUp"}, {67, "RightUp"},
                        {68, "Up"},    {135, "LeftUp"},    {200, "Left"},   {203, "LeftDown"},
                        {270, "Down"}, {293, "RightDown"}, {338, "Right"},  {250, "Down"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    Vec2 v;
    if (c.degrees >= 0) {
      const double r = c.degrees * 3.14159265358979323846 / 180;
      v = Vec2(static_cast<float>(std::cos(r)), static_cast<float>(std::sin(r)));
    }
    EXPECT_EQ(VU::GetAnimationDirection(v), c.want);
  }
  // Exact components, free of the rounding that cosine and sine bring in. (-1, 0) lies where atan2
  // jumps from pi to -pi, and it must still be Left.
  EXPECT_EQ(VU::GetAnimationDirection(Vec2(1, -1)), "RightDown");
  EXPECT_EQ(VU::GetAnimationDirection(Vec2(-1, 0)), "Left");
}

// ---- labels ----

TEST_F(ViewUtilNodes, LocalStringKeepsTheFirstTextAsTemplate) {
  auto label = engine::ui::Text::create("Lv.{1}");
  const core::Value five[] = {core::Value(5.0)};
  // The call returns the label it was given. {1} stands for the first argument, and the number 5.0
  // is shown as 5, without a fraction.
  EXPECT_EQ(VU::SetLocalString(label.get(), core::Args(five, 1)), label.get());
  EXPECT_EQ(label->getString(), "Lv.5");
  const core::Value seven[] = {core::Value(7.0)};
  VU::SetLocalString(label.get(), core::Args(seven, 1));
  EXPECT_EQ(label->getString(), "Lv.7") << "the template, not the text shown";
  EXPECT_EQ(VU::LocalStringOf(*label), "Lv.{1}");
  // The template is also kept as a bound field of the label. If the shown text were used as
  // template instead, "Lv.5" would have no {1} left and the second call could change nothing.
  EXPECT_EQ(VU::BoundField(*label, "localString").textOr(""), "Lv.{1}");

  auto plain = Node::create();
  // A node that is no text cannot take a string; the helper throws instead of passing over it.
  EXPECT_THROW(VU::SetLocalString(plain.get()), core::ScriptError);
}

TEST_F(ViewUtilNodes, LocalStringLooksTheKeyUp) {
  // The key is written here as JSON escapes and below as UTF-8 bytes, but both are the same two
  // characters followed by {1}. The lookup has to come before the argument is filled in, since the
  // filled text with a 3 in it is no key of the table.
  app::Localization::LoadLanguageText(R"({"\u7b49\u7ea7{1}": "Level {1}"})");
  auto label = engine::ui::Text::create("\xE7\xAD\x89\xE7\xBA\xA7{1}");
  const core::Value three[] = {core::Value(3.0)};
  VU::SetLocalString(label.get(), core::Args(three, 1));
  EXPECT_EQ(label->getString(), "Level 3");
}

TEST_F(ViewUtilNodes, SpriteFrameShowsALoadedFrameOrHides) {
  loadFont();
  auto sprite = engine::render::SpriteNode::create();
  // Hidden beforehand, so that the visibility checked below must come from SetSpriteFrame.
  sprite->setVisible(false);
  EXPECT_EQ(VU::SetSpriteFrame(sprite.get(), "mainmenu/fnt47.png"), sprite.get());
  EXPECT_TRUE(sprite->isVisible());
  EXPECT_EQ(sprite->getContentSize().width, 10);
  // An empty name hides the sprite, and a later call with a loaded frame shows it again, so
  // callers need not handle visibility themselves. A null sprite is accepted and handed back as
  // null.
  VU::SetSpriteFrame(sprite.get(), "");
  EXPECT_FALSE(sprite->isVisible());
  EXPECT_EQ(VU::SetSpriteFrame(nullptr, "x.png"), nullptr);
}

// ---- rows and boxes ----

TEST_F(ViewUtilNodes, RowsAreCentredInTheParent) {
  auto parent = box(300, 50);
  scene_->addChild(parent);
  auto a = box(40, 10), b = box(60, 10), c = box(100, 10);
  for (auto* n : {a.get(), b.get(), c.get()}) parent->addChild(core::Ref<Node>(n));
  b->setPosition(7, 3);
  // The widths add up to 40 + 60 + 100 = 200, so the row starts at (300 - 200) / 2 = 50 and each
  // node begins where the one before it ends: 50, 90, 150.
  VU::CenterWithParent({a.get(), b.get(), c.get()});
  EXPECT_EQ(a->getPosition().x, 50);
  EXPECT_EQ(b->getPosition().x, 90);
  EXPECT_EQ(b->getPosition().y, 3) << "only x moves";
  EXPECT_EQ(c->getPosition().x, 150);

  b->setVisible(false);
  // Without b the row is 140 wide and starts at (300 - 140) / 2 = 80; c follows at 80 + 40 = 120,
  // over the place where hidden b still stands.
  VU::CenterWithParent({a.get(), b.get(), c.get()});
  EXPECT_EQ(a->getPosition().x, 80);
  EXPECT_EQ(b->getPosition().x, 90) << "a hidden node keeps its place";
  EXPECT_EQ(c->getPosition().x, 120);

  a->setVisible(false);
  c->setVisible(false);
  // Moved away from 80, so that an unwanted layout of the hidden row would show.
  a->setPosition(1, 0);
  VU::CenterWithParent({a.get(), b.get(), c.get()});
  EXPECT_EQ(a->getPosition().x, 1) << "with no visible node nothing moves";
}

TEST_F(ViewUtilNodes, BoxesTakeChildrenAnchorAndScale) {
  auto n = box(100, 50);
  auto left = box(10, 10);
  left->setPosition(-20, 0);
  n->addChild(left);
  // The box spans the node's own 0 to 100 and the child's -20 to -10, which gives -20 to 100. The
  // child lies within the node's height, so that stays 50.
  engine::Rect b = VU::NodeBox(*n);
  EXPECT_EQ(b.origin.x, -20);
  EXPECT_EQ(b.size.width, 120) << "widened to the left, not narrowed on the right";
  EXPECT_EQ(b.size.height, 50);

  auto centred = box(40, 20, Vec2(0.5f, 0.5f));
  centred->setScale(2, 3);
  // Scaling makes 40 x 20 into 80 x 60, and the centre anchor puts half of that on each side of
  // the origin.
  b = VU::NodeBox(*centred);
  EXPECT_EQ(b.origin.x, -40);
  EXPECT_EQ(b.origin.y, -30);
  EXPECT_EQ(b.size.width, 80);
  EXPECT_EQ(b.size.height, 60);

  left->setName("left");
  // Stores the merged box's size as the content size; the origin of -20 is not part of it. The log
  // line names the child, which is why it got a name just before.
  VU::SetContentSizeWithChildren(*n);
  EXPECT_EQ(n->getContentSize().width, 120);
  EXPECT_TRUE(testsupport::loggedInfo("merge child left box -20.000000/0.000000/10.000000/10.000000"))
      << testing::PrintToString(testsupport::infoLines());
}

// ---- the running scene ----

TEST_F(ViewUtilNodes, ScenesViewsAndNodesAreFoundByName) {
  auto a = Node::create(), b = Node::create(), deep = Node::create();
  a->setName("first");
  b->setName("second");
  deep->setName("deep");
  scene_->addChild(a);
  scene_->addChild(b);
  a->addChild(deep);
  // index counts from 1, so the second of two children has index 2, equal to count. A view is
  // topmost when the two are equal.
  const auto hit = VU::FindSceneView("second");
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->view, b.get());
  EXPECT_EQ(hit->index, 2u);
  EXPECT_EQ(hit->count, 2u);
  EXPECT_FALSE(VU::FindSceneView("deep")) << "direct children only";
  // Unlike FindSceneView, this search goes down into grandchildren and also considers the scene
  // itself; with no match it returns null.
  EXPECT_EQ(VU::SearchUINode("deep"), deep.get());
  scene_->setName("scene");
  EXPECT_EQ(VU::SearchUINode("scene"), scene_.get());
  EXPECT_EQ(VU::SearchUINode("none"), nullptr);
}

TEST_F(ViewUtilNodes, ScreenTouchCallsBackOnEndedAndGivesItsNode) {
  int calls = 0;
  // Without a node argument the helper makes one and adds it to the running scene. The listener
  // belongs to that node, so the returned pointer is what a caller needs to end it.
  Node* made = VU::SetScreenTouch([&] { ++calls; });
  ASSERT_NE(made, nullptr) << "the node made here is given back";
  EXPECT_EQ(made->getParent(), scene_.get());
  EXPECT_EQ(made->getLocalZOrder(), VU::kScreenTouchZOrder);

  auto& events = engine::Director::instance().eventDispatcher();
  events.tap(Vec2(500, 300));
  EXPECT_EQ(calls, 1);
  events.touchesBegan({{0, Vec2(10, 10)}});
  events.touchesCancelled({{0, Vec2(10, 10)}});
  EXPECT_EQ(calls, 1) << "a cancelled touch calls nothing";

  made->removeFromParent();
  events.tap(Vec2(500, 300));
  EXPECT_EQ(calls, 1) << "the listener went with its node";

  auto own = Node::create();
  scene_->addChild(own);
  // Adding 10 keeps the two callbacks apart: 11 means that the new one ran once and the removed
  // one not at all.
  EXPECT_EQ(VU::SetScreenTouch([&] { calls += 10; }, own.get()), own.get());
  events.tap(Vec2(1, 1));
  EXPECT_EQ(calls, 11);
}

// ---- image-font texts ----

TEST_F(ViewUtilNodes, ImageFontTextReusesItsCharacterNodes) {
  loadFont();
  auto n = Node::create();
  scene_->addChild(n);
  // Makes one child for each of the seven characters; the shorter texts below work on these same
  // nodes.
  VU::SetSpriteFrameStr(*n, "1234567");
  EXPECT_EQ(pictures(*n), 7);
  EXPECT_EQ(n->getChildrenCount(), 7u);

  VU::SetSpriteFrameStr(*n, "12/50", -1);
  EXPECT_EQ(n->getChildrenCount(), 7u) << "five reused, none made, none removed";
  EXPECT_EQ(pictures(*n), 5) << "the last two are cleared";
  EXPECT_EQ(frameWidths(*n), (std::vector<double>{12, 12, 10, 12, 12, 0, 0}));

  // Widths 12 12 10 12 12 and four spacings of -1: 54 wide, 16 high,
  // centred on the node's origin.
  const std::vector<Node*> chars = VU::SpriteFrameStrNodes(*n);
  // The row runs from -27 to 27. The first centre is -27 + 6 = -21; the second character starts at
  // -27 + 12 - 1 = -16 and has its centre at -10; the narrower slash starts at -5 and is centred
  // on 0.
  const float xs[] = {-21, -10, 0, 10, 21};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(chars[i]->getPosition().x, xs[i]);
    EXPECT_FLOAT_EQ(chars[i]->getPosition().y, 0);
  }

  // The anchor decides which point of the row lies on the origin. At (0, 0) two 12 wide characters
  // have their centres at 6 and 18, and a height of 16 puts them at y 8. The pointers in chars
  // still hold because the nodes are reused.
  VU::SetSpriteFrameStr(*n, "10", 0, Vec2(0, 0));
  EXPECT_FLOAT_EQ(chars[0]->getPosition().x, 6) << "left aligned";
  EXPECT_FLOAT_EQ(chars[0]->getPosition().y, 8) << "standing on the origin";
  EXPECT_FLOAT_EQ(chars[1]->getPosition().x, 18);
}

// A count shown anew in as many characters (the action points, a timer)
// reuses its character nodes and pictures without allocating, once each
// frame has been used, and lays them out as a new text would be.
TEST_F(ViewUtilNodes, ImageFontCountShownAnewAllocatesNothing) {
  loadFont();
  auto n = Node::create();
  scene_->addChild(n);
  // Uses each digit and the slash once and makes eleven character nodes, so the measured calls
  // find both the frames and enough nodes in place.
  VU::SetSpriteFrameStr(*n, "0123456789/", -2);
  VU::SetSpriteFrameStr(*n, "12/50", -2);
  for (const char* text : {"13/50", "97/50", "10/50"}) {
    SCOPED_TRACE(text);
    // The count brackets a single call. The comparison node is made only afterwards, as its own
    // allocations would otherwise be counted.
    const long long before = testsupport::allocations();
    VU::SetSpriteFrameStr(*n, text, -2);
    EXPECT_EQ(testsupport::allocations() - before, 0);
    auto fresh = Node::create();
    VU::SetSpriteFrameStr(*fresh, text, -2);
    const std::vector<Node*> shown = VU::SpriteFrameStrNodes(*n), made = VU::SpriteFrameStrNodes(*fresh);
    // The reused node still has eleven character nodes and the fresh one five, so only the leading
    // five are compared. The equal picture count then shows that the other six are empty.
    ASSERT_GE(shown.size(), made.size());
    for (std::size_t i = 0; i < made.size(); ++i) {
      EXPECT_FLOAT_EQ(shown[i]->getPosition().x, made[i]->getPosition().x) << i;
      EXPECT_FLOAT_EQ(shown[i]->getPosition().y, made[i]->getPosition().y) << i;
    }
    EXPECT_EQ(pictures(*n), pictures(*fresh));
  }
}

TEST_F(ViewUtilNodes, ImageFontSkipsCharactersWithoutFrame) {
  loadFont();
  auto n = Node::create();
  // The x keeps a character node of width 0, so indexes still match the text. The row is 12 + 0 +
  // 12 = 24 wide from -12, which puts the two pictures at -6 and 6.
  VU::SetSpriteFrameStr(*n, "1x2");
  EXPECT_EQ(frameWidths(*n), (std::vector<double>{12, 0, 12}));
  EXPECT_EQ(pictures(*n), 2);
  const std::vector<Node*> chars = VU::SpriteFrameStrNodes(*n);
  EXPECT_FLOAT_EQ(chars[0]->getPosition().x, -6) << "a missing character takes no room";
  EXPECT_FLOAT_EQ(chars[2]->getPosition().x, 6);

  VU::SetSpriteFrameStr(*n, "3", 0, Vec2(0.5f, 0.5f), "campaign/fnt");
  EXPECT_EQ(pictures(*n), 0) << "another prefix, no such sheet loaded";

  // Malformed texts: a lone 0xFC and a three-byte character cut short are
  // one character each, shown as nothing.
  for (const std::string& text : {std::string("\xFC"), std::string("1\xE4\xB8")}) {
    VU::SetSpriteFrameStr(*n, text);
    // The first text is the single byte and shows nothing; the second shows only its digit 1.
    EXPECT_EQ(pictures(*n), text.size() == 1 ? 0 : 1);
  }
}

// Calls the same helpers the way scripts do, by name and with core::Value arguments: numbers come
// as doubles, and a vector as a table with x and y.
TEST_F(ViewUtilNodes, OperationsAreReachableByName) {
  auto m = app::ServiceModule::create("viewUtil");
  VU::addViewUtilNodes(*m);
  const core::Value argv[] = {core::Value(kFiveChn), core::Value(4.0), core::Value(kEllipsis)};
  EXPECT_EQ(core::toDisplayText(m->call("CheckLongString", core::Args(argv, 3))), kFiveChn.substr(0, 9) + kEllipsis);
  const core::Value dir[] = {core::Value(core::Table::map({{"x", core::Value(0.0)}, {"y", core::Value(1.0)}}))};
  EXPECT_EQ(core::toDisplayText(m->call("GetAnimationDirection", core::Args(dir, 1))), "Up");
  const core::Value len[] = {
      core::Value("\xE4\xB8\xAD"
                  "12")};
  const core::Value got = m->call("GetStringLen", core::Args(len, 1));
  ASSERT_TRUE(got.isTable());
  // The two results come back as entries 1 and 2 of a table: 3 characters, and a width of 2 + 1 +
  // 1 = 4.
  EXPECT_EQ(got.asTable().get(1.0).numberOr(0), 3);
  EXPECT_EQ(got.asTable().get(2.0).numberOr(0), 4);

  VU::registerViewUtilNodes();
  EXPECT_TRUE(VU::CommonViewOperation("SetLocalString").isCallable());
  EXPECT_TRUE(VU::CommonViewOperation("SetSpriteFrame").isCallable());
}

}  // namespace

namespace {

// Operations that build views and load resources, in a fresh app.
class ViewUtilNodesInApp : public bindtest::BindingTest {
 protected:
  // The base fixture sets up first; the search paths and the scene are then set for these tests,
  // which need the layouts and skeletons under the source tree.
  void SetUp() override {
    BindingTest::SetUp();
    engine::FileUtils::instance().setSearchPaths({root_, GAME_SOURCE_DIR, GAME_SOURCE_DIR "/res"});
    scene_ = Node::create();
    engine::Director::instance().runWithScene(scene_);
  }
  core::Ref<Node> scene_;
};

// The skeleton item's reference count has to go from 0 to 1 and back to 0. A cleanup that only
// detached the node would leave the count at 1 and the item loaded.
TEST_F(ViewUtilNodesInApp, SimpleSkeletonUnloadsAndDetachesAtItsCleanup) {
  EXPECT_EQ(VU::SetSimpleSkeleton(nullptr, "skeleton/walker"), nullptr);
  // Refcounts, not declarations: other tests of the program may have declared the item.
  EXPECT_EQ(app::RES().ResLoader.refCount("skeleton/walker/skeleton.json"), 0) << "an absent node loads nothing";

  auto holder = Node::create();
  scene_->addChild(holder);
  auto skeleton = VU::SetSimpleSkeleton(holder.get(), "skeleton/walker");
  ASSERT_NE(skeleton, nullptr);
  EXPECT_EQ(skeleton->getParent(), holder.get());
  EXPECT_EQ(app::RES().ResLoader.refCount("skeleton/walker/skeleton.json"), 1);

  holder->removeFromParent();  // cleans the skeleton up with it
  EXPECT_EQ(skeleton->getParent(), nullptr);
  EXPECT_EQ(holder->getChildrenCount(), 0u);
  EXPECT_EQ(app::RES().ResLoader.refCount("skeleton/walker/skeleton.json"), 0);
}

// Position, anchor, z-order and parent are all set to values other than the defaults, so each
// check proves that the bar took the value over from the sprite.
TEST_F(ViewUtilNodesInApp, RadialProgressTakesTheSpritesPlace) {
  auto parent = Node::create();
  auto sprite = engine::render::SpriteNode::create();
  sprite->setPosition(30, 40);
  sprite->setAnchorPoint(Vec2(0, 1));
  parent->addChild(sprite, 5);
  auto bar = VU::CreateRadialProgress(*sprite);
  EXPECT_EQ(sprite->getParent(), nullptr);
  EXPECT_EQ(bar->getParent(), parent.get());
  EXPECT_EQ(bar->getPosition().x, 30);
  EXPECT_EQ(bar->getPosition().y, 40);
  EXPECT_EQ(bar->getAnchorPoint().y, 1);
  EXPECT_EQ(bar->getLocalZOrder(), 5);
}

TEST_F(ViewUtilNodesInApp, UIViewPlaysItsLayoutAnimationInALoop) {
  // Views are created through the registry by name, so a class has to be registered under this
  // name before CreateUIView runs.
  app::registerView<bindtest::BoundView>("base.view.uiemptyview");
  auto parent = Node::create();
  scene_->addChild(parent);
  core::Ref<Node> view = VU::CreateUIView(*parent, "ui/uibasefloatmsg", "float");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->getParent(), parent.get());
  engine::layout::Timeline* timeline = VU::CreatedTimeline(*view);
  ASSERT_NE(timeline, nullptr);
  EXPECT_TRUE(timeline->isPlaying());
  EXPECT_TRUE(timeline->isLooping());
  EXPECT_EQ(timeline->getEndFrame(), 120);

  // A view is found in the scene by its creation name.
  core::Ref<Node> top = VU::CreateUIView(*scene_, "ui/uibasefloatmsg", "float");
  const auto hit = VU::FindSceneView("base.view.uiemptyview");
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->view, top.get());
  EXPECT_EQ(hit->index, hit->count) << "on top";
}

}  // namespace
