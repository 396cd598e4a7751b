/*
 * Checks the queue of floating toasts: texts wait in line, a pump ticking at a fixed interval
 * releases them one at a time, and four slots hold what is on screen. A toast ends through a frame
 * event of its layout's timeline, by being pushed out as the oldest of four, or together with its
 * scene. The tests step the director by pump intervals and then read the slots, the scene's
 * children, the recorded audio events and the log.
 */
#include "app/views/base/floatmsg.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/controls/common/localization.hpp"
#include "app/controls/component/musicutil.hpp"
#include "app/views/base/baseutil.hpp"
#include "core/table.hpp"
#include "engine/audio/audio_engine.hpp"
#include "tests/packages/mvc/mvc_fixture.hpp"

namespace {

using app::BaseFloatMsg;
using core::Value;

// One pump tick per frame; two ticks bring the 0.13 s cooldown to exactly 0.
constexpr float kTick = BaseFloatMsg::kPumpInterval;

engine::audio::AudioEngine& audio() { return engine::audio::AudioEngine::instance(); }

class FloatMsgTest : public mvctest::MvcTest {
 protected:
  void SetUp() override {
    MvcTest::SetUp();
    app::registerFloatMsg();
    scene_ = engine::Node::create();
    engine::Director::instance().runWithScene(scene_);
    audio().setRecording(true);
    audio().clearEvents();
    // The log checks must match lines of this test, not of an earlier one.
    testsupport::clearLog();
  }
  void TearDown() override {
    // The audio engine is one shared instance, so recording left on would carry over into other
    // tests.
    audio().setRecording(false);
    audio().clearEvents();
    MvcTest::TearDown();
  }
  void tick(int n = 1) { step(n, kTick); }
  engine::ui::Text* textOf(int slot) const {
    const auto& s = BaseFloatMsg::slot(slot);
    // A slot that shows nothing may lack the node or just have no child in it; both give null.
    if (!s.moveNode || s.moveNode->getChildrenCount() == 0) return nullptr;
    auto* view = dynamic_cast<app::UIBaseFloatMsg*>(s.moveNode->getChildren().front().get());
    return view ? view->txt_float() : nullptr;
  }
  // The slot showing text, or -1.
  int slotShowing(const std::string& text) const {
    for (int i = 0; i < BaseFloatMsg::kSlotCount; ++i)
      if (auto* t = textOf(i); t && t->getString() == text) return i;
    return -1;
  }
  core::Ref<engine::Node> scene_;
};

// The game's own layout has to bring the text node and fire one frame event. It is played without
// looping for 200 frames, about 3.3 s, so repeats cannot add to the count.
TEST_F(FloatMsgTest, LayoutBindsTheTextAndEndsOnAFrameEvent) {
  auto view = app_->createView(BaseFloatMsg::kViewName);
  auto* toast = dynamic_cast<app::UIBaseFloatMsg*>(view.get());
  ASSERT_NE(toast, nullptr);
  EXPECT_NE(toast->txt_float(), nullptr);
  ASSERT_NE(toast->getResourceTimeline(), nullptr);
  int events = 0;
  auto data = engine::layout::Layout::load("ui/uibasefloatmsg");
  ASSERT_TRUE(data) << data.errorText();
  data->timeline->setFrameEventCallFunc([&](const engine::layout::FrameEvent&) { ++events; });
  data->root->runAction(core::Ref<engine::Action>(data->timeline));
  scene_->addChild(data->root);
  data->timeline->gotoFrameAndPlay(0, false);
  step(200, 1.0f / 60);
  EXPECT_EQ(events, 1);
}

TEST_F(FloatMsgTest, TenToastsArePacedAndNeverMoreThanFourShow) {
  for (int i = 0; i < 10; ++i) BaseFloatMsg::FloatMsg("t" + std::to_string(i), true);
  EXPECT_EQ(BaseFloatMsg::activeCount(), 1);  // the first at once
  EXPECT_EQ(BaseFloatMsg::pendingCount(), 9);
  EXPECT_TRUE(BaseFloatMsg::isPumpRunning());
  const int first = slotShowing("t0");
  ASSERT_GE(first, 0);
  EXPECT_EQ(BaseFloatMsg::slot(first).topNode->getPosition(),
            engine::Vec2(engine::Director::instance().getVisibleSize().width / 2,
                         engine::Director::instance().getVisibleSize().height * 2 / 3));
  EXPECT_EQ(BaseFloatMsg::slot(first).topNode->getLocalZOrder(), BaseFloatMsg::kZOrder);

  // Starts with 0 for the toast that went up within the FloatMsg call, before the first tick.
  std::vector<int> shownAt{0};
  std::size_t most = scene_->getChildrenCount();
  int pending = BaseFloatMsg::pendingCount();
  for (int frame = 1; frame <= 40; ++frame) {
    tick();
    most = std::max(most, scene_->getChildrenCount());
    // Nothing is queued in this loop, so a smaller pending count means that this frame took a text
    // out to show it.
    if (BaseFloatMsg::pendingCount() < pending) shownAt.push_back(frame);
    pending = BaseFloatMsg::pendingCount();
    // t1 went up in frame 2 and t2 in frame 4, so by now t1 has been pushed once and t0 twice.
    if (frame == 4) {
      // Every newer toast sends the older ones up 60 more.
      EXPECT_FLOAT_EQ(BaseFloatMsg::slot(slotShowing("t1")).currentY, 60);
      EXPECT_FLOAT_EQ(BaseFloatMsg::slot(first).currentY, 120);
    }
    if (frame == 8) {
      // The fourth (frame 6) took the last place: the oldest faded out
      // over 0.13 s and ended, and its place went to the fifth.
      EXPECT_EQ(slotShowing("t0"), -1);
      EXPECT_NE(slotShowing("t4"), -1);
    }
  }
  EXPECT_EQ(shownAt, (std::vector<int>{0, 2, 4, 6, 8, 10, 12, 14, 16, 18}));  // one per 0.13 s
  // Counted on the scene and not through the slots, so a toast that is still fading out is
  // included.
  EXPECT_EQ(most, 4u);
  // Every toast ends by itself; the pump stops with the last.
  step(60, kTick);
  EXPECT_EQ(BaseFloatMsg::activeCount(), 0);
  EXPECT_EQ(BaseFloatMsg::freeCount(), 4);
  EXPECT_EQ(scene_->getChildrenCount(), 0u);
  EXPECT_FALSE(BaseFloatMsg::isPumpRunning());
  EXPECT_EQ(BaseFloatMsg::nextPopTime(), 0);
  EXPECT_TRUE(testsupport::loggedInfo("float msg t9"));
}

// The layout written here has no frame event, so time alone does not end its toasts. That leaves
// the two other ways out to be seen separately.
TEST_F(FloatMsgTest, ToastWithoutFrameEventEndsWhenPushedOutOrWithItsScene) {
  write("res/ui/uibasefloatmsg.json", R"({"version": 1, "root": {"type": "Node", "name": "uibasefloatmsg",
    "children": [{"type": "Text", "name": "FloatMsg", "text": ""}]},
    "timeline": {"duration": 10, "tracks": [], "events": []}})");
  BaseFloatMsg::FloatMsg("stay", false);
  tick(400);  // 26 s
  EXPECT_EQ(BaseFloatMsg::activeCount(), 1);
  EXPECT_NE(slotShowing("stay"), -1);

  // Pushed out as the oldest of four.
  for (int i = 0; i < 3; ++i) BaseFloatMsg::FloatMsg("more" + std::to_string(i), false);
  // The three come two ticks apart and the last of them fills the fourth place. Its arrival starts
  // the fade of the oldest, which takes two more ticks; eight ticks cover all of it.
  tick(8);
  EXPECT_EQ(slotShowing("stay"), -1);
  EXPECT_EQ(BaseFloatMsg::activeCount(), 3);

  // Its scene goes away: the rest end and free their slots; the texts
  // still waiting show on the next scene.
  BaseFloatMsg::FloatMsg("later", true);
  BaseFloatMsg::FloatMsg("waiting", true);
  BaseFloatMsg::FloatMsg("last", true);
  tick(1);
  auto next = engine::Node::create();
  engine::Director::instance().replaceScene(next);
  tick(1);
  EXPECT_EQ(slotShowing("later"), -1);
  // "later" was on the old scene and ended with it. The sum is compared because the pump may
  // already have moved one of the two remaining texts from waiting to shown.
  EXPECT_EQ(BaseFloatMsg::activeCount() + BaseFloatMsg::pendingCount(), 2);
  // At one text per two ticks, four ticks are enough for both.
  tick(4);
  for (const char* text : {"waiting", "last"}) {
    ASSERT_NE(slotShowing(text), -1) << text;
    EXPECT_EQ(BaseFloatMsg::slot(slotShowing(text)).topNode->getParent(), next.get()) << text;
  }
}

