// The monster sweep on an injected server clock and zone: the daily limit,
// the buttons' costs and grey, the preview list led by the hero experience,
// and the result list whose rows come 0.5 s apart, tall past four drops, on
// cards the list reuses.

#include <gtest/gtest.h>

#include "app/controls/common/services/actionpoints.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/worldmap/buildingmanager.hpp"
#include "app/views/combat/result/uisaodang.hpp"
#include "engine/clock.hpp"
#include "engine/file_utils.hpp"
#include "native/qelnetmsg.hpp"
#include "tests/app/views/combat/result/result_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/pictures.hpp"

namespace {

using combatresult::SweepRow;
using combatresult::UISaodang;
using combatresult::UISaodangNodeW;
namespace ft = combat::fieldtest;
namespace tag = native::MSG_TAG;
using core::Value;

// The action points held.
struct PointsStandIn final : app::ActionPoints {
  // Enough for any sweep here, as three cost 6. A test lowers it to make points run short.
  double held = 100;
  // Answers for action points alone, and any other currency code gets no value.
  std::optional<double> currentActPoint(int code) override {
    return code == currency::CURRENCY_TYPE::ActionPt ? std::optional<double>(held) : std::nullopt;
  }
};

// 2026-03-10 00:05 on the server's clock, eight hours ahead of UTC.
constexpr double kZone = 8 * 3600;
// The number is midnight UTC of that date, so taking off the zone gives midnight on the server's
// clock. That moment is still 16:00 of the day before in UTC, so a day counted in UTC would break
// the limit cases.
constexpr double kMidnight = 1773100800 - kZone;
// Five minutes past midnight puts the day's edge close by: a record from kNow - 60 is today's,
// while one from kMidnight - 60 is six minutes old and yesterday's.
constexpr double kNow = kMidnight + 5 * 60;

// Config files, the player's records, the clock and the action points are all set by the test, and
// the replies are sent by hand through wire. A test therefore prepares its camp and records first,
// opens the window, and then presses and answers.
class Sweep : public resulttest::ResultFixture {
 protected:
  void SetUp() override {
    ResultFixture::SetUp();
    // Registered before monsterCamp(), which fetches the building manager from the app and
    // initialises it.
    stand_.manager<worldmap::BuildingManager>(worldmap::BuildingManager::kKey).service<app::ActionPoints>(points);
    monsterCamp(7);
    // The clock stands still at the time the server reports below, so device and server agree and
    // no time passes between a record and its check.
    engine::setDeviceClock([] { return static_cast<std::int64_t>(kNow); });
    app::SyncTimer::Init();
    // The fields are read in order: the server's time, then its zone in seconds.
    auto m = native::QelNetMsg::create();
    m->WriteType(tag::Base_TimeSync);
    m->WriteLLong(static_cast<std::int64_t>(kNow));
    m->WriteLLong(static_cast<std::int64_t>(kZone));
    wire.serverSends(m);
  }
  void TearDown() override {
    for (auto& v : kept_) v->removeFromParent();
    kept_.clear();
    // The device clock is global, so the fixed one is dropped here and does not reach later tests.
    engine::setDeviceClock(nullptr);
    ResultFixture::TearDown();
  }
  // Building 3001: limit template param, 2 action points a sweep, two
  // drops; the limit template's kill limit is countLimit (none: no template).
  void monsterCamp(double param, std::optional<double> countLimit = 5) {
    write("config/worldmap/building/3001",
          "{id = 3001, name = \"哥布林营地\", param = " + core::formatNumber(param) +
              ", action = 2, dropList = {{type = 1, param = 2, amount = 300}, {type = 4, param = 9001, amount = 1}}}");
    // An empty file reads as no template.
    write(std::string(worldmap::BuildingManager::kMonsterLimitDir) + core::formatNumber(param),
          countLimit ? "{countLimit = " + core::formatNumber(*countLimit) + "}" : "");
    // The same paths are rewritten within a test, so cached lookups are dropped after writing and
    // before init() reads the files again. In another order the old limit could remain.
    engine::FileUtils::instance().purgeCachedEntries();
    app_->manager<worldmap::BuildingManager>()->init();
  }
  // Building 3001 is the one monsterCamp() writes, so a change to the camp must come before this
  // call.
  UISaodang& open() {
    const Value args[] = {Value(core::Ref<core::HostObject>(scene_)), Value(3001)};
    kept_.push_back(app_->createView(UISaodang::kViewName, core::Args(args, 2)));
    return *dynamic_cast<UISaodang*>(kept_.back().get());
  }
  // The record belongs to limit template 7 and so counts only for a camp with that param. The
  // count is the kills used up, and the time decides whether they fall on today.
  void used(double count, double when) {
    row("mapMonsterLimit", 1, {{"tmplId", Value(7)}, {"deadCount", Value(count)}, {"refreshTime", Value(when)}});
  }
  void prepared(const std::string& error, double exp) {
    auto m = native::QelNetMsg::create();
    m->WriteType(tag::Map_MonsterSaoDangPrepare);
    m->WriteString(error);
    // A refused preview carries the error text alone, and the experience follows only an empty
    // error.
    if (error.empty()) m->WriteNumber(exp);
    wire.serverSends(m);
  }
  // A sweep reply: the drop counts of each sweep, every drop coins of 10 x its place.
  void swept(std::vector<int> drops) {
    // The layout is an empty error, the number of sweeps, and for each sweep its drop count
    // followed by type, param and amount per drop. For {2} the fields are "", 1, 2, 1, 2, 10, 1,
    // 2, 20.
    auto m = native::QelNetMsg::create();
    m->WriteType(tag::Map_MonsterSaoDang);
    m->WriteString("");
    m->WriteNumber(static_cast<double>(drops.size()));
    for (int n : drops) {
      m->WriteNumber(n);
      for (int d = 1; d <= n; ++d)
        for (double v : {1.0, 2.0, 10.0 * d}) m->WriteNumber(v);
    }
    wire.serverSends(m);
  }
  // A tap on a sweep button answered at once with sweeps of these drop counts.
  void sweep(UISaodang& s, int button, std::vector<int> drops) {
    // The press comes first, as the message sent here is the answer to its request.
    s.pressSweep(button);
    swept(std::move(drops));
  }
  // The card of the row at position i (from 0) while it is in sight.
  static engine::Node* card(UISaodang& s, std::size_t i) {
    // The list gives no cell for a row out of sight, and the cast passes that on as null. Tests
    // use this to tell whether a row is visible.
    auto* cell = dynamic_cast<app::ListCell*>(s.rewardList->cellAtIndex(i));
    return cell ? cell->cellView() : nullptr;
  }
  // Slots are numbered from 1 and are places on the card: on a tall card slot 1 holds drop 5, not
  // drop 1.
  static std::string amountIn(engine::Node& card, int slot) { return textOf(at(*at(card, "lyRwd", slot), "lbAmt")); }
  std::vector<core::Ref<app::ViewBase>> kept_;
  PointsStandIn points;
  // Declared after points and therefore destroyed before it, so the registered service does not
  // outlive its object.
  testsupport::StandIns stand_;
};

TEST_F(Sweep, TheDailyLimitCountsOnlyTodaysSweeps) {
  // Button 1 needs one sweep left and button 2 needs three. With 3 of 5 used, 2 are left, so
  // button 2 alone is grey. 9 used of 5 stops at 0 and does not go negative.
  struct Case {
    double param;
    std::optional<double> limit;
    std::optional<std::pair<double, double>> record;  // used, when
    // No value means no daily limit, as for param 0. That differs from 0, which greys both
    // buttons. A missing limit template counts as a limit of 0, not as unlimited.
    std::optional<double> left;
    std::string text;
    bool grey1, grey2;
  } cases[] = {
      {0, 5, std::nullopt, std::nullopt, "", false, false},
      {7, 5, std::make_pair(3.0, kNow - 60), 2.0, "今日剩余扫荡次数：2/5", false, true},
      {7, 5, std::make_pair(3.0, kMidnight - 60), 5.0, "今日剩余扫荡次数：5/5", false, false},
      {7, 5, std::make_pair(5.0, kNow), 0.0, "今日剩余扫荡次数：0/5", true, true},
      {7, 5, std::make_pair(9.0, kNow), 0.0, "今日剩余扫荡次数：0/5", true, true},
      {7, std::nullopt, std::nullopt, 0.0, "今日剩余扫荡次数：0/0", true, true},
  };
  for (const Case& c : cases) {
    monsterCamp(c.param, c.limit);
    if (c.record) used(c.record->first, c.record->second);
    UISaodang& s = open();
    EXPECT_EQ(s.leftAmt, c.left) << c.param;
    EXPECT_EQ(visible(at(s, "limit")), c.param > 0);
    if (c.param > 0) {
      EXPECT_EQ(textOf(at(s, "lbLimit")), c.text);
    }
    EXPECT_EQ(s.buttonGrey(1), c.grey1) << c.text;
    EXPECT_EQ(s.buttonGrey(2), c.grey2) << c.text;
    EXPECT_EQ(textOf(at(s, "lbName")), "哥布林营地");
    s.removeFromParent();
  }
}

TEST_F(Sweep, PointsForOneSweepButNotThree) {
  // One sweep costs 2 and three cost 6, so 5 points lie between the two.
  points.held = 5;
  // Param 0 switches the daily limit off, so a grey button can come from the points alone.
  monsterCamp(0);
  UISaodang& s = open();
  EXPECT_EQ(textOf(at(s, "lbCost1")), "行动力 2");
  EXPECT_EQ(textOf(at(s, "lbCost2")), "行动力 6");
  EXPECT_FALSE(s.buttonGrey(1));
  EXPECT_TRUE(s.buttonGrey(2));
  // The grey button is pressed first, while nothing has been sent, so the empty record proves that
  // the press did nothing.
  s.pressSweep(2);
  EXPECT_TRUE(sent(tag::Map_MonsterSaoDang).empty()) << "a grey button sends nothing";
  s.pressSweep(1);
  EXPECT_EQ(sent(tag::Map_MonsterSaoDang), std::vector<std::string>{"353[3001,1]"});
}

TEST_F(Sweep, ThePreviewLeadsWithHeroExperienceAndAnErrorLeavesItEmpty) {
  UISaodang& s = open();
  // Opening the window is enough to request the preview, with no press needed.
  EXPECT_EQ(sent(tag::Map_MonsterSaoDangPrepare), std::vector<std::string>{"352[3001]"});
  prepared("", 40);
  // The hero experience comes from the reply and leads the list as a drop of type 20. The other
  // two are the building's own drops in the order of its config.
  const std::vector<drop::Drop> want = {{20, 0, 40}, {1, 2, 300}, {4, 9001, 1}};
  EXPECT_EQ(s.preview(), want);
  EXPECT_EQ(s.heroExp, 40);

  UISaodang& bad = open();
  prepared("err_sweep", 0);
  EXPECT_TRUE(bad.preview().empty());
  ASSERT_FALSE(toasts.shown.empty());
  EXPECT_EQ(toasts.shown.back(), std::make_pair(std::string("err_sweep"), false));
  EXPECT_FALSE(bad.buttonGrey(1)) << "sweeping still works";
}

TEST_F(Sweep, AReplyThatDoesNotReadIsLoggedAndShowsNothingOfIt) {
  using Fields = std::vector<native::QelNetMsg::Field>;
  // An empty error text marks a successful reply, so the cases that begin with it get past field 1
  // and fail further on.
  const std::string none;
  // The fields are the whole message body, and error is a part of the expected log line, not all
  // of it.
  struct Case {
    const char* what;
    bool preview;  // the preview's reply, else a sweep's
    Fields fields;
    const char* error;
  };
  // Fields count from 1: the error, the number of sweeps, the first drop count, then three fields
  // per drop. A first sweep with one drop ends at field 6, so a missing second sweep is noticed at
  // field 7. Counts are held to 0 to 100 before anything is read by them.
  const Case cases[] = {
      {"preview: no field", true, {}, "field 1 as a string past the end"},
      {"preview: no experience", true, {none}, "field 2 as a number past the end"},
      {"preview: a text for the experience", true, {none, std::string("40")}, "field 2 is a string, read as a number"},
      {"no field", false, {}, "field 1 as a string past the end"},
      {"a number where the error goes", false, {1.0}, "field 1 is a number, read as a string"},
      {"the second sweep missing", false, {none, 2.0, 1.0, 1.0, 2.0, 10.0}, "field 7 as a number past the end"},
      {"a huge sweep count", false, {none, 1e9}, "count 1000000000 is not a whole number from 0 to 100"},
      {"a negative sweep count", false, {none, -1.0}, "count -1 is not a whole number"},
      {"a huge drop count", false, {none, 1.0, 1e9}, "count 1000000000 is not a whole number from 0 to 100"},
      {"more drops than sent", false, {none, 1.0, 2.0, 1.0, 2.0, 10.0}, "field 3: count 2 needs 6 fields, 3 are left"},
      {"a text for a drop's param",
       false,
       {none, 1.0, 1.0, 1.0, std::string("2"), 10.0},
       "field 5 is a string, read as a number"},
  };
  for (const Case& c : cases) {
    UISaodang& s = open();
    // The preview is answered properly first, so the sweep's reply is the one message at fault.
    if (!c.preview) {
      prepared("", 40);
      s.pressSweep(1);
      ASSERT_FALSE(sent(tag::Map_MonsterSaoDang).empty()) << c.what;
    }
    auto m = native::QelNetMsg::create();
    m->WriteType(c.preview ? tag::Map_MonsterSaoDangPrepare : tag::Map_MonsterSaoDang);
    // Setting the fields directly allows a wrong type or a missing value at any place, which the
    // helpers above do not offer.
    m->fields() = c.fields;
    wire.serverSends(m);
    frames(2);
    // Taking the errors also empties the log, so each case must bring exactly one of its own.
    const std::vector<std::string> errors = testsupport::takeErrors();
    ASSERT_EQ(errors.size(), 1u) << c.what;
    EXPECT_NE(
        errors[0].find(c.preview ? "the sweep preview is refused: message " : "the sweep result is refused: message "),
        std::string::npos)
        << errors[0];
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << c.what << ": " << errors[0];
    EXPECT_TRUE(toasts.shown.empty()) << c.what;
    if (c.preview) {
      // The experience stays unset rather than becoming 0, so a refused reply can be told from one
      // that grants nothing.
      EXPECT_FALSE(s.heroExp) << c.what;
      EXPECT_TRUE(s.preview().empty()) << c.what;
    } else {
      // Nothing is kept, not even the parts that read well, such as the complete first sweep in
      // the case where the second is missing.
      EXPECT_TRUE(s.rewardData.empty()) << c.what;
      EXPECT_TRUE(s.delayRewardData.empty()) << c.what;
      EXPECT_TRUE(visible(at(s, "ndRule"))) << c.what << ": the rules stay";
      EXPECT_FALSE(s.buttonGrey(1)) << c.what << ": sweeping still works";
    }
    s.removeFromParent();
    // Without this, the requests of an earlier case would satisfy the check that this case's press
    // sent one.
    wire.trace.clear();
  }
}

TEST_F(Sweep, ThePreviewListFillsItsAreaTopDownInRowsOfOneSize) {
  UISaodang& s = open();
  ASSERT_TRUE(s.smallList);
  EXPECT_EQ(s.smallList->getParent(), at(s, "lySmallList"));
  EXPECT_EQ(s.smallList->getViewSize(), at(s, "lySmallList")->getContentSize());
  EXPECT_EQ(s.smallList->getDirection(), engine::ui::ScrollView::Direction::Vertical);
  EXPECT_EQ(s.smallList->getNumberOfCells(), 0u) << "empty until the preview reply";
  prepared("", 40);
  ASSERT_EQ(s.smallList->getNumberOfCells(), 3u);
  const char* names[] = {"英雄经验", "铜钱", "军令"};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // Rows of equal height start at 0, 33.88 and 67.76.
    EXPECT_FLOAT_EQ(s.smallList->getCellStart(i), 33.88f * static_cast<float>(i));
    auto* cell = dynamic_cast<app::ListCell*>(s.smallList->cellAtIndex(i));
    ASSERT_TRUE(cell && cell->cellView());
    EXPECT_TRUE(dynamic_cast<combatresult::UISaodangNode*>(cell->cellView()));
    EXPECT_EQ(textOf(at(*cell->cellView(), "lbName")), names[i]);
    EXPECT_EQ(s.smallList->getDataSource().cellSizeForTable(*s.smallList, i), engine::Size(300, 33.88f));
    // The top row lies against the list's top edge.
    EXPECT_NEAR(cell->convertToWorldSpace(engine::Vec2(0, 33.88f * static_cast<float>(i + 1))).y,
                s.smallList->convertToWorldSpace(engine::Vec2(0, s.smallList->getViewSize().height)).y, 1e-3);
  }
  EXPECT_EQ(textOf(at(*dynamic_cast<app::ListCell*>(s.smallList->cellAtIndex(0))->cellView(), "lbAmt")), "40");
}

