// The castle's defence teams (numbering, busy teams, centring, the wire
// order of a confirmation) and the wall protection dialog (openings left,
// price and added time, the shield's layers, the open button).

#include "app/controls/component/colorutil.hpp"
#include "app/views/raid/uiraidsetdefenceteam.hpp"
#include "app/views/raid/uiwallprotectopen.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/raid/raid_dialogs_fixture.hpp"

namespace raidtest {
namespace {

namespace tag = native::MSG_TAG;
using raidview::UIRaidSetDefenceTeam;
using raidview::UIWallProtectOpen;

// Builds the rows for a castle with its teams and reads the dialog's choice back as plain team
// ids, so that the tests can compare whole line-ups.
class RaidDefence : public RaidDialogs {
 protected:
  // Teams 1..n at pos 1..n, idle; the castle's army 40 holds the given
  // teams at the given positions.
  void castle(int n, const std::vector<std::pair<double, double>>& defenders) {
    for (int i = 1; i <= n; ++i) team(i, i, 0, 10 * i);
    push("raid", {{1, {{"raidPlayerId", Value(kPlayer)}, {"defenceArmyId", Value(40)}}}});
    push("dsArmy", {{40, {}}});
    std::vector<std::pair<double, Fields>> rows;
    // Each defender gets a link row with its own id, such as 4003 for team 3, and its team row is
    // changed from idle to status 3. Defenders are therefore busy in the data too, yet the dialog
    // must not grey them.
    for (const auto& [teamId, pos] : defenders) {
      rows.push_back({4000 + teamId, {{"armyId", Value(40)}, {"teamId", Value(teamId)}, {"pos", Value(pos)}}});
      push("team", {{teamId, {{"pos", Value(teamId)}, {"status", Value(3)}, {"heroId", Value(7)}}}});
    }
    push("dsArmyteam", rows);
    frame();
  }
  // Team id on one of the player's own raids.
  void raiding(double teamId) {
    // Uses the same status 3 as a defender; what differs is the army. Team 4 is tied by row 5004
    // to army 50, which the raidarmy row gives to the player, and not to the castle's army 40.
    push("team", {{teamId, {{"pos", Value(teamId)}, {"status", Value(3)}, {"heroId", Value(7)}}}});
    push("raidarmy", {{60, {{"raidPlayerId", Value(kPlayer)}, {"raidPlayerType", Value(0)}, {"dsArmyId", Value(50)}}}});
    push("dsArmy", {{50, {}}});
    push("dsArmyteam", {{5000 + teamId, {{"armyId", Value(50)}, {"teamId", Value(teamId)}, {"pos", Value(1)}}}});
    frame();
  }
  core::Ref<UIRaidSetDefenceTeam> dialog() { return openView<UIRaidSetDefenceTeam>(UIRaidSetDefenceTeam::kViewName); }
  // Finds the team's index in the dialog's own list, whose order need not follow the ids. An
  // unknown team gives the list's size, which is not a valid index, so callers must ask for a team
  // they have pushed.
  std::size_t indexOf(const UIRaidSetDefenceTeam& d, double teamId) {
    for (std::size_t i = 0; i < d.teamAry().size(); ++i)
      if (d.teamAry()[i].data->member("dataId").numberOr(0) == teamId) return i;
    return d.teamAry().size();
  }
  // The chosen teams' ids by their place.
  std::vector<double> lineUp(const UIRaidSetDefenceTeam& d) {
    // The place comes first in the pair, so sorting orders by place. Teams without a selIndex are
    // not chosen and are left out. With team 3 at the first place and team 1 at the second, the
    // result is {3, 1}.
    std::vector<std::pair<int, double>> out;
    for (const auto& e : d.teamAry())
      if (e.selIndex) out.push_back({*e.selIndex, e.data->member("dataId").numberOr(0)});
    std::sort(out.begin(), out.end());
    std::vector<double> ids;
    for (const auto& [i, id] : out) ids.push_back(id);
    return ids;
  }
  // Ids come in the order of the dialog's list, not sorted, so an expectation with several grey
  // teams would depend on that order.
  std::vector<double> greys(const UIRaidSetDefenceTeam& d) {
    std::vector<double> ids;
    for (const auto& e : d.teamAry())
      if (e.isGray) ids.push_back(e.data->member("dataId").numberOr(0));
    return ids;
  }
};

TEST_F(RaidDefence, ChoicesNumberTheLineUpInTheOrderTheyWereMade) {
  // The taps are toggles applied in turn to the line-up the defenders start with. In "rechosen
  // ranks last" the line-up is {1, 2}; the first tap on 1 leaves {2}, and the second puts 1 at the
  // end, giving {2, 1}.
  const struct {
    const char* name;
    std::vector<std::pair<double, double>> defenders;  // team, position
    std::vector<double> raiding;
    std::vector<double> taps;
    std::vector<double> lineUp, grey;
  } cases[] = {
      {"the current defenders by position", {{3, 1}, {1, 2}}, {}, {}, {3, 1}, {}},
      {"unchoose every defender", {{3, 1}, {1, 2}}, {}, {3, 1}, {}, {}},
      {"a new team comes after the defenders", {{3, 1}, {1, 2}}, {}, {2}, {3, 1, 2}, {}},
      {"removing a defender moves the later ones up", {{3, 1}, {1, 2}, {2, 3}}, {}, {1}, {3, 2}, {}},
      {"taps rank after earlier taps", {}, {}, {4, 2, 1}, {4, 2, 1}, {}},
      {"rechosen ranks last", {{1, 1}, {2, 2}}, {}, {1, 1}, {2, 1}, {}},
      {"own raid grey, defender not", {{2, 1}}, {4}, {}, {2}, {4}},
      {"a busy team tapped counts", {{2, 1}}, {4}, {4, 1}, {2, 4, 1}, {4}},
  };
  for (const auto& c : cases) {
    // The test framework has already run SetUp for the first case, and it will run TearDown after
    // the last. Each case in between needs its own pair, or the rows of the case before would
    // still be there.
    if (&c != &cases[0]) {
      TearDown();
      SetUp();
    }
    castle(4, c.defenders);
    // Has to follow castle(), which writes teams 1..n as idle.
    for (double t : c.raiding) raiding(t);
    auto d = dialog();
    ASSERT_TRUE(d) << c.name;
    // The index is looked up again before each tap, so the test does not depend on the list
    // keeping its order after a toggle.
    for (double t : c.taps) d->toggle(indexOf(*d, t));
    frames(2);
    EXPECT_EQ(lineUp(*d), c.lineUp) << c.name;
    EXPECT_EQ(greys(*d), c.grey) << c.name;
  }
}

TEST_F(RaidDefence, ACellShowsItsPlaceAfterTheTurretsAndABusyOneOnlyItsMark) {
  // Team 2 defends at place 1, team 3 is away on a raid and team 1 is idle, so the three cells
  // show the three states a cell can have in this test.
  castle(3, {{2, 1}});
  raiding(3);
  auto d = dialog();
  d->toggle(indexOf(*d, 3));
  // Half a minute is not needed: thirty frames are enough for the marker's slide to end, which the
  // check for y = 0 relies on.
  frames(30);
  std::vector<engine::Node*> cells;
  // Walks the whole tree under the list and collects the nodes that bind a place label. The node
  // named team_select_city passes the same test but is not counted as a cell. The function calls
  // itself, so it needs a named std::function captured by reference.
  std::function<void(engine::Node&)> walk = [&](engine::Node& n) {
    if (app::nodebits::bound(n, "lbLocate") && n.getName() != "team_select_city") cells.push_back(&n);
    for (auto& c : n.getChildren()) walk(*c);
  };
  walk(*at(*d, "lyTeamList"));
  // Sorted by position on the screen, because the order of nodes in the tree need not be the order
  // the player sees. From left to right the cells are then teams 1, 2 and 3.
  std::sort(cells.begin(), cells.end(), [](auto* a, auto* b) {
    return a->convertToWorldSpace({0, 0}).x < b->convertToWorldSpace({0, 0}).x;
  });
  ASSERT_EQ(cells.size(), 3u);
  // Team 2 holds the first place of the line-up but reads as fourth, since the turrets take up
  // three places ahead of it.
  EXPECT_EQ(textOf(at(*cells[1], "lbLocate")), "第4位");
  EXPECT_NEAR(at(*cells[1], "ndSel")->getPosition().y, 0, 0.01) << "slid up";
  EXPECT_LT(at(*cells[0], "ndSel")->getPosition().y, 0) << "not chosen";
  EXPECT_TRUE(shown(*cells[2], "imgBusy"));
  EXPECT_LT(at(*cells[2], "ndSel")->getPosition().y, 0) << "busy: no marker";
  EXPECT_FALSE(shown(*cells[1], "imgBusy"));
  // A real tap on a cell toggles it.
  testsupport::tapMiddle(*at(*cells[0], "ndRoot"));
  // Team 3 was toggled first and still holds its place although its cell shows no marker, so team
  // 1 comes in behind it.
  EXPECT_EQ(lineUp(*d), (std::vector<double>{2, 3, 1}));
}

TEST_F(RaidDefence, AShortListStandsCentred) {
  // The list is centred as if it had room for three teams, and each one short of that moves it by
  // 165: one team gives 2 * 165 = 330, two give 165. With four teams the shift stays 0 and does
  // not turn negative.
  const struct {
    int teams;
    float shift;
  } cases[] = {{1, 330}, {2, 165}, {3, 0}, {4, 0}};
  for (const auto& c : cases) {
    if (&c != &cases[0]) {
      TearDown();
      SetUp();
    }
    castle(c.teams, {});
    const float layoutX = 25;  // in the dialog's content
    auto d = dialog();
    EXPECT_FLOAT_EQ(at(*d, "lyTeamList")->getPosition().x, layoutX + c.shift) << c.teams;
  }
}

// In each message the last two numbers are the place and the team, and team 0 empties the place.
// The line-up is 3, 1, 2 after the toggle. The clears and the first place go out together, while
// each later place waits for a reply.
TEST_F(RaidDefence, ConfirmClearsTheOldPlacesThenSetsEachAfterThePreviousReply) {
  castle(3, {{3, 1}, {1, 2}});
  auto d = dialog();
  d->toggle(indexOf(*d, 2));
  wire.trace.clear();
  testsupport::tapMiddle(*at(*d, "btSure"));
  EXPECT_TRUE(d->beforeClose());
  // Place 2 is cleared before place 1 because the clears follow the order of the team list, not of
  // the places: team 1 stood at 2 and team 3 at 1.
  EXPECT_EQ(sentAll(), (std::vector<std::string>{"1020[501,2,0]", "1020[501,1,0]", "1020[501,1,3]"}));
  wire.serverSends(tag::Raid_SetDefenceTeam, "");
  frames(1);
  EXPECT_EQ(sentAll().back(), "1020[501,2,1]");
  // A refusal ends the chain: three messages from the tap and one after the first reply make four,
  // and the dialog stays open so that the player can try again.
  wire.serverSends(tag::Raid_SetDefenceTeam, "防守位置已满");
  frames(1);
  EXPECT_EQ(toastLast(), "防守位置已满");
  EXPECT_EQ(sentAll().size(), 4u) << "the third place is not sent";
  EXPECT_TRUE(open(*d));

  wire.trace.clear();
  testsupport::tapMiddle(*at(*d, "btSure"));
  // No new team rows have arrived, so the dialog still knows the same old places and the clears
  // are the same as before.
  EXPECT_EQ(sentAll(), (std::vector<std::string>{"1020[501,2,0]", "1020[501,1,0]", "1020[501,1,3]"}))
      << "a second confirmation starts again from the clears";
  // The first reply brings team 1 to place 2, the second brings team 2 to place 3, and the third
  // has nothing left to send, so the dialog closes.
  wire.serverSends(tag::Raid_SetDefenceTeam, "");
  frames(1);
  wire.serverSends(tag::Raid_SetDefenceTeam, "");
  frames(1);
  wire.serverSends(tag::Raid_SetDefenceTeam, "");
  frames(2);
  EXPECT_EQ(sentAll().back(), "1020[501,3,2]");
  EXPECT_FALSE(open(*d));
}

// With an empty line-up there is no place to set and so no reply to wait for: the dialog closes
// within the tap, right after the clears.
TEST_F(RaidDefence, ConfirmingWithNoneChosenClearsAndCloses) {
  castle(2, {{1, 1}, {2, 2}});
  auto d = dialog();
  // Toggles by index, which is enough here: both teams are defenders, so either order leaves none
  // chosen.
  d->toggle(0);
  d->toggle(1);
  wire.trace.clear();
  testsupport::tapMiddle(*at(*d, "btSure"));
  EXPECT_EQ(sentAll(), (std::vector<std::string>{"1020[501,1,0]", "1020[501,2,0]"}));
  EXPECT_FALSE(open(*d));
}

// ---- wall protection ----

class RaidWall : public RaidDialogs {
 protected:
  void table(const std::string& text) { file("config/home/wallprotect", text); }
  void wallLevel(double level) {
    push("homebuilding", {{121, {{"tmplId", Value(121)}, {"level", Value(level)}}}});
    frame();
  }
  // Pushes the player's row with both amounts, so leaving out wood sets it to 0. In the cost
  // entries below, param 1 is paid in gold and param 3 in wood.
  void gold(double n, double wood = 0) {
    push("player",
         {{kPlayer, {{"playerId", Value(kPlayer)}, {"level", Value(23)}, {"gold", Value(n)}, {"wood", Value(wood)}}}});
    frame();
  }
  core::Ref<UIWallProtectOpen> dialog() { return openView<UIWallProtectOpen>(UIWallProtectOpen::kViewName); }
  // The key is the number of openings already made today. Entry 0 has no cost and is free, and
  // entries 2 and 3 have no protectTime, so the added time must come from elsewhere.
  static constexpr const char* kFour =
      "{[0] = {protectTime = 7200}, [1] = {cost = {{type = 1, param = 1, value = 50}}, protectTime = 100000},"
      " [2] = {cost = {{type = 1, param = 1, value = 100}}}, [3] = {cost = {{type = 1, param = 1, value = 9000}}}}";
};

TEST(RaidWallCount, OpeningsLeftNeverFallBelowZero) {
  auto t = core::Table::make();
  // The keys start at 0, so these are four entries. The count must include entry 0, which a count
  // starting at 1 would miss.
  for (int i = 0; i <= 3; ++i) t->set(double(i), Value(core::Table::make()));
  const Value four(t);
  EXPECT_EQ(raidview::openingsLeft(four, 0), 4);
  EXPECT_EQ(raidview::openingsLeft(four, 2), 2);
  EXPECT_EQ(raidview::openingsLeft(four, 4), 0);
  EXPECT_EQ(raidview::openingsLeft(four, 9), 0);
  EXPECT_EQ(raidview::openingsLeft(Value(core::Table::make()), 0), 0);
  EXPECT_EQ(raidview::openingsLeft(Value(), 0), 0);
}

TEST_F(RaidWall, TodaysEntryGivesThePriceTheAddedTimeAndTheOpeningsLeft) {
  // The count picks the entry: two used today means entry 2 at 100 gold. An entry with protectTime
  // shows that time, so 100000 s is 27:46:40; one without it depends on the wall, giving an hour
  // at level 2 and zero with no row. Past the last entry neither cost layer shows and the button
  // is grey.
  const struct {
    const char* name;
    double used, refreshAgo, wall, gold;
    const char* left;
    const char* price;
    const char* added;
    bool paid, free, grey;
  } cases[] = {
      {"no opening yet: free", 0, 0, 0, 1000, "今日剩余开启次数：4", "0", "02:00:00", false, true, false},
      {"two made today: entry 2", 2, 0, 2, 1000, "今日剩余开启次数：2", "100", "01:00:00", true, false, false},
      {"a count of an earlier day is 0", 3, 86400, 0, 1000, "今日剩余开启次数：4", "0", "02:00:00", false, true, false},
      {"hours are not wrapped", 1, 0, 0, 1000, "今日剩余开启次数：3", "50", "27:46:40", true, false, false},
      {"no wall row: 0", 2, 0, 0, 1000, "今日剩余开启次数：2", "100", "00:00:00", true, false, false},
      {"too poor: grey", 3, 0, 0, 1000, "今日剩余开启次数：1", "9000", "00:00:00", true, false, true},
      {"all used: nothing offered", 4, 0, 0, 1000, "今日剩余开启次数：0", "???", "0", false, false, true},
      {"more used than entries", 7, 0, 0, 1000, "今日剩余开启次数：0", "???", "0", false, false, true},
  };
  for (const auto& c : cases) {
    if (&c != &cases[0]) {
      TearDown();
      SetUp();
    }
    table(kFour);
    // A wall of 0 in the table means that no building row is pushed at all, not a row at level 0.
    if (c.wall > 0) wallLevel(c.wall);
    gold(c.gold);
    // A refreshTime 86400 s back lies on the day before whatever the hour, so the stored count of
    // 3 no longer applies and entry 0 is offered again.
    push("raid", {{1,
                   {{"raidPlayerId", Value(kPlayer)},
                    {"wallProtectUseCount", Value(c.used)},
                    {"refreshTime", Value(double(now) - c.refreshAgo)}}}});
    frame();
    auto v = dialog();
    ASSERT_TRUE(v) << c.name;
    EXPECT_EQ(textOf(at(*v, "lbOpenAmt")), c.left) << c.name;
    EXPECT_EQ(textOf(at(*v, "lbCost")), c.price) << c.name;
    EXPECT_EQ(textOf(at(*v, "lbAddProtectTime")), c.added) << c.name;
    EXPECT_EQ(shownNth(*v, "lyCost", 1), c.paid) << c.name;
    EXPECT_EQ(shownNth(*v, "lyCost", 0), c.free) << c.name;
    EXPECT_EQ(v->grey(), c.grey) << c.name;
  }
}

TEST_F(RaidWall, AnAffordableGoldEntryWithAnUnaffordableSecondCostIsGreyAndPromptsForIt) {
  // Here entry 0 has costs, so even the first opening is paid. The label shows the first cost
  // alone, while the grey state takes in both: 1000 gold covers 50, but 10 wood does not cover
  // 500.
  table("{[0] = {cost = {{type = 1, param = 1, value = 50}, {type = 1, param = 3, value = 500}}}}");
  gold(1000, 10);
  auto v = dialog();
  EXPECT_EQ(textOf(at(*v, "lbCost")), "50");
  auto* price = dynamic_cast<engine::ui::Text*>(at(*v, "lbCost"));
  ASSERT_TRUE(price);
  EXPECT_EQ(price->getTextColor().g, 255) << "the gold is affordable";
  EXPECT_TRUE(v->grey());
  EXPECT_EQ(textOf(at(*nth(*v, "lyCost", 1), "lbFreeTime")), "12:00:00") << "to the server's next midnight";
  // A grey button still takes the tap, but it neither sends the request nor closes the dialog.
  testsupport::tapMiddle(*at(*v, "btSure"));
  EXPECT_TRUE(wire.sent(tag::Raid_SetProtect).empty());
  EXPECT_TRUE(open(*v));
}

TEST_F(RaidWall, OpeningSendsAtOnceAndClosesAMissingEntryDoesNothing) {
  table(kFour);
  gold(1000);
  auto v = dialog();
  testsupport::tapMiddle(*at(*v, "btSure"));
  EXPECT_EQ(wire.sent(tag::Raid_SetProtect), std::vector<std::string>{"504[501,1]"});
  EXPECT_FALSE(open(*v)) << "without waiting for the reply";

  TearDown();
  SetUp();
  table(kFour);
  gold(1000);
  // Four openings are used and the entries end at key 3, so there is no entry 4 to open with.
  push("raid",
       {{1,
         {{"raidPlayerId", Value(kPlayer)}, {"wallProtectUseCount", Value(4)}, {"refreshTime", Value(double(now))}}}});
  frame();
  auto none = dialog();
  testsupport::tapMiddle(*at(*none, "btSure"));
  EXPECT_TRUE(wire.sent(tag::Raid_SetProtect).empty());
  EXPECT_TRUE(open(*none));
}

TEST_F(RaidWall, TheShieldsCountDownCrossingZeroFlipsTheLayers) {
  table(kFour);
  // The stored time is the moment the protection ends, not its length: it runs out two seconds
  // from now.
  push("raid", {{1, {{"raidPlayerId", Value(kPlayer)}, {"wallProtectTime", Value(double(now + 2))}}}});
  frame();
  auto v = dialog();
  EXPECT_TRUE(shownNth(*v, "lyProtect", 1));
  EXPECT_FALSE(shownNth(*v, "lyProtect", 0));
  advance(1);
  EXPECT_EQ(textOf(at(*nth(*v, "lyProtect", 1), "lbProtectTime")), "00:00:01");
  // Goes from one second left to one second past the end, so the clock is not read at exactly 0.
  // The layers must change on any value that is no longer positive, not just on 0 itself.
  advance(2);
  EXPECT_FALSE(shownNth(*v, "lyProtect", 1));
  EXPECT_TRUE(shownNth(*v, "lyProtect", 0));
  advance(2);
  EXPECT_TRUE(shownNth(*v, "lyProtect", 0)) << "still following after 0";

  TearDown();
  SetUp();
  auto off = dialog();
  EXPECT_TRUE(shownNth(*off, "lyProtect", 0)) << "no raid record: off";
}

}  // namespace
}  // namespace raidtest