// Six texts at one per two ticks: t0 to t3 are up after six ticks, at ticks 0, 2, 4 and 6, while
// t4 and t5 still wait. The change of scene must not lose those two.
TEST_F(FloatMsgTest, TextsWaitingAtARootSceneChangeShowOnTheNextScene) {
  write("res/ui/uibasefloatmsg.json", R"({"version": 1, "root": {"type": "Node", "name": "uibasefloatmsg",
    "children": [{"type": "Text", "name": "FloatMsg", "text": ""}]},
    "timeline": {"duration": 10, "tracks": [], "events": []}})");
  for (int i = 0; i < 6; ++i) BaseFloatMsg::FloatMsg("t" + std::to_string(i), true);
  tick(6);
  ASSERT_EQ(BaseFloatMsg::activeCount(), 4);
  ASSERT_EQ(BaseFloatMsg::pendingCount(), 2);
  auto next = engine::Node::create();
  engine::Director::instance().replaceScene(next);
  // The frame that swaps the scenes ends the four toasts, then its pump
  // tick shows the first waiting text on the new scene.
  std::vector<int> shownAt;
  for (int frame = 1; frame <= 6; ++frame) {
    const int pending = BaseFloatMsg::pendingCount();
    tick();
    if (BaseFloatMsg::pendingCount() < pending) shownAt.push_back(frame);
  }
  EXPECT_EQ(shownAt, (std::vector<int>{1, 3})) << "one per 0.13 s";
  EXPECT_EQ(BaseFloatMsg::activeCount(), 2);
  for (const char* text : {"t4", "t5"}) {
    ASSERT_NE(slotShowing(text), -1) << text;
    EXPECT_EQ(BaseFloatMsg::slot(slotShowing(text)).topNode->getParent(), next.get()) << text;
  }
}