TEST_F(Sweep, RowsComeHalfASecondApartAndTallPastFourDrops) {
  monsterCamp(0);
  UISaodang& s = open();
  ASSERT_TRUE(s.rewardList);
  EXPECT_EQ(s.rewardList->getParent(), at(s, "lyRewardList"));
  EXPECT_EQ(s.rewardList->getViewSize(), at(s, "lyRewardList")->getContentSize());
  // Three sweeps with 2, 5 and 9 drops give a short row, a tall one, and one with more drops than
  // a card has slots. The first shows at once and the other two are queued.
  sweep(s, 2, {2, 5, 9});
  EXPECT_FALSE(visible(at(s, "ndRule")));
  EXPECT_TRUE(visible(at(s, "lyRewardList")));
  ASSERT_EQ(s.rewardData.size(), 1u) << "the first at once";
  EXPECT_EQ(s.rewardList->cellDataAry.size(), 1u);
  EXPECT_TRUE(s.buttonGrey(1)) << "grey while rows are queued";
  // 29 frames make 0.483 s and the next two bring it to 0.517 s, so the two checks enclose the
  // half second.
  frames(29, 1.0f / 60);
  EXPECT_EQ(s.rewardData.size(), 1u);
  frames(2, 1.0f / 60);
  EXPECT_EQ(s.rewardData.size(), 2u) << "the next 0.5 s later";
  // Five drops: drops 1-4 upstairs, drop 5 in the first lower slot.
  engine::Node* five = card(s, 1);
  ASSERT_TRUE(five);
  // A tall card puts drops 1 to 4 into slots 5 to 8 and goes on with drop 5 in slot 1. Slot 1
  // therefore shows 50 and slot 5 shows 10, and slots 2 to 4 stay hidden.
  EXPECT_TRUE(visible(at(*five, "lyRwd", 1)));
  EXPECT_FALSE(visible(at(*five, "lyRwd", 2)));
  EXPECT_TRUE(visible(at(*five, "lyRwd", 8)));
  EXPECT_EQ(amountIn(*five, 1), "50");
  EXPECT_EQ(amountIn(*five, 5), "10");
  frames(31, 1.0f / 60);
  ASSERT_EQ(s.rewardData.size(), 3u);
  EXPECT_FALSE(s.buttonGrey(1)) << "enabled once the last row shows";
  // Lets the list scroll on to the third row, as card() finds nothing while a row is out of sight.
  frames(30, 1.0f / 60);
  engine::Node* nine = card(s, 2);
  ASSERT_TRUE(nine);
  EXPECT_EQ(textOf(at(*nine, "lbTitle")), "第3次扫荡");
  for (int k = 1; k <= 8; ++k) EXPECT_TRUE(visible(at(*nine, "lyRwd", k))) << "nine drops show eight";
  frames(40, 1.0f / 60);
  sweep(s, 1, {1});
  ASSERT_EQ(s.rewardData.size(), 4u);
  frames(30, 1.0f / 60);
  ASSERT_TRUE(card(s, 3));
  // The numbering runs on over separate presses, so a later single sweep is the fourth and does
  // not start again at 1.
  EXPECT_EQ(textOf(at(*card(s, 3), "lbTitle")), "第4次扫荡");
}

