/*
 * Drives the alert dialogs end to end: the tests open them through AlertUtil on a running scene,
 * tap their bound widgets, step the director by hand, and then check which callbacks ran and what
 * is left on the scene. Time moves in the steps the tests ask for, so opening, closing and the
 * poll behind important alerts are all counted in sixtieths of a second. The fixture holds the
 * scene and looks widgets up by bound name. Later tests measure the laid-out boxes from the node
 * tree, and those based on AlertPicture also render through GL and skip where there is no context.
 */
#include "app/views/base/alertutil.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/base/secondaryview.hpp"
#include "core/callable.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/rich_text.hpp"
#include "engine/ui/text.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/packages/mvc/mvc_fixture.hpp"
#include "tests/support/errors.hpp"
#include "tests/support/node_boxes.hpp"

namespace {

using app::AlertUtil;
using app::UIAlert;
using engine::Director;

// Each test gets a fresh scene that is already running when its body starts. scene_ has to name
// the running scene, because alertsOnScene searches its children; a test that switches scenes must
// reassign it.
class AlertTest : public mvctest::MvcTest {
 protected:
  void SetUp() override {
    MvcTest::SetUp();
    // ResetCalls is static, so what it clears is not tied to one fixture object. Running it here
    // and again in TearDown keeps one test's state out of the next.
    app::ViewUtil::ResetCalls();
    app::registerBaseUtil();
    app::registerAlerts();
    scene_ = engine::Node::create();
    Director::instance().runWithScene(scene_);
  }
  void TearDown() override {
    app::ViewUtil::ResetCalls();
    MvcTest::TearDown();
  }
  static void frames(int n) {
    // A step is 1/60 s, so frames(6) is 0.1 s and frames(30) is half a second. The counts in the
    // tests are chosen to land before or after the end of an animation, so changing the step
    // shifts them all.
    for (int i = 0; i < n; ++i) Director::instance().step(1.0f / 60);
  }
  static engine::Node* node(UIAlert& a, std::string_view name) { return app::ViewUtil::BoundNode(a, name); }
  static std::string text(UIAlert& a, std::string_view name) {
    auto* t = dynamic_cast<engine::ui::Text*>(node(a, name));
    // A missing node and a node that is not a Text both end here, since dynamic_cast of null gives
    // null. The comparison then fails with a readable value instead of crashing.
    return t ? t->getString() : "<none>";
  }
  // Taps the middle of a bound widget.
  static void press(UIAlert& a, std::string_view name) {
    engine::Node* n = node(a, name);
    // A fatal assertion leaves only this helper, not the calling test, so after a missing widget
    // is reported the test goes on without the tap.
    ASSERT_NE(n, nullptr) << name;
    const engine::Size s = n->getContentSize();
    // The tap is sent to a world position, not to the widget itself, so whatever takes touches in
    // front at that point receives it. AlertShowsOneButton depends on this.
    Director::instance().eventDispatcher().tap(n->convertToWorldSpace({s.width / 2, s.height / 2}));
  }
  std::vector<UIAlert*> alertsOnScene() const {
    std::vector<UIAlert*> out;
    // Only direct children count. The returned pointers are borrowed: they stay valid while the
    // scene or a Ref in the test holds the alert.
    for (const auto& c : scene_->getChildren())
      if (auto* a = dynamic_cast<UIAlert*>(c.get())) out.push_back(a);
    return out;
  }
  core::Ref<engine::Node> scene_;
  // Borrowed pointer that a callback reads at the moment it runs, so a test must fill it before
  // the tap.
  UIAlert* alert_ = nullptr;
};

// The confirm callback records whether the alert is already closing when it runs. If closing
// started only after the callback, the list would hold "confirm" and the test would fail.
TEST_F(AlertTest, ConfirmShowsTheTwoButtonFormAndClosesBeforeItsCallback) {
  std::vector<std::string> calls;
  auto alert = AlertUtil::Confirm(
      scene_.get(), "确认出征吗？",
      [&] { calls.push_back(app::SecondaryView::isClosing(alert_) ? "confirm while closing" : "confirm"); },
      [&] { calls.push_back("cancel"); }, "出征");
  // The callbacks capture the fixture and not a copy of the pointer, so setting it after Confirm
  // returns is early enough here. With a ticked skip tag the confirm callback would run inside
  // Confirm, while this is still null.
  alert_ = alert.get();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->getName(), "base.view.uialert");
  EXPECT_EQ(alert->getParent(), scene_.get());
  EXPECT_EQ(alert->getLocalZOrder(), 3);
  EXPECT_TRUE(node(*alert, "nodeConfirm")->isVisible());
  EXPECT_FALSE(node(*alert, "nodeAlert")->isVisible());
  EXPECT_FALSE(node(*alert, "ndSkipTag")->isVisible());
  EXPECT_EQ(text(*alert, "btSureTitle"), "出征");
  EXPECT_EQ(text(*alert, "btCancelTitle"), "取消") << "the layout's default";
  // No reuse tag was given, so both members read as nil; ReuseTagRefillsTheOpenAlert shows the
  // same two members when there is one.
  EXPECT_TRUE(alert->member("repTag").isNil());
  EXPECT_TRUE(alert->member("ShowAlert").isNil());
  frames(10);
  press(*alert, "btSure");
  EXPECT_EQ(calls, std::vector<std::string>{"confirm while closing"});
  press(*alert, "btSure");
  press(*alert, "btCancel");
  EXPECT_EQ(calls.size(), 1u) << "a closing alert takes no more taps";
  // The test's own Ref still holds the alert, so an empty list means that it left the scene, not
  // that it was destroyed.
  frames(11);
  EXPECT_TRUE(alertsOnScene().empty());
}

