// The recharge reward page's rows by rule, its take and go-to buttons; the
// growth plan's and month card's buttons, refusals and takes; the level-up
// offer popup; the rebate page's sums, slots, class tests and claim.
// Pictures of each page.

#include <gtest/gtest.h>

#include <cmath>

#include "app/controls/component/richtext.hpp"
#include "app/controls/component/tab.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/views/activity/uiactivitycard.hpp"
#include "app/views/activity/uiactivitygrowup.hpp"
#include "app/views/activity/uiactivitymain.hpp"
#include "app/views/activity/uiactivitynotice.hpp"
#include "app/views/activity/uiactivitypayview.hpp"
#include "app/views/activity/uiactivityrecharge.hpp"
#include "engine/ui/loading_bar.hpp"
#include "native/msgtag.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/app/views/activity/activityviews_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/settle_loads.hpp"
#include "tests/support/stand_ins.hpp"
#include "tests/support/tutorial_stand_in.hpp"
#include "tests/support/undated_lines.hpp"

namespace {

using core::Value;
namespace tag = native::MSG_TAG;

// Times are in seconds. kToday is midnight of the test day and kNoon lies twelve hours later, so
// kNoon + kDay is noon tomorrow.
constexpr double kNoon = activityviewtest::kNoon;
constexpr double kToday = activityviewtest::kTodayStart;
constexpr double kDay = 86400;

// The tutorial engine: which views told it they closed.
class GuideStandIn final : public testsupport::TutorialStandIn {
 public:
  // Static, so it outlives a single test; SetUp and the popup test's loop clear it before they
  // count closings.
  static inline std::vector<engine::Node*> closed;
  void onGuideViewClose(engine::Node* view) override { closed.push_back(view); }
};

// Shared ground for the offer pages. A test writes player records into the mirror, opens a page
// with page<T>(), then taps or calls it, plays the server through wire, and reads the recorded
// toasts, opened views and reward flights.
class OfferPagesTest : public activityviewtest::ActivityViewFixture {
 protected:
  static inline GuideStandIn tutorial_;
  void SetUp() override {
    ActivityViewFixture::SetUp();
    // Calendar row n has rule type n; tier groups by target.
    std::string calendar = "{";
    // Because row n has type n, a test picks its rule simply by the actId it gives recharge():
    // actId 3 is rule 3.
    for (int t = 1; t <= 7; ++t)
      calendar += "{name = \"rule " + std::to_string(t) + "\", type = " + std::to_string(t) + "},";
    files["config/activity/activityrecharge"] = calendar + "}";
    const char* oneReward = "dropList = {{type = 1, param = 1, amount = 50}}";
    // The only one of these groups with two rewards, which lets the slot test tell filled slots
    // from empty ones.
    files["config/activity/recharge/1"] =
        std::string("{{id = 1, name = \"累计充值<font color='#008b00'>30</font>元\", value = 30, ") +
        "dropList = {{type = 1, param = 1, amount = 50}, {type = 1, param = 2, amount = 900}}}}";
    files["config/activity/recharge/2"] = std::string("{{id = 1, name = \"spend\", value = 500, ") + oneReward + "}}";
    files["config/activity/recharge/3"] = std::string("{{id = 1, name = \"pack\", value = 7, ") + oneReward + "}}";
    files["config/activity/recharge/4"] = std::string("{{id = 1, name = \"days\", value = 5, ") + oneReward + "}}";
    // A target of 0 would make progress a division by zero; the row is expected to count as
    // reached.
    files["config/activity/recharge/5"] = std::string("{{id = 1, name = \"zero\", value = 0, ") + oneReward + "}}";
    wire.emplace();
    extra_.service<app::SceneViews>(views).service<app::Toasts>(toasts).service<app::Tutorial>(tutorial_);
    GuideStandIn::closed.clear();
    flights.clear();
    // The hook is global and its lambda captures this fixture, so TearDown has to clear it before
    // the fixture goes away. It records each drop in flights and its starting node in flownFrom,
    // index by index.
    activity::rewardFlight() = [this](const activity::FlyDrop& d, engine::Node* from) {
      flights.push_back({d.type, d.param, d.amount});
      flownFrom.push_back(from);
    };
  }
  void TearDown() override {
    activity::rewardFlight() = nullptr;
    flownFrom.clear();
    // The base fixture is torn down while the wire still exists; only then is the wire destroyed.
    ActivityViewFixture::TearDown();
    wire.reset();
    // The clock the tests moved goes back to the device's.
    app::SyncTimer::resetState();
  }
  // Creates the view by its registered name, puts it in the scene unless it already has a parent,
  // and runs one short frame. The local reference ends here, so the parent keeps the view alive: a
  // test that lets the view close must hold its own Ref. A view of another type makes the cast
  // throw std::bad_cast.
  template <class T>
  T& page(std::vector<Value> args = {}) {
    auto view = app_->createView(T::kViewName, core::Args(args.data(), args.size()));
    if (!view->getParent()) scene_->addChild(view);
    step(0.1f);
    return dynamic_cast<T&>(*view);
  }
  // Writes one recharge record. p is the progress, g marks the tiers already taken and refresh is
  // the time the progress belongs to. A second call with the same id updates that record, which is
  // how the tests play a server push.
  void recharge(double id, double actId, double group, double p, double g, double refresh,
                double endTime = kNoon + kDay) {
    testsupport::syncRecord(mirror(), "recharge", id,
                            {{"actId", Value(actId)},
                             {"gropId", Value(group)},
                             {"beginTime", Value(kToday)},
                             {"endTime", Value(endTime)},
                             {"rechargeParam", Value(p)},
                             {"bitGetReward", Value(g)},
                             {"refreshTime", Value(refresh)}});
  }
  // endTime is the last second the card is valid; refreshTime is when the daily reward was last
  // taken, so a time on an earlier server day leaves today's reward open.
  void card(double tmplId, double endTime, double refreshTime) {
    testsupport::syncRecord(
        mirror(), "paydailyreward", tmplId,
        {{"tmplId", Value(tmplId)}, {"endTime", Value(endTime)}, {"refreshTime", Value(refreshTime)}});
  }
  void level(double lv) { testsupport::syncRecord(mirror(), "player", 1, {{"level", Value(lv)}}); }
  static std::string label(engine::Node& v, const char* name) {
    auto* t = dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(v, name));
    return t ? t->getString() : "<none>";
  }
  static bool shown(engine::Node* n) { return n && n->isVisible(); }
  static bool shown(engine::Node& v, const char* name) { return shown(app::ViewUtil::BoundNode(v, name)); }
  // Collects the rows depth first, so they come in the order of the list's children. The pointers
  // do not own the rows; ask again after a redraw.
  static std::vector<activity::UIActivityRechargeNode*> rows(activity::UIActivityRecharge& p) {
    std::vector<activity::UIActivityRechargeNode*> out;
    // A std::function rather than a plain lambda, because the walk calls itself by name.
    std::function<void(engine::Node&)> walk = [&](engine::Node& n) {
      if (auto* c = dynamic_cast<activity::UIActivityRechargeNode*>(&n)) out.push_back(c);
      for (const auto& child : n.getChildren()) walk(*child);
    };
    walk(*p.list());
    return out;
  }
  // Keeps only the texts. The second half of a toast is its success flag, which tests read from
  // toasts.shown directly: false for a refusal, true for a completed claim.
  std::vector<std::string> toastTexts() const {
    std::vector<std::string> out;
    for (const auto& t : toasts.shown) out.push_back(t.first);
    return out;
  }

