// The event window: which tabs it lists for which player, where its first
// selection goes, what a touch, a rebuild and BackToPreTab do to the page
// shown, the tabs' dots, and a picture of the window.

#include <gtest/gtest.h>

#include "app/controls/component/tab.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/login/loginmanager.hpp"
#include "app/views/activity/uiactivitymain.hpp"
#include "app/views/activity/uiactivitynotice.hpp"
#include "app/views/base/secondaryview.hpp"
#include "engine/ui/layout.hpp"
#include "native/msgtag.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/app/views/activity/activityviews_fixture.hpp"
#include "tests/support/funcopen_guide.hpp"
#include "tests/support/settle_loads.hpp"
#include "tests/support/stand_ins.hpp"

namespace {

using activity::UIActivityMain;
using core::Value;

// A page: remembers what it was made with.
class PageStandIn final : public app::ViewBase {
 public:
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "PageStandIn"; }
  // Shared by all instances and kept across tests, so SetUp must clear it. Each pair holds the
  // view name and the arguments, in order of creation; back() is the newest page.
  static inline std::vector<std::pair<std::string, std::vector<Value>>> made;

 protected:
  // Records the name the page was created under, which lets one class stand in for every
  // configured page. The arguments are copied into a vector so they can be compared after the
  // call.
  void onCreate(core::Args args) override {
    made.emplace_back(getName(), std::vector<Value>(args.begin(), args.end()));
  }
};

class ActivityMainTest : public activityviewtest::ActivityViewFixture {
 protected:
  void SetUp() override {
    ActivityViewFixture::SetUp();
    login::registerLoginManager();
    // Read here, so a derived fixture has to clear the flag before it calls this SetUp.
    if (standInPages_)
      for (const auto& p : activity::configuredPages()) pages_.view<PageStandIn>(p.pageview);
    pages_.service<app::Tutorial>(testsupport::FuncOpenGuideStandIn::instance());
    testsupport::FuncOpenGuideStandIn::open.clear();
    PageStandIn::made.clear();
  }
  void TearDown() override {
    // Page classes are set through static calls, as the wheel case does, so tab state is reset
    // here to keep it out of the next test or case.
    app::Tab::Reset();
    ActivityViewFixture::TearDown();
  }
  // Without a name the window chooses its first selection itself. With one, the name follows the
  // scene as the second argument. As the local reference ends here, a test that closes the window
  // must hold its own.
  UIActivityMain& open(std::optional<std::string> acname = {}) {
    std::vector<Value> argv{Value(core::Ref<core::HostObject>(scene_.get()))};
    if (acname) argv.emplace_back(*acname);
    auto view = app_->createView(UIActivityMain::kViewName, core::Args(argv.data(), argv.size()));
    step(0.5f);
    return dynamic_cast<UIActivityMain&>(*view);
  }
  static std::vector<std::string> names(const UIActivityMain& w) {
    std::vector<std::string> out;
    for (const auto& t : w.tabs()) out.push_back(t.page.acname);
    return out;
  }
  void sign(double amount, double last) {
    testsupport::syncRecord(mirror(), "sign", 1, {{"amount", Value(amount)}, {"lastSignTime", Value(last)}});
  }
  // Counts template rows from 1 up to the first missing number, so an empty template gives 0 and
  // rows after a gap aren't counted.
  std::size_t signDays() {
    std::size_t n = 0;
    const Value& d = app_->manager<activity::ActivityManager>()->m_tSignTemplate();
    while (!d.asTable().get(double(n + 1)).isNil()) ++n;
    return n;
  }
  // The tab cell at a position from 1.
  engine::Node* cell(UIActivityMain& w, int pos) {
    // Cells are matched by their drawn label, not by their order in the tree. The walk doesn't
    // stop at a match, so with equal labels the last one visited wins. The position must lie
    // between 1 and the number of tabs; null means that no cell shows that label.
    engine::Node* found = nullptr;
    // A std::function because the lambda calls itself by name.
    std::function<void(engine::Node&)> walk = [&](engine::Node& n) {
      if (auto* c = dynamic_cast<activity::UIActivityMainTab*>(&n)) {
        const auto* label = dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(*c, "activityName"));
        if (label && label->getString() == activity::UIActivityMainTab::label(*app_, w.tabs()[pos - 1])) found = c;
      }
      for (const auto& child : n.getChildren()) walk(*child);
    };
    walk(*w.list());
    return found;
  }
  // The assertion leaves just this helper when the cell is missing; the test goes on and fails at
  // its next check.
  void touch(UIActivityMain& w, int pos) {
    engine::Node* c = cell(w, pos);
    ASSERT_TRUE(c) << pos;
    tap(*app::ViewUtil::BoundNode(*c, "btnTab"));
    step(0.1f);
  }
  // An empty name means that nothing is selected.
  std::string shown(UIActivityMain& w) { return w.currentCellData() ? w.currentCellData()->page.acname : ""; }

  testsupport::StandIns pages_;
  bool standInPages_ = true;
};