TEST_F(AlertTest, AlertShowsOneButton) {
  int ok = 0;
  auto alert = AlertUtil::Alert(scene_.get(), "网络断开", [&] { ++ok; });
  EXPECT_TRUE(node(*alert, "nodeAlert")->isVisible());
  EXPECT_FALSE(node(*alert, "nodeConfirm")->isVisible());
  EXPECT_EQ(text(*alert, "btAlertSureTitle"), "确定");
  // Opened second on the same parent, this dialog lies in front of the first, and its button
  // covers the first one's button.
  auto titled = AlertUtil::Alert(scene_.get(), "重试", {}, "重新连接");
  EXPECT_EQ(text(*titled, "btAlertSureTitle"), "重新连接");
  frames(10);
  press(*titled, "btAlertSure");  // no callback: only closes
  EXPECT_TRUE(app::SecondaryView::isClosing(titled.get()));
  press(*alert, "btAlertSure");
  EXPECT_EQ(ok, 0) << "the closing alert in front takes the tap";
  // Eleven frames, about 0.18 s, outlast the closing of the front alert. The same tap position
  // then reaches the first alert, and ok goes from 0 to 1.
  frames(11);
  press(*alert, "btAlertSure");
  EXPECT_EQ(ok, 1);
}

TEST_F(AlertTest, SkipTagsLastForTheRunAndConfirmAtOnce) {
  int confirmed = 0, cancelled = 0;
  // The seventh argument is the skip tag and the eighth the reuse tag. Empty braces stand in for
  // the options before them that a test does not use.
  auto first = AlertUtil::Confirm(
      scene_.get(), "a", [&] { ++confirmed; }, [&] { ++cancelled; }, {}, {}, core::Value("buyTip"));
  // ndSkipTag is the whole row, visible because a tag was given; imgSkipTag is the tick mark
  // inside the form and starts hidden.
  EXPECT_TRUE(node(*first, "ndSkipTag")->isVisible());
  EXPECT_FALSE(node(*first, "imgSkipTag")->isVisible());
  frames(10);
  press(*first, "lySkipTag");
  EXPECT_TRUE(node(*first, "imgSkipTag")->isVisible());
  // The tick is recorded at the tap, before any button closes the alert. That is how a refill of a
  // still-open alert can already find it set.
  EXPECT_TRUE(UIAlert::isSkipTicked(core::Value("buyTip")));
  press(*first, "btCancel");  // the tick counts whichever button closes
  EXPECT_EQ(cancelled, 1);
  frames(11);

  int later = 0;
  auto skipped = AlertUtil::Confirm(
      scene_.get(), "b", [&] { ++later; }, {}, {}, {}, core::Value("buyTip"));
  EXPECT_EQ(later, 1) << "before Confirm returns";
  // A skipped alert still comes back as a non-null Ref, but without a parent. A caller cannot take
  // a result as proof that a dialog is showing; wasSkipped tells the two apart.
  ASSERT_TRUE(skipped);
  EXPECT_TRUE(skipped->wasSkipped());
  EXPECT_EQ(skipped->getParent(), nullptr);
  EXPECT_TRUE(alertsOnScene().empty());

  // Two taps leave a tag unticked; tags compare as values.
  auto twice = AlertUtil::Confirm(scene_.get(), "c", {}, {}, {}, {}, core::Value(1));
  frames(10);
  press(*twice, "lySkipTag");
  press(*twice, "lySkipTag");
  EXPECT_FALSE(node(*twice, "imgSkipTag")->isVisible());
  EXPECT_FALSE(UIAlert::isSkipTicked(core::Value(1)));
  EXPECT_FALSE(UIAlert::isSkipTicked(core::Value("1")));
}