  // Optional so that SetUp builds a new one for each test and TearDown decides when it ends.
  std::optional<testsupport::Wire> wire;
  testsupport::RecordingSceneViews views;
  testsupport::RecordingToasts toasts;
  std::vector<std::array<double, 3>> flights;
  std::vector<engine::Node*> flownFrom;
  testsupport::StandIns extra_;
};

// Each case fixes the text, the bar and which one of mark, take and go-to appears. Rules 1 and 2
// show a percentage, the others a count. Spending below its target offers no button at all.
TEST_F(OfferPagesTest, RechargeRowsByRule) {
  // One minute before midnight, 23:59 of the previous day. With a daily rule both the progress of
  // 45 and the taken mark then lapse, so the row shows "0%" and the go-to button.
  const double yesterday = kToday - 60;
  struct Case {
    const char* what;
    double actId, group, p, g, refresh;
    std::string exp;
    float bar;
    bool mark, take, go;
  } cases[] = {
      {"daily top-up 45 of 30", 1, 1, 45, 0, kNoon, "100%", 100, false, true, false},
      {"window top-up 29 of 30", 2, 1, 29, 0, 0, "96%", 96.6667f, false, false, true},
      {"spending today below target", 3, 2, 200, 0, kNoon, "200/500", 40, false, false, false},
      {"spending in the window below target", 4, 2, 200, 0, 0, "200/500", 40, false, false, false},
      {"pack not bought", 5, 3, 0, 0, 0, "0/1", 0, false, false, true},
      {"pack bought today", 7, 3, 64, 0, kNoon, "1/1", 100, false, true, false},
      {"top-up days", 6, 4, 3, 0, 0, "3/5", 60, false, false, true},
      {"daily tier taken yesterday", 1, 1, 45, 1, yesterday, "0%", 0, false, false, true},
      {"taken", 2, 1, 45, 1, 0, "100%", 100, true, false, false},
      {"a target of 0", 2, 5, 0, 0, 0, "100%", 100, false, true, false},
  };
  // The percentage text is cut, not rounded, while the bar keeps the fraction: 29 of 30 gives
  // "96%" and 96.6667. Pack rules count bought or not bought, so a parameter of 64 against a value
  // of 7 reads "1/1".
  for (const Case& c : cases) {
    recharge(1, c.actId, c.group, c.p, c.g, c.refresh);
    auto& p = page<activity::UIActivityRecharge>({Value(1)});
    auto list = rows(p);
    ASSERT_EQ(list.size(), 1u) << c.what;
    activity::UIActivityRechargeNode& row = *list[0];
    EXPECT_EQ(label(row, "lbExp"), c.exp) << c.what;
    auto* bar = dynamic_cast<engine::ui::LoadingBar*>(app::ViewUtil::BoundNode(row, "pgExp"));
    ASSERT_TRUE(bar);
    EXPECT_NEAR(bar->getPercent(), c.bar, 0.01) << c.what;
    EXPECT_EQ(shown(row, "imgHasGet"), c.mark) << c.what;
    EXPECT_EQ(shown(row, "btnGetReward"), c.take) << c.what;
    EXPECT_EQ(shown(row, "btnGoto"), c.go) << c.what;
    // Every case reuses record 1, so the old page leaves the scene before the next one is drawn.
    p.removeFromParent();
  }
}

