// The limited-hero page over the game's event table: when the tab shows and
// dots, the two heroes and their claims, the player's own rank, the ranking
// pushes kept for the app's life, the enter and leave messages.

#include "app/views/liveness/uiactivityorange.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tab.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/models/campaignmap/logicglobaldef.hpp"
#include "app/models/hero/registration.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/liveness/liveness_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/stand_ins.hpp"
#include "tests/support/touches.hpp"
#include "tests/support/undated_lines.hpp"
#include "tests/support/unreadable_replies.hpp"

namespace {

using app::nodebits::bound;
using app::nodebits::boundAs;
using campaignmaptest::kNoon;
using campaignmaptest::kPlayer;
using core::Value;
using liveness::UIActivityOrange;

// Runs the limited-hero page on pushed tables and server messages and reads the result from its
// nodes, its static list and the recorded traffic. A test normally pushes the season and the event
// row, then the player's count and taken bits, and opens the page after that. Ranking pushes go
// through a handler that outlives the page, so their rows stay in a static list between openings.
// Times are offsets from a fixed noon, which lets the cases sit exactly on the edges of the event.
constexpr double kLast = campaignmap::LogicGlobalDef::Activity_LimitedHeroLastTime;
// This period is added to the running time, so the results end kLast + kShow seconds after the
// season start.
constexpr double kShow = campaignmap::LogicGlobalDef::Activity_LimitedHeroShowTime;

// A list cell of the page: keeps the row it was last drawn with.
struct Cell : app::ViewBase {
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "Cell"; }
  core::Value call(std::string_view method, core::Args args) override {
    if (method == "onUpdate") row = core::arg(args, 0);
    return {};
  }
  Value row;
};

// The rare-hero reveal: its arguments.
struct Reveal : app::ViewBase {
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "Reveal"; }
  // The arguments are copied because the test looks at them after the call has returned; "this->"
  // is needed as the parameter hides the member.
  void onCreate(core::Args args) override { this->args.assign(args.begin(), args.end()); }
  std::vector<Value> args;
};

// Puts recorders in place of the page's cells, the hero reveal, the scene views and the scene
// entry, so a test can see what the page asked for without the real tavern views. The recorders
// for the services are members, which gives every test fresh ones.
class LimitedHero : public livenesstest::LivenessViews {
 protected:
  void registerViews(testsupport::StandIns& s) override {
    hero::registerHeroModels();
    s.view<Cell>(UIActivityOrange::kRowView).view<Cell>(UIActivityOrange::kTierView);
    s.view<Reveal>("tavern.uitavernrarehero");
    s.service<app::SceneViews>(views);
    s.service<app::SceneEntry>(entries);
  }
  // The season started `since` seconds before now, event row 1 (431, 511).
  void event(double since = 3600, double activityId = 1) {
    // A larger value moves the start further into the past, and a negative one puts it ahead: -1
    // means the season starts one second after noon.
    push("wartime", {{1, {{"warTmplId", Value(1)}, {"startTime", Value(kNoon - since)}}}});
    push("limitedhero", {{1, {{"activityId", Value(activityId)}}}});
  }
  // The bits hold the heroes already taken: 1 marks the first hero and 3 marks both.
  void player(double times, double bits = 0) {
    push("limitedplayer",
         {{1, {{"armyPlayerId", Value(kPlayer)}, {"times", Value(times)}, {"bitreward", Value(bits)}}}});
  }
  UIActivityOrange& page() {
    core::Ref<app::ViewBase> v = app_->createView(UIActivityOrange::kViewName);
    // The scene keeps the page alive once the local reference is gone, so the returned reference
    // holds only until the test removes the page from its parent.
    scene_->addChild(v);
    frames(3);
    return *dynamic_cast<UIActivityOrange*>(v.get());
  }
  // A ranking push: error text, then (player id, name, times, rank) rows.
  void ranking(const std::string& err, std::vector<std::tuple<double, std::string, double, double>> rows,
               std::optional<double> count = std::nullopt) {
    auto m = native::QelNetMsg::create();
    m->WriteType(native::MSG_TAG::War_WarActivity_LimitHeroReq);
    m->WriteString(err);
    // Count and rows follow only an empty error text. Each row is four fields in the order id,
    // name, times, rank, and the reader depends on that order.
    if (err.empty()) {
      m->WriteNumber(count.value_or(static_cast<double>(rows.size())));
      for (const auto& [id, name, times, rank] : rows) {
        m->WriteNumber(id);
        m->WriteString(name);
        m->WriteNumber(times);
        m->WriteNumber(rank);
      }
    }
    wire.serverSends(m);
    // One frame has to run before the effects of the push are checked.
    frames(1);
  }
  static std::string text(engine::Node* n) {
    auto* t = dynamic_cast<engine::ui::Text*>(n);
    return t ? t->getString() : "<none>";
  }
  // A node that is not there counts as hidden, so false does not tell a hidden node from an absent
  // one.
  static bool shown(engine::Node* n) { return n && n->isVisible(); }
  std::vector<std::string> sentReq() const { return wire.sent(native::MSG_TAG::War_WarActivity_LimitHeroReq); }
  testsupport::RecordingSceneViews views;
  testsupport::RecordingSceneEntry entries;
};

