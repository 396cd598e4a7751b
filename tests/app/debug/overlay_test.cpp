// The switch and the console: the four-finger gesture from synthetic
// touches, one overlay over the running scene that comes back after a
// scene change, the tab row, the console's rows, refresh and search.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/layout.hpp"
#include "tests/app/debug/overlay_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/touches.hpp"

namespace debugtest {
namespace {

using appdebug::AppDebug;
using appdebug::AppDebugPrint;
using appdebug::FourFingerSwitch;

// Finger steps: +id down, -id up, ~id cancelled. The toggles they gave.
int play(FourFingerSwitch& g, const std::vector<std::string>& steps) {
  // Each step is one sign followed by the finger's number, so "+12" would be a press of finger 12.
  // The results of down and ended are summed, so a true counts as one toggle. A cancel adds
  // nothing to the sum.
  int toggles = 0;
  for (const std::string& s : steps) {
    const int id = std::stoi(s.substr(1));
    if (s[0] == '+') toggles += g.down(id);
    if (s[0] == '-') toggles += g.ended(id);
    if (s[0] == '~') g.cancelled(id);
  }
  return toggles;
}

// The four fingers go down together and lift in the order they came. With cancelLast the first
// three still lift, and only the fourth ends by a cancel, so the peak is four either way.
std::vector<std::string> fourFingers(bool cancelLast = false) {
  return {"+1", "+2", "+3", "+4", "-1", "-2", "-3", cancelLast ? "~4" : "-4"};
}

// Joins step lists so that the cases below can be written as sums. The left list is taken by value
// and extended, which leaves four, tap and the other named lists unchanged for the next case. It
// must be visible in this scope, because both operands are std types and lookup by argument would
// search only std.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A sequence runs from the first finger down to the last one up and counts when its peak is
// exactly four. Three counted in a row toggle once, and any other sequence sets the count back to
// zero. In "two, a tap, then one" the count goes 1, 2, 0, 1, so nothing toggles.
TEST(FourFingerSwitchRules, SequencesThatToggle) {
  const std::vector<std::string> four = fourFingers();
  const std::vector<std::string> tap = {"+9", "-9"};
  // At most four at once: one up before the fourth goes down.
  const std::vector<std::string> staggered = {"+1", "+2", "-1", "+3", "+4", "+5", "-2", "-3", "-4", "-5"};
  // The peak reaches five here, so the sequence resets the count even though exactly four fingers
  // were down on the way up and on the way down.
  const std::vector<std::string> five = {"+1", "+2", "+3", "+4", "+5", "-5", "-4", "-3", "-2", "-1"};
  struct Case {
    const char* what;
    std::vector<std::string> steps;
    int toggles;
  };
  // In the lost-end case finger 1 goes down twice. The second press ends the first before counting
  // itself, so the peak stays at four and the sequence still counts as the first of three. Were it
  // taken as a fifth finger, the sum would be two sequences and no toggle.
  const Case cases[] = {
      {"three four-finger sequences", four + four + four, 1},
      {"six of them", four + four + four + four + four + four, 2},
      {"two, a tap, then one", four + four + tap + four, 0},
      {"a tap resets, three more toggle", four + tap + four + four + four, 1},
      {"five fingers reset, though they passed four", four + four + five + four, 0},
      {"a cancelled finger resets", four + four + fourFingers(true) + four, 0},
      {"fingers need not go together", staggered + staggered + staggered, 1},
      {"unknown ends and cancels are ignored", std::vector<std::string>{"-7", "~8"} + four + four + four, 1},
      {"a lost end: a second down of one id ends it first",
       std::vector<std::string>{"+1", "+2", "+3", "+4", "+1", "-1", "-2", "-3", "-4"} + four + four, 1},
  };
  // Each case gets a new switch, since a count left from one case would shift the toggle of the
  // next.
  for (const Case& c : cases) {
    FourFingerSwitch g;
    EXPECT_EQ(play(g, c.steps), c.toggles) << c.what;
  }
  FourFingerSwitch g;
  // The fingers down go 4, 3 after the lift of finger 4, 4 again with finger 5, and 3 after finger
  // 1. The peak therefore stays at four although five different fingers took part: it measures
  // fingers at one time, not fingers seen.
  play(g, {"+1", "+2", "+3", "+4", "-4", "+5", "-1"});
  EXPECT_EQ(g.fingersDown(), 3);
  EXPECT_EQ(g.peak(), 4);
}

class Switch : public Overlay {
 protected:
  // Sends every finger as an event of its own through the director's dispatcher, the road the
  // game's own touches take, so the switch has to build the peak over several events. All four are
  // lifted again, which leaves no finger down for the next call.
  static void fourFingerSequence() {
    auto& events = engine::Director::instance().eventDispatcher();
    for (int id = 1; id <= 4; ++id) events.touchesBegan({{id, {100.0f * id, 300}}});
    for (int id = 1; id <= 4; ++id) events.touchesEnded({{id, {100.0f * id, 300}}});
  }
};

// The overlay hangs directly on the running scene at its own z-order. Opening turns the display
// statistics on, and the closing gesture leaves them as they are.
TEST_F(Switch, ThreeFourFingerSequencesOpenAndThreeMoreClose) {
  for (int i = 0; i < 3; ++i) fourFingerSequence();
  EXPECT_TRUE(AppDebug::IsOpen());
  EXPECT_EQ(AppDebug::view()->getParent(), scene_.get());
  EXPECT_EQ(AppDebug::view()->getLocalZOrder(), AppDebug::kViewZOrder);
  EXPECT_TRUE(engine::Director::instance().isDisplayStats());
  for (int i = 0; i < 3; ++i) fourFingerSequence();
  EXPECT_FALSE(AppDebug::IsOpen());
  EXPECT_TRUE(engine::Director::instance().isDisplayStats()) << "statistics stay on";
}

TEST_F(Switch, TheGestureLetsTouchesThroughToTheGame) {
  int taps = 0;
  // The game layer fills the whole 1136 by 640 design size, so a tap at any point inside reaches
  // it unless something above swallows the touch. The counter would also show a tap delivered
  // twice.
  auto game = engine::ui::Layout::create();
  game->setContentSize({1136, 640});
  game->setTouchEnabled(true);
  game->addClickEventListener([&](engine::ui::Widget*) { ++taps; });
  scene_->addChild(game);
  overlay();
  // Beside the console, on the grey layer.
  engine::Director::instance().eventDispatcher().tap({20, 300});
  EXPECT_EQ(taps, 1) << "the grey layer and the gesture take nothing";
}

TEST_F(Switch, OneOverlayThatComesBackAfterASceneChangeUntilClosed) {
  AppDebug::Open();
  engine::Node* first = AppDebug::view();
  // A second Open must keep the first view. The pointer comparison shows that the view was not
  // replaced, and the count below shows that no second one was added beside it.
  AppDebug::Open();
  EXPECT_EQ(AppDebug::view(), first);
  int overlays = 0;
  // The cast picks out the overlay among the scene's children, so other children would not disturb
  // the count.
  for (const auto& c : scene_->getChildren()) overlays += dynamic_cast<appdebug::AppDebugView*>(c.get()) != nullptr;
  EXPECT_EQ(overlays, 1);

  core::Ref<engine::Node> next = engine::Node::create();
  engine::Director::instance().replaceScene(next);
  // The new scene and the overlay's return are looked at after two steps of zero length, so the
  // return may not depend on time passing.
  step(0);
  step(0);
  ASSERT_TRUE(AppDebug::IsOpen());
  EXPECT_EQ(AppDebug::view()->getParent(), next.get());

  // Closing ends the return as well: after the same two steps the overlay is still gone, and the
  // scene that carried it has no child left.
  AppDebug::Close();
  step(0);
  step(0);
  EXPECT_FALSE(AppDebug::IsOpen());
  EXPECT_EQ(next->getChildrenCount(), 0u);
}

TEST_F(Switch, TheViewSaysWhenItOpensAndCloses) {
  // The log is emptied first, so the opening line found below can only come from the overlay
  // opened on the next line.
  testsupport::clearLog();
  overlay();
  EXPECT_TRUE(testsupport::loggedInfo("debugView open w/h 1136/640"));
  AppDebug::Close();
  EXPECT_TRUE(testsupport::loggedInfo("debugView close"));
}

// The shown tab's button is disabled and white, the others are enabled and grey. The first button
// starts at x 50, each gap checked is 50, and the second button sits 50 below the top edge, at y
// 590.
TEST_F(Switch, TheTabRow) {
  appdebug::AppDebugView& v = overlay();
  const auto& tabs = v.tabButtons();
  ASSERT_EQ(tabs.size(), 3u);
  EXPECT_EQ(tabs[0]->getTitleText(), "console");
  EXPECT_EQ(tabs[2]->getTitleText(), "version");
  EXPECT_FLOAT_EQ(tabs[0]->getBoundingBox().minX(), 50);
  EXPECT_FLOAT_EQ(tabs[1]->getBoundingBox().minX(), tabs[0]->getBoundingBox().maxX() + 50);
  EXPECT_FLOAT_EQ(tabs[1]->getPosition().y, 640 - 50);
  EXPECT_FALSE(tabs[0]->isEnabled());
  EXPECT_TRUE(tabs[1]->isEnabled());
  EXPECT_EQ(tabs[1]->getTitleColor(), (engine::Color3B{0xbb, 0xbb, 0xbb}));
  ASSERT_NE(v.console(), nullptr);
  // Choosing another tab removes the old tab's object instead of hiding it, so console() gives
  // null afterwards. A reference to a tab must not be kept across a switch.
  testsupport::tapMiddle(*tabs[1]);
  EXPECT_EQ(v.console(), nullptr);
  EXPECT_NE(v.data(), nullptr);
  EXPECT_FALSE(tabs[1]->isEnabled());
  EXPECT_EQ(tabs[1]->getTitleColor(), (engine::Color3B{255, 255, 255}));
  EXPECT_TRUE(tabs[0]->isEnabled());
}

class Console : public Overlay {
 protected:
  // The overlay opens on the console tab, so no tab click is needed before the console is there.
  appdebug::ConsoleTab& console() {
    appdebug::ConsoleTab* c = overlay().console();
    EXPECT_NE(c, nullptr);
    return *c;
  }
  static std::size_t rows(appdebug::ConsoleTab& c) { return c.list().getNumberOfCells(); }
};

TEST_F(Console, ShowsEveryHeldLineAndPrintsWithinAThirdOfASecond) {
  AppDebugPrint::Print("before the overlay");
  appdebug::ConsoleTab& c = console();
  // Opening the overlay prints lines too. They must be in the table before held is taken, or they
  // would be counted together with the rows printed below.
  step(0.35f);  // the lines of the overlay's own creation
  const std::size_t held = AppDebugPrint::GetPrintAmount();
  EXPECT_EQ(rows(c), held);
  EXPECT_EQ(AppDebugPrint::GetPrintLog(1), "before the overlay");
  AppDebugPrint::Print("one\ntwo\nthree\n");
  EXPECT_TRUE(c.dirty());
  EXPECT_EQ(rows(c), held) << "the listener only marks";
  step(0.35f);
  EXPECT_FALSE(c.dirty());
  EXPECT_EQ(rows(c), AppDebugPrint::GetPrintAmount());
  // The text is split at each line feed, and the empty piece after the last one is a row of its
  // own: "one", "two", "three" and "".
  EXPECT_EQ(rows(c), held + 4 + 0u) << "three line feeds, four rows";
}

TEST_F(Console, LongLinesWrapInOneRowAndChineseBreaksBetweenCharacters) {
  appdebug::ConsoleTab& c = console();
  AppDebugPrint::Print("x");
  AppDebugPrint::Print(std::string(400, 'a'));
  std::string chinese;
  for (int i = 0; i < 60; ++i) chinese += "汉字";
  AppDebugPrint::Print(chinese);
  // None of the three texts has a line feed, so each is one row: n - 2 is the "x", n - 1 the 400
  // letters and n the Chinese text. The amount is read after printing, as the overlay's own lines
  // come before them.
  const long long n = static_cast<long long>(AppDebugPrint::GetPrintAmount());
  // The height of a single short line serves as the measure, which keeps the test free of the
  // font's real size.
  const double one = c.lineHeight(n - 2);
  EXPECT_GT(c.lineHeight(n - 1), 2 * one) << "a word longer than the width breaks anywhere";
  EXPECT_GT(c.lineHeight(n), 2 * one);
  // Asking for the height stores the measured size with the printed line under kSizeTag. An index
  // past the last line has no height and gives kNoLineHeight.
  EXPECT_FALSE(AppDebugPrint::GetPrintInfo(n, appdebug::ConsoleTab::kSizeTag).isNil()) << "measured once, kept";
  EXPECT_EQ(c.lineHeight(n + 1), appdebug::ConsoleTab::kNoLineHeight);
}

TEST_F(Console, SearchErrorVisitsTheColouredLinesInTurn) {
  // The log is emptied so that its indexes match the loop's numbers. The console is opened after
  // the loop, so the overlay's own lines land behind the 120 and do not shift them.
  AppDebugPrint::Reset();
  AppDebugPrint::install();
  for (int i = 1; i <= 120; ++i)
    AppDebugPrint::Print((i == 5 || i == 50 ? "RGB:ff0000line " : "line ") + std::to_string(i));
  appdebug::ConsoleTab& c = console();
  const double h = c.lineHeight(1);
  ASSERT_DOUBLE_EQ(c.viewTop(), 0);
  c.searchError();
  EXPECT_NEAR(c.viewTop(), 4 * h, 0.01);
  testsupport::tapMiddle(c.searchButton());
  EXPECT_NEAR(c.viewTop(), 49 * h, 0.01);
  c.searchError();
  EXPECT_NEAR(c.viewTop(), 4 * h, 0.01);
}

// With no coloured line to find, the search has to end after going through the log and leave the
// view where it was. The lines the overlay prints on opening must not be coloured either.
TEST_F(Console, SearchErrorWithoutColouredLinesStaysPut) {
  AppDebugPrint::Reset();
  AppDebugPrint::install();
  for (int i = 1; i <= 50; ++i) AppDebugPrint::Print("line " + std::to_string(i));
  appdebug::ConsoleTab& c = console();
  c.searchError();
  EXPECT_DOUBLE_EQ(c.viewTop(), 0);
}

TEST_F(Console, SwitchingTabsLeavesNoListenerOrTimerBehind) {
  appdebug::AppDebugView& v = overlay();
  // The base already includes the console's own listener, so leaving the console gives base - 1
  // and coming back gives base.
  const std::size_t base = AppDebugPrint::listenerCount();
  // Several rounds are made because one leaked listener per switch would add up. The version tab
  // is passed on the way back, so the console is left and entered from different tabs.
  for (int i = 0; i < 3; ++i) {
    v._clickTabBt(2);
    EXPECT_EQ(AppDebugPrint::listenerCount(), base - 1);
    v._clickTabBt(3);
    v._clickTabBt(1);
    EXPECT_EQ(AppDebugPrint::listenerCount(), base);
  }
  AppDebug::Close();
  EXPECT_EQ(AppDebugPrint::listenerCount(), base - 1);
}

}  // namespace
}  // namespace debugtest