TEST_F(OfferPagesTest, ARechargeRowShowsItsWindowTitleAndRewards) {
  // The page's argument is the record id 4, not the actId 2; the two differ here so that a mix-up
  // would show.
  recharge(4, 2, 1, 10, 0, 0);
  auto& p = page<activity::UIActivityRecharge>({Value(4)});
  EXPECT_EQ(label(p, "lbTimeBegin"), "开始时间：3月10日00:00:00");
  EXPECT_EQ(label(p, "lbTimeEnd"), "结束时间：3月11日12:00:00");
  auto list = rows(p);
  ASSERT_EQ(list.size(), 1u);
  auto* title =
      dynamic_cast<app::RichText*>(app::ViewUtil::BoundNode(*list[0], "titlepay")->getChildren().front().get());
  ASSERT_TRUE(title);
  // The string still contains its font markup: the rich text is given the configured name
  // unchanged, and 200 is the width at which it wraps.
  EXPECT_EQ(title->getString(), "累计充值<font color='#008b00'>30</font>元");
  EXPECT_EQ(title->maxWidth, std::optional<double>(200));
  // Group 1 has two rewards, so slots 1 and 2 are shown and 3 and 4 are not. The reward names
  // inside the slots stay hidden.
  for (double i = 1; i <= 4; ++i) {
    engine::Node* slot = app::ViewUtil::BoundNode(*list[0], "comReward", i);
    EXPECT_EQ(shown(slot), i <= 2) << i;
    if (slot) {
      EXPECT_FALSE(shown(*slot, "lbName")) << i;
    }
  }
}

// A window end or start the calendar cannot date: the page still draws its
// rows, that label shows its layout text again and one information line says so.
TEST_F(OfferPagesTest, ARechargeTimeWithoutADateKeepsTheLayoutText) {
  recharge(4, 2, 1, 10, 0, 0);
  auto& p = page<activity::UIActivityRecharge>({Value(4)});
  // The label first has to hold a real date; otherwise finding the layout text later would not
  // prove that it was put back.
  ASSERT_EQ(label(p, "lbTimeEnd"), "结束时间：3月11日12:00:00");
  // Not-a-number and values far beyond the calendar on both sides. Each push redraws the open page
  // once, hence exactly one line per pass, while the valid start keeps its date.
  for (double end : {std::nan(""), 1e300, -1e300}) {
    SCOPED_TRACE(end);
    recharge(4, 2, 1, 10, 0, 0, end);
    step(0.1f);
    EXPECT_EQ(label(p, "lbTimeBegin"), "开始时间：3月10日00:00:00");
    EXPECT_EQ(label(p, "lbTimeEnd"), "结束时间：{1}") << "the layout's own text";
    EXPECT_EQ(rows(p).size(), 1u);
    EXPECT_EQ(testsupport::takeUndatedLines(), 1u);
  }
}

TEST_F(OfferPagesTest, TakingATierFliesEveryRewardFromTheThirdSlot) {
  recharge(1, 2, 3, 64 + 0, 0, 0);  // rule 2, target 7: reached
  auto& p = page<activity::UIActivityRecharge>({Value(1)});
  // Group 3 has a single reward, yet the flight is expected to start from the third slot, so that
  // node has to be bound even while it is hidden.
  activity::UIActivityRechargeNode& row = *rows(p)[0];
  EXPECT_FALSE(shown(app::ViewUtil::BoundNode(row, "comReward", 3))) << "one reward: the third slot is hidden";
  tap(*app::ViewUtil::BoundNode(row, "btnGetReward"));
  step(0.1f);
  // The request begins with the actId 2, not the record id 1.
  EXPECT_EQ(wire->sent(tag::Activity_GetRechargeReweard), (std::vector<std::string>{"1208[2,1]"}));
  // An empty reply means success; any other text is a refusal to show to the player.
  wire->serverSends(tag::Activity_GetRechargeReweard, "");
  step(0.1f);
  EXPECT_EQ(flights, (std::vector<std::array<double, 3>>{{1, 1, 50}}));
  ASSERT_EQ(flownFrom.size(), 1u);
  EXPECT_EQ(flownFrom[0], app::ViewUtil::BoundNode(row, "comReward", 3));
  // The server's push marks it.
  recharge(1, 2, 3, 64, 1, 0);
  step(0.1f);
  EXPECT_TRUE(shown(*rows(p)[0], "imgHasGet"));
}