TEST_F(LimitedHero, TheTabShowsFromTheStartUntilTheResultsEnd) {
  // With 25 the first hero can be claimed and nothing is taken, so in the cases below only the
  // time decides about the dot.
  player(25);
  struct Case {
    const char* what;
    double since;
    bool showing, dot;
  } cases[] = {
      {"at the start", 0, true, true},
      {"running", 3600, true, true},
      {"at the end: both ends count for the dot", kLast, true, true},
      {"results period", kLast + 1, true, false},
      {"at the show end", kLast + kShow, false, false},
      {"not started", -1, false, false},
  };
  // The dot lasts up to and including kLast, while the tab stays on through the results and is
  // already gone at exactly kLast + kShow.
  for (const Case& c : cases) {
    event(c.since);
    EXPECT_EQ(UIActivityOrange::isShowing(), c.showing) << c.what;
    EXPECT_EQ(UIActivityOrange::IsHaveDot(), c.dot) << c.what;
  }
  // The two rules meet at this second: the dot still counts the event as running, but the page
  // already draws its closing panel.
  event(kLast);
  UIActivityOrange& p = page();
  EXPECT_TRUE(shown(bound(p, "overPanel"))) << "the event has ended at its end";
  EXPECT_FALSE(shown(bound(p, "openingPanel")));
}

TEST_F(LimitedHero, WithoutTheSeasonTheRowOrAHeroNothingShows) {
  player(25);
  event(3600, 99);  // no such row
  EXPECT_FALSE(UIActivityOrange::isShowing());
  EXPECT_FALSE(UIActivityOrange::IsHaveDot());
  UIActivityOrange& p = page();
  EXPECT_FALSE(shown(bound(p, "lyHero", 1)));
  EXPECT_FALSE(shown(bound(p, "lyHero", 2)));
  // Replaces the event table with one row whose second hero has no template, so one bad hero is
  // enough to hide the whole tab.
  file("config/activity/limitedhero/limitedhero",
       "{{id = 1, gropId = 1, firsthero = 431, firsttimes = 20, secondhero = 999, secondtimes = 60}}");
  event(3600, 1);
  EXPECT_FALSE(UIActivityOrange::isShowing()) << "no template for hero 999";
  // The season goes first and then a table with two valid heroes comes back, so the results below
  // can be blamed on the absent season alone.
  data().DeletePlayerDataAll("wartime");
  file("config/activity/limitedhero/limitedhero",
       "{{id = 1, gropId = 1, firsthero = 431, firsttimes = 20, secondhero = 511, secondtimes = 60}}");
  EXPECT_FALSE(UIActivityOrange::isShowing()) << "no season";
  EXPECT_FALSE(UIActivityOrange::IsHaveDot());
}

