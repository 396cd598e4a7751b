// The team page's status area, one row per state, the time spans, the
// revival price and the fatigue panel and tooltip.

#include <gtest/gtest.h>

#include "app/models/team/wartunables.hpp"
#include "app/views/base/purchasedialog.hpp"
#include "app/views/base/uiconfirmitem.hpp"
#include "app/views/team/hintteamtired.hpp"
#include "app/views/team/uiteampage.hpp"
#include "tests/app/views/team/troops_fixture.hpp"

namespace {

using team::UITeamPage;
namespace tag = native::MSG_TAG;
// Puts team, hero and army records into the client's data around a fixed server clock, opens the
// team page and reads what its status area shows. Times in the records are written as kNow plus or
// minus seconds, so the expected spans follow directly from the case. The button tests tap the
// page and compare the messages that reach the wire. Tests that loop over cases wipe the data and
// remove the page each time, since records and pages would otherwise carry over.
constexpr double kNow = 100000;

TEST(TimeSpans, RevivalAndMarchForms) {
  // Both limits are exclusive. 3601 counts as an hour, but exactly 3600 still takes the minutes
  // form with its minutes back at 0, and exactly 60 takes the seconds form with 0 seconds.
  const struct {
    double r;
    const char* revive;
    const char* march;
  } cases[] = {
      {3601, "1小时", "1小时"}, {3600, "0分0秒", "0分钟"}, {61, "1分1秒", "1分钟"},
      {60, "0秒", "0秒"},       {0, "0秒", "0秒"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(team::reviveSpan(c.r), c.revive) << c.r;
    EXPECT_EQ(team::marchSpan(c.r), c.march) << c.r;
  }
}

TEST(FatigueHint, SecondsToTheNextPoint) {
  const double R = team::LogicGlobalDef::War_TiredReduceTime;
  // A full multiple gives a whole period, not 0: with 2 * R left the next point is R seconds away,
  // with 2 * R + 10 only 10. Zero and negative times give 0.
  const std::pair<double, double> cases[] = {{2 * R + 10, 10}, {2 * R, R}, {2 * R - 1, R - 1}, {1, 1}, {0, 0}, {-5, 0}};
  for (const auto& [left, want] : cases) EXPECT_EQ(team::secondsToNextPoint(left, R), want) << left;
}

// Starts each test at kNow with hero 7 and a player of level 20 with 1000 gold; the team itself is
// left to the test.
class TeamStatus : public troopstest::TroopsFixture {
 protected:
  void SetUp() override {
    TroopsFixture::SetUp();
    teamtest::resourcePoints();
    wire.serverClockAt(static_cast<std::int64_t>(kNow));
    heroRow(7, 31);
    playerLevel(20, 1000);
  }
  UITeamPage& open(double pos = 1) {
    auto& v = make<UITeamPage>(UITeamPage::kViewName, {core::Value(pos)});
    scene_->addChild(core::Ref<engine::Node>(&v));
    frames(2);
    return v;
  }
  void warArmy(double id, double status, double deadTime, double moveEndTime, const std::string& path = "") {
    sync("wararmy", {{id,
                      {core::Value(1), core::Value(501), core::Value(status), core::Value(deadTime),
                       core::Value(moveEndTime), core::Value(path)}}});
  }
  // "status text|button 1|button 2|revive", "-" for hidden.
  static std::string seen(UITeamPage& p) {
    // A hidden button reads "-" whatever title it still holds, so only what the player can see is
    // compared.
    const auto title = [&p](int i) {
      engine::Node* bt = at(p, "btnOpt", i);
      return visible(bt) ? textOf(app::ViewUtil::BoundNode(*bt, "btnTitle")) : std::string("-");
    };
    std::string status = visible(at(p, "labelStatus")) ? textOf(at(p, "labelStatus")) : "-";
    // A visible countdown takes the place of the status text in the result.
    if (visible(at(p, "labelTimes"))) status = textOf(at(p, "labelTimes"));
    return status + "|" + title(1) + "|" + title(2) + "|" + (visible(at(p, "btSpeedUp")) ? "revive" : "-");
  }
};

TEST_F(TeamStatus, OneRowPerState) {
  struct Case {
    const char* name;
    std::function<void()> given;
    const char* shows;
  };
  const std::vector<Case> cases = {
      {"dead",
       [this] {
         // Dead needs both the state and a revival time still ahead; 61 seconds read as one minute
         // and one second.
         teamRow(1, 1, 7, 0x100 | 5);
         warArmy(1, 0, kNow + 61, 0);
       },
       "1分1秒后复活|-|快速补兵|revive"},
      {"free", [this] { teamRow(1, 1, 7, 0); }, "-|切换英雄|自动上阵|-"},
      {"free and tired", [this] { teamRow(1, 1, 7, 0, kNow + 30); }, "-|消除疲劳|自动上阵|-"},
      {"no team", [] {}, "-|添加英雄|自动上阵|-"},
      {"gathering",
       [this] {
         teamRow(1, 1, 7, 1);
         sync("respoint", {{1, {core::Value(900), core::Value(1), core::Value(kNow - 100)}}});
       },
       "-|加速采集|取消采集|-"},
      {"war, marching",
       [this] {
         teamRow(1, 1, 7, 2);
         warArmy(1, 0, 0, kNow + 3601);
       },
       "行军中剩余1小时|-|快速补兵|-"},
      {"war, three keys to go",
       [this] {
         teamRow(1, 1, 7, 2);
         // The keys still to go add to the march: the 5 seconds alone would take the seconds form,
         // yet the page shows a minute.
         warArmy(1, 0, 0, kNow + 5, "k1,k2,k3");
       },
       "行军中剩余1分钟|-|快速补兵|-"},
      {"war, in a city battle",
       [this] {
         teamRow(1, 1, 7, 2);
         // A status of -1 marks the city battle, in which neither button is offered.
         warArmy(1, -1, 0, 0);
       },
       "国战中|-|-|-"},
      {"raid, marching",
       [this] {
         teamRow(1, 1, 7, 3);
         // The number 40 ties the three records together: the raid army names it, dsArmy is stored
         // under it and dsArmyteam points back to it. The defending case does the same with 41,
         // starting from the raid record.
         sync("raidarmy", {{1, {core::Value(501), core::Value(0), core::Value(40), core::Value(kNow + 61)}}});
         sync("dsArmy", {{40, {core::Value(501)}}});
         sync("dsArmyteam", {{1,
                              {core::Value(40), core::Value(1), core::Value(1), core::Value(31), core::Value(1),
                               core::Value(1), core::Value(0)}}});
       },
       "行军中剩余1分钟|-|-|-"},
      {"raid, defending",
       [this] {
         teamRow(1, 1, 7, 3);
         sync("raid", {{1, {core::Value(41)}}});
         sync("dsArmy", {{41, {core::Value(501)}}});
         sync("dsArmyteam", {{2,
                              {core::Value(41), core::Value(1), core::Value(2), core::Value(31), core::Value(1),
                               core::Value(1), core::Value(0)}}});
       },
       "部队防守中|-|停止防守|-"},
      {"road block",
       [this] {
         teamRow(1, 1, 7, 4);
         sync("warpathbreakarmy", {{1, {core::Value(1), core::Value(kNow + 30)}}});
       },
       "行军中剩余30秒|-|-|-"},
      {"stationed",
       [this] {
         // The same 0x100 as in the dead case, but with a war army that has no times set, gives a
         // stationed team.
         teamRow(1, 1, 7, 0x100);
         warArmy(1, 0, 0, 0);
       },
       "部队驻扎中|-|快速补兵|-"},
      {"raid without records", [this] { teamRow(1, 1, 7, 3); }, "-|-|-|-"},
      {"other without a war army", [this] { teamRow(1, 1, 7, 9); }, "-|-|-|-"},
  };
  for (const auto& c : cases) {
    // The reset also removes the hero and level rows from SetUp, so they are written again before
    // the case adds its own.
    data().resetData();
    heroRow(7, 31);
    playerLevel(20, 1000);
    c.given();
    auto& p = open();
    EXPECT_EQ(seen(p), c.shows) << c.name;
    p.removeFromParent();
  }
}

TEST_F(TeamStatus, ALeftOutCaseKeepsNothingOfTheTeamBefore) {
  teamRow(1, 1, 7, 0);
  heroRow(8, 32);
  teamRow(2, 2, 8, 3);  // raiding, without any raid record
  auto& p = open(1);
  EXPECT_EQ(seen(p), "-|切换英雄|自动上阵|-");
  // The same page changes team, so whatever the new state does not set must be hidden; otherwise
  // the first team's two buttons would remain.
  p.SetTeamIndex(2);
  EXPECT_EQ(seen(p), "-|-|-|-");
}

TEST_F(TeamStatus, RevivalIsFreeToLevelNineThenPriced) {
  struct Case {
    double level;
    bool free;
  } cases[] = {{9, true}, {10, false}};
  for (const auto& c : cases) {
    data().resetData();
    alerts.shown.clear();
    wire.trace.clear();
    // The last case's revive request was never answered. Clearing the message state keeps it from
    // affecting this one, and the default handler is added again afterwards.
    app::MessageDelegate::resetAll();
    app::MessageDelegate::AddDefaultHandler();
    heroRow(7, 31);
    playerLevel(c.level, 1000);
    teamRow(1, 1, 7, 0x100 | 5);
    warArmy(1, 0, kNow + 120, 0);
    auto& p = open();
    EXPECT_EQ(visible(at(p, "speedUpFree")), c.free) << c.level;
    EXPECT_EQ(visible(at(p, "speedUpCost")), !c.free) << c.level;
    tap(at(p, "btSpeedUp"));
    // Up to level 9 the tap sends at once. From level 10 it first asks, and only the alert's ok()
    // sends; both end in the same message.
    if (c.free) {
      EXPECT_TRUE(alerts.shown.empty());
    } else {
      ASSERT_EQ(alerts.shown.size(), 1u);
      EXPECT_NE(alerts.shown[0].text.find("立即复活部队"), std::string::npos);
      alerts.shown[0].ok();
    }
    EXPECT_EQ(sent(tag::War_ReviveTeam), (std::vector<std::string>{"1014[501,1]"})) << c.level;
    p.removeFromParent();
  }
}

TEST_F(TeamStatus, OneSecondOfFatigueIsOnePoint) {
  // One second is far less than a point's worth of time, so the page must round up: 1/100, not 0.
  teamRow(1, 1, 7, 0, kNow + 1);
  auto& p = open();
  EXPECT_TRUE(visible(at(p, "lyTired")));
  EXPECT_EQ(percentOf(at(p, "tiredBar")), 1);
  EXPECT_EQ(textOf(at(p, "lbTired")), "1/100");
}

TEST_F(TeamStatus, TheFatigueHintCountsToTheNextPoint) {
  const double R = team::LogicGlobalDef::War_TiredReduceTime;
  // Two whole periods and 10 seconds are left, so the next point returns in 10 seconds.
  teamRow(1, 1, 7, 0, kNow + 2 * R + 10);
  core::Value teamRec(data().GetPlayerData("team", 1));
  auto& h = make<team::HintTeamTired>(team::HintTeamTired::kViewName, {teamRec});
  EXPECT_EQ(textOf(at(h, "lbTiredTime")), "10秒后恢复1点疲劳");
}

}  // namespace

namespace {

class Gathering : public TeamStatus {};

TEST_F(Gathering, SpeedUpAtTenPerBegunMinuteAndRecall) {
  // With 89 gold the price of 90 is missed by one and nothing is sent. In the last case the 600
  // seconds are over, so the price is 0 and an empty purse is enough.
  struct Case {
    double startedAgo;  // of a 600 s gathering
    double gold;
    bool sends;
  } cases[] = {{100, 90, true}, {100, 89, false}, {700, 0, true}};  // 500 s left: 9 begun minutes, 90
  for (const auto& c : cases) {
    data().resetData();
    wire.trace.clear();
    app::MessageDelegate::resetAll();
    app::MessageDelegate::AddDefaultHandler();
    heroRow(7, 31);
    playerLevel(20, c.gold);
    teamRow(1, 1, 7, 1);
    sync("respoint", {{1, {core::Value(900), core::Value(1), core::Value(kNow - c.startedAgo)}}});
    auto& p = open();
    tap(at(p, "btnOpt", 1));
    EXPECT_EQ(sent(tag::Building_ResPointAccel).size(), c.sends ? 1u : 0u) << c.startedAgo << " " << c.gold;
    // Cancelling does not depend on gold, so it is sent in each case, also after a refused
    // speed-up.
    tap(at(p, "btnOpt", 2));
    EXPECT_EQ(sent(tag::Building_ResPointCancel), (std::vector<std::string>{"1017[900]"}));
    p.removeFromParent();
  }
}

}  // namespace

namespace {

class ClearFatigue : public TeamStatus {};

TEST_F(ClearFatigue, ItemsProposedForThePointsLeft) {
  app::registerPurchaseDialogs();
  const double R = team::LogicGlobalDef::War_TiredReduceTime;
  itemRow(1, team::LogicGlobalDef::War_TiredReduceItem, 5);
  // Five items are held, but three are enough for 25 points, so the need sets the limit and not
  // the stock.
  teamRow(1, 1, 7, 0, kNow + 24 * R + 1);  // 25 points, 10 an item: 3 proposed
  auto& p = open();
  tap(at(p, "btnOpt", 1));
  app::UIConfirmItem* dialog = nullptr;
  for (auto& c : scene_->getChildren())
    if (auto* d = dynamic_cast<app::UIConfirmItem*>(c.get())) dialog = d;
  // Stops here when no dialog opened, as the lines below use the pointer.
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->maxAmount(), 3);
  dialog->onOk();
  // The last number is the amount of items, taken over from the dialog's proposal without any
  // change by the player.
  EXPECT_EQ(sent(tag::War_TeamTiredClear), (std::vector<std::string>{"1015[501,1,3]"}));
  // An empty reply already counts as success and brings the toast.
  wire.serverSends(tag::War_TeamTiredClear, "");
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"使用成功"}));
}

}  // namespace