TEST_F(AlertTest, TheTextIsReadAsMarkup) {
  auto alert = AlertUtil::Alert(scene_.get(), "给<font color='#ff0000'>勇士</font>的信");
  const auto& elements = alert->desc()->getElements();
  // The markup splits the text into three runs: the plain text before the font tag, the coloured
  // name at index 1, and the plain text after it.
  ASSERT_EQ(elements.size(), 3u);
  auto* name = dynamic_cast<engine::ui::RichElementText*>(elements[1].get());
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->getText(), "勇士");
  EXPECT_EQ(name->getColor(), (engine::Color3B{255, 0, 0}));
}

TEST_F(AlertTest, ReuseTagRefillsTheOpenAlert) {
  int oldConfirm = 0, newConfirm = 0;
  auto open = AlertUtil::Confirm(
      scene_.get(), "old", [&] { ++oldConfirm; }, {}, {}, {}, {}, core::Value("rep"));
  ASSERT_TRUE(open);
  EXPECT_EQ(open->member("repTag"), core::Value("rep"));
  EXPECT_TRUE(open->member("ShowAlert").isCallable());
  frames(10);
  // The same reuse tag finds the alert that is still open and replaces its text and its callback.
  // The returned Ref is null in that case, so callers must test it before use.
  auto again = AlertUtil::Confirm(
      scene_.get(), "new", [&] { ++newConfirm; }, {}, {}, {}, {}, core::Value("rep"));
  EXPECT_FALSE(again) << "refilled: nothing comes back";
  EXPECT_EQ(alertsOnScene().size(), 1u);
  auto* el = dynamic_cast<engine::ui::RichElementText*>(open->desc()->getElements().at(0).get());
  ASSERT_NE(el, nullptr);
  EXPECT_EQ(el->getText(), "new");
  // The tap goes to the old dialog but must run the new callback: oldConfirm stays 0 and
  // newConfirm becomes 1.
  press(*open, "btSure");
  EXPECT_EQ(oldConfirm, 0);
  EXPECT_EQ(newConfirm, 1);

  // No open alert of that tag: a new one, carrying it.
  auto other = AlertUtil::Confirm(scene_.get(), "x", {}, {}, {}, {}, {}, core::Value("other"));
  ASSERT_TRUE(other);
  EXPECT_EQ(other->repTag(), core::Value("other"));
}