TEST_F(Sweep, ResultRowsAreKeyedByTheirIndexWithHeightsByDropCount) {
  monsterCamp(0);
  UISaodang& s = open();
  sweep(s, 2, {2, 5, 4});
  // 70 frames are about 1.17 s, enough for the two queued rows, which come after 0.5 s and 1 s.
  frames(70, 1.0f / 60);
  sweep(s, 1, {9});
  frames(40, 1.0f / 60);
  ASSERT_EQ(s.rewardData.size(), 4u);
  // Up to four drops a row is 101 high, and from five on it is 60 higher. Four drops are the last
  // short case and nine are no taller than five.
  const double want[] = {101, 161, 101, 161};
  float start = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s.rewardData[i].index, static_cast<int>(i) + 1);
    // The height table is keyed from 1, as row indexes are, while rewardData counts from 0.
    EXPECT_EQ(s.rewardList->cellHeight->get(Value(static_cast<double>(i) + 1)), Value(want[i]));
    // A row starts where the heights above it end: 0, 101, 262 and 363, with 524 as the whole
    // length.
    EXPECT_FLOAT_EQ(s.rewardList->getCellStart(i), start);
    start += static_cast<float>(want[i]);
  }
  // One more cell than there are rows, because the list keeps a status row at its end.
  EXPECT_EQ(s.rewardList->getNumberOfCells(), 5u);
  EXPECT_FLOAT_EQ(s.rewardList->getCellsLength(), start) << "the status row takes no room";
  EXPECT_TRUE(s.rewardList->cellLoadComplete);
  EXPECT_FALSE(s.rewardList->cellLoad) << "no further page is asked for";
}