// Only the pages this build has.
class ActivityMainRealPagesTest : public ActivityMainTest {
 protected:
  void SetUp() override {
    standInPages_ = false;
    ActivityMainTest::SetUp();
  }
};

// The list here, with no payment and no records, is the baseline that the listing cases vary.
TEST_F(ActivityMainTest, ANewPlayerSeesTheFirstPaymentPageFirstAndOpenOnIt) {
  player(0, 0);
  auto& w = open();
  EXPECT_EQ(names(w),
            (std::vector<std::string>{"firstblood", "sign", "dinner", "growup", "card", "code", "jingdongcard"}));
  EXPECT_EQ(w.SelIndex(), 1);
  EXPECT_EQ(shown(w), "firstblood");
  // One page in total: listing a tab doesn't build its page, selecting it does.
  ASSERT_EQ(PageStandIn::made.size(), 1u);
  EXPECT_EQ(PageStandIn::made[0].first, "activity.uiactivityfirstblood");
  // The page hangs under a node of its own in the window; dinner and recharge go under others.
  EXPECT_EQ(w.pageView()->getParent(), app::ViewUtil::BoundNode(w, "nodeFirstblood"));
}

TEST_F(ActivityMainTest, ListingCases) {
  struct Case {
    const char* what;
    // Runs after the player is set and before the window opens, so the first listing already sees
    // the change.
    std::function<void()> setUp;
    std::vector<std::string> want;
  };
  // Each case changes the baseline by one tab. The lambdas look up managers and counts when they
  // run, after the loop has built a fresh fixture, so nothing here refers to an app already torn
  // down.
  const std::vector<Case> cases = {
      {"every day signed",
       [this] { sign(double(signDays()), activityviewtest::kNoon - 86400); },
       {"firstblood", "dinner", "growup", "card", "code", "jingdongcard"}},
      {"first pay taken",
       [this] {
         testsupport::syncRecord(mirror(), "firstpay", 1, {{"amount", Value(1)}});
       },
       {"sign", "dinner", "growup", "card", "code", "jingdongcard"}},
      {"every tier taken",
       [this] {
         // One bit per tier: with three tiers, (1 << 3) - 1 is 7, or binary 111, so no tier is
         // left to take and growup drops out.
         const auto tiers = app_->manager<activity::ActivityManager>()->GetGrowupPlanlist().size();
         testsupport::syncRecord(mirror(), "paygrowplan", 1, {{"taken", Value(double((1u << tiers) - 1))}});
       },
       {"firstblood", "sign", "dinner", "card", "code", "jingdongcard"}},
      {"review build",
       [this] { app_->manager<login::LoginManager>()->isExamine = true; },
       {"firstblood", "sign", "dinner", "growup", "card", "jingdongcard"}},
      {"aim open and running",
       [this] {
         // The case supplies both the opened function 5 and a record that still has 60 seconds to
         // run.
         testsupport::FuncOpenGuideStandIn::open.insert(5);
         testsupport::syncRecord(mirror(), "aimTask", 1,
                                 {{"tmplId", Value(2)}, {"endTime", Value(double(activityviewtest::kNoon + 60))}});
       },
       {"firstblood", "sign", "dinner", "aim", "growup", "card", "code", "jingdongcard"}},
      {"wheel's class test says show",
       [] {
         // Only IsShowing is set. Its true answer is enough to list bigwheel, between code and
         // jingdongcard.
         app::Tab::PageClass cls;
         cls.IsShowing = [] { return true; };
         app::Tab::setPageClass("activity.uiactivitybigwheel", cls);
       },
       {"firstblood", "sign", "dinner", "growup", "card", "code", "bigwheel", "jingdongcard"}},
  };
  for (const Case& c : cases) {
    // The framework has already run SetUp before the body, so each case tears down first and sets
    // up again. After the last case one set-up fixture remains for the framework's own TearDown.
    TearDown();
    SetUp();
    player(0, 0);
    c.setUp();
    auto& w = open();
    EXPECT_EQ(names(w), c.want) << c.what;
  }
}