TEST_F(AlertTest, ARefillWhoseSkipAppliesDoesNotLeaveTheConfirmationLive) {
  int first = 0, second = 0;
  auto open = AlertUtil::Confirm(
      scene_.get(), "q", [&] { ++first; }, {}, {}, {}, core::Value("tag"), core::Value("rep"));
  frames(10);
  press(*open, "lySkipTag");  // ticked while the alert stays open
  // Both tags match: the reuse tag leads to the open alert, and the skip tag ticked a moment ago
  // answers the new question at once. The new callback runs once inside this call, the old one not
  // at all, and the later tap must add nothing to either count.
  auto again = AlertUtil::Confirm(
      scene_.get(), "q", [&] { ++second; }, {}, {}, {}, core::Value("tag"), core::Value("rep"));
  EXPECT_FALSE(again);
  EXPECT_EQ(second, 1) << "confirmed before Confirm returns";
  // The still-open alert runs nothing a second time.
  press(*open, "btSure");
  app::ViewUtil::BoundNode(*open, "btSure");
  auto* sure = dynamic_cast<engine::ui::Button*>(node(*open, "btSure"));
  ASSERT_NE(sure, nullptr);
  EXPECT_FALSE(sure->hasClickEventListener());
  EXPECT_EQ(second, 1);
  EXPECT_EQ(first, 0);
  frames(11);
  EXPECT_TRUE(alertsOnScene().empty()) << "the answered alert closed";
}

TEST_F(AlertTest, SkipCloseKeepsTheAlertOpen) {
  int retries = 0;
  auto alert = AlertUtil::Alert(
      scene_.get(), "连接失败", [&] { ++retries; }, "重试");
  // With this flag the button runs its callback and leaves the dialog open, so two taps in a row
  // count 2 without a frame between them.
  alert->setMember("skipClose", core::Value(true));
  frames(10);
  press(*alert, "btAlertSure");
  press(*alert, "btAlertSure");
  EXPECT_EQ(retries, 2);
  EXPECT_FALSE(app::SecondaryView::isClosing(alert.get()));
  // The flag holds back the closing done by the button, not an explicit doClose, which still
  // starts the closing while skipClose is true.
  alert->call("doClose", {});
  EXPECT_TRUE(app::SecondaryView::isClosing(alert.get()));
}

TEST_F(AlertTest, DataWritesTheFlagsAndReadsTheRest) {
  auto alert = AlertUtil::Alert(scene_.get(), "x", {}, "ok");
  ASSERT_TRUE(alert);
  alert->setMember("isImportant", core::Value(1));  // truthiness
  EXPECT_TRUE(alert->isImportant());
  EXPECT_EQ(alert->member("isImportant"), core::Value(true));
  // A nil value clears the flag, by the same conversion to a boolean that turned 1 into true
  // above.
  alert->setMember("skipClose", core::Value());
  EXPECT_FALSE(alert->skipClose());
  EXPECT_EQ(alert->member("maxWidth"), core::Value(alert->maxWidth()));
  for (const char* field : {"repTag", "maxWidth", "ShowAlert"})
    EXPECT_EQ(testsupport::errorOf([&] { alert->setMember(field, core::Value(1)); }),
              "field '" + std::string(field) + "' of UIAlert is read-only");
  // ShowAlert is the refill entry, and this alert has no reuse tag. Reading the member gives nil
  // in that case, while invoking it raises an error with this exact text.
  EXPECT_EQ(testsupport::errorOf([&] { alert->invoke("ShowAlert", "again"); }),
            "UIAlert: ShowAlert needs an alert made with a reuse tag");
  EXPECT_EQ(testsupport::errorOf([&] { alert->invoke("doClose", true); }),
            "bad argument #1 to 'doClose' (no value expected, got boolean)");
}