TEST_F(Sweep, TheListScrollsToTheNewestRowOnceRowsOverflow) {
  monsterCamp(0);
  UISaodang& s = open();
  // Three short rows are 303 high and so just fit the list's 310.
  sweep(s, 2, {2, 2, 2});
  frames(70, 1.0f / 60);
  ASSERT_EQ(s.rewardData.size(), 3u);
  EXPECT_EQ(s.rewardList->getContentOffset(), engine::Vec2(0, 0)) << "rows that fit stay at the top";
  ASSERT_TRUE(card(s, 0));
  frames(30, 1.0f / 60);
  sweep(s, 1, {5});
  ASSERT_EQ(s.rewardData.size(), 4u);
  // 3 x 101 + 161 overflow the 310 high list: the top stays put for now,
  // then the list glides down to the newest row.
  const float overflow = 464 - s.rewardList->getViewSize().height;
  // The offset is negative at the top of an overflowing list and 0 at its bottom. With 464 - 310 =
  // 154 too much, -154 still shows the first row.
  EXPECT_FLOAT_EQ(s.rewardList->getContentOffset().y, -overflow);
  // A single frame must move the list part of the way, which tells a glide from a jump.
  frames(1, 1.0f / 60);
  EXPECT_GT(s.rewardList->getContentOffset().y, -overflow);
  EXPECT_LT(s.rewardList->getContentOffset().y, 0);
  frames(40, 1.0f / 60);
  EXPECT_EQ(s.rewardList->getContentOffset(), engine::Vec2(0, 0));
  EXPECT_TRUE(card(s, 3)) << "the newest row is in sight";
  // At the bottom the list shows the stretch from 154 to 464, and the first row ends at 101.
  EXPECT_FALSE(card(s, 0)) << "the first has scrolled out";
}