TEST_F(OfferPagesTest, RechargeTakeRefusals) {
  // Drawn at noon with today's top-up reached; the day then changes.
  recharge(1, 1, 1, 45, 0, kNoon);
  auto& p = page<activity::UIActivityRecharge>({Value(1)});
  activity::UIActivityRechargeNode& row = *rows(p)[0];
  ASSERT_TRUE(shown(row, "btnGetReward"));
  // Midnight makes the progress stamped at noon yesterday's. No redraw has happened, so the button
  // is still there, and take() has to judge the condition again when called.
  wire->serverClockAt(static_cast<std::int64_t>(kToday + kDay));
  row.take();
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"条件未完成"}));

  // Back at noon the progress counts again, so the refusal that follows can only come from the
  // taken mark.
  wire->serverClockAt(static_cast<std::int64_t>(kNoon));
  recharge(1, 1, 1, 45, 1, kNoon);
  row.take();
  EXPECT_EQ(toastTexts().back(), "已经领取奖励");
  EXPECT_TRUE(wire->sent(tag::Activity_GetRechargeReweard).empty()) << "a refusal sends nothing";

  // A refusal in the reply flies nothing.
  recharge(1, 1, 1, 45, 0, kNoon);
  // This take passes the local checks and is sent; the server's text then becomes a toast with a
  // false flag.
  rows(p)[0]->take();
  wire->serverSends(tag::Activity_GetRechargeReweard, "活动已结束");
  step(0.1f);
  EXPECT_EQ(toastTexts().back(), "活动已结束");
  EXPECT_FALSE(toasts.shown.back().second);
  EXPECT_TRUE(flights.empty());
}

TEST_F(OfferPagesTest, GoToOpensTheStoreAndAPlayerChangeRedrawsTheSameActivity) {
  recharge(1, 2, 1, 10, 0, 0);
  // A second record of the same actId, so a redraw that looked the activity up by anything but its
  // record id could land on the wrong one: 10 of 500 instead of 30 of 30.
  recharge(2, 2, 2, 10, 0, 0);
  auto& p = page<activity::UIActivityRecharge>({Value(1)});
  tap(*app::ViewUtil::BoundNode(*rows(p)[0], "btnGoto"));
  step(0.1f);
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "activity.uipurchase");

  // With notices paused, the new progress does not redraw the page itself. Only the level change
  // that follows can, so "100%" proves that the page listens to the player record.
  mirror().PauseAutoNotify();
  mirror().GetPlayerData("recharge", 1)->setMember("rechargeParam", Value(30));
  mirror().ResumeAutoNotify();
  level(3);
  step(0.1f);
  EXPECT_EQ(label(*rows(p)[0], "lbExp"), "100%") << "redrawn for record 1";

  // The deletion also reaches the page, which has no record left to draw and must keep the row it
  // has.
  mirror().DeletePlayerData("recharge", 1);
  step(0.1f);
  EXPECT_EQ(rows(p).size(), 1u) << "a record gone keeps the page";
}

class GrowthPageTest : public OfferPagesTest {};

// No record means the plan is not bought; a record with taken 0 means bought with nothing taken
// yet. Even level 50 opens no tier without the plan.
TEST_F(GrowthPageTest, PanelsByPlanTakenAndLevel) {
  struct Case {
    const char* what;
    bool plan;
    double taken, level;
    // tier 1 (level 5) and tier 2 (level 10): take, taken mark, highlight
    std::array<bool, 3> t1, t2;
    bool buy;
  } cases[] = {
      {"not bought", false, 0, 50, {false, false, false}, {false, false, false}, true},
      {"bought, level 5", true, 0, 5, {true, false, true}, {false, false, false}, false},
      {"tier 1 taken, level 10", true, 1, 10, {false, true, false}, {true, false, true}, false},
  };
  for (const Case& c : cases) {
    // Clears the previous case's plan, since the absence of a record is itself the state under
    // test.
    mirror().DeletePlayerDataAll("paygrowplan");
    if (c.plan) testsupport::syncRecord(mirror(), "paygrowplan", 1, {{"taken", Value(c.taken)}});
    level(c.level);
    auto& p = page<activity::UIActivityGrowup>();
    EXPECT_EQ(shown(p, "btPurchase"), c.buy) << c.what;
    for (int i : {1, 2}) {
      // Panels are bound by an index that starts at 1, matching the tier number.
      engine::Node& panel = *app::ViewUtil::BoundNode(p, "panelcomp", i);
      const auto& want = i == 1 ? c.t1 : c.t2;
      EXPECT_EQ(shown(panel, "bntget"), want[0]) << c.what << " tier " << i;
      EXPECT_EQ(shown(panel, "hasget"), want[1]) << c.what << " tier " << i;
      EXPECT_EQ(shown(panel, "hightlight"), want[2]) << c.what << " tier " << i;
    }
    p.removeFromParent();
  }
}

