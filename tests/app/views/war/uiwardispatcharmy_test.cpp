// The army dispatch dialog and its team rows over the sample season map
// (country 2 holds the big city 201 and the small cities 1202 and 1203): the
// bottom row by city and style, the teleport's price and confirmation, the
// march and teleport requests and their tutorial forms, the truce, the
// auto-fill refused for teams in a city battle, grey rows and kept choices.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/models/campaignmap/mapdesc/roadkeys.hpp"
#include "app/models/team/logicglobaldef.hpp"
#include "app/models/team/wartunables.hpp"
#include "app/views/war/seasonkit.hpp"
#include "app/views/war/uiwardispatcharmy.hpp"
#include "app/views/war/uiwardispatchteamnode.hpp"
#include "core/format.hpp"
#include "native/msgtag.hpp"
#include "native/qelnetmsg.hpp"
#include "tests/app/views/war/armies_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/node_boxes.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/unreadable_replies.hpp"

namespace {

using namespace wartest;
namespace G = team::LogicGlobalDef;

// Builds a small war state for one player, opens the army dispatch dialog on the scene and checks
// what it shows, toasts, logs and sends. SetUp gives a home city and three teams, two with
// soldiers and one without, and a test then changes records through push, cities, assemble or
// stacks before it calls open. Steps run by calling the dialog's own handlers or touching its
// rows, and frames lets pushed records and timers take effect. The wire, toast and alert recorders
// keep what they saw until cleared, so tests that loop over cases reset what they compare.
class DispatchDialog : public ArmyViews {
 protected:
  void SetUp() override {
    ArmyViews::SetUp();
    push("warcountry", {{2, {{"countryId", Value(2)}, {"homeCity", Value(201)}}}});
    cities({{201, 2, 0}, {1202, 2, 0}, {1203, 2, 0}, {1500, 0, 0}});
    // Teams 11 and 12 at home with soldiers; 13 empty.
    push("team", {{11, {{"pos", Value(1)}, {"heroId", Value(7)}}},
                  {12, {{"pos", Value(2)}, {"heroId", Value(7)}}},
                  {13, {{"pos", Value(3)}, {"heroId", Value(7)}}}});
    stacks(50, 60);
    frames(1);
  }
  // With a style the dialog is created under its own view name with four arguments; without one it
  // goes through the UIWarDispatchTeam view name with three, and the result must still be a
  // UIWarDispatchArmy. The local Ref ends here, so the returned reference lives on because the
  // dialog has put itself on the scene. A test that looks at it after it may have closed must hold
  // its own Ref.
  war::UIWarDispatchArmy& open(double city, std::optional<double> style = std::nullopt) {
    core::Ref<app::ViewBase> v;
    if (style) {
      const Value args[] = {Value(core::Ref<core::HostObject>(scene_)), Value(city), Value(2), Value(*style)};
      v = app_->createView(war::UIWarDispatchArmy::kViewName, core::Args(args, 4));
    } else {
      const Value args[] = {Value(core::Ref<core::HostObject>(scene_)), Value(city), Value(2)};
      v = app_->createView(war::UIWarDispatchTeam::kViewName, core::Args(args, 3));
    }
    frames(2);
    auto* d = dynamic_cast<war::UIWarDispatchArmy*>(v.get());
    EXPECT_NE(d, nullptr);
    return *d;
  }
  // Names the visible controls of the bottom row in a fixed order with one space between them, so
  // a whole row compares as one string and a control that wrongly appears fails as surely as one
  // that is absent.
  static std::string shownRow(war::UIWarDispatchArmy& d) {
    std::string out;
    for (const char* n : {"btClose", "btAutoAdd", "ndDispatch", "ndTrans"})
      if (shown(bound(d, n))) out += std::string(out.empty() ? "" : " ") + n;
    return out;
  }
  // Reads the choice from the dialog's team data and not from the row's drawing, so it tells what
  // a request would be built from.
  static bool chosen(const war::UIWarDispatchArmy& d, std::size_t i) {
    return d.teamAry[i].asTable().get("sel").truthy();
  }
  // Pushes country 2 again with an assembly city and its end in server seconds. Cases in a loop
  // share the records, so assemble(0, 0) is used to take an earlier case's assembly away.
  void assemble(double city, double end) {
    push("warcountry", {{2,
                         {{"countryId", Value(2)},
                          {"homeCity", Value(201)},
                          {"assembleCityId", Value(city)},
                          {"assembleEndTime", Value(end)}}}});
  }
  // The one stack of teams 11 and 12.
  void stacks(double first, double second) { push("teamsoldier", {{21, stack(11, first)}, {22, stack(12, second)}}); }
  // A null node counts as not grey, so expecting true also fails when the control is not found.
  static bool isGrey(engine::Node* n) { return n && app::ColorUtil::isGray(*n); }
};

// The march button gives way to the teleport at the assembly city, and the teleport also shows at
// an own big city. Style 7 takes the teleport away in both places, which leaves just close and
// auto-fill at the assembly city.
TEST_F(DispatchDialog, BottomRowByCityAndStyle) {
  struct Case {
    const char* what;
    double city;
    std::optional<double> style;
    std::optional<double> assembly;
    double owner201 = 2;
    std::string row;
  };
  const Case cases[] = {
      {"own big city", 201, {}, {}, 2, "btClose btAutoAdd ndDispatch ndTrans"},
      {"own small city", 1202, {}, {}, 2, "btClose btAutoAdd ndDispatch"},
      {"enemy big city", 201, {}, {}, 3, "btClose btAutoAdd ndDispatch"},
      {"assembly city", 1202, {}, 1202, 2, "btClose btAutoAdd ndTrans"},
      {"style 7 at an own big city", 201, 7, {}, 2, "btClose btAutoAdd ndDispatch"},
      {"style 7 at the assembly city", 1202, 7, 1202, 2, "btClose btAutoAdd"},
  };
  for (const Case& c : cases) {
    // Pushed again for each case because the enemy case hands 201 to country 3, and the later
    // cases need it back.
    cities({{201, c.owner201, 0}, {1202, 2, 0}});
    if (c.assembly)
      assemble(*c.assembly, war::serverNow() + 600);
    else
      assemble(0, 0);
    war::UIWarDispatchArmy& d = open(c.city, c.style);
    EXPECT_EQ(shownRow(d), c.row) << c.what;
    // The shown controls stand 240 apart, centred.
    std::vector<float> xs;
    for (const char* n : {"btClose", "btAutoAdd", "ndDispatch", "ndTrans"})
      if (shown(bound(d, n))) xs.push_back(bound(d, n)->getPosition().x);
    // With four controls shown the first stands at -(4 - 1) * 120 = -360 and the rest at -120, 120
    // and 360; with two they stand at -120 and 120. Hidden controls must take no place, so the
    // positions depend on the count shown.
    for (std::size_t i = 0; i < xs.size(); ++i)
      EXPECT_FLOAT_EQ(xs[i], -(static_cast<float>(xs.size()) - 1) * 120 + static_cast<float>(i) * 240) << c.what;
    // Buttons and their cost lines stand inside the dialog.
    ASSERT_NE(d.findChild("bg"), nullptr);
    for (const char* n : {"btClose", "btAutoAdd", "ndDispatch", "ndTrans"})
      if (shown(bound(d, n))) {
        EXPECT_TRUE(testsupport::insideWithMargin(bound(d, n)->getCascadeBoundingBox(),
                                                  testsupport::worldBox(*d.findChild("bg"))))
            << c.what << " " << n;
      }
    d.close();
    frames(1);
  }
}

// Teams that can march start chosen, while the team without soldiers is grey, unchosen and carries
// its reason. A tap on a usable row flips its choice, and that flip must outlive a rebuild caused
// by new records.
TEST_F(DispatchDialog, RowsDefaultChoiceGreyReasonAndKeptChoices) {
  war::UIWarDispatchArmy& d = open(1202);
  ASSERT_EQ(d.rows.size(), 3u);
  EXPECT_TRUE(chosen(d, 0));
  EXPECT_TRUE(chosen(d, 1));
  EXPECT_FALSE(chosen(d, 2));
  EXPECT_TRUE(d.teamAry[2].asTable().get("isGray").truthy());
  EXPECT_EQ(text(bound(*d.rows[2], "lbGrayDesc")), "队伍没有士兵");
  // One road from 201 to 1202.
  EXPECT_EQ(text(bound(*d.rows[0], "lbTime")),
            "行军 " + app::TimeUtil::DescTime("hhmmss", G::War_ArmyMoveTime, true, 2));
  // A grey tap only repeats the reason.
  d.rows[2]->onTouch();
  ASSERT_FALSE(toasts.shown.empty());
  EXPECT_EQ(toasts.shown.back().first, "队伍没有士兵");
  EXPECT_FALSE(chosen(d, 2));
  d.rows[1]->onTouch();
  EXPECT_FALSE(chosen(d, 1));
  // Records change: the choices stay.
  stacks(40, 60);
  frames(2);
  EXPECT_TRUE(chosen(d, 0));
  EXPECT_FALSE(chosen(d, 1));
}

// Going on, the row shows the 20 s left plus one full road; 25 s later it is 5 s into the second
// road, so move - 5 remain. Turning back, the team has spent move - 20 on its road and needs as
// long to return to 1202, plus one road to 1203: 2 * move - 20. That grows while it walks away and
// stops at 2 * move on arrival. The zero after 80 s holds only while the move time is at most 60
// s, since 20 + move must have passed.
TEST_F(DispatchDialog, AMarchingRowCountsDownToItsPathsEndOrGrowsWhileTurningBack) {
  const double move = G::War_ArmyMoveTime;
  auto shows = [](double seconds) { return "行军 " + app::TimeUtil::DescTime("hhmmss", seconds, true, 2); };
  // Team 12 marches 20 s from its road's end; the target 1203 is two roads
  // on, by 1202.
  const struct {
    const char* what;
    double from, to;
    // Seconds shown at the opening, 25 s later (past the road's end) and
    // 80 s later (past the whole march).
    double atOpen, past, done;
  } cases[] = {
      {"going on from 201 to 1202", 201, 1202, 20 + move, move - 5, 0},
      {"turning back from 1202 to 201", 1202, 201, 2 * move - 20, 2 * move, 2 * move},
  };
  for (const auto& c : cases) {
    push("wararmy", {{32,
                      {{"teamId", Value(12)},
                       {"armyPlayerId", Value(kPlayer)},
                       {"cityId", Value(c.to)},
                       {"pathKey", Value(static_cast<double>(campaignmap::BuildPathKey(c.from, c.to)))},
                       {"moveEndTime", Value(war::serverNow() + 20)}}}});
    frames(1);
    war::UIWarDispatchArmy& d = open(1203);
    ASSERT_EQ(d.rows.size(), 3u) << c.what;
    // A grey row would show a reason in place of a usable march time, so the case stops here and
    // prints that reason.
    ASSERT_FALSE(d.rows[1]->verdict.gray) << c.what << ": " << d.rows[1]->verdict.reason;
    EXPECT_FALSE(chosen(d, 1)) << c.what;
    // The label is looked up once and read after each wait, so the countdown has to update this
    // same node and not replace the row.
    engine::Node* time = bound(*d.rows[1], "lbTime");
    EXPECT_EQ(text(time), shows(c.atOpen)) << c.what;
    // The server clock moves with the frames.
    now += 25;
    // The clock jumps by 25 s first, then 25 * 60 + 30 frames run 25.5 s at 60 a second, half a
    // second more than needed for the label to catch up.
    frames(25 * 60 + 30);
    EXPECT_EQ(text(time), shows(c.past)) << c.what;
    now += 55;
    frames(55 * 60 + 30);
    EXPECT_EQ(text(time), shows(c.done)) << c.what;
    d.close();
    frames(30);
  }
}

TEST_F(DispatchDialog, MarchSendsThePairsAndTellsTheWarMap) {
  war().addCityInBattle(11, 1203);
  war().addCityInBattle(12, 1203);
  war::UIWarDispatchArmy& d = open(1202);
  // Both teams start chosen, so this tap takes team 12 out. The request below then pairs team 11
  // with city 1202 and holds nothing of team 12.
  d.rows[1]->onTouch();
  d.onDispatch();
  // Told right after sending: only the sent team leaves the missed-battle list.
  EXPECT_EQ(*war().missedBattles(), (std::map<double, double>{{12, 1203}}));
  EXPECT_EQ(wire.sent(native::MSG_TAG::War_MoveArmy),
            (std::vector<std::string>{std::to_string(native::MSG_TAG::War_MoveArmy) + "[501,2,1,11,1202]"}));
  EXPECT_TRUE(wire.sent(native::MSG_TAG::War_Guide_MoveArmy).empty());
}

// The server's text is toasted as it came, marked as not good. The 30 frames give a closing dialog
// time to leave, so finding it still parented with both choices means the player can try again.
TEST_F(DispatchDialog, ARefusedMarchToastsAndKeepsTheDialogAndItsChoices) {
  war::UIWarDispatchArmy& d = open(1202);
  d.onDispatch();
  reply(native::MSG_TAG::War_MoveArmy, "部队数量不足");
  ASSERT_FALSE(toasts.shown.empty());
  EXPECT_EQ(toasts.shown.back(), std::make_pair(std::string("部队数量不足"), false));
  frames(30);
  EXPECT_NE(d.getParent(), nullptr);
  EXPECT_TRUE(chosen(d, 0));
  EXPECT_TRUE(chosen(d, 1));
}

// Both requests read the same first field of their reply as a string. A reply that cannot be read
// that way must leave one log line, no toast and an open dialog, whatever the wrong field holds.
TEST_F(DispatchDialog, AMarchOrTeleportReplyThatDoesNotReadIsLoggedAndKeepsTheDialog) {
  using Case = testsupport::UnreadableReply;
  // The cases differ in how the first field fails: absent, a plain number, a number far beyond any
  // integer type, and a 64-bit one. The last has a string in second place, which must not be taken
  // for the error.
  const Case cases[] = {
      {"no field", {}, "read of field 1 as a string past the end (0 fields)"},
      {"a number where the error goes", {0.0}, "field 1 is a number, read as a string"},
      {"a huge number where the error goes", {1e300}, "field 1 is a number, read as a string"},
      {"a 64-bit number where the error goes",
       {std::int64_t{1}, std::string()},
       "field 1 is a 64-bit number, read as a string"},
  };
  // The name in what is also the word the expected log line uses, so changing it here breaks the
  // comparison and not just a label.
  struct Request {
    const char* what;
    int number;
    std::function<void(war::UIWarDispatchArmy&)> send;
  };
  const Request requests[] = {
      {"march", native::MSG_TAG::War_MoveArmy, [](war::UIWarDispatchArmy& d) { d.onDispatch(); }},
      {"transfer", native::MSG_TAG::War_TransArmy, [](war::UIWarDispatchArmy& d) { d.onTrans(); }},
  };
  // Both teams stand in 1202; the teleport to the quiet 201 asks nothing.
  push("wararmy", {{31, {{"teamId", Value(11)}, {"armyPlayerId", Value(kPlayer)}, {"cityId", Value(1202)}}},
                   {32, {{"teamId", Value(12)}, {"armyPlayerId", Value(kPlayer)}, {"cityId", Value(1202)}}}});
  for (const Request& q : requests) {
    for (const Case& c : cases) {
      const std::string what = std::string(q.what) + ": " + c.what;
      war::UIWarDispatchArmy& d = open(201);
      // Keeps the dialog alive so that its parent can still be asked if the reply wrongly closed
      // it.
      const core::Ref<engine::Node> kept(&d);
      q.send(d);
      ASSERT_EQ(wire.sent(q.number).size(), 1u) << what;
      wire.serverSends(testsupport::replyMessage(q.number, c.fields));
      frames(30);
      EXPECT_EQ(testsupport::takeErrors(),
                std::vector<std::string>{"[war] the " + std::string(q.what) + " reply is refused: message " +
                                         std::to_string(q.number) + ": " + c.error})
          << what;
      EXPECT_NE(d.getParent(), nullptr) << what << ": the dialog stays";
      EXPECT_TRUE(toasts.shown.empty()) << what;
      d.close();
      frames(30);
      // The next round expects exactly one request of its number, so this round's must be gone
      // from the trace.
      wire.trace.clear();
    }
  }
}

// In the tutorial the same two handlers send the guide forms. Team 11 is among the teams sent, yet
// its missed-battle entry stays, unlike after a normal march.
TEST_F(DispatchDialog, TutorialFormsAndNoWordToTheWarMap) {
  tutorial().isGuide = true;
  war().addCityInBattle(11, 1203);
  war::UIWarDispatchArmy& d = open(201);
  d.onDispatch();
  d.onTrans();
  EXPECT_TRUE(wire.sent(native::MSG_TAG::War_MoveArmy).empty());
  EXPECT_EQ(wire.sent(native::MSG_TAG::War_Guide_MoveArmy).size(), 1u);
  EXPECT_EQ(wire.sent(native::MSG_TAG::War_Guide_TransArmy).size(), 1u);
  EXPECT_EQ(war().missedBattles()->size(), 1u);
}

TEST_F(DispatchDialog, TeleportPricesAndConfirmation) {
  struct Case {
    const char* what;
    double city, attack;
    std::optional<double> assembly;
    bool confirm;       // asked first
    std::string price;  // lbTransCostVal
  };
  const double gold = 2 * G::War_TransTeamGold;
  // The expected price "10.0K" is written out for two teams at 5000 silver each, so a changed
  // tunable stops the test here instead of failing as a wrong label. The "40" likewise stands for
  // two teams at 20 gold.
  ASSERT_EQ(2 * G::War_TransTeamSilver, 10000);
  // Both teams stand in 1202.
  push("wararmy", {{31, {{"teamId", Value(11)}, {"armyPlayerId", Value(kPlayer)}, {"cityId", Value(1202)}}},
                   {32, {{"teamId", Value(12)}, {"armyPlayerId", Value(kPlayer)}, {"cityId", Value(1202)}}}});
  const Case cases[] = {
      {"quiet own big city: silver, no confirmation", 201, 0, {}, false, "10.0K"},
      {"attacked own big city: gold, confirmed", 201, 4, {}, true, "40"},
      {"assembly city: free", 1203, 0, 1203, false, "0"},
  };
  for (const Case& c : cases) {
    wire.trace.clear();
    alerts.shown.clear();
    cities({{201, 2, c.attack}, {1203, 2, 0}});
    if (c.assembly)
      assemble(*c.assembly, war::serverNow() + 600);
    else
      assemble(0, 0);
    war::UIWarDispatchArmy& d = open(c.city);
    EXPECT_EQ(text(bound(d, "lbTransCostVal")), c.price) << c.what << text(bound(*d.rows[0], "lbGrayDesc"));
    d.onTrans();
    EXPECT_EQ(alerts.shown.size(), c.confirm ? 1u : 0u) << c.what;
    if (c.confirm) {
      // Nothing may go out before the player answers; the yes pressed below is what sends the
      // request.
      EXPECT_TRUE(wire.sent(native::MSG_TAG::War_TransArmy).empty()) << c.what;
      EXPECT_EQ(alerts.shown[0].title, "瞬 移");
      EXPECT_NE(alerts.shown[0].text.find(core::formatNumber(gold)), std::string::npos);
      alerts.shown[0].press(true);
    }
    // The request has the same form for silver, gold and free teleports: it names the city and the
    // teams but not the price.
    EXPECT_EQ(wire.sent(native::MSG_TAG::War_TransArmy),
              (std::vector<std::string>{std::to_string(native::MSG_TAG::War_TransArmy) + "[501," +
                                        core::formatNumber(c.city) + ",2,11,12]"}))
        << c.what;
    // The server's yes closes the dialog; held here so it can be asked.
    const core::Ref<engine::Node> kept(&d);
    reply(native::MSG_TAG::War_TransArmy, "");
    frames(30);
    EXPECT_EQ(d.getParent(), nullptr) << c.what;
  }
}

// No record is pushed when the assembly runs out, so the dialog has to notice the passing of the
// end time by itself and swap the teleport for the march.
TEST_F(DispatchDialog, AssemblyEndWhileOpenRefreshesTheRow) {
  assemble(1202, war::serverNow() + 5);
  war::UIWarDispatchArmy& d = open(1202);
  EXPECT_EQ(shownRow(d), "btClose btAutoAdd ndTrans");
  now += 6;
  frames(6 * 60 + 30);
  EXPECT_EQ(shownRow(d), "btClose btAutoAdd ndDispatch");
}

// Team 13 cannot be chosen, so two taps empty the choice. The handlers are called directly, past
// the grey buttons, which shows that they refuse an empty choice themselves.
TEST_F(DispatchDialog, NothingChosenSendsNothing) {
  war::UIWarDispatchArmy& d = open(201);
  d.rows[0]->onTouch();
  d.rows[1]->onTouch();
  d.refresh();
  EXPECT_TRUE(isGrey(bound(d, "btDispatch")));
  EXPECT_TRUE(isGrey(bound(d, "btTrans")));
  d.onDispatch();
  d.onTrans();
  EXPECT_TRUE(wire.sent(native::MSG_TAG::War_MoveArmy).empty());
  EXPECT_TRUE(wire.sent(native::MSG_TAG::War_TransArmy).empty());
}

TEST_F(DispatchDialog, TruceStopsAMarchOnAnEnemyBigCityOnly) {
  // 22:00 to 02:00 each night; 23:00 server time.
  const double t = war::serverNow();
  // Midnight of the server's day plus 23 * 3600 = 82800 s is 23:00, an hour into the truce.
  wire.serverClockAt(static_cast<std::int64_t>(war::midnightOf(t) + 23 * 3600));
  frames(1);
  cities({{201, 3, 0}, {1202, 2, 0}});
  for (double city : {201.0, 1202.0}) {
    wire.trace.clear();
    toasts.shown.clear();
    war::UIWarDispatchArmy& d = open(city);
    // Rows may be grey for a road; choose by hand.
    for (const Value& e : d.teamAry) e.asTable().set("sel", Value(true));
    d.onDispatch();
    const bool refused = city == 201;
    // Compared for equality, so the same two lines demand the toast and no request for 201, and no
    // such toast but a request for 1202.
    EXPECT_EQ(!toasts.shown.empty() && toasts.shown.back().first == "休战期禁止出征", refused) << city;
    EXPECT_EQ(wire.sent(native::MSG_TAG::War_MoveArmy).empty(), refused) << city;
    if (!refused) reply(native::MSG_TAG::War_MoveArmy, "");
    d.close();
    frames(1);
  }
}

TEST_F(DispatchDialog, AutoFillWithEveryTeamInACityBattleOnlyToasts) {
  push("wararmy", {{31, {{"teamId", Value(11)}, {"armyPlayerId", Value(kPlayer)}, {"status", Value(-1)}}},
                   {32, {{"teamId", Value(12)}, {"armyPlayerId", Value(kPlayer)}, {"status", Value(-1)}}},
                   {33, {{"teamId", Value(13)}, {"armyPlayerId", Value(kPlayer)}, {"status", Value(-2)}}}});
  war::UIWarDispatchArmy& d = open(1202);
  // Drops whatever the opening put on the wire, so the loop at the end judges the auto-fill alone.
  wire.trace.clear();
  d.onAutoAdd();
  ASSERT_FALSE(toasts.shown.empty());
  EXPECT_EQ(toasts.shown.back().first, "部分部队正在城战中，无法补兵");
  for (const std::string& t : wire.trace) EXPECT_EQ(t.rfind("sent", 0), std::string::npos) << t;
}

// City 1204 is not among those SetUp pushes. Creation still hands back a view object, but one that
// is not opened, has no parent and is hidden; a caller that adds it to the scene regardless sees
// it remove itself within two frames.
TEST_F(DispatchDialog, NoWarcityRecordOpensNothing) {
  const Value args[] = {Value(core::Ref<core::HostObject>(scene_)), Value(1204), Value(2)};
  core::Ref<app::ViewBase> v = app_->createView(war::UIWarDispatchTeam::kViewName, core::Args(args, 3));
  auto* d = dynamic_cast<war::UIWarDispatchArmy*>(v.get());
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(d->opened);
  EXPECT_EQ(d->getParent(), nullptr);
  // Put on the scene as the scene views do, it shows nothing and goes.
  EXPECT_FALSE(d->isVisible());
  scene_->addChild(v);
  frames(2);
  EXPECT_EQ(d->getParent(), nullptr);
}

}  // namespace