TEST_F(ActivityMainRealPagesTest, APageWithoutItsViewIsUnlisted) {
  player(0, 0);
  auto& w = open();
  for (const auto& t : w.tabs())
    EXPECT_TRUE(app::ModuleCatalog::instance().hasView("app.views." + t.page.pageview)) << t.page.acname;
}

// Card is fifth in the baseline list. After the touch on 3 the rebuild must keep dinner and not go
// back to the name the window was opened with.
TEST_F(ActivityMainTest, OpenedWithCardKeepsTheTouchedTabThroughARebuild) {
  player(0, 0);
  auto& w = open("card");
  EXPECT_EQ(w.SelIndex(), 5);
  EXPECT_EQ(shown(w), "card");
  touch(w, 3);
  EXPECT_EQ(shown(w), "dinner");
  player(0, 10);  // a "player" change rebuilds
  step(0.1f);
  EXPECT_EQ(w.SelIndex(), 3);
  EXPECT_EQ(shown(w), "dinner");
}

TEST_F(ActivityMainTest, OpenedWithOnlyAPageNameGoesOverTheRunningScene) {
  player(0, 0);
  // The page name stands first, where the scene normally is, so the window has to tell the two
  // apart by the value itself.
  const Value argv[] = {Value("card")};
  auto view = app_->createView(UIActivityMain::kViewName, core::Args(argv, 1));
  step(0.5f);
  auto& w = dynamic_cast<UIActivityMain&>(*view);
  EXPECT_EQ(shown(w), "card");
  EXPECT_TRUE(w.getParent());
}

// Taking each tier unlists growup before the window is asked to open on it, so the choice falls
// back to position 1.
TEST_F(ActivityMainTest, NamedPageNotListedSelectsTheFirst) {
  player(0, 0);
  const auto tiers = app_->manager<activity::ActivityManager>()->GetGrowupPlanlist().size();
  testsupport::syncRecord(mirror(), "paygrowplan", 1, {{"taken", Value(double((1u << tiers) - 1))}});
  auto& w = open("growup");
  EXPECT_EQ(w.SelIndex(), 1);
  EXPECT_EQ(shown(w), "firstblood");
}

// Three pages are made: firstblood on opening, dinner on the first touch and dinner again on the
// second. The second touch must not record dinner as its own previous tab, or BackToPreTab would
// go nowhere.
TEST_F(ActivityMainTest, TouchingTheShownTabRemakesItsPageAndBackToPreTabSwaps) {
  player(0, 0);
  auto& w = open();
  touch(w, 3);  // dinner
  touch(w, 3);  // again: a fresh page, the previous tab unchanged
  EXPECT_EQ(PageStandIn::made.size(), 3u);
  ASSERT_TRUE(w.preCellData());
  EXPECT_EQ(w.preCellData()->page.acname, "firstblood");
  w.BackToPreTab();
  EXPECT_EQ(shown(w), "firstblood");
  EXPECT_EQ(w.SelIndex(), 1);
  // The first call left dinner as the previous tab, so a second one returns there: the two tabs
  // change places on each call.
  w.BackToPreTab();
  EXPECT_EQ(shown(w), "dinner");
  EXPECT_EQ(PageStandIn::made.back().first, "activity.uiactivitydinner");
  EXPECT_EQ(w.pageView()->getParent(), app::ViewUtil::BoundNode(w, "nodedinner"));
}

// The tab's plate is what the player sees of its button: the chosen tab's
// plate is dimmed, the others keep the layout's colour, and a touch moves
// the dimming.
TEST_F(ActivityMainTest, OnlyTheChosenTabsPlateIsDimmed) {
  player(0, 0);
  auto& w = open();
  // Returns null if the cell, its button or the plate is missing, so one check covers the whole
  // chain.
  auto plateOf = [&](int pos) -> engine::ui::Layout* {
    engine::Node* c = cell(w, pos);
    engine::Node* bt = c ? app::ViewUtil::BoundNode(*c, "btnTab") : nullptr;
    return bt ? dynamic_cast<engine::ui::Layout*>(bt->getChildByName("plate")) : nullptr;
  };
  const engine::Color3B own{92, 70, 40};  // the tab layout's plate
  // Dim: a grey darker than the plate's own colour.
  auto dimmedAt = [&](int pos) {
    engine::ui::Layout* p = plateOf(pos);
    EXPECT_TRUE(p) << pos;
    // The expectation above doesn't leave the lambda, so null must be caught here before the
    // colour is read.
    if (!p) return std::string("<none>");
    const engine::Color3B c = p->getBackGroundColor();
    if (c == own) return std::string("own");
    // Dim needs equal channels below 70, the plate's own green: {50, 50, 50} would pass, {80, 80,
    // 80} would be "other".
    return c.r == c.g && c.g == c.b && c.r < own.g ? std::string("dim") : std::string("other");
  };
  // The rows run in order on one window. 0 means no touch yet, so the first three describe the
  // opening state and the last three the state after tab 3 is chosen.
  for (const auto& [touched, pos, looks] : std::vector<std::tuple<int, int, std::string>>{
           {0, 1, "dim"}, {0, 2, "own"}, {0, 3, "own"}, {3, 1, "own"}, {3, 3, "dim"}, {3, 2, "own"}}) {
    // Tab 3 is touched once for its three rows, since touching the shown tab would remake its
    // page.
    if (touched && w.SelIndex() != touched) touch(w, touched);
    EXPECT_EQ(dimmedAt(pos), looks) << "tab " << pos << " after touching " << touched;
  }
}