// The four calls hit one refusal each, in order: no plan, level 5 below tier 2's level 10, tier 1
// already taken, plan already bought. Neither a request nor a purchase alert may come of them.
TEST_F(GrowthPageTest, BuyAndTakeRefusalsSendNothing) {
  level(5);
  auto& p = page<activity::UIActivityGrowup>();
  EXPECT_EQ(label(p, "lbPurchase"), "¥98.00");
  p.take(1);
  testsupport::syncRecord(mirror(), "paygrowplan", 1, {{"taken", Value(1)}});
  p.take(2);
  p.take(1);
  p.buy();
  EXPECT_EQ(toastTexts(),
            (std::vector<std::string>{"还未购买成长计划", "未达到领取条件", "已经领取过该", "已经购买过成长计划"}));
  EXPECT_TRUE(wire->sent(tag::Activity_PayGrowPlan).empty());
  EXPECT_TRUE(alerts.shown.empty());
  // Without the record the plan can be bought again, and buy() now gets as far as the
  // confirmation.
  mirror().DeletePlayerDataAll("paygrowplan");
  p.buy();
  ASSERT_EQ(alerts.shown.size(), 1u) << "the purchase flow's confirmation";
}

TEST_F(GrowthPageTest, ATakeMarksTheTierAtOnceAndOpensTheBagPopup) {
  level(10);
  testsupport::syncRecord(mirror(), "paygrowplan", 1, {{"taken", Value(1)}});
  auto& p = page<activity::UIActivityGrowup>();
  tap(*app::ViewUtil::BoundNode(*app::ViewUtil::BoundNode(p, "panelcomp", 2), "bntget"));
  step(0.1f);
  EXPECT_EQ(wire->sent(tag::Activity_PayGrowPlan), (std::vector<std::string>{"1209[2]"}));
  wire->serverSends(tag::Activity_PayGrowPlan, "");
  step(0.1f);
  // taken is a bit set with tier n at bit n - 1: 1 for tier 1, joined with 2 for tier 2, gives 3.
  // The page writes it into the mirror itself when the reply succeeds.
  EXPECT_EQ(mirror().GetPlayerDataOne("paygrowplan")->member("taken"), Value(3)) << "before the server's push";
  EXPECT_TRUE(shown(*app::ViewUtil::BoundNode(p, "panelcomp", 2), "hasget"));
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "bag.uibagget");
  // The popup receives the reward list, its title and a flag. The list is a table counted from 1,
  // so get(1) is the first reward.
  const auto& a = views.opened[0].args;
  ASSERT_EQ(a.size(), 3u);
  EXPECT_EQ(app::numberField(a[0].asTable().get(1), "amount"), 300);
  EXPECT_EQ(a[1], Value("成长计划奖励"));
  EXPECT_EQ(a[2], Value(false));

  // A refused take floats the text and marks nothing.
  level(15);
  // The level was raised first so that the take gets past the level check and the refusal comes
  // from the server. Were it marked, tier 3 would add 4 and make 7.
  p.take(3);
  wire->serverSends(tag::Activity_PayGrowPlan, "已领取");
  EXPECT_EQ(toastTexts().back(), "已领取");
  EXPECT_EQ(mirror().GetPlayerDataOne("paygrowplan")->member("taken"), Value(3));
}

TEST_F(GrowthPageTest, WithoutAGrowthPlanTemplateThePageIsInert) {
  // An empty payment list leaves no growth plan to find; it has to be replaced before the page is
  // created.
  files["config/payment/payment.json"] = "[]";
  auto& p = page<activity::UIActivityGrowup>();
  EXPECT_TRUE(p.inert());
  EXPECT_EQ(testsupport::takeErrors(), (std::vector<std::string>{"can't find GrowPlan Tmplate!!!Err！"}));
  // A bought plan would normally hide the purchase button, so its staying visible shows that the
  // page did not react to the record.
  testsupport::syncRecord(mirror(), "paygrowplan", 1, {{"taken", Value(0)}});
  step(0.1f);
  EXPECT_TRUE(shown(p, "btPurchase")) << "no listener redraws it";
}

class CardPageTest : public OfferPagesTest {
 protected:
  // Dereferences at once, so the index has to be that of a bound panel; a hidden panel still
  // counts.
  engine::Node& panel(activity::UIActivityCard& p, int i) { return *app::ViewUtil::BoundNode(p, "panelcard", i); }
};