TEST_F(Sweep, TheListShowsAShortRowOnTheCardATallRowScrolledOffOf) {
  monsterCamp(0);
  UISaodang& s = open();
  // The tall row comes first, 161 high, and with two short ones the length is 363.
  sweep(s, 2, {5, 2, 2});
  frames(70, 1.0f / 60);
  engine::Node* tall = card(s, 0);
  ASSERT_TRUE(tall);
  const engine::Size tallBg = at(*tall, "bg")->getContentSize();
  // The first added row makes 464 and the view begins at 154, so the tall row, which ends at 161,
  // is still in sight. The second makes 565 and the view begins at 255, so its card is free for
  // reuse.
  for (int drops : {2, 3}) {
    frames(30, 1.0f / 60);
    sweep(s, 1, {drops});
    frames(40, 1.0f / 60);
  }
  ASSERT_EQ(s.rewardData.size(), 5u);
  ASSERT_FALSE(card(s, 0)) << "the tall row has scrolled off";
  // Every row left in sight is short, and one of them is on the tall row's card.
  std::size_t shown = 0;
  // Row 0 is left out of the search, so 0 can mean that no row was found on the card.
  for (std::size_t i = 1; i < 5; ++i)
    if (card(s, i) == tall) shown = i;
  ASSERT_NE(shown, 0u) << "the card came back for a later row";
  // The size noted earlier was that of a tall row, so a short one must be 60 lower at the same
  // width.
  EXPECT_EQ(at(*tall, "bg")->getContentSize(), engine::Size(tallBg.width, tallBg.height - 60));
  EXPECT_EQ(textOf(at(*tall, "lbTitle")), "第" + std::to_string(shown + 1) + "次扫荡");
  const int drops = static_cast<int>(s.rewardData[shown].dropList.size());
  // A short card fills its slots from 1 upwards, so visibility depends on the drop count alone.
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(visible(at(*tall, "lyRwd", k)), k <= drops) << k;
}