TEST_F(AlertTest, ImportantAlertsShowOneAfterTheOther) {
  std::vector<int> calls;
  // No parent is passed. The entries wait in a queue until the poll puts one on the running scene,
  // so nothing shows before frames are stepped.
  AlertUtil::AlertImportant("第一", [&] { calls.push_back(1); });
  AlertUtil::AlertImportant("第二", [&] { calls.push_back(2); });
  EXPECT_EQ(AlertUtil::importantQueueSize(), 2u);
  EXPECT_TRUE(alertsOnScene().empty());
  // Six frames would fall right on 0.1 s, where float rounding decides the outcome; seven give
  // about 0.117 s.
  frames(7);  // the first poll, after 0.1 s
  auto shown = alertsOnScene();
  ASSERT_EQ(shown.size(), 1u);
  UIAlert* first = shown[0];
  EXPECT_TRUE(first->isImportant());
  frames(12);
  EXPECT_EQ(alertsOnScene().size(), 1u) << "one at a time";
  press(*first, "btAlertSure");
  EXPECT_EQ(calls, std::vector<int>{1});
  // An entry leaves the queue when its alert is answered, not when it is shown: two were queued,
  // one has been answered, so one is left.
  EXPECT_EQ(AlertUtil::importantQueueSize(), 1u);
  // Eight frames, about 0.13 s, are longer than the poll's 0.1 s but not long enough for the first
  // alert to finish closing. The twelve after them make 0.33 s in all, by which time the second
  // alert has replaced it.
  frames(8);
  ASSERT_EQ(alertsOnScene().size(), 1u) << "the next waits for the closing animation";
  EXPECT_EQ(alertsOnScene()[0], first);
  frames(12);
  shown = alertsOnScene();
  ASSERT_EQ(shown.size(), 1u);
  ASSERT_NE(shown[0], first);
  frames(10);
  press(*shown[0], "btAlertSure");
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  frames(30);
  EXPECT_TRUE(alertsOnScene().empty());
  // The poll ends by itself once the queue has run empty.
  EXPECT_FALSE(AlertUtil::isImportantPollRunning());
}

TEST_F(AlertTest, AnImportantAlertComesBackOnTheNextScene) {
  int ok = 0;
  AlertUtil::AlertImportant("脚本错误", [&] { ++ok; });
  frames(7);
  ASSERT_EQ(alertsOnScene().size(), 1u);
  auto next = engine::Node::create();
  // Replacing the scene takes the shown alert away unanswered. Its entry is still queued, so the
  // poll shows it again on the new scene, and the callback runs only after the tap there.
  Director::instance().runWithScene(next);
  scene_ = next;
  frames(7);
  auto shown = alertsOnScene();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(AlertUtil::importantQueueSize(), 1u);
  frames(10);
  press(*shown[0], "btAlertSure");
  EXPECT_EQ(ok, 1);
}

TEST_F(AlertTest, TheDescriptionIsCentredWhenNarrower) {
  auto narrow = AlertUtil::Alert(scene_.get(), "短");
  const float maxWidth = narrow->maxWidth();
  ASSERT_GT(maxWidth, 0);
  // The x position is the text's left edge, (maxWidth - width) / 2 when centred. With a maxWidth
  // of 400 and a text 40 wide it would be 180, between the bounds 100 and 200; any text narrower
  // than half the width passes.
  const float x = narrow->desc()->getPosition().x;
  EXPECT_GT(x, maxWidth / 4);
  EXPECT_LT(x, maxWidth / 2);
  std::string longText;
  for (int i = 0; i < 60; ++i) longText += "很长的说明";
  // The 300 characters wrap and fill the width, so the centring offset falls to about 0. The
  // tolerance of 1 allows up to 2 units of unused width.
  auto wide = AlertUtil::Alert(scene_.get(), longText);
  EXPECT_NEAR(wide->desc()->getPosition().x, 0, 1.0f);
  EXPECT_GT(wide->desc()->getLineCount(), 1);
}

// An error with its trace, as the editor shows it: the message, then the
// traceback's lines.
std::string errorWithTrace(int frames) {
  // With frames at 3 this gives five lines before any wrapping: the message, the traceback
  // heading, and three entries numbered 101 to 103.
  std::string text =
      "can not save the buff effect record 4: its field \"group\" holds inf, a number that is not finite";
  text += "\nstack traceback:";
  for (int i = 1; i <= frames; ++i)
    text += "\n\t[C++] raised in editor::RecordSet::saveMaster (app/models/editor/recordeditor.cpp:" +
            std::to_string(100 + i) + ")";
  return text;
}