// Panels are filled in ascending template id and the unused one is hidden. The monthly sum is the
// immediate amount plus thirty daily ones: 250 + 30 * 100 = 3250. Without a card record the full
// 30 days are shown.
TEST_F(CardPageTest, TwoTemplatesFillTwoPanelsTheThirdIsHidden) {
  auto& p = page<activity::UIActivityCard>();
  EXPECT_FALSE(shown(&panel(p, 3)));
  engine::Node& first = panel(p, 1);  // 102, the lower id
  EXPECT_EQ(label(first, "lbDayCurrency"), "每日领取100钻石");
  EXPECT_EQ(label(first, "lbprice"), "100");
  EXPECT_EQ(label(first, "lbcost"), "¥25.00");
  EXPECT_EQ(label(first, "directget"), "立即获得250钻石");
  EXPECT_EQ(label(first, "lbMonthCurrency"), "共计3250钻石");
  EXPECT_EQ(label(first, "lblastday"), "剩余30天");
  EXPECT_TRUE(shown(first, "btPurchase"));
  EXPECT_FALSE(shown(first, "btGetReward"));
  EXPECT_EQ(label(panel(p, 2), "lbMonthCurrency"), "共计9680钻石");
  tap(*app::ViewUtil::BoundNode(panel(p, 2), "btPurchase"));
  step(0.1f);
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_EQ(alerts.shown[0].text, "是否确认花费¥68.00购买至尊月卡");
}

// Days left are whole days rounded down: 29 days and 23 hours give 29, one second short of a day
// gives 0. A card ending exactly now can still be used; one second later it counts as not bought
// and shows the full term again.
TEST_F(CardPageTest, DaysLeftAndTheLastSecond) {
  struct Case {
    double endTime;
    std::string days;
    bool take;
  } cases[] = {
      {kNoon + 30 * kDay + 1, "剩余30天", true},
      {kNoon + 29 * kDay + 23 * 3600, "剩余29天", true},
      {kNoon + kDay - 1, "剩余0天", true},
      {kNoon, "剩余0天", true},
      {kNoon - 1, "剩余30天", false},
  };
  for (const Case& c : cases) {
    // The last take was noon yesterday, so today's reward is open and only endTime decides between
    // take and purchase.
    card(102, c.endTime, kNoon - kDay);
    auto& p = page<activity::UIActivityCard>();
    EXPECT_EQ(label(panel(p, 1), "lblastday"), c.days) << c.endTime - kNoon;
    EXPECT_EQ(shown(panel(p, 1), "btGetReward"), c.take) << c.endTime - kNoon;
    EXPECT_EQ(shown(panel(p, 1), "btPurchase"), !c.take) << c.endTime - kNoon;
    p.removeFromParent();
  }
}

TEST_F(CardPageTest, TakesByServerDay) {
  auto& p = page<activity::UIActivityCard>();
  p.take(1);
  EXPECT_EQ(toastTexts().back(), "尚未购买月卡");
  // One second past its end the card gets the same refusal as no card at all.
  card(102, kNoon - 1, 0);
  p.take(1);
  EXPECT_EQ(toastTexts().back(), "尚未购买月卡") << "expired";

  // Taken at 23:59: greyed, still answering; at 00:00 it takes again.
  wire->serverClockAt(static_cast<std::int64_t>(kToday + kDay - 60));
  card(102, kNoon + 10 * kDay, kToday + kDay - 60);
  step(0.1f);
  auto* get = dynamic_cast<engine::ui::Button*>(app::ViewUtil::BoundNode(panel(p, 1), "btGetReward"));
  ASSERT_TRUE(get);
  // Not bright means greyed only in looks: the tap below still gets through and is answered with a
  // toast.
  EXPECT_FALSE(get->isBright());
  tap(*get);
  step(0.1f);
  EXPECT_EQ(toastTexts().back(), "今天已经领过奖励");
  EXPECT_TRUE(wire->sent(tag::Activity_GetMonthReward).empty()) << "every refusal sends nothing";

  wire->serverClockAt(static_cast<std::int64_t>(kToday + kDay));
  // Moving the clock changes no record, so the page has to be told to redraw. The same button node
  // is reused, which keeps get usable.
  p.onUpdate();
  EXPECT_TRUE(get->isBright());
  tap(*get);
  step(0.1f);
  // The request carries the template id 102, not the panel index 1.
  EXPECT_EQ(wire->sent(tag::Activity_GetMonthReward), (std::vector<std::string>{"1210[102]"}));
  wire->serverSends(tag::Activity_GetMonthReward, "");
  step(0.1f);
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "activity.uiactivityget");
  ASSERT_EQ(views.opened[0].args.size(), 1u) << "no popup type";
  const Value d = views.opened[0].args[0].asTable().get(1);
  EXPECT_EQ(app::numberField(d, "type"), 1);
  EXPECT_EQ(app::numberField(d, "param"), 1);
  EXPECT_EQ(app::numberField(d, "amount"), 100);
}