TEST_F(Sweep, ACardReusedForAShortRowAfterATallOneReturnsToTheLayoutsSize) {
  // These cards are made without a list, so a test decides itself which card is used again and for
  // what.
  auto make = [this] {
    kept_.push_back(app_->createView(UISaodangNodeW::kViewName, {}));
    return dynamic_cast<UISaodangNodeW*>(kept_.back().get());
  };
  auto drops = [](int n) {
    // The drop count also serves as the row's index, which this test does not look at.
    SweepRow r{n, {}};
    for (int d = 1; d <= n; ++d) r.dropList.push_back({1, 2, 10.0 * d});
    return r;
  };
  UISaodangNodeW* reused = make();
  UISaodangNodeW* fresh = make();
  ASSERT_TRUE(reused && fresh);
  // Measured on a card that has had no update, so these are the layout's own sizes and places.
  const engine::Size bg = at(*fresh, "bg")->getContentSize();
  const engine::Vec2 title = at(*fresh, "lbTitle")->getPosition(), backing = at(*fresh, "titleBG")->getPosition();

  reused->onUpdate(drops(5));
  EXPECT_EQ(reused->height(), 161);
  // The background grows by 60, and the title and its backing move up by the same amount to stay
  // at the top edge. A second update must undo all three, and must not add to them.
  EXPECT_EQ(at(*reused, "bg")->getContentSize(), engine::Size(bg.width, bg.height + 60));
  EXPECT_EQ(at(*reused, "lbTitle")->getPosition(), title + engine::Vec2(0, 60));
  EXPECT_EQ(at(*reused, "titleBG")->getPosition(), backing + engine::Vec2(0, 60));
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(visible(at(*reused, "lyRwd", k)), k == 1 || k >= 5) << k;
  EXPECT_EQ(amountIn(*reused, 1), "50");
  for (int k = 5; k <= 8; ++k) EXPECT_EQ(amountIn(*reused, k), core::formatNumber(10.0 * (k - 4))) << k;

  // A card first made for a tall row gives the next cards no taller start.
  UISaodangNodeW* later = make();
  later->onUpdate(drops(3));
  // One card goes from tall to short and the other has only been short, and both must come out
  // alike.
  reused->onUpdate(drops(3));
  for (UISaodangNodeW* c : {reused, later}) {
    EXPECT_EQ(c->height(), 101);
    EXPECT_EQ(at(*c, "bg")->getContentSize(), bg);
    EXPECT_EQ(at(*c, "lbTitle")->getPosition(), title);
    EXPECT_EQ(at(*c, "titleBG")->getPosition(), backing);
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(visible(at(*c, "lyRwd", k)), k <= 3) << k;
    EXPECT_EQ(amountIn(*c, 3), "30");
  }
}

TEST_F(Sweep, APictureOfThePreviewAndThreeRows) {
  // A machine without a GL context skips the test instead of failing it.
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  // One of five used today leaves four, so the button for three sweeps is enabled.
  used(1, kNow - 60);
  UISaodang& s = open();
  s.setPosition(engine::Vec2(568, 320));
  prepared("", 40);
  sweep(s, 2, {3, 2});
  frames(70);
  EXPECT_TRUE(testsupport::drawnOver(testsupport::shootPicture(made, "sweep_rows.png"), s)) << "the sweep window";
  // A fifth-drop row makes the list 363 high, more than its view, so the second picture shows it
  // scrolled.
  sweep(s, 1, {5});
  frames(70);
  EXPECT_TRUE(testsupport::drawnOver(testsupport::shootPicture(made, "sweep_rows_scrolled.png"), s));
  EXPECT_EQ(s.rewardData.size(), 3u);
}

}  // namespace
