// The portal, the story building and the switch: the map-1 portal with its
// exploration incomplete (both buttons of the question), complete, another
// portal, an exit and a portal hint that does not change; the story
// building's visits as a table (first visit, replay, opened) with one
// Building_Occupy while the first waits; the switch's; the simple hint;
// the joiners popup (a hero with soldiers, two heroes, seven soldiers,
// none) and its picture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/common/serialize.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/worldmap/travel.hpp"
#include "app/views/hero/registration.hpp"
#include "app/views/worldmap/travel/travelhints.hpp"
#include "app/views/worldmap/travel/uimapjoin.hpp"
#include "core/callable.hpp"
#include "engine/render/scene_renderer.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/worldmap/travel/travel_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/touches.hpp"

namespace {

// Drives the portal, story-building, switch and simple hints and the joiners popup through their
// buttons, then reads what the recorders caught: requests, opened views, questions, toasts,
// battles and plots. A test sets templates and occupation records first, opens the view, clicks,
// and compares. The recorders keep their entries for a whole test, so the tables clear them
// between cases and step the director until the closed hint has left. Server replies are sent by
// hand, which lets a test look at the state before one arrives.
constexpr int kTransfer = native::MSG_TAG::Building_Transfer;
constexpr int kOccupy = native::MSG_TAG::Building_Occupy;
using traveltest::PlotStandIn;
using worldmap::UIMapJoin;

// Adds a recorder for questions to the travel fixture. It keeps each question with its texts and
// its answer, so a test can press either button later.
class StoryTest : public traveltest::TravelFixture {
 protected:
  void SetUp() override {
    TravelFixture::SetUp();
    standIns2_.service<app::Alerts>(alerts);
  }
  // Declared before standIns2_ because members are destroyed in reverse order: the registration
  // goes first, then the recorder it was given.
  testsupport::RecordingAlerts alerts;
  testsupport::StandIns standIns2_;
};

TEST_F(StoryTest, TheMapOnePortalAsksWhileMapOneIsIncomplete) {
  // Map 1's table lists 1051001 and 1051002; holding just the first leaves it at 1 of 2, which
  // raises the question.
  occupation(1, 1051001, 1);
  app::HintBase& h = open(worldmap::HintPortal::kViewName, 1040000);
  EXPECT_EQ(textOf(h, "labelInfo"), "通往远方的传送门");
  ASSERT_TRUE(shown(h, "btnTransfer"));
  EXPECT_FALSE(node(h, "btnGo")->isVisible());
  click(h, "btnTransfer");
  EXPECT_TRUE(closing(h)) << "hidden before the question";
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_EQ(alerts.shown[0].text, "这张地图的藏宝图还差一点点就收集齐啦，要不要回去再找找？");
  EXPECT_EQ(alerts.shown[0].title, "以后再说");
  EXPECT_EQ(alerts.shown[0].cancelTitle, "回去找找");
  EXPECT_TRUE(sent(kTransfer).empty());
  // The cancel button goes back to exploring and the confirm button travels, so false opens the
  // map and true, pressed on the same recorded question below, sends the jump.
  alerts.shown[0].press(false);
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "worldmap.uiexplore");
  EXPECT_TRUE(views.opened[0].args.empty());
  EXPECT_TRUE(sent(kTransfer).empty()) << "going back sends nothing";
  alerts.shown[0].press(true);
  EXPECT_EQ(sent(kTransfer), std::vector<std::string>{"316[1040000]"});
}