// A long text grows the dialog up to the screen, then scrolls; the text
// stays above the skip row and the buttons, all inside the dialog.
TEST_F(AlertTest, ALongTextGrowsTheDialogUpToTheScreenThenScrolls) {
  using testsupport::apart;
  using testsupport::insideWithMargin;
  using testsupport::worldBox;
  const float screen = Director::instance().getVisibleSize().height;
  // The last two flags are expected results. The dialog grows first and its text scrolls only once
  // the screen limit is met, so no case scrolls without growing.
  const struct {
    const char* label;
    std::string text;
    bool confirm;  // the two-button form with the skip row
    bool grows, scrolls;
  } cases[] = {
      {"two lines", "服务器维护中，请稍后再试。维护期间无法登录游戏，给您带来不便敬请谅解", false, false, false},
      {"a short trace", errorWithTrace(3), false, true, false},
      {"a short trace with the skip row", errorWithTrace(3), true, true, false},
      {"a trace past the screen", errorWithTrace(30), false, true, true},
      {"a trace past the screen with the skip row", errorWithTrace(30), true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Two cases share this skip tag, so nothing in the loop may tick it. A ticked tag would make
    // the second Confirm answer at once and put no dialog on the scene.
    auto alert = c.confirm ? AlertUtil::Confirm(scene_.get(), c.text, {}, {}, {}, {}, core::Value("long_skip"))
                           : AlertUtil::Alert(scene_.get(), c.text);
    ASSERT_TRUE(alert);
    frames(12);
    const engine::Rect dialog = worldBox(*alert->findChild("bg"));
    // Comparing two booleans checks both directions: a dialog marked as growing must exceed this
    // height, and one that is not marked must stay within it.
    EXPECT_EQ(dialog.size.height > 228.5f, c.grows) << dialog.size.height;
    EXPECT_LE(dialog.size.height, screen - 2 * UIAlert::kScreenMargin + 0.01f);
    EXPECT_TRUE(
        insideWithMargin(dialog, {0, 0, Director::instance().getVisibleSize().width, screen}, UIAlert::kScreenMargin));
    engine::ui::ScrollView* area = alert->textArea();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->isTouchEnabled(), c.scrolls);
    EXPECT_EQ(area->getInnerContainerSize().height > area->getContentSize().height + 0.5f, c.scrolls);
    // What shows of the text: all of it, or the area it scrolls in.
    const engine::Rect text = c.scrolls ? worldBox(*area) : testsupport::drawnBox(*alert->desc()->getInnerRenderer());
    EXPECT_TRUE(insideWithMargin(text, dialog, 16));
    std::vector<const char*> below = c.confirm ? std::vector<const char*>{"lySkipTag", "btCancel", "btSure"}
                                               : std::vector<const char*>{"btAlertSure"};
    for (const char* name : below) {
      const engine::Rect box = worldBox(*node(*alert, name));
      // World y grows upward, so a widget lies below the text when its top edge is under the
      // text's bottom edge.
      EXPECT_LT(box.maxY(), text.minY()) << name << " below the text";
      EXPECT_TRUE(apart(box, text)) << name;
      EXPECT_TRUE(insideWithMargin(box, dialog, 16)) << name;
    }
    if (c.confirm) {
      EXPECT_LT(worldBox(*node(*alert, "btSure")).maxY(), worldBox(*node(*alert, "lySkipTag")).minY());
    }
    // The first line shows at the top of the area; a drag up brings later
    // lines in when the text scrolls.
    const float top = area->getContentSize().height - area->getInnerContainerSize().height;
    EXPECT_NEAR(area->getInnerContainerPosition().y, top, 0.01f);
    const engine::Vec2 middle((text.minX() + text.maxX()) / 2, (text.minY() + text.maxY()) / 2);
    Director::instance().eventDispatcher().drag(middle, middle + engine::Vec2(0, 120), 6);
    frames(30);
    EXPECT_EQ(area->getInnerContainerPosition().y > top + 50, c.scrolls) << area->getInnerContainerPosition().y;
    // Each case clears its dialog and waits half a second, so the next one is measured without an
    // older alert in front of it.
    alert->doClose();
    frames(30);
  }
}