// Type 1 leads to the month card page, and types 2 and 7 both to the growth plan page.
TEST_F(OfferPagesTest, TheLevelUpOfferLeadsIntoTheWindowOnItsPage) {
  struct Case {
    double type;
    const char* panel;
    const char* page;
  } cases[] = {{1, "panelMonthCard", "card"}, {2, "panelGrowUp", "growup"}, {7, "panelGrowUp", "growup"}};
  for (const Case& c : cases) {
    views.opened.clear();
    GuideStandIn::closed.clear();
    auto& v = page<activity::UIActivityPayView>({Value(core::Ref<core::HostObject>(scene_.get())), Value(c.type)});
    // goTo() closes the popup and takes it out of the scene; without this reference, reading its
    // parent afterwards would touch a destroyed view.
    core::Ref<activity::UIActivityPayView> keep(&v);
    EXPECT_TRUE(shown(v, c.panel)) << c.type;
    // Adds two bools: exactly one of the panels may be visible.
    EXPECT_EQ(shown(v, "panelMonthCard") + shown(v, "panelGrowUp"), 1) << c.type;
    EXPECT_EQ(v.member("ForceClose"), Value(false));
    v.goTo();
    // A full second rather than one short frame, so that the closing has finished before the
    // parent is checked.
    step(1);
    ASSERT_EQ(views.opened.size(), 1u);
    EXPECT_EQ(views.opened[0].name, "activity.uiactivitymain");
    EXPECT_EQ(views.opened[0].args, (std::vector<Value>{Value(c.page)})) << c.type;
    EXPECT_FALSE(keep->getParent()) << "closed after";
    keep = nullptr;
    EXPECT_EQ(GuideStandIn::closed, (std::vector<engine::Node*>{&v})) << "told the tutorial engine";
  }
}

class NoticePageTest : public OfferPagesTest {
 protected:
  void SetUp() override {
    OfferPagesTest::SetUp();
    // Entries are found by position: item 1 is the month card with template 102, item 2 the growth
    // plan and item 3 the diamonds.
    files["config/payment/yuchongzhireward"] =
        "{{dropList = {{param = 102}}}, {dropList = {{param = 9}}}, {dropList = {{param = 3}}}}";
  }
  // Record ids count up from 1 on every call, so a later call overwrites earlier rows. A new
  // player id of 0 marks a row as unclaimed.
  void rebates(std::vector<double> items) {
    double id = 1;
    for (double item : items)
      testsupport::syncRecord(mirror(), "yuchongzhireward", id++,
                              {{"nItemId", Value(item)}, {"nNewPlayerId", Value(0)}});
  }
  // Asks the registered page class without creating a page. An unregistered class also gives
  // false, so the expected true results are what prove the registration.
  static bool classTest(bool dot) {
    const app::Tab::PageClass* cls = app::Tab::pageClass(activity::UIActivityNotice::kViewName);
    return cls && (dot ? cls->IsHaveDot() : cls->IsShowing());
  }
};

// Rows of the same item are added into one slot: two month cards make 2 * 30 = 60 days. The shown
// slots stand evenly around x = 245: one at 245, two at 140 and 350, and three at 35, 245 and 455.
TEST_F(NoticePageTest, SlotsStandCentredByTheSumsPresent) {
  struct Case {
    std::vector<double> items;
    std::vector<std::pair<int, float>> slots;  // slot shown and its x
    std::vector<std::string> texts;
  } cases[] = {
      {{1, 1}, {{1, 245}}, {"月卡60天"}},
      {{2, 3}, {{2, 140}, {3, 350}}, {"成长计划1个", "钻石980"}},
      {{1, 2, 2, 3}, {{1, 35}, {2, 245}, {3, 455}}, {"月卡30天", "成长计划2个", "钻石980"}},
  };
  for (const Case& c : cases) {
    mirror().DeletePlayerDataAll("yuchongzhireward");
    rebates(c.items);
    auto& p = page<activity::UIActivityNotice>();
    std::size_t k = 0;
    for (int i = 1; i <= 3; ++i) {
      engine::Node* slot = app::ViewUtil::BoundNode(p, "lyItem", i);
      // k points at the next expected slot and moves on only after a match, so a case has to list
      // its slots in ascending order.
      const bool want = k < c.slots.size() && c.slots[k].first == i;
      EXPECT_EQ(shown(slot), want) << c.items.size() << " slot " << i;
      if (!want) continue;
      EXPECT_EQ(slot->getPosition().x, c.slots[k].second) << i;
      EXPECT_EQ(label(*slot, "lbItem"), c.texts[k]) << i;
      ++k;
    }
    p.removeFromParent();
  }
}

TEST_F(NoticePageTest, TheClassTestsFollowTheUnclaimedRows) {
  EXPECT_FALSE(classTest(false));
  EXPECT_FALSE(classTest(true));
  testsupport::syncRecord(mirror(), "yuchongzhireward", 1, {{"nItemId", Value(2)}, {"nNewPlayerId", Value(10001)}});
  EXPECT_FALSE(classTest(false)) << "claimed";
  // Writes record 1 again, which turns the claimed row into an unclaimed one.
  rebates({2});
  EXPECT_TRUE(classTest(false));
  EXPECT_TRUE(classTest(true));
}