namespace {

// The same fixture with the art loaded, which the row widths and the drawn picture need.
class DispatchPicture : public DispatchDialog {
 protected:
  bool withArt() const override { return true; }
};

TEST_F(DispatchPicture, GreyChosenAndMarchingRowsWithTheTeleportGroup) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  // 11 at home (chosen), 12 marching from 1202 to 1203, 13 without soldiers,
  // 14 standing in the quiet target.
  push("team", {{11, {{"pos", Value(1)}, {"heroId", Value(7)}}},
                {12, {{"pos", Value(2)}, {"heroId", Value(7)}}},
                {13, {{"pos", Value(3)}, {"heroId", Value(7)}}},
                {14, {{"pos", Value(4)}, {"heroId", Value(7)}}}});
  push("wararmy", {{32,
                    {{"teamId", Value(12)},
                     {"armyPlayerId", Value(kPlayer)},
                     {"cityId", Value(1203)},
                     {"pathKey", Value(static_cast<double>(campaignmap::BuildPathKey(1202, 1203)))},
                     {"moveEndTime", Value(war::serverNow() + 20)}}},
                   {34, {{"teamId", Value(14)}, {"armyPlayerId", Value(kPlayer)}, {"cityId", Value(201)}}}});
  push("teamsoldier", {{21, stack(11, 50)}, {22, stack(12, 60)}, {23, stack(12, 60, 2)}, {24, stack(14, 30)}});
  frames(1);
  war::UIWarDispatchArmy& d = open(201);
  frames(10);
  // The rows stand one width apart, centred.
  ASSERT_EQ(d.rows.size(), 4u);
  const float w = d.rows[0]->getResourceNode()->getBoundingBox().size.width;
  // With a width of zero the spacing check below would expect every row at the same spot and prove
  // nothing.
  EXPECT_GT(w, 0);
  // Four rows stand at -1.5, -0.5, 0.5 and 1.5 widths, so the group is centred on zero.
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_FLOAT_EQ(d.rows[i]->getPosition().x, -1.5f * w + static_cast<float>(i) * w);
  EXPECT_TRUE(chosen(d, 0));
  EXPECT_FALSE(chosen(d, 1));
  EXPECT_EQ(text(bound(*d.rows[3], "lbGrayDesc")), "队伍已在本城");
  const engine::render::Image shot = testsupport::shootPicture(made, "dispatch_rows.png");
  for (auto* row : d.rows) EXPECT_TRUE(testsupport::drawnOver(shot, *row));
}

}  // namespace