// Two ticks use up the cooldown, so b goes up without waiting. The four ticks after it give a's
// moveNode time to reach its new height.
TEST_F(FloatMsgTest, PushedToastsRiseSixtyPerNewerToast) {
  BaseFloatMsg::FloatMsg("a", true);
  tick(2);
  BaseFloatMsg::FloatMsg("b", true);
  const int a = slotShowing("a");
  tick(4);
  EXPECT_FLOAT_EQ(BaseFloatMsg::slot(a).moveNode->getPosition().y, 60);
  EXPECT_FLOAT_EQ(BaseFloatMsg::slot(slotShowing("b")).moveNode->getPosition().y, 0);
}

// A boolean picks the good or bad news style, a table gives the colour itself, and an empty value
// takes the good news colour without its sound.
TEST_F(FloatMsgTest, StylesGiveColourAndSound) {
  auto colour = core::Table::make();
  colour->set("r", Value(10));
  colour->set("g", Value(20));
  colour->set("b", Value(30));
  // Channels round to the nearest whole and clamp to 0..255.
  auto outside = core::Table::make();
  // -5 becomes 0, 300.5 becomes 255 and 127.5 rounds up to 128.
  outside->set("r", Value(-5));
  outside->set("g", Value(300.5));
  outside->set("b", Value(127.5));
  struct Case {
    const char* name;
    Value style;
    engine::ui::Color4B text;
    const char* sound;  // "" for none
  };
  const Case cases[] = {
      {"good news", Value(true), {0xFF, 0xF9, 0xF9, 0xFF}, BaseFloatMsg::kGoodSound},
      {"bad news", Value(false), {0xFF, 0x30, 0x31, 0xFF}, BaseFloatMsg::kBadSound},
      {"a colour", Value(colour), {10, 20, 30, 0xFF}, ""},
      {"a colour outside 0..255", Value(outside), {0, 255, 128, 0xFF}, ""},
      {"no style", Value(), {0xFF, 0xF9, 0xF9, 0xFF}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the toast and the cooldown of the case before, so this toast is up at once and can be
    // read without a tick.
    BaseFloatMsg::Reset();
    audio().clearEvents();
    BaseFloatMsg::FloatMsg(c.name, c.style);
    engine::ui::Text* t = textOf(slotShowing(c.name));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getTextColor(), c.text);
    EXPECT_TRUE(t->isOutlineEnabled());
    std::vector<std::string> plays;
    // The cut at the last space drops the final word of the event and leaves the call and the
    // sound's name, which is what the case gives.
    for (const auto& e : audio().events())
      if (e.rfind("playEffect ", 0) == 0) plays.push_back(e.substr(0, e.rfind(' ')));
    if (*c.sound)
      EXPECT_EQ(plays, std::vector<std::string>{std::string("playEffect ") + c.sound});
    else
      EXPECT_TRUE(plays.empty());
  }
  // Anything else is refused before it is queued.
  BaseFloatMsg::Reset();
  EXPECT_THROW(BaseFloatMsg::FloatMsg("x", Value("red")), core::ScriptError);
  auto bad = core::Table::make();
  bad->set("r", Value("a"));
  EXPECT_THROW(BaseFloatMsg::FloatMsg("x", Value(bad)), core::ScriptError);
  // These pass as numbers but have no nearest whole number to round to, so they are refused like a
  // wrong type.
  for (double notFinite : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
    auto odd = core::Table::make();
    odd->set("r", Value(notFinite));
    odd->set("g", Value(0));
    odd->set("b", Value(0));
    EXPECT_THROW(BaseFloatMsg::FloatMsg("x", Value(odd)), core::ScriptError) << notFinite;
  }
  EXPECT_EQ(BaseFloatMsg::pendingCount(), 0);
}