TEST_F(AlertTest, DataReachesTheDialogsThroughTheFacade) {
  core::Value mod = app::BaseUtil::module();
  int confirmed = 0;
  auto fn = core::function([&](core::Args) { ++confirmed; });
  const core::Value args[] = {core::Value(core::Ref<engine::Node>(scene_)), core::Value("是否继续"), core::Value(fn)};
  // The call goes by name with plain values, in the order of the typed function: parent, text,
  // confirm callback. The result is a host value that wraps the same UIAlert class.
  core::Value view = mod.asHost().call("Confirm", core::Args(args, 3));
  ASSERT_TRUE(view.isHost());
  auto* alert = dynamic_cast<UIAlert*>(&view.asHost());
  ASSERT_NE(alert, nullptr);
  frames(10);
  press(*alert, "btSure");
  EXPECT_EQ(confirmed, 1);
  const core::Value imp[] = {core::Value("重要")};
  mod.asHost().call("AlertImportant", core::Args(imp, 1));
  EXPECT_EQ(AlertUtil::importantQueueSize(), 1u);
  const core::Value one[] = {core::Value(core::Ref<engine::Node>(scene_)), core::Value("提示")};
  EXPECT_TRUE(mod.asHost().call("Alert", core::Args(one, 2)).isHost());
}

// ---- picture ----

class AlertPicture : public AlertTest {};

TEST_F(AlertPicture, AnAlertOverASceneDrawsItsChineseText) {
  auto made = engine::render::testing::makePictureScreen();
  // This check has to come before made.scenes is dereferenced; without a context the test is
  // skipped, not failed.
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  engine::render::SceneRenderer& scenes = *made.scenes;
  // A mid-grey scene under the dim layer.
  auto bg = engine::ui::Layout::create();
  bg->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::Solid);
  bg->setBackGroundColor(engine::Color3B{120, 160, 120});
  bg->setContentSize(Director::instance().getVisibleSize());
  // Added before the alert, so the backdrop is drawn behind it.
  scene_->addChild(bg);
  auto alert = AlertUtil::Alert(scene_.get(), "服务器维护中，请稍后再试");
  frames(12);
  scenes.renderFrame({0, 0, 0, 255});
  engine::render::Image shot = engine::render::screenshot(*made.renderer);
  const std::string file = (std::filesystem::path(testsupport::tempDir()) / "alert.png").string();
  EXPECT_EQ(engine::render::saveScreenshot(*made.renderer, file), "");
  EXPECT_TRUE(std::filesystem::exists(file));

  // The text's box on screen, from design units to pixels.
  const engine::Rect box = alert->desc()->getCascadeBoundingBox();
  ASSERT_GT(box.size.width, 0);
  const engine::Size visible = Director::instance().getVisibleSize();
  // Layout positions are in design units and the image in pixels. If 640 units were drawn on 1280
  // pixels, sx would be 2 and a box edge at 100 would land on column 200.
  const float sx = shot.width / visible.width, sy = shot.height / visible.height;
  int bright = 0, total = 0;
  for (int y = static_cast<int>(box.minY() * sy); y < static_cast<int>(box.maxY() * sy); ++y)
    for (int x = static_cast<int>(box.minX() * sx); x < static_cast<int>(box.maxX() * sx); ++x) {
      if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
      // Image rows run downward while scene y runs upward, so the row is flipped: in an image 720
      // high, y = 0 reads row 719.
      const auto c = shot.at(x, shot.height - 1 - y);
      ++total;
      if (c.r > 150 && c.g > 150 && c.b > 150) ++bright;  // white text on the dark dialog
    }
  ASSERT_GT(total, 0);
  EXPECT_GT(bright, 0) << "text pixels in the alert's text area";
  EXPECT_LT(bright, total) << "the dialog's ground shows between the strokes";
  // Beside the dialog the scene shows, dimmed.
  const auto side = shot.at(1, shot.height / 2);
  EXPECT_LT(side.g, 160);
  EXPECT_GT(side.g, 40);
}