TEST_F(LimitedHero, TheHeroesFollowTheCountAndTheTakenBits) {
  event();
  struct Case {
    double times, bits;
    std::string exp1, exp2;
    float bar1, bar2;
    bool claim1, claim2, taken1, taken2, short1, short2, dot;
  } cases[] = {
      {0, 0, "0/20", "0/60", 0, 0, false, false, false, false, true, true, false},
      {25, 0, "20/20", "25/60", 100, 25 * 100.0f / 60, true, false, false, false, false, true, true},
      {70, 0, "20/20", "60/60", 100, 100, true, true, false, false, false, false, true},
      {70, 1, "20/20", "60/60", 100, 100, false, true, true, false, false, false, true},
      {70, 3, "20/20", "60/60", 100, 100, false, false, true, true, false, false, false},
  };
  // The heroes need 20 and 60. A count of 25 is capped at "20/20" and a full bar for the first,
  // while the second shows "25/60" and about 41.67 percent. A claim button appears once the count
  // is reached and the bit is unset, and the dot stays while at least one claim is open.
  for (const Case& c : cases) {
    player(c.times, c.bits);
    UIActivityOrange& p = page();
    engine::Node* h1 = bound(p, "lyHero", 1);
    engine::Node* h2 = bound(p, "lyHero", 2);
    const std::string at = std::to_string(c.times) + "/" + std::to_string(c.bits);
    EXPECT_EQ(text(bound(*h1, "lbExp")), c.exp1) << at;
    EXPECT_EQ(text(bound(*h2, "lbExp")), c.exp2) << at;
    EXPECT_FLOAT_EQ(boundAs<engine::ui::LoadingBar>(*h1, "pgExp")->getPercent(), c.bar1) << at;
    EXPECT_FLOAT_EQ(boundAs<engine::ui::LoadingBar>(*h2, "pgExp")->getPercent(), c.bar2) << at;
    EXPECT_EQ(shown(bound(*h1, "btGetHero")), c.claim1) << at;
    EXPECT_EQ(shown(bound(*h2, "btGetHero")), c.claim2) << at;
    EXPECT_EQ(shown(bound(*h1, "already")), c.taken1) << at;
    EXPECT_EQ(shown(bound(*h2, "already")), c.taken2) << at;
    EXPECT_EQ(shown(bound(*h1, "notRewarded1")), c.short1) << at;
    EXPECT_EQ(shown(bound(*h2, "notRewarded2")), c.short2) << at;
    EXPECT_EQ(UIActivityOrange::IsHaveDot(), c.dot) << at;
    EXPECT_EQ(text(bound(*h1, "lbHeroName")), "守将431");
    // The featured name is that of the second hero, 511, and not of the first.
    EXPECT_EQ(text(bound(p, "lbCurrentName")), "名将511");
    // The page leaves before the next round, so each case reads a page built from its own record.
    p.removeFromParent();
  }
}

TEST_F(LimitedHero, TheFeaturedImageIsReplacedOnlyForANewHero) {
  event();
  player(1);
  UIActivityOrange& p = page();
  EXPECT_EQ(p.shownHero(), 511);
  engine::Node* holder = bound(p, "ndCurrentImage");
  ASSERT_EQ(holder->getChildren().size(), 1u);
  // The pointer serves as the image's identity: the same address after a redraw means the image
  // was not built again.
  engine::Node* first = holder->getChildren()[0].get();
  // A new count makes the page draw again while the hero stays 511.
  player(2);
  frames(2);
  EXPECT_EQ(holder->getChildren()[0].get(), first) << "the same hero keeps its image";
  // Event row 8 features hero 519, so this push does change the hero and the image has to follow.
  push("limitedhero", {{1, {{"activityId", Value(8)}}}});
  frames(2);
  EXPECT_EQ(p.shownHero(), 519);
  ASSERT_EQ(holder->getChildren().size(), 1u) << "the old image went first";
  EXPECT_NE(holder->getChildren()[0].get(), first);
}

TEST_F(LimitedHero, TheOwnRankComesFromTheRankingOrTheCount) {
  struct Case {
    const char* what;
    bool record;
    double times;
    bool ranked;
    std::string rank, score;
  } cases[] = {
      {"ranked", true, 3, true, "2", "30"},
      {"outside, at the least count", true, 6, false, "21+", "60"},
      {"outside, below it", true, 5, false, "无", "50"},
      {"no player record", false, 0, false, "无", "无"},
  };
  event();
  for (const Case& c : cases) {
    // The record is deleted in each round, otherwise the last case would still find the count left
    // by the one before it.
    data().DeletePlayerDataAll("limitedplayer");
    if (c.record) player(c.times);
    UIActivityOrange& p = page();
    // The second row belongs to the player only in the ranked case; otherwise id 8 takes it and
    // the page must work from the count. The score is ten times the count, so 6 gives "60". A
    // count of 6 still earns "21+", while 5 falls short and shows "无".
    ranking("", {{9, "甲", 30, 1}, {c.ranked ? kPlayer : 8, "我", 3, 2}});
    EXPECT_EQ(text(bound(p, "lbRank")), c.rank) << c.what;
    EXPECT_EQ(text(bound(p, "lbScore")), c.score) << c.what;
    p.removeFromParent();
  }
}