// With no scene to stand on, the text leaves the queue without taking a slot. The pump itself is
// still running after the call.
TEST_F(FloatMsgTest, TextsWithoutARunningSceneAreDropped) {
  engine::Director::instance().reset();
  BaseFloatMsg::FloatMsg("gone", true);
  EXPECT_EQ(BaseFloatMsg::pendingCount(), 0);
  EXPECT_EQ(BaseFloatMsg::activeCount(), 0);
  EXPECT_EQ(BaseFloatMsg::freeCount(), 4);
  EXPECT_TRUE(BaseFloatMsg::isPumpRunning());
}

// The module's entry translates the text before it hands it on; a text that has no translation is
// shown as given.
TEST_F(FloatMsgTest, BaseUtilEntryTranslatesAndLogs) {
  app::Localization::LoadLanguageText(R"({"购买成功": "bought"})");
  core::Value mod = app::BaseUtil::module();
  mod.asHost().invoke("FloatMsg", "购买成功", true);
  mod.asHost().invoke("FloatMsg", "not a key", false);
  // Two ticks, because the second text has to wait out the cooldown of the first.
  tick(2);
  EXPECT_NE(slotShowing("bought"), -1);
  EXPECT_NE(slotShowing("not a key"), -1);
  // The entry logs the text as it was given, the toast logs the translated one, so both lines are
  // needed to follow one message.
  EXPECT_TRUE(testsupport::loggedInfo("base  float msg 购买成功"));
  EXPECT_TRUE(testsupport::loggedInfo("float msg bought"));
  // Registering again adds nothing twice.
  app::registerFloatMsg();
  EXPECT_TRUE(mod.asHost().member("FloatMsg").isCallable());
}

}  // namespace