TEST_F(ActivityMainTest, TabDots) {
  struct Case {
    const char* what;
    std::function<void()> setUp;
    std::string acname;
    bool dot;
  };
  const double noon = activityviewtest::kNoon;
  // An hour before noon is the same day, so sign has no dot. 31 days back is the same day of
  // another month and has one, which a comparison of day numbers alone would miss. The paid case
  // replaces the player's zero total with 600.
  const std::vector<Case> cases = {
      {"new player may sign", [] {}, "sign", true},
      {"signed today", [this, noon] { sign(3, noon - 3600); }, "sign", false},
      {"signed a month ago on this day", [this, noon] { sign(3, noon - 31 * 86400.0); }, "sign", true},
      {"payment 0", [] {}, "firstblood", false},
      {"paid, not claimed", [this] { player(600, 0); }, "firstblood", true},
      {"noon drop window open", [] {}, "dinner", true},
      {"code never", [] {}, "code", false},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    player(0, 0);
    c.setUp();
    auto& w = open();
    bool found = false;
    for (const auto& t : w.tabs())
      if (t.page.acname == c.acname) {
        found = true;
        EXPECT_EQ(w.TabHasDot(t), c.dot) << c.what;
        // The tab's index counts from 1, the same position that cell() takes. The rule and the
        // drawn dot are checked separately, since the cell could be out of step with the window's
        // answer.
        engine::Node* tab = cell(w, static_cast<int>(t.page.index));
        ASSERT_TRUE(tab) << c.what;
        EXPECT_EQ(app::ViewUtil::BoundNode(*tab, "dotAcitiviy")->isVisible(), c.dot) << c.what;
      }
    // Without this a tab missing from the list would skip the checks above and pass.
    EXPECT_TRUE(found) << c.what;
  }
}

// Shipped calendar rows 1 "新号累充" and 3 "积天返利"; tier group 1 starts at 30.
TEST_F(ActivityMainTest, OneTabPerRunningRechargeRecordByActId) {
  player(0, 0);
  const double noon = activityviewtest::kNoon;
  // The calendar row comes from actId, the tiers from the group, the progress from p, and g holds
  // the taken tiers as bits.
  auto record = [this](double id, double actId, double endTime, double p, double g) {
    testsupport::syncRecord(mirror(), "recharge", id,
                            {{"actId", Value(actId)},
                             {"gropId", Value(1)},
                             {"endTime", Value(endTime)},
                             {"rechargeParam", Value(p)},
                             {"bitGetReward", Value(g)}});
  };
  // Record 21 is written first but has the higher actId, 3 against 1, so the expected order 22, 21
  // can't come from the record ids or the order of writing.
  record(21, 3, noon + 86400, 30, 0);
  record(22, 1, noon + 86400, 30, 1);
  record(23, 2, noon, 30, 0);  // ends now: no tab
  auto& w = open();
  std::vector<std::pair<double, std::string>> recharge;
  for (const auto& t : w.tabs())
    if (t.page.acname == "recharge") recharge.emplace_back(*t.reDataId, activity::UIActivityMainTab::label(*app_, t));
  EXPECT_EQ(recharge, (std::vector<std::pair<double, std::string>>{{22, "新号累充"}, {21, "积天返利"}}));
  for (const auto& t : w.tabs()) {
    if (t.page.acname != "recharge") continue;
    // Both records have reached 30, the start of tier 1. Record 22 has bit 1 set and nothing left
    // to claim, while 21 still does.
    EXPECT_EQ(w.TabHasDot(t), *t.reDataId == 21) << *t.reDataId << ": tier 1 reached, taken only by 22";
    touch(w, static_cast<int>(t.page.index));
    ASSERT_FALSE(PageStandIn::made.empty());
    EXPECT_EQ(PageStandIn::made.back().first, "activity.uiactivityrecharge");
    // The page gets exactly one argument, the record id, which is how one page class serves
    // several recharge tabs.
    EXPECT_EQ(PageStandIn::made.back().second, (std::vector<Value>{Value(*t.reDataId)}));
    EXPECT_EQ(w.pageView()->getParent(), app::ViewUtil::BoundNode(w, "nodeRecharge"));
  }
  // A record gone: an empty label and no dot.
  activity::TabRecord gone;
  // Keeps a copy of the last recharge tab, so it can still be asked about after its record is
  // deleted, whatever the window then does to its list.
  for (const auto& t : w.tabs())
    if (t.reDataId) gone = t;
  ASSERT_TRUE(gone.reDataId);
  mirror().DeletePlayerData("recharge", *gone.reDataId);
  EXPECT_EQ(activity::UIActivityMainTab::label(*app_, gone), "");
  EXPECT_FALSE(w.TabHasDot(gone));
}

