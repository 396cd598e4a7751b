// The view of an enemy city before battle on a stepped director: one
// garrison sprite whatever the garrison table holds, the buttons by owner,
// the big city's garrison and wall by the minute (capped, the first
// minute, the bonus redraw after the public buildings' reply), the small
// city in the tutorial, the holy line, marching rows and their fatigue,
// the hand-over on record changes only, and a picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/sceneentry.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/models/combatteam/registration.hpp"
#include "app/models/team/logicglobaldef.hpp"
#include "app/views/war/uiwarbattlebefore.hpp"
#include "engine/ui/loading_bar.hpp"
#include "native/msgtag.hpp"
#include "native/qelnetmsg.hpp"
#include "tests/app/views/war/war_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/unreadable_replies.hpp"

namespace {

using namespace wartest;
using Scene = war::UIWarBattleBefore;
// Stands for a city that is no capital: the tests expect no devote reward button here and a
// garrison figure that no count-down moves.
constexpr double kSmallCity = 1202;

// Fixture for the view over pushed records. A test pushes its rows, steps a frame and then calls
// open(), so the view is created over data already in place; what is pushed later reaches it as a
// change.
class BeforeBattle : public WarViews {
 protected:
  bool withArt() const override { return true; }
  void registerMore(testsupport::StandIns& s) override {
    WarViews::registerMore(s);
    // Scene changes asked for by the view land in entries.entered, where the hand-over test reads
    // them by name.
    s.service<app::SceneEntry>(entries);
    combatteam::registerCombatTeamModels();
  }
  void SetUp() override {
    WarViews::SetUp();
    // Puts the player in country 2. A city pushed with owner 2 is therefore the player's own, and
    // one with owner 1 is an enemy's.
    push("warjoiner", {{1, {{"warPlayerId", Value(kPlayer)}, {"countryId", Value(2)}}}});
  }
  // The city's record: owner, durability, the garrison at the recovery
  // start and how long ago it started.
  void city(double id, double owner, double durable, double garrison, double startedAgo) {
    // The recovery start is stored as a point on the fixture's clock, so 150 becomes now - 150:
    // two full minutes and half of a third.
    push("warcity", {{id,
                      {{"cityId", Value(id)},
                       {"countryId", Value(owner)},
                       {"durable", Value(durable)},
                       {"isRecover", Value(garrison)},
                       {"durRecoverTime", Value(static_cast<double>(now) - startedAgo)},
                       {"status", Value(2)}}}});
  }
  // The local Ref ends with this function, and the scene's child list is what keeps the view. Do
  // not use the returned reference after removeFromParent().
  Scene& open(double id = kCity) {
    const Value v(id);
    core::Ref<app::ViewBase> view = app_->createView(Scene::kViewName, core::Args(&v, 1));
    scene_->addChild(view);
    frames(2);
    return *dynamic_cast<Scene*>(view.get());
  }
  std::string label(Scene& s, const char* name) { return text(bound(s, name)); }
  double bar(Scene& s) { return dynamic_cast<engine::ui::LoadingBar*>(bound(s, "pgDurable"))->getPercent(); }
  testsupport::RecordingSceneEntry entries;
};

// The row's amount must not multiply the sprites, nor may the second row add one: 4 and 2 in the
// table still give a single child under teamRoot.
TEST_F(BeforeBattle, OneGarrisonSpriteAtTheSecondPlace) {
  // Two rows, the first with four teams: one sprite, of the first row.
  file("config/war/warcityarmy/3", "{\n  {amount = 4, teamId = 120011},\n  {amount = 2, teamId = 1003},\n}\n");
  city(kCity, 1, 3000, 4, 0);
  frame();
  Scene& s = open();
  ASSERT_TRUE(s.garrison());
  EXPECT_EQ(s.garrison()->getPosition(), bound(s, "ndPosDef", 2)->getPosition());
  EXPECT_EQ(s.garrison()->soldierScaleX, -1) << "mirrored: a defender";
  // The sprite's own team record carries the owner's country, here the 1 passed to city().
  EXPECT_EQ(app::numberField(s.garrison()->team, "countryId"), 1) << "of the city's country";
  engine::Node* cart = bound(*s.garrison(), "ndNuCar");
  ASSERT_TRUE(cart);
  const auto weapon = app::PortraitUtil::SkeletonPath(cart);
  // Either path passes. The team sprite's test expects weapon/0 for a crossbow level without a
  // skeleton of its own, so this check does not depend on which of the two the team gets.
  EXPECT_TRUE(weapon == std::optional<std::string>("skeleton/weapon/32") ||
              weapon == std::optional<std::string>("skeleton/weapon/0"));
  EXPECT_LT(cart->getScaleX(), 0) << "the weapon mirrored";
  int sprites = 0;
  // Counts by type, because teamRoot may hold other children; each match adds 1.
  for (const auto& c : bound(s, "teamRoot")->getChildren())
    sprites += dynamic_cast<war::UIWarOutWardNode*>(c.get()) != nullptr;
  EXPECT_EQ(sprites, 1);
  // The attacker's labels, the contribution panel and the watch button have to be hidden while
  // there is no battle.
  for (const char* n : {"lbCountryNameAtk", "lbArmyAmtAtk", "ndDevote", "watchBtn"})
    EXPECT_FALSE(shown(bound(s, n))) << n;
  EXPECT_EQ(label(s, "lbCountryNameDef"), "青龙国");
  testsupport::clearLog();
}

// The player's country is 2, so owner 1 must offer the attack and owner 2 the defence, one button
// at a time. The visible one has to stand at x 0, whichever it is.
TEST_F(BeforeBattle, TheButtonsByOwner) {
  for (const auto& [owner, own] : std::vector<std::pair<double, bool>>{{1, false}, {2, true}}) {
    city(kCity, owner, 3000, 4, 0);
    frame();
    Scene& s = open();
    EXPECT_EQ(shown(bound(s, "btDef")), own) << owner;
    EXPECT_EQ(shown(bound(s, "btAtk")), !own) << owner;
    EXPECT_EQ(bound(s, own ? "btDef" : "btAtk")->getPosition().x, 0) << owner;
    s.removeFromParent();
  }
  testsupport::clearLog();
}

// The capitals' devote reward: the shipped home places name 101, 201 and
// 301; a small city is none.
TEST_F(BeforeBattle, TheDevoteRewardShowsOverTheCapitalsOnly) {
  // kCity is 201, as the request text 1300[201] in a later test shows. With 301 it covers two of
  // the capitals; 1202 and 1103 cover cities outside the list.
  for (const auto& [id, capital] :
       std::vector<std::pair<double, bool>>{{kCity, true}, {301, true}, {kSmallCity, false}, {1103, false}}) {
    city(id, 1, 1000, 0, 0);
    frame();
    Scene& s = open(id);
    EXPECT_EQ(shown(bound(s, "btDevoteReward")), capital) << id;
    s.removeFromParent();
  }
  testsupport::clearLog();
}

// Only full minutes count. At 150 s two have passed, so the wall gains 2 x 30 and 2000 becomes
// 2060, while the garrison of 1 has not grown yet. After 100000 s the sum would run far past the
// limits, so both values stop at 3000 and 4 and the count-downs end. A full city still counts down
// during its first minute, here 10 s in.
TEST_F(BeforeBattle, ABigCityRecoversByTheMinute) {
  // Garrison total 4 (the city's table); wall 3000 at 1 % a minute.
  struct Case {
    const char* name;
    double durable, garrison, startedAgo;
    std::string amount, wall;
    // Whether a count-down is expected to be running; one value serves for both the garrison and
    // the wall.
    bool counting;
  };
  for (const Case& c : std::vector<Case>{
           {"two and a half minutes in", 2000, 1, 150, "部队：1", "2060/3000", true},
           {"capped long after", 2000, 1, 100000, "部队：4", "3000/3000", false},
           {"full at the start: the first minute refreshes", 3000, 4, 10, "部队：4", "3000/3000", true},
       }) {
    city(kCity, 1, c.durable, c.garrison, c.startedAgo);
    frame();
    Scene& s = open();
    EXPECT_EQ(label(s, "lbArmyAmtDef"), c.amount) << c.name;
    EXPECT_EQ(label(s, "lbDurable"), c.wall) << c.name;
    EXPECT_EQ(app::TimeUtil::IsCountingDown(*bound(s, "lbArmyAmtDef")), c.counting) << c.name;
    // The wall's count-down hangs on the bar, not on the label lbDurable that shows the figures,
    // so it has to be looked for there.
    EXPECT_EQ(app::TimeUtil::IsCountingDown(*bound(s, "pgDurable")), c.counting) << c.name;
    s.removeFromParent();
    frames(1);
  }
  testsupport::clearLog();
}

// Two drawings compete for the wall: the recovery's while the view opens, and the one made when
// the reply arrives. The reply "refused" leaves the first in place. The other reply draws the
// recorded 2000 again, without the 60 recovered since.
TEST_F(BeforeBattle, ThePublicBuildingsReplyRedrawsTheWallWithItsBonus) {
  struct Case {
    const char* reply;
    std::string wall;
    double bar;
  };
  // 2060 of 3000 is 68.67 percent and the bar shows 68, yet 2000 of 3000 is 66.67 and it shows 67.
  // The two drawings reach their percentage differently, so one rounding rule for both would break
  // a case.
  for (const Case& c : std::vector<Case>{{"refused", "2060/3000", 68}, {"", "2000/3000", 67}}) {
    city(kCity, 1, 2000, 4, 150);
    frame();
    // Drops what was sent earlier, so the list checked below holds just this opening's request:
    // exactly one, for city 201.
    wire.trace.clear();
    Scene& s = open();
    EXPECT_EQ(wire.sent(native::MSG_TAG::War_ReqPublicBuild), std::vector<std::string>{"1300[201]"});
    EXPECT_EQ(label(s, "lbDurable"), "2060/3000") << "the recovery drew last";
    wire.serverSends(native::MSG_TAG::War_ReqPublicBuild, c.reply);
    // Read with no frame in between: the redraw has to happen while the reply is being handled.
    EXPECT_EQ(label(s, "lbDurable"), c.wall) << "reply \"" << c.reply << "\": the last writer stands";
    EXPECT_EQ(bar(s), c.bar) << c.reply;
    s.removeFromParent();
    frames(1);
  }
  testsupport::clearLog();
}

// The view reads the reply's field 1 as the error string. A missing field or one of another type
// has to be logged with its reason, and must not pass for an accepted reply, which would redraw
// the wall as 2000/3000.
TEST_F(BeforeBattle, APublicBuildingsReplyThatDoesNotReadIsLoggedAndLeavesTheWall) {
  using Case = testsupport::UnreadableReply;
  const Case cases[] = {
      {"no field", {}, "read of field 1 as a string past the end (0 fields)"},
      {"a number where the error goes", {2.0}, "field 1 is a number, read as a string"},
      {"a huge number where the error goes", {1e300, 2.0}, "field 1 is a number, read as a string"},
      {"a 64-bit number where the error goes", {std::int64_t{0}}, "field 1 is a 64-bit number, read as a string"},
  };
  // Start of the expected line; the reason from each case is appended to it, and the whole must
  // match one logged error exactly.
  const std::string refused =
      "[war] the city's buildings reply is refused: message " + std::to_string(native::MSG_TAG::War_ReqPublicBuild);
  for (const Case& c : cases) {
    city(kCity, 1, 2000, 4, 150);
    frame();
    Scene& s = open();
    // Opening may log things of its own. Clearing here leaves takeErrors() with what the reply
    // caused.
    testsupport::clearLog();
    wire.serverSends(testsupport::replyMessage(native::MSG_TAG::War_ReqPublicBuild, c.fields));
    const std::vector<std::string> errors = testsupport::takeErrors();
    EXPECT_NE(std::find(errors.begin(), errors.end(), refused + ": " + c.error), errors.end()) << c.what;
    // 2060 is 2000 plus two full minutes at 30 each, the figure drawn before the reply came.
    EXPECT_EQ(label(s, "lbDurable"), "2060/3000") << c.what << ": the recovery's drawing stands";
    EXPECT_EQ(bar(s), 68) << c.what;
    s.removeFromParent();
    frames(1);
  }
  testsupport::clearLog();
}

// The garrison of 0 and the start 500 s ago are pushed on purpose: neither may show in the text.
// The figure comes from GetCityNpcAmount, or is 3 while the tutorial runs.
TEST_F(BeforeBattle, ASmallCityShowsItsFixedGarrisonOrThreeInTheTutorial) {
  for (const bool guide : {false, true}) {
    tutorial().isGuide = guide;
    city(kSmallCity, 1, 1000, 0, 500);
    frame();
    Scene& s = open(kSmallCity);
    EXPECT_EQ(label(s, "lbArmyAmtDef"),
              guide ? "部队：3" : "部队：" + core::formatNumber(war().GetCityNpcAmount(kSmallCity)));
    EXPECT_FALSE(app::TimeUtil::IsCountingDown(*bound(s, "lbArmyAmtDef")));
    s.removeFromParent();
  }
  // The loop ends with the flag set, so it is put back before the test is left.
  tutorial().isGuide = false;
  testsupport::clearLog();
}

TEST_F(BeforeBattle, TheHolyLine) {
  city(kCity, 1, 3000, 4, 0);
  frame();
  Scene& s = open();
  EXPECT_FALSE(shown(bound(s, "lbHoly")));
  push("holycity", {{1, {{"cityId", Value(kCity)}}}});
  // Called directly instead of waiting for a frame, so the line must appear from this one call.
  s.onUpdateHoly();
  EXPECT_TRUE(shown(bound(s, "lbHoly")));
  // No score or rank was pushed, and both labels then read 无 (none) instead of a number or a
  // blank.
  EXPECT_EQ(label(s, "lbHolyScore"), "无");
  EXPECT_EQ(label(s, "lbHolyRank"), "无");
  testsupport::clearLog();
}

// Three armies tell the cases apart: 301 passes through other cities and ends here, 302 is on its
// way to 1203, and 303 already stands in the city. Only the first may show a status and an arrival
// time.
TEST_F(BeforeBattle, RowsForArmiesMarchingHere) {
  const double t0 = static_cast<double>(now);
  city(kCity, 1, 3000, 4, 0);
  push("hero", {{51, {{"tmplId", Value(101)}}}, {52, {{"tmplId", Value(101)}}}, {53, {{"tmplId", Value(101)}}}});
  // A team's pos selects its row. Fatigue is 90 s at 60 s a point, that is 1.5, shown rounded up
  // as 2.
  push("team", {{1, {{"heroId", Value(51)}, {"pos", Value(1)}, {"tiredTime", Value(t0 + 90)}}},
                {2, {{"heroId", Value(52)}, {"pos", Value(2)}}},
                {3, {{"heroId", Value(53)}, {"pos", Value(3)}}}});
  // The low twelve bits of pathKey are the city where the current leg ends, here 9; movePath lists
  // the cities after it, 8 and then 201. Without a movePath the leg's end is the destination.
  push("wararmy", {{301,
                    {{"armyPlayerId", Value(kPlayer)},
                     {"teamId", Value(1)},
                     {"moveEndTime", Value(t0 + 60)},
                     {"pathKey", Value((7 << 12) | 9)},
                     {"movePath", Value("8,201")}}},
                   {302,
                    {{"armyPlayerId", Value(kPlayer)},
                     {"teamId", Value(2)},
                     {"moveEndTime", Value(t0 + 60)},
                     {"pathKey", Value((7 << 12) | 1203)}}},
                   {303, {{"armyPlayerId", Value(kPlayer)}, {"teamId", Value(3)}, {"cityId", Value(kCity)}}}});
  frame();
  Scene& s = open();
  engine::Node* first = bound(s, "team", 1);
  EXPECT_EQ(text(bound(*first, "lbStatus")), "行军中");
  EXPECT_TRUE(shown(bound(*first, "lyTime")));
  // The current leg takes 60 s more, and the two cities in movePath add one War_ArmyMoveTime each.
  const double arrive = 60 + 2 * team::LogicGlobalDef::War_ArmyMoveTime;
  // The minutes get a fixed leading zero and the seconds are padded by hand, so the expected text
  // is right only while the arrival is less than ten minutes away.
  EXPECT_EQ(text(bound(*first, "lbTime")), "00:0" + std::to_string(static_cast<int>(arrive) / 60) + ":" +
                                               (static_cast<int>(arrive) % 60 < 10 ? "0" : "") +
                                               std::to_string(static_cast<int>(arrive) % 60))
      << "through two more cities";
  EXPECT_TRUE(shown(bound(*first, "bgTired")));
  EXPECT_EQ(text(bound(*first, "lbTired")), "疲劳2");
  for (int i : {2, 3}) EXPECT_FALSE(shown(bound(*bound(s, "team", i), "lbStatus"))) << "not marching here: " << i;
  // The fatigue falls to 0 and its group hides.
  for (int i = 0; i < 95; ++i) {
    now += 1;
    engine::Director::instance().step(1.0f);
  }
  EXPECT_FALSE(shown(bound(*first, "bgTired")));
  testsupport::clearLog();
}

TEST_F(BeforeBattle, TheHandOverRunsOnChangesOnlyTheInnerBattleFirst) {
  war().WatchCityBattle(kCity, true);  // held already: the records stay
  city(kCity, 1, 3000, 4, 0);
  push("warcitygatebattle", {{7001, {{"cityId", Value(kCity)}}}});
  frame();
  Scene& s = open();
  EXPECT_TRUE(entries.entered.empty()) << "a record at creation waits for a change";
  // The gate battle's record is still there, so this change finds both battles and has to choose
  // the inner one.
  push("warcitybattle", {{5001, {{"cityId", Value(kCity)}}}});
  frame();
  EXPECT_EQ(entries.entered, std::vector<std::string>{"war.warbattle.uiwarbattle"});
  entries.entered.clear();
  data().DeletePlayerData("warcitybattle", 5001);
  // With the inner battle deleted, the durability going from 3000 to 2900 is the change that makes
  // the view look again, and record 7001 now leads to the outer battle.
  city(kCity, 1, 2900, 4, 0);
  frame();
  // Must stop the test when nothing was entered, since back() on an empty vector is undefined.
  // Only the last entry is compared, so repeated entries are accepted.
  ASSERT_FALSE(entries.entered.empty());
  EXPECT_EQ(entries.entered.back(), "war.uiwaroutwardmain");
  (void)s;
  testsupport::clearLog();
}

TEST_F(BeforeBattle, APicture) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  // Without a GL context there is nothing to draw on, so the test is skipped and not failed.
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  const double t0 = static_cast<double>(now);
  city(kCity, 1, 2000, 2, 150);
  push("holycity", {{1, {{"cityId", Value(kCity)}}}});
  push("hero", {{51, {{"tmplId", Value(101)}}}});
  push("team", {{1, {{"heroId", Value(51)}, {"pos", Value(1)}, {"tiredTime", Value(t0 + 600)}}}});
  // No movePath: the leg itself ends at 201, so the row shows an army arriving here.
  push("wararmy", {{301,
                    {{"armyPlayerId", Value(kPlayer)},
                     {"teamId", Value(1)},
                     {"moveEndTime", Value(t0 + 60)},
                     {"pathKey", Value((7 << 12) | 201)}}}});
  frame();
  Scene& s = open();
  frames(30);
  const engine::render::Image shot = testsupport::shootPicture(made, "citybattle_before.png");
  ASSERT_TRUE(s.garrison());
  EXPECT_TRUE(testsupport::drawnOver(shot, *s.garrison()));
  testsupport::clearLog();
}

TEST_F(BeforeBattle, OfTheStatusMarksOnlyTheOneNumberedByTheCitysStatusShows) {
  for (const double status : {1, 2, 3}) {
    // Pushed directly because city() writes status 2 each time. The row has no durability or
    // garrison, and the view must open without them.
    push("warcity", {{kCity, {{"cityId", Value(kCity)}, {"countryId", Value(1)}, {"status", Value(status)}}}});
    frame();
    Scene& s = open();
    for (double k = 1; k <= 3; ++k) EXPECT_EQ(shown(bound(s, "ndCityStatus", k)), k == status) << status << ": " << k;
    s.removeFromParent();
  }
  testsupport::clearLog();
}

}  // namespace