// The dialog as laid out, from the node tree: the text, the skip row and the
// buttons lie inside the dialog with a margin, the titles inside their
// buttons, and no two of them overlap; for either form, with and without
// the skip row, with one line of text or two.
TEST_F(AlertPicture, TheTextsLieInsideTheDialogAndApart) {
  using testsupport::apart;
  using testsupport::insideWithMargin;
  using testsupport::worldBox;
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  const std::string oneLine = "服务器维护中，请稍后再试";
  const std::string twoLines = "服务器维护中，请稍后再试。维护期间无法登录游戏，给您带来不便敬请谅解";
  const struct {
    const char* label;
    // The lambdas capture the two text strings by reference, so those strings must outlive this
    // table.
    std::function<core::Ref<UIAlert>(engine::Node*)> open;
    std::vector<const char*> buttons;  // with their titles, name + "Title"
    bool skipRow;
    int lines;
  } cases[] = {
      {"alert", [&](engine::Node* p) { return AlertUtil::Alert(p, oneLine); }, {"btAlertSure"}, false, 1},
      {"alert of two lines", [&](engine::Node* p) { return AlertUtil::Alert(p, twoLines); }, {"btAlertSure"}, false, 2},
      {"confirm", [&](engine::Node* p) { return AlertUtil::Confirm(p, oneLine); }, {"btCancel", "btSure"}, false, 1},
      {"confirm with the skip row, two lines",
       [&](engine::Node* p) { return AlertUtil::Confirm(p, twoLines, {}, {}, {}, {}, core::Value("layout_skip")); },
       {"btCancel", "btSure"},
       true,
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto alert = c.open(scene_.get());
    ASSERT_TRUE(alert);
    frames(12);
    made.scenes->renderFrame({0, 0, 0, 255});
    EXPECT_EQ(engine::render::saveScreenshot(*made.renderer, testsupport::tempDir() + "/alert_form.png"), "");
    const engine::Rect dialog = worldBox(*alert->findChild("bg"));
    // The drawn text comes first, then the visible buttons, then the skip row if shown. The last
    // case thus collects four boxes and compares six pairs.
    std::vector<engine::Rect> pieces = {testsupport::drawnBox(*alert->desc()->getInnerRenderer())};
    EXPECT_EQ(alert->desc()->getLineCount(), c.lines);
    for (const char* name : c.buttons) {
      engine::Node* button = node(*alert, name);
      ASSERT_TRUE(button && button->isVisible()) << name;
      const engine::Rect box = worldBox(*button);
      EXPECT_TRUE(insideWithMargin(worldBox(*node(*alert, std::string(name) + "Title")), box)) << name;
      pieces.push_back(box);
    }
    engine::Node* skip = node(*alert, "lySkipTag");
    // The row's node is bound in every form, even where it is hidden, so its box is only counted
    // when ndSkipTag is visible.
    ASSERT_NE(skip, nullptr);
    EXPECT_EQ(node(*alert, "ndSkipTag")->isVisible(), c.skipRow);
    if (c.skipRow) pieces.push_back(worldBox(*skip));
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      EXPECT_TRUE(insideWithMargin(pieces[i], dialog, 16)) << i;
      for (std::size_t j = i + 1; j < pieces.size(); ++j) EXPECT_TRUE(apart(pieces[i], pieces[j])) << i << " " << j;
    }
    // The first button is btAlertSure or btCancel, and no case ticks the skip row, so each dialog
    // closes without leaving anything behind for the next.
    press(*alert, c.buttons[0]);  // closes it
    frames(30);
    EXPECT_TRUE(alertsOnScene().empty());
  }
}

}  // namespace
