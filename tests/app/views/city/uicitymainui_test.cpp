// The upper bar: controls of absent features stay hidden, the ranking gate
// and its request, init's lift, the war-activity faces, the mail dot and
// the one-second cycle.

#include <gtest/gtest.h>

#include "app/models/activity/activitymgr.hpp"
#include "app/models/liveness/livenessmgr.hpp"

#include <cstdlib>
#include <map>
#include "app/models/ranking/registration.hpp"
#include "app/models/task/taskmgr.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/city/uicitymainui.hpp"
#include "core/table.hpp"
#include "engine/node_marks.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/loading_bar.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/managerbase.hpp"
#include "tests/app/views/city/cityscene_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/stand_ins.hpp"

namespace {

using city::UICityMainUi;
using city::WarActivityFace;

// Each sync call in the tests lists a row's values by position, so the field order here is a
// contract. mail() passes type, curMailId, lastMailId, and task() passes tmplId, value,
// completeTmplId. Reordering a field here silently shifts the values under the tests.
constexpr const char* kBarSchema = R"({
  "player": {"fields": [
    {"name": "playerId", "type": "number"}, {"name": "worker", "type": "number"},
    {"name": "trainer", "type": "number"}, {"name": "gold", "type": "number"}, {"name": "coin", "type": "number"},
    {"name": "wood", "type": "number"}, {"name": "level", "type": "number"}]},
  "homebuilding": {"fields": [{"name": "tmplId", "type": "number"}, {"name": "level", "type": "number"}]},
  "playermail": {"fields": [{"name": "type", "type": "number"}, {"name": "curMailId", "type": "number"},
                            {"name": "lastMailId", "type": "number"}]},
  "rankLevel": {"fields": [{"name": "rank", "type": "number"}]},
  "task": {"fields": [{"name": "tmplId", "type": "number"}, {"name": "value", "type": "number"},
                      {"name": "completeTmplId", "type": "number"}]},
  "liveness": {"fields": [{"name": "liveValue", "type": "number"}, {"name": "guideLiveValue", "type": "number"}]}
})";

// The quest manager as the strip uses it: templates by id, the highlight
// flags and the shortcut runs; the three quick-task fields are its own.
class TaskStandIn final : public task::TaskMgr {
 public:
  using TaskMgr::TaskMgr;
  static inline std::map<double, core::Value> tmpls;
  static inline std::vector<std::string> gotos;
  static inline bool light1 = false, light2 = false;
  // No connection or data listeners: the test drives the strip itself.
  void init() override {}
  // An unknown id gives an empty Value instead of inserting an entry, which is why the lookup uses
  // find and not the map's index operator.
  core::Value GetTaskTmpl(double id) override {
    auto it = tmpls.find(id);
    return it == tmpls.end() ? core::Value() : it->second;
  }
  std::pair<bool, bool> checkHighlight() override { return {light1, light2}; }
  // Keeps the shortcut as text, so a test can compare the whole run of shortcuts, their order and
  // number included, and not only that one ran.
  void DoTaskTmplGoTo(const core::Value& list) override { gotos.push_back(core::toDisplayText(list)); }
};

// A null desc or go leaves the key out altogether, which differs from an empty text: the castle
// quest has no desc, so a claim on it shows the bare claim text. Every template carries the same
// single reward, type 1, param 2, value 50.
core::Value tmpl(double sort, const char* name, const char* desc, const char* go = nullptr) {
  auto t = core::Table::map({{core::Value("sort"), core::Value(sort)}, {core::Value("name"), core::Value(name)}});
  if (desc) t->set(core::Value("desc"), core::Value(desc));
  if (go) t->set(core::Value("goto"), core::Value(go));
  auto reward = core::Table::make();
  reward->push(core::Value(core::Table::map({{core::Value("type"), core::Value(1)},
                                             {core::Value("param"), core::Value(2)},
                                             {core::Value("value"), core::Value(50)}})));
  t->set(core::Value("reward"), core::Value(reward));
  return core::Value(t);
}