TEST_F(LimitedHero, TiersAndTheTimeTexts) {
  event();
  // A bare table with just the group id is enough input here; group 3 yields four tiers and 21 as
  // the highest rank.
  const auto [tiers, maxRank] =
      UIActivityOrange::getDropInfo(core::Value(core::Table::map({{core::Value("gropId"), core::Value(3)}})));
  EXPECT_EQ(tiers.size(), 4u);
  EXPECT_EQ(maxRank, 21);
  // 1488672000 is midnight UTC on that day, and the remaining 32400 seconds are nine hours. Month
  // and day carry no leading zero, but the hour does.
  EXPECT_EQ(UIActivityOrange::getTimeStr(1488704400), "2017-3-5 09:00:00");
  UIActivityOrange& p = page();
  frames(2);
  EXPECT_EQ(p.tierList()->cellDataAry.size(), 4u);
}

// A season start the calendar cannot date: the page opens, its two time
// labels keep their text and each says so in one information line.
TEST_F(LimitedHero, AnUndatedSeasonStartKeepsTheTimeLabels) {
  player(1);
  // Not-a-number fails every ordinary comparison, and the two huge values lie far beyond any
  // calendar year on either side, so a check of one bound alone would not cover the three.
  for (double start : {std::nan(""), 1e300, -1e300}) {
    SCOPED_TRACE(start);
    push("wartime", {{1, {{"warTmplId", Value(1)}, {"startTime", Value(start)}}}});
    push("limitedhero", {{1, {{"activityId", Value(1)}}}});
    UIActivityOrange& p = page();
    EXPECT_TRUE(shown(bound(p, "lyHero", 1))) << "the rest of the page draws";
    EXPECT_EQ(text(bound(p, "lbStarttime")), "");
    EXPECT_EQ(text(bound(p, "lbEndtime")), "");
    // Two lines are expected in every round, one for each label, so taking them also has to clear
    // them for the next start value.
    EXPECT_EQ(testsupport::takeUndatedLines(), 2u);
    p.removeFromParent();
    frames(1);
  }
}

TEST_F(LimitedHero, PushesReplaceTheRankingAndOutliveThePage) {
  event();
  player(1);
  UIActivityOrange& p = page();
  // Opening the page sends the request with 1, and closing it sends the same message with 0.
  EXPECT_EQ(sentReq(), (std::vector<std::string>{"2312[1]"}));
  ranking("", {{1, "甲", 50, 1}, {2, "乙", 40, 2}});
  ASSERT_EQ(UIActivityOrange::rankDataList().size(), 2u);
  // The list stores the score and not the raw count: 50 times ten is 500.
  EXPECT_EQ(UIActivityOrange::rankDataList()[0].score, 500);
  EXPECT_EQ(p.rankList()->cellDataAry.size(), 2u);

  // A push with an error text shows a toast and leaves the list alone. The toast's second value is
  // false here and true for a success.
  ranking("活动未开启", {});
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0], std::make_pair(std::string("活动未开启"), false));
  EXPECT_EQ(UIActivityOrange::rankDataList().size(), 2u) << "an error keeps the list";

  p.removeFromParent();
  frames(1);
  EXPECT_EQ(sentReq(), (std::vector<std::string>{"2312[1]", "2312[0]"}));
  EXPECT_FALSE(UIActivityOrange::openPage());
  // No page is open at this point, yet the handler still stores the row, replacing the two rows
  // from before.
  ranking("", {{4, "丁", 7, 1}});  // while closed
  UIActivityOrange& again = page();
  EXPECT_EQ(again.rankList()->cellDataAry.size(), 1u) << "the kept ranking shows at once";
  EXPECT_EQ(app::numberField(again.rankList()->cellDataAry[0], "playerId"), 4);
  ranking("出错了", {});
  // The total is two: one toast from the first error and one from this one. If each opening added
  // its own handler, this push would show more than one.
  EXPECT_EQ(toasts.shown.size(), 2u) << "one handler over two openings: one toast a push";
}