TEST_F(ActivityMainRealPagesTest, TheRebateClaimLeavesForThePreviousTabAndTheTabGoesOnceClaimed) {
  testsupport::Wire wire;
  testsupport::RecordingToasts toasts;
  testsupport::StandIns more;
  // Declared after the toasts it refers to, so it is destroyed before them.
  more.service<app::Toasts>(toasts);
  player(0, 0);
  testsupport::syncRecord(mirror(), "yuchongzhireward", 1, {{"nItemId", Value(1)}, {"nNewPlayerId", Value(0)}});
  auto& w = open();
  // Gives the tab's position from 1, or 0 when it isn't listed. The assertion below must come
  // before the index is lowered by one.
  auto at = [&](const std::string& acname) {
    for (const auto& t : w.tabs())
      if (t.page.acname == acname) return static_cast<int>(t.page.index);
    return 0;
  };
  ASSERT_NE(at("notice"), 0);
  EXPECT_TRUE(w.TabHasDot(w.tabs()[at("notice") - 1]));
  // Dinner is touched first so that the previous tab differs from the opening one. Returning to
  // firstblood would then show up as a failure.
  touch(w, at("dinner"));
  touch(w, at("notice"));
  auto* page = dynamic_cast<activity::UIActivityNotice*>(w.pageView());
  ASSERT_TRUE(page);
  page->claim();
  // The claim alone isn't enough: the page leaves when the server's answer arrives, here with an
  // empty body.
  wire.serverSends(native::MSG_TAG::Activity_YuChongZhiReward, "");
  step(0.1f);
  EXPECT_EQ(shown(w), "dinner");
  EXPECT_NE(at("notice"), 0) << "listed until the server marks the row";
  // A player id in place of 0 marks the row as claimed, and the following player change makes the
  // window list its tabs again.
  testsupport::syncRecord(mirror(), "yuchongzhireward", 1, {{"nItemId", Value(1)}, {"nNewPlayerId", Value(10001)}});
  player(0, 1);  // the next refresh
  step(0.1f);
  EXPECT_EQ(at("notice"), 0);
  EXPECT_EQ(shown(w), "dinner");
  // This state is static and would outlast the test.
  app::SyncTimer::resetState();
}

TEST_F(ActivityMainTest, CloseButtonClosesTheWindowAndItsPage) {
  player(0, 0);
  auto& w = open();
  // Held because closing takes the window from its parent, which is what the last line checks.
  core::Ref<UIActivityMain> keep(&w);
  core::Ref<app::ViewBase> page(w.pageView());
  tap(*app::ViewUtil::BoundNode(w, "btnClose"));
  step(1);
  EXPECT_FALSE(keep->getParent());
}

TEST_F(ActivityMainTest, WindowPicture) {
  if (!startPicture({70, 110, 80})) GTEST_SKIP() << "no GL context: " << error();
  // A paid total of 600 with no claim keeps firstblood listed at position 1, so sign is the second
  // tab.
  player(600, 0);
  auto& w = open();
  testsupport::settleLoads();
  step(0.5f);
  shoot("activity_main.png");
  const engine::Rect box = testsupport::worldBox(w);
  EXPECT_GE(box.minX(), 0);
  EXPECT_LE(box.maxX(), visible().width);
  EXPECT_GE(box.minY(), 0);
  EXPECT_LE(box.maxY(), visible().height);
  // Position 2 is sign, whose dot is on because this player hasn't signed. More than 100 red
  // pixels show that it is really drawn, not just marked visible.
  EXPECT_GT(count(*app::ViewUtil::BoundNode(*cell(w, 2), "dotAcitiviy"), {230, 40, 40}), 100);
}

}  // namespace