// Records that it was opened, and the parent it was given.
struct Opened final : app::ViewBase {
  static inline int count = 0;
  static inline engine::Node* parent = nullptr;
  Opened(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {
    ++count;
    // The first argument is expected to be the parent node. Anything else, a missing argument
    // included, leaves parent null, so the tests' comparison with the running scene fails instead
    // of crashing.
    const core::Value p = core::arg(args, 0);
    parent = p.isHost() ? dynamic_cast<engine::Node*>(&p.asHost()) : nullptr;
  }
};

// Base for the tests that need a live bar. open() builds the view, sync and balances change the
// player's rows beneath it, wire.serverSends plays the server's answer, and sent() reads back what
// the bar requested.
class UpperBar : public citytest::CitySceneFixture {
 protected:
  void SetUp() override {
    CitySceneFixture::SetUp();
    // The structure goes in before any row is written, since the rows depend on it; balances then
    // starts the player from zero gold and goods.
    data().setDataStruct(native::playerdata::parseSchema(kBarSchema, "upper bar schema"));
    data().resetData();
    balances(0, 0, 0);
    city::registerCityMainUi();
    ranking::registerRankingModels();
    app::registerUIEmptyView();
    // The counters are static and would otherwise carry over the views opened by an earlier test.
    Opened::count = 0;
    Opened::parent = nullptr;
    // The events manager is there (its button shows), on the game's tables.
    views_.view<Opened>("ranking.uirankingmain")
        .view<Opened>("mail.uimail")
        .manager<activity::ActivityManager>(activity::ActivityManager::kKey);
  }
  void TearDown() override {
    // The bar leaves the tree and its reference is dropped before the base fixture takes down what
    // it hangs on. A test that never called open() has no bar, hence the check.
    if (bar_) bar_->removeFromParent();
    bar_ = nullptr;
    CitySceneFixture::TearDown();
  }
  // Builds a fresh bar in place of the last one, so the reference it returned earlier must not be
  // used after another open(). With no showActive the view gets zero arguments, not a nil one,
  // which keeps "absent" and "false" as two separate cases.
  UICityMainUi& open(std::optional<bool> showActive = {}) {
    if (bar_) bar_->removeFromParent();
    const core::Value arg = showActive ? core::Value(*showActive) : core::Value();
    bar_ = app_->createView(UICityMainUi::kViewName, core::Args(&arg, showActive ? 1 : 0));
    // Added only if the view has not already found a parent during creation, since a node can have
    // just one.
    if (!bar_->getParent()) root_->addChild(bar_);
    return *dynamic_cast<UICityMainUi*>(bar_.get());
  }
  void mail(double id, double type, double cur, double last) {
    sync("playermail", {{id, {core::Value(type), core::Value(cur), core::Value(last)}}});
  }
  // Picks the outgoing requests from the wire's trace, in order, and cuts the five characters of
  // "sent ", so "sent X[7]" becomes "X[7]". It covers everything since the trace was last cleared;
  // tests that care clear it first.
  std::vector<std::string> sent() {
    std::vector<std::string> out;
    for (const std::string& t : wire.trace)
      if (t.rfind("sent ", 0) == 0) out.push_back(t.substr(5));
    return out;
  }
  testsupport::StandIns views_;
  core::Ref<app::ViewBase> bar_;
};

TEST_F(UpperBar, ControlsOfAbsentFeaturesStayHidden) {
  UICityMainUi& bar = open();
  for (const char* absent : {"btChat", "btTask"})
    EXPECT_FALSE(bar.controlShown(absent)) << absent << ": its feature is not in this build";
  EXPECT_TRUE(bar.controlShown("btMail")) << "the inbox view is registered";
  EXPECT_TRUE(bar.controlShown("btnAcitiviy")) << "the fixture has an activity manager";
  EXPECT_TRUE(bar.controlShown("btnRank"));
  EXPECT_FALSE(bar.controlShown("lyWarActivity")) << "no war record";
}

TEST_F(UpperBar, TheWorkButtonsStandInTheLeftColumn) {
  UICityMainUi& bar = open();
  engine::Node* work = bar.getChildByName("workButtons");
  ASSERT_NE(work, nullptr);
  EXPECT_EQ(work->getPosition(), engine::Vec2(UICityMainUi::kWorkButtonsX, UICityMainUi::kWorkButtonsY))
      << "where the city's entry view leaves them clear (the city's layout test)";
}

// One bar lives through all four levels, so the gate has to follow a level that changes after the
// bar was opened. Levels 8 and 9 pin the boundary from both sides.
TEST_F(UpperBar, TheRankingGateGreysAndItsTapSendsFromLevelNine) {
  // The trace writes a request as its tag followed by the arguments in brackets; here the argument
  // is the name of the table wanted.
  const std::string request = std::to_string(native::MSG_TAG::Rank_Request) + "[rankLevel]";
  struct Case {
    double level;
    bool grey;
    bool sends;
  } cases[] = {{1, true, false}, {8, true, false}, {9, false, true}, {30, false, true}};
  UICityMainUi& bar = open();
  for (const Case& c : cases) {
    wire.trace.clear();
    toasts.shown.clear();
    balances(0, 0, 0, c.level);
    EXPECT_EQ(bar.greyed("btnRank"), c.grey) << c.level;
    EXPECT_TRUE(bar.controlShown("btnRank")) << "a grey button still takes taps";
    const engine::Color3B panel = dynamic_cast<engine::ui::Layout*>(bar.bound("btnRank"))->getBackGroundColor();
    // Grey is read as three equal colour channels, so the check does not depend on a particular
    // shade. The ungreyed panel must therefore have a tint.
    EXPECT_EQ(panel.r == panel.g && panel.g == panel.b, c.grey) << "its panel greys too, level " << c.level;
    // One cached row is planted before each tap so that both outcomes can be seen: a locked tap
    // leaves it in place, an allowed one removes it.
    sync("rankLevel", {{7, {core::Value(3)}}});
    bar.onRank();
    if (!c.sends) {
      EXPECT_TRUE(sent().empty()) << c.level;
      ASSERT_EQ(toasts.shown.size(), 1u) << c.level;
      EXPECT_EQ(toasts.shown[0].first, UICityMainUi::kRankLocked);
      EXPECT_EQ(data().GetPlayerDataAmount("rankLevel"), 1u) << "the cache stays";
      // A locked tap sent nothing, so there is no answer to play and the rest of the loop body
      // does not apply.
      continue;
    }
    EXPECT_EQ(sent(), std::vector<std::string>{request}) << c.level;
    EXPECT_EQ(data().GetPlayerDataAmount("rankLevel"), 0u) << "cached rows go before the request";
    // The count adds up over the loop, so each answer is judged by the difference. Level 9 raises
    // it from 0 to 1, and the error text at level 30 must leave it at 1.
    const int before = Opened::count;
    wire.serverSends(native::MSG_TAG::Rank_Request, c.level == 9 ? "" : "排行榜维护中");
    EXPECT_EQ(Opened::count, before + (c.level == 9 ? 1 : 0)) << "only an empty error text opens the ranking";
    if (c.level == 9) {
      EXPECT_EQ(Opened::parent, engine::Director::instance().getRunningScene()) << "the ranking opens over the scene";
    }
  }
  // The levels cross the gate, so both values must have been logged by now. These two checks are
  // not tied to a single case.
  EXPECT_TRUE(testsupport::loggedInfo("update rank match true"));
  EXPECT_TRUE(testsupport::loggedInfo("update rank match false"));
}

// The cases alternate between the two layouts and end with the lifted one twice in a row. A lift
// that leaked from one bar into the next would show there as twice kLift. No argument behaves like
// false, and the activity button keeps its place in every case.
TEST_F(UpperBar, InitLiftsTheThreeControlsUnlessTheLivenessPanelShows) {
  struct Case {
    std::optional<bool> showActive;
    float lift;
    bool liveness;
  } cases[] = {{true, 0, true},
               {std::nullopt, UICityMainUi::kLift, false},
               {true, 0, true},
               {false, UICityMainUi::kLift, false},
               {false, UICityMainUi::kLift, false}};
  for (const Case& c : cases) {
    UICityMainUi& bar = open(c.showActive);
    for (const char* lifted : {"btTask", "taskQuick", "btnMailBG"})
      EXPECT_FLOAT_EQ(bar.liftOf(lifted), c.lift) << lifted;
    EXPECT_EQ(bar.controlShown("lyActive"), c.liveness);
    EXPECT_FLOAT_EQ(bar.liftOf("btnAcitiviy"), 0);
  }
}

// 9 is 8 + 1 and gives Holy, so bit 1 wins over bit 8; 8 alone gives Fight. Bits 2 and 4 on their
// own show nothing, and without a record the bits do not matter.
TEST(UpperBarWarActivity, FacesByRecordAndBits) {
  struct Case {
    bool record;
    int bits;
    WarActivityFace face;
  } cases[] = {{true, 9, WarActivityFace::Holy},    {true, 8, WarActivityFace::Fight},
               {true, 1, WarActivityFace::Holy},    {true, 2, WarActivityFace::Hidden},
               {true, 4, WarActivityFace::Hidden},  {true, 0, WarActivityFace::Hidden},
               {false, 9, WarActivityFace::Hidden}, {false, 8, WarActivityFace::Hidden}};
  for (const Case& c : cases) EXPECT_EQ(city::WarActivityFaceFor(c.record, c.bits), c.face) << c.bits;
}

// A dot needs both a category that counts and a current id that differs from the last one. Type 1
// with 5 against 4 differs but gets no dot, type 3 with 6 against 6 counts as seen, and types 2
// and 4 with different ids light it.
TEST_F(UpperBar, TheMailDotFollowsThePlayersCategoriesAndHidesOnTap) {
  UICityMainUi& bar = open();
  struct Case {
    double type, cur, last;
    bool dot;
  } cases[] = {{1, 5, 4, false}, {2, 5, 4, true}, {3, 6, 6, false}, {4, 9, 2, true}};
  for (const Case& c : cases) {
    // The table is emptied first, so the dot is decided by the single row of this case.
    data().DeletePlayerDataAll("playermail");
    mail(1, c.type, c.cur, c.last);
    bar.onUpdate();
    EXPECT_EQ(bar.controlShown("dotMail"), c.dot) << c.type;
  }
  bar.onMail();
  EXPECT_FALSE(bar.controlShown("dotMail")) << "hidden at once";
  EXPECT_EQ(Opened::count, 1);
  EXPECT_EQ(Opened::parent, engine::Director::instance().getRunningScene()) << "the inbox opens over the scene";
  // The tap hides the dot without touching the rows. The last case, type 4 with 9 against 2, is
  // still in the table, so the next update lights it again.
  bar.onUpdate();
  EXPECT_TRUE(bar.controlShown("dotMail")) << "the rows still differ";
}

// The timer must pass one second, not just reach it, and restarts from zero. 1.5 fires and drops
// the extra 0.5; then 0.5 + 0.5 is exactly 1 and does not fire, while 0.01 more does. Had the
// excess been kept, the second step would already have fired.
TEST_F(UpperBar, TheCycleRunsOnceASecondAndDropsTheExcess) {
  UICityMainUi& bar = open();
  // Opening the bar may refresh by itself, so the steps are counted from this base. The hook is
  // set after opening and therefore sees only the three refreshes of the steps.
  const int base = bar.workRefreshes();
  int hooked = 0;
  bar.workRefresh = [&hooked](UICityMainUi&) { ++hooked; };
  struct Step {
    float dt;
    int refreshes;
  } steps[] = {{1.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0.01f, 2}, {1.0f, 2}, {0.01f, 3}};
  for (const Step& s : steps) {
    bar.step(s.dt);
    EXPECT_EQ(bar.workRefreshes() - base, s.refreshes) << s.dt;
  }
  EXPECT_EQ(hooked, 3);
}

// The real liveness manager over a threshold table given as text.
void livenessOver(testsupport::StandIns& standIns, std::string thresholds) {
  // The factory and the reader inside it both hold their own copy of the text, because they run
  // after this function has returned and its parameter is gone.
  standIns.manager(liveness::LivenessMgr::kKey, [thresholds](app::MyApp& app, const std::string& key) {
    liveness::LivenessMgr::Options o;
    o.reader = [thresholds](std::string_view name) -> std::optional<std::string> {
      // Only the threshold table is answered. Any other name gets nullopt, the reader's way to say
      // there is no such file.
      if (name == liveness::LivenessMgr::kThresholds) return thresholds;
      return std::nullopt;
    };
    return core::Ref<app::ManagerBase>(core::make<liveness::LivenessMgr>(app, key, std::move(o)));
  });
}

// The bar's full length is the last threshold, 120. 30 gives 30 / 120 = 25%. With 20 and a guide
// value of 90 the guide value counts, 90 / 120 = 75%; the two are not added, which would give
// about 92%. 500 is capped at 100%.
TEST_F(UpperBar, TheLivenessPanelOnTheWarMapOnly) {
  livenessOver(views_, "{ {liveValue = 60, keyAmt = 1}, {liveValue = 120, keyAmt = 2} }");
  struct Case {
    std::optional<bool> showActive;
    double value, guide;
    float percent;
  } cases[] = {{true, 30, 0, 25}, {true, 20, 90, 75}, {true, 500, 0, 100}, {std::nullopt, 60, 0, 0}};
  for (const Case& c : cases) {
    // The row is written before the bar opens, so the fill is also checked to be right from
    // creation, without a later update.
    sync("liveness", {{1, {core::Value(c.value), core::Value(c.guide)}}});
    UICityMainUi& bar = open(c.showActive);
    auto* fill = dynamic_cast<engine::ui::LoadingBar*>(bar.bound("barActive"));
    ASSERT_NE(fill, nullptr);
    // Without showActive the panel is hidden, so its fill is not pinned and the 0 in that case is
    // only a filler.
    if (c.showActive) {
      EXPECT_FLOAT_EQ(fill->getPercent(), c.percent) << c.value << "/" << c.guide;
    }
    EXPECT_EQ(bar.controlShown("lyActive"), c.showActive.value_or(false));
    EXPECT_FALSE(bar.controlShown("dotActive"));
  }
}

// With no thresholds there is no last one to divide by. A value of 5 must still give a plain 0%,
// not an infinite or undefined figure.
TEST_F(UpperBar, AnEmptyThresholdTableGivesAnEmptyBar) {
  livenessOver(views_, "{}");
  sync("liveness", {{1, {core::Value(5), core::Value(0)}}});
  UICityMainUi& bar = open(true);
  auto* fill = dynamic_cast<engine::ui::LoadingBar*>(bar.bound("barActive"));
  ASSERT_NE(fill, nullptr);
  EXPECT_FLOAT_EQ(fill->getPercent(), 0);
}

TEST_F(UpperBar, TheExperienceHooksOnlyLog) {
  UICityMainUi& bar = open();
  bar.LockXP();
  bar.AddXP(42);
  bar.UnlockXP();
  for (const char* line : {"LockXP", "AddXP value:42", "UnlockXP"}) EXPECT_TRUE(testsupport::loggedInfo(line)) << line;
}

// Adds a quest manager to the bar. A test writes rows with task(), lets the slide finish with
// settle(), and then reads the strip.
class TaskStrip : public UpperBar {
 protected:
  void SetUp() override {
    UpperBar::SetUp();
    // The sort numbers are chosen to matter. 1500 has the smallest, 0, and would win if seven-day
    // quests were allowed on the strip. 12 has a description of two lines, of which the strip
    // shows the first. 11 has a shortcut but no description.
    TaskStandIn::tmpls = {{10, tmpl(1, "招募英雄", "在酒馆招募一名英雄")},
                          {11, tmpl(3, "升级城堡", nullptr, "gotoCastle")},
                          {12, tmpl(5, "领地扩张", "占领一块资源地\n第二行")},
                          {1500, tmpl(0, "七日目标", "不上条")}};
    TaskStandIn::gotos.clear();
    TaskStandIn::light1 = TaskStandIn::light2 = false;
    views_.manager<TaskStandIn>(task::TaskMgr::kKey);
  }
  // A value of -1 means the line has no open quest any more, and completeTmplId names the quest
  // whose reward waits, 0 for none.
  void task(double id, double tmplId, double value, double completeTmplId) {
    sync("task", {{id, {core::Value(tmplId), core::Value(value), core::Value(completeTmplId)}}});
  }
  task::TaskMgr& tasks() { return *app_->manager<task::TaskMgr>(); }
  engine::Node* strip(UICityMainUi& bar) { return bar.bound("taskNameBg"); }
  // 150 frames of 1/60 second are 2.5 seconds, enough for the slide to end before positions are
  // read.
  void settle() { frames(150, 1.0f / 60); }
};

// Covers which quest the strip picks, how it words it and when a toast appears. A tap on the strip
// before any quest exists must send nothing.
TEST_F(TaskStrip, TheStripSlidesInAndAnnouncesOnlyASwitchToAnotherOpenQuest) {
  UICityMainUi& bar = open();
  EXPECT_FALSE(strip(bar)->isVisible()) << "no quest yet";
  bar.onStripTap();
  EXPECT_TRUE(sent().empty());
  // The steps build on each other, as earlier rows stay. In the third, quest 11 is still open with
  // sort 3 and quest 12 has sort 5, yet 12 is shown: a waiting reward goes before an open quest,
  // whatever the sort.
  struct Step {
    std::function<void()> change;
    const char* text;
    const char* toast;  // null: none
  } steps[] = {
      {[&] { task(1, 11, 0, 0); }, "升级城堡", nullptr},                         // the first: no toast
      {[&] { task(2, 10, 0, 0); }, "在酒馆招募一名英雄", "接受任务：招募英雄"},  // smaller sort wins
      {[&] { task(2, 10, -1, 12); }, "占领一块资源地领取奖励", nullptr},         // its reward waits
      {[&] { task(3, 1500, 0, 0); }, "占领一块资源地领取奖励", nullptr},         // seven-day quests stay off
  };
  for (const Step& s : steps) {
    toasts.shown.clear();
    s.change();
    settle();
    EXPECT_TRUE(strip(bar)->isVisible());
    EXPECT_EQ(bar.stripText(), s.text);
    EXPECT_FLOAT_EQ(strip(bar)->getPosition().x, 0) << s.text;
    EXPECT_FLOAT_EQ(strip(bar)->getPosition().y, 10) << s.text;
    std::vector<std::string> shown;
    for (const auto& t : toasts.shown) shown.push_back(t.first);
    // The whole list is compared, so a second toast or a repeated one fails too.
    EXPECT_EQ(shown, s.toast ? std::vector<std::string>{s.toast} : std::vector<std::string>{}) << s.text;
  }
  EXPECT_TRUE(bar.controlShown("taskComplete")) << "a reward waits";
  EXPECT_EQ(tasks().quickTaskComplete.truthy(), true);
  // The area that holds the strip follows its width, with 30 to spare, so it must be resized
  // whenever the text changes.
  EXPECT_EQ(bar.bound("taskQuick")->getContentSize().width, strip(bar)->getContentSize().width + 30);
}

// The row exists before the bar opens, so the strip has to pick up quests already there and not
// only later changes.
TEST_F(TaskStrip, AClaimSendsOnceThenTheTapFallsBackToShortcutTextAndList) {
  task(7, 10, -1, 11);  // finished line, the castle quest's reward waits
  UICityMainUi& bar = open();
  settle();
  EXPECT_EQ(bar.stripText(), "领取奖励") << "no description: the plain claim text";
  wire.trace.clear();
  bar.onStripTap();
  // The request carries the row's id, 7, not the id of the quest, 11.
  EXPECT_EQ(sent(), std::vector<std::string>{std::to_string(native::MSG_TAG::Task_Complete) + "[7]"});
  EXPECT_TRUE(tasks().quickTaskData.isNil()) << "cleared when the claim is sent";
  wire.serverSends(native::MSG_TAG::Task_Complete, "任务未完成");
  wire.trace.clear();
  // Refused: the strip still offers the reward, further taps take the shortcut.
  bar.onStripTap();
  EXPECT_TRUE(sent().empty());
  // Exactly one shortcut after two taps: the first tap claimed and did not also run the shortcut.
  EXPECT_EQ(TaskStandIn::gotos, std::vector<std::string>{"gotoCastle"});
}

// Lights are kept by tag. Adding the same tag twice needs one removal, while two different tags
// keep the light on until both are gone.
TEST_F(TaskStrip, LightTagsAndTheStripLightsFit) {
  UICityMainUi& bar = open();
  bar.setBtTaskLightTag("guowangrenwu", true);
  bar.setBtTaskLightTag("guowangrenwu", true);
  EXPECT_TRUE(bar.btTaskLightShown());
  bar.setBtTaskLightTag("guowangrenwu", false);
  EXPECT_FALSE(bar.btTaskLightShown()) << "a set, not a count";
  bar.setTaskQuickLightTag("a", true);
  bar.setTaskQuickLightTag("b", true);
  bar.setTaskQuickLightTag("a", false);
  EXPECT_TRUE(bar.taskQuickLightShown());
  // The frame lies round the strip on purpose, and its art ships.
  ASSERT_NE(bar.taskQuickLight(), nullptr);
  EXPECT_TRUE(engine::isMeantToOverlap(*bar.taskQuickLight()));
  ASSERT_EQ(bar.taskQuickLight()->getChildren().size(), 1u);
  auto* frame = dynamic_cast<engine::skeleton::SkeletonNode*>(bar.taskQuickLight()->getChildren()[0].get());
  ASSERT_NE(frame, nullptr);
  EXPECT_FALSE(frame->data().placeholder);
  bar.setTaskQuickLightTag("b", false);
  EXPECT_FALSE(bar.taskQuickLightShown());
  // All tags are off by now, so only this flag can light the task button. It is read when the
  // quest row arrives, not when it is set, hence the task() call before the check.
  TaskStandIn::light1 = true;
  task(1, 11, 0, 0);
  EXPECT_TRUE(bar.btTaskLightShown()) << "checkHighlight's first flag";
  EXPECT_FALSE(bar.taskQuickLightShown());
}

// The strip is the text's start plus its width, less 8: 14 + 314 - 8 = 320. An empty text gives 0
// rather than 11 - 8 = 3. The light's art is scaled against a width of 160, so 320 gives 2 and 158
// just under 1.
TEST(TaskStripFigures, WidthsAndTheLightsScale) {
  struct Case {
    float textX, textWidth, strip, lightScale;
  } cases[] = {{14, 314, 320, 2}, {14, 152, 158, 158.0f / 160}, {11, 0, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(city::quicktask::StripWidth(c.textX, c.textWidth), c.strip);
    EXPECT_FLOAT_EQ(city::quicktask::LightScaleX(c.strip), c.lightScale);
  }
}

TEST_F(TaskStrip, PictureOfTheUpperBarWithItsStrip) {
  // Needs a real GL context. Where there is none the test is skipped, not failed.
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  task(1, 10, 0, 0);
  UICityMainUi& bar = open();
  settle();
  const engine::render::Image shot = testsupport::shootPicture(made, "upperbar.png");
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  // Turns a point in the scene into a pixel of the picture. Both axes are scaled, as the picture
  // may differ in size from the visible area, and y is flipped because scene heights grow upward
  // while picture rows count down: y = 0 is the last row. The point must lie on the screen.
  auto at = [&](engine::Vec2 p) {
    return shot.at(static_cast<int>(p.x * shot.width / screen.width),
                   shot.height - 1 - static_cast<int>(p.y * shot.height / screen.height));
  };
  // The strip stands right of the task button and ends past its text.
  engine::Node* strip = bar.bound("taskNameBg");
  // 3 units inside the strip's right end. The second point is 12 further on, so 9 units past the
  // end.
  const engine::Vec2 end = strip->convertToWorldSpace({strip->getContentSize().width - 3, 15});
  const auto inside = at(end);
  const auto past = at({end.x + 12, end.y});
  EXPECT_GT(inside.r + inside.g + inside.b, past.r + past.g + past.b) << "the strip's dark panel, then nothing";
  // Close to the button's lower left corner, where its panel shows rather than the picture on it.
  const engine::Vec2 button = bar.bound("btTask")->convertToWorldSpace({4, 4});
  const auto b = at(button);
  EXPECT_GT(b.b, b.r) << "the task button's blue panel";
}

}  // namespace