TEST_F(LimitedHero, APushThatCannotBeReadKeepsTheRanking) {
  using F = native::QelNetMsg::Field;
  using Case = testsupport::UnreadableReply;
  const std::string no;
  // Fields are numbered from 1: error text, count, then four per row, so the first row's name is
  // field 4. In the first case a count of 5 needs 5 × 4 = 20 fields, but only 4 of the 6 are left
  // after the text and the count. A count is also held to 0 through 100000 before any row is read.
  const Case cases[] = {
      {"a count past the message", {no, 5.0, 3.0, F("丙"), 9.0, 1.0}, "field 2: count 5 needs 20 fields, 4 are left"},
      {"a huge count", {no, 1e6}, "field 2: count 1000000 is not a whole number from 0 to 100000"},
      {"a negative count", {no, -1.0}, "field 2: count -1 is not a whole number from 0 to 100000"},
      {"a number for a name", {no, 1.0, 3.0, 4.0, 9.0, 1.0}, "field 4 is a number, read as a string"},
      {"a 64-bit player id",
       {no, 1.0, std::int64_t{3}, F("丙"), 9.0, 1.0},
       "field 3 is a 64-bit number, read as a number"},
      {"no error text", {1.0, 3.0, F("丙"), 9.0, 1.0}, "field 1 is a number, read as a string"},
      {"nothing", {}, "read of field 1 as a string past the end (0 fields)"},
  };
  event();
  player(1);
  UIActivityOrange& p = page();
  // A good ranking goes in first, so a list emptied or half replaced by a bad push would be
  // noticed.
  ranking("", {{1, "甲", 50, 1}, {2, "乙", 40, 2}});
  for (const Case& c : cases) {
    wire.serverSends(testsupport::replyMessage(native::MSG_TAG::War_WarActivity_LimitHeroReq, c.fields));
    frames(1);
    // This stops the test on a wrong size, because the next line reads the second element.
    ASSERT_EQ(UIActivityOrange::rankDataList().size(), 2u) << c.what;
    EXPECT_EQ(UIActivityOrange::rankDataList()[1].name, "乙") << c.what;
    EXPECT_EQ(p.rankList()->cellDataAry.size(), 2u) << c.what;
    EXPECT_TRUE(toasts.shown.empty()) << c.what;
    // Each bad push gives exactly one line, which carries the message number and the reading
    // error; taking the lines leaves none for the next case.
    EXPECT_EQ(testsupport::takeErrors(),
              std::vector<std::string>{"[limitedhero] War_WarActivity_LimitHeroReq push not read; the ranking is kept: "
                                       "message " +
                                       std::to_string(native::MSG_TAG::War_WarActivity_LimitHeroReq) + ": " + c.error})
        << c.what;
  }
}

TEST_F(LimitedHero, AClaimSendsTheIndexAndRevealsTheHero) {
  event();
  player(70);
  UIActivityOrange& p = page();
  p.claim(2);
  // The message counts heroes from zero, so the claim for hero 2 goes out as 1.
  EXPECT_EQ(wire.sent(native::MSG_TAG::War_WarActivity_GetHeroReward), (std::vector<std::string>{"2313[1]"}));
  // A reply with a text is a refusal: the text becomes the toast.
  wire.serverSends(native::MSG_TAG::War_WarActivity_GetHeroReward, "已领取");
  frames(1);
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0].first, "已领取");
  // The page is moved off the origin so that the reveal's target can be told from a default of
  // zero.
  p.setPosition({100, 50});
  p.claim(1);
  // An empty text means the claim went through, which leads to the success toast and the reveal on
  // the scene.
  wire.serverSends(native::MSG_TAG::War_WarActivity_GetHeroReward, "");
  frames(1);
  EXPECT_EQ(toasts.shown.back(), std::make_pair(std::string("领取成功"), true));
  Reveal* reveal = nullptr;
  for (const auto& c : scene_->getChildren())
    if (auto* r = dynamic_cast<Reveal*>(c.get())) reveal = r;
  ASSERT_TRUE(reveal);
  EXPECT_EQ(reveal->getLocalZOrder(), 3);
  ASSERT_EQ(reveal->args.size(), 3u);
  // The first argument carries the template of the hero just claimed, 431 for claim 1.
  EXPECT_EQ(app::numberField(reveal->args[0], "tmplid"), 431);
  EXPECT_EQ(reveal->args[1].numberOr(0), 1);
  EXPECT_EQ(app::numberField(reveal->args[2], "x"), 100) << "aimed at the page's world origin";
  EXPECT_EQ(app::numberField(reveal->args[2], "y"), 50);
  // The tavern button goes through the scene entry, whose recorder notes the view's name instead
  // of opening it.
  testsupport::tapMiddle(*bound(p, "btTarven"));
  EXPECT_EQ(entries.entered, (std::vector<std::string>{"tavern.uitavern"}));
}

}  // namespace