TEST_F(NoticePageTest, TheClaimCarriesOnlyItsNumber) {
  rebates({1});
  auto& p = page<activity::UIActivityNotice>();
  tap(*app::ViewUtil::BoundNode(p, "btReward"));
  step(0.1f);
  // The empty brackets show that the claim has no arguments.
  EXPECT_EQ(wire->sent(tag::Activity_YuChongZhiReward), (std::vector<std::string>{"1211[]"}));
  wire->serverSends(tag::Activity_YuChongZhiReward, "没有可领取的返利");
  EXPECT_EQ(toastTexts().back(), "没有可领取的返利");
  EXPECT_FALSE(toasts.shown.back().second);
  // Calls the claim directly for the second round; its empty reply is a success and raises a toast
  // with a true flag.
  p.claim();
  wire->serverSends(tag::Activity_YuChongZhiReward, "");
  EXPECT_EQ(toastTexts().back(), "领取成功");
  EXPECT_TRUE(toasts.shown.back().second);
  p.openRule();
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "activity.uiactivitynoticerule");
}

TEST_F(NoticePageTest, TheRulePopupClosesOnItsButton) {
  auto& v = page<activity::UIActivityNoticeRule>({Value(core::Ref<core::HostObject>(scene_.get()))});
  // The close button removes the popup from the scene, so the test needs its own reference to look
  // at it afterwards.
  core::Ref<activity::UIActivityNoticeRule> keep(&v);
  tap(*app::ViewUtil::BoundNode(v, "btClose"));
  step(1);
  EXPECT_FALSE(keep->getParent());
}

// Each shot has its own records and page, then is checked in three ways: the saved picture, the
// page's box lying inside the visible area, and enough pixels in the panel colour.
TEST_F(NoticePageTest, PagePictures) {
  struct Shot {
    const char* file;
    std::function<app::ViewBase&()> make;
    bool popup;
  };
  const Shot shots[] = {
      {"activity_recharge.png",
       [this]() -> app::ViewBase& {
         files["config/activity/activityrecharge"] = "{{name = \"新号累充\", type = 2}}";
         files.erase("config/activity/recharge/1");  // the shipped tiers
         recharge(1, 1, 1, 420, 3, 0);
         return page<activity::UIActivityRecharge>({Value(1)});
       },
       false},
      {"activity_growup.png",
       [this]() -> app::ViewBase& {
         level(22);
         // Bits 1 and 2 are set, so the first two tiers appear as taken.
         testsupport::syncRecord(mirror(), "paygrowplan", 1, {{"taken", Value(3)}});
         return page<activity::UIActivityGrowup>();
       },
       false},
      {"activity_card.png",
       [this]() -> app::ViewBase& {
         // Twelve days are left and the last take was a minute ago, so today's reward is already
         // taken on this card.
         card(102, kNoon + 12 * kDay, kNoon - 60);
         return page<activity::UIActivityCard>();
       },
       false},
      {"activity_notice.png",
       [this]() -> app::ViewBase& {
         rebates({1, 2, 3});
         return page<activity::UIActivityNotice>();
       },
       false},
      {"activity_notice_rule.png",
       [this]() -> app::ViewBase& {
         return page<activity::UIActivityNoticeRule>({Value(core::Ref<core::HostObject>(scene_.get()))});
       },
       true},
      {"activity_pay.png",
       [this]() -> app::ViewBase& {
         return page<activity::UIActivityPayView>({Value(core::Ref<core::HostObject>(scene_.get())), Value(1)});
       },
       true},
  };
  for (const Shot& s : shots) {
    // Starts each picture from new records and files. The pair is closed correctly: this TearDown
    // ends the running SetUp, and the test framework's own TearDown ends the last one, also after
    // a skip.
    TearDown();
    SetUp();
    if (!startPicture({70, 110, 80})) GTEST_SKIP() << "no GL context: " << error();
    player(600, 1000);
    app::ViewBase& v = s.make();
    // Pages normally sit inside the activity window, so they are moved by hand; popups keep the
    // position they choose.
    if (!s.popup) v.setPosition({148, 50});
    // Pending loads have to finish before the shot, or the picture would lack parts of the page.
    testsupport::settleLoads();
    step(0.5f);
    shoot(s.file);
    const engine::Rect box = testsupport::worldBox(v);
    EXPECT_GE(box.minX(), 0) << s.file;
    EXPECT_GE(box.minY(), 0) << s.file;
    EXPECT_LE(box.maxX(), visible().width) << s.file;
    EXPECT_LE(box.maxY(), visible().height) << s.file;
    // The dark panels of the page, every fourth pixel.
    int dark = 0;
    for (float y = 0; y < visible().height; y += 2)
      for (float x = 0; x < visible().width; x += 2) {
        // A sample counts when each channel is less than 12 away from 32, 38, 54. Steps of 2 both
        // ways take one pixel in four, so 5000 hits stand for about 20000 pixels of panel.
        const auto px = pixel(x, y);
        dark += std::abs(px.r - 32) < 12 && std::abs(px.g - 38) < 12 && std::abs(px.b - 54) < 12;
      }
    EXPECT_GT(dark, 5000) << s.file << ": its panels are drawn";
  }
}

}  // namespace