TEST_F(StoryTest, OtherPortalsGoAtOnce) {
  struct Case {
    const char* what;
    double id;
    bool complete;
  } cases[] = {{"map 1 complete", 1040000, true}, {"another portal", 1040002, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Status 1 on both buildings completes map 1; status 0 leaves it at 0 of 2. The second row is
    // incomplete, and portal 1040002 still has to go without a question.
    occupation(1, 1051001, c.complete ? 1 : 0);
    occupation(2, 1051002, c.complete ? 1 : 0);
    wire.trace.clear();
    app::HintBase& h = open(worldmap::HintPortal::kViewName, c.id);
    click(h, "btnTransfer");
    EXPECT_TRUE(alerts.shown.empty());
    EXPECT_EQ(sent(kTransfer), std::vector<std::string>{"316[" + core::formatNumber(c.id) + "]"});
    EXPECT_FALSE(closing(h)) << "open while the jump is awaited";
    wire.serverSends(kTransfer, "");
    EXPECT_TRUE(closing(h)) << "the reply hides it";
    app::HintBase::CloseHint();
    steps(20);
  }
}

TEST_F(StoryTest, WithoutMapOnesTableTheMapOnePortalGoesAtOnce) {
  // With no table there is nothing left to find on map 1. The file goes before the hint opens,
  // since a map's table is read once.
  removeFile("config/worldmap/explore/1");
  app::HintBase& h = open(worldmap::HintPortal::kViewName, 1040000);
  click(h, "btnTransfer");
  EXPECT_TRUE(alerts.shown.empty());
  EXPECT_EQ(sent(kTransfer), std::vector<std::string>{"316[1040000]"});
}

TEST_F(StoryTest, AnExitOnlyTellsAndAPortalHintDoesNotChange) {
  // The template's param separates the two kinds: 1040003 has 0 and is an exit, 1040000 and
  // 1040002 have 1 and can be entered.
  app::HintBase& h = open(worldmap::HintPortal::kViewName, 1040003);
  EXPECT_EQ(textOf(h, "labelInfo"), "传送门的出口");
  EXPECT_FALSE(node(h, "btnTransfer")->isVisible());
  EXPECT_FALSE(node(h, "nodeAction")->isVisible());
  app::HintBase& e = open(worldmap::HintPortal::kViewName, 1040002);
  occupation(1, 1051001, 1);
  // The rewritten template would make this portal an exit with another text. The open hint keeps
  // the text and button it was built with.
  building(1040002, "portal", "param = 0, enemyDesc = \"改了\"");
  EXPECT_EQ(textOf(e, "labelInfo"), "另一道门");
  EXPECT_TRUE(node(e, "btnTransfer")->isVisible());
}

TEST_F(StoryTest, StoryBuildingVisitsAsATable) {
  struct Case {
    const char* what;
    double status;  // -1: no record
    bool sends, joins;
    std::vector<double> plays;
  } cases[] = {
      {"first visit", -1, true, true, {}},
      {"occupied, not opened: a replay", 1, false, false, {7}},
      {"occupied and opened: nothing more", 3, false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts without record 1, so a status left by one row cannot decide the next; the
    // row with -1 then pushes none.
    drop("building", {1});
    if (c.status >= 0) occupation(1, 1020001, c.status);
    wire.trace.clear();
    views.opened.clear();
    PlotStandIn::opened.clear();
    app::HintBase& h = open(worldmap::HintPlot::kViewName, 1020001);
    EXPECT_EQ(textOf(h, "labelTitle"), "古老的石碑");
    EXPECT_EQ(titleOf(h, "btnOccupy"), "拜访");
    click(h, "btnOccupy");
    EXPECT_TRUE(closing(h));
    EXPECT_EQ(sent(kOccupy).size(), c.sends ? 1u : 0u) << "one request while the first waits";
    EXPECT_EQ(battles.started.size() > 0, c.sends);
    // The emptiness check comes first so that opened[0] is not read from an empty list. The
    // template's dropList, a hero and 20 soldiers, supplies the joiners.
    EXPECT_EQ(!views.opened.empty() && views.opened[0].name == "worldmap.ui.uimapjoin", c.joins);
    // The plot id is the template's param, 7. Status 1 replays it, status 3 does not.
    EXPECT_EQ(PlotStandIn::opened, c.plays);
    battles.started.clear();
    app::HintBase::CloseHint();
    steps(20);
  }
}

TEST_F(StoryTest, TheHintsOwnRequestIsDroppedWhileTheFirstWaits) {
  // The occupation's request still awaited: the hint's own send is dropped whole.
  const core::Value id(1020001);
  // Puts one Building_Occupy in flight before the hint exists; if the click's request went out
  // too, the trace would hold two.
  app::MessageDelegate::SendSimpleWaitingMsg(kOccupy, core::Args(&id, 1), true, core::Value());
  app::HintBase& h = open(worldmap::HintPlot::kViewName, 1020001);
  click(h, "btnOccupy");
  EXPECT_EQ(sent(kOccupy).size(), 1u) << "the server gets one request";
  EXPECT_TRUE(closing(h));
}

TEST_F(StoryTest, SwitchVisitsAndTheSimpleHint) {
  struct Case {
    const char* what;
    double id;
    double status;
    const char* more;  // the template's desc, or none
    const char* toast;
    std::vector<double> plays;
  } cases[] = {
      {"first visit", 1020002, -1, "desc = \"石门打开了\"", "石门打开了", {}},
      {"without desc", 1020003, -1, nullptr, "你触碰了魔法机关，一些通道打开了", {}},
      {"held, opened or not: a replay", 1020004, 3, nullptr, nullptr, {8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Written before the hint opens. The fixture has a template for 1020002 only, so 1020003 and
    // 1020004 get theirs here.
    building(c.id, "switch",
             std::string("name = \"机关\", enemyDesc = \"一个机关\", param = 8") +
                 (c.more ? std::string(", ") + c.more : ""));
    if (c.status >= 0) occupation(1, c.id, c.status);
    toasts.shown.clear();
    PlotStandIn::opened.clear();
    app::HintBase& h = open(worldmap::HintSwitch::kViewName, c.id);
    EXPECT_EQ(titleOf(h, "btnOccupy"), "开启");
    click(h, "btnOccupy");
    EXPECT_TRUE(closing(h));
    if (c.toast) {
      ASSERT_FALSE(toasts.shown.empty());
      EXPECT_EQ(toasts.shown.back(), std::make_pair(std::string(c.toast), true));
    } else {
      EXPECT_TRUE(toasts.shown.empty());
    }
    // A held switch replays its param, plot 8, even at status 3, where a story building plays
    // nothing.
    EXPECT_EQ(PlotStandIn::opened, c.plays);
    app::HintBase::CloseHint();
    steps(20);
  }
  // The simple hint: title and description, no button without go-to.
  app::HintBase& s = open(worldmap::HintSimple::kViewName, 1020002);
  EXPECT_EQ(textOf(s, "labelTitle"), "机关");
  EXPECT_FALSE(node(s, "btnOccupy")->isVisible());
  EXPECT_FALSE(node(s, "nodeAction")->isVisible());
  EXPECT_FALSE(node(s, "btnGo")->isVisible());
}

// TravelFixture::SetUp asks withPlots() before it registers the plot manager, so this override
// alone runs the same hints with none registered.
class NoPlotsTest : public StoryTest {
 protected:
  bool withPlots() const override { return false; }
};

TEST_F(NoPlotsTest, NoReplayAndALine) {
  occupation(1, 1020002, 1);
  app::HintBase& h = open(worldmap::HintSwitch::kViewName, 1020002);
  click(h, "btnOccupy");
  EXPECT_TRUE(closing(h));
  EXPECT_TRUE(PlotStandIn::opened.empty());
  bool said = false;
  for (const std::string& l : testsupport::infoLines()) said = said || l.find("no plot manager") != std::string::npos;
  EXPECT_TRUE(said);
}

class JoinTest : public StoryTest {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    for (const char* f : {"config/heros/101", "res/ui/troops/troops_hero_node.json"})
      file(f, worldmaptest::sourceFile(f));
    heroview::registerHeroViews();
  }
  // make() puts root_ in front of the list and keeps the view in views_, so the returned reference
  // stays valid after the popup closes.
  UIMapJoin& join(const char* list) {
    return dynamic_cast<UIMapJoin&>(make(UIMapJoin::kViewName, {app::Serialize::unserialize(list)}));
  }
};

TEST_F(JoinTest, WhoJoins) {
  struct Case {
    const char* what;
    const char* list;
    const char* title;
    std::size_t entries;
    bool hero;
  } cases[] = {
      {"a hero with soldiers", "{{type = 327682, param = 101, amount = 1}, {type = 196611, param = 7, amount = 20}}",
       "一位英雄决定追随你", 1, true},
      {"two heroes", "{{type = 2, param = 102, amount = 1}, {type = 2, param = 101, amount = 1}}", "一位英雄决定追随你",
       1, true},
      {"seven soldiers",
       "{{type = 3, param = 7, amount = 1}, {type = 3, param = 7, amount = 2}, {type = 11, param = 7, amount = 3}, "
       "{type = 3, param = 7, amount = 4}, {type = 3, param = 7, amount = 5}, {type = 3, param = 7, amount = 6}, "
       "{type = 3, param = 7, amount = 7}}",
       "一些士兵决定追随你", 5, false},
      {"none", "{{type = 1, param = 2, amount = 10}}", "一些士兵决定追随你", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UIMapJoin& v = join(c.list);
    EXPECT_EQ(textOf(v, "title"), c.title);
    // A hero outranks soldiers and two heroes still give one entry. Without a hero, at most five
    // soldier entries are made, so seven give 5.
    ASSERT_EQ(v.entries().size(), c.entries);
    if (c.hero) {
      EXPECT_FLOAT_EQ(v.entries()[0]->getScale(), 0.5f);
    } else if (c.entries == 5) {
      const float s = node(v, "ndItemSpace")->getPosition().x - node(v, "ndItem")->getPosition().x;
      // The entries spread around the middle one: -2s, -s, 0, s and 2s, with s taken from the
      // layout's two marker nodes.
      for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(v.entries()[i]->getPosition().x, (i - 2) * s) << i;
      // The third item has type 11, so that kind counts as a soldier too, and the list's order is
      // kept.
      EXPECT_EQ(textOf(*v.entries()[2], "labelAmount"), "枪兵 x3");
      for (int i = 1; i <= 3; ++i) EXPECT_FALSE(node(*v.entries()[0], "nodeStar", i)->isVisible());
      EXPECT_FALSE(node(*v.entries()[0], "sprNew")->isVisible());
      EXPECT_FALSE(node(*v.entries()[0], "sprDot")->isVisible());
    }
    app::SecondaryView::CloseAll();
    steps(20);
  }
  // The level sits above the lower 16 bits and the kind in them: 327682 = 5 * 65536 + 2 is level
  // 5, kind 2.
  EXPECT_EQ(worldmap::joinLevel(327682), 5);
  EXPECT_EQ(worldmap::joinLevel(3), 1) << "nothing above the kind: level 1";
  EXPECT_EQ(worldmap::joinKind(327682), 2);
}

TEST_F(JoinTest, ATapAnywhereCloses) {
  UIMapJoin& v = join("{{type = 3, param = 7, amount = 20}}");
  testsupport::tapMiddle(*node(v, "lyTouch"));
  steps(20);
  EXPECT_EQ(v.getParent(), nullptr);
}

TEST_F(JoinTest, Pictures) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  UIMapJoin& soldiers = join("{{type = 196611, param = 7, amount = 20}, {type = 3, param = 7, amount = 5}}");
  steps(20);
  engine::render::Image shot = testsupport::shootPicture(made, "join_soldiers.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *soldiers.entries()[0]));
  // The soldiers must be gone before the hero is shot, or they would be in the second picture as
  // well.
  app::SecondaryView::CloseAll();
  steps(20);
  UIMapJoin& hero = join("{{type = 327682, param = 101, amount = 1}}");
  steps(20);
  shot = testsupport::shootPicture(made, "join_hero.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *hero.entries()[0]));
}

}  // namespace
