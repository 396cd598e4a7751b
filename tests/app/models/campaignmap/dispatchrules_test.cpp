// The army dispatch's rules: a row's availability and reason in rule
// order, its default choice and march time, the teleport offer, the bottom
// row's places and the truce refusal of a march.

#include "app/models/campaignmap/dispatchrules.hpp"

#include <gtest/gtest.h>

#include "app/models/campaignmap/mapdesc/roadkeys.hpp"
#include "app/models/team/logicglobaldef.hpp"

namespace {

using namespace campaignmap;
using namespace campaignmap::dispatch;
namespace G = team::LogicGlobalDef;

// The found route ends here. It is neither end of kRoad, so a case about the road's own end has to
// move the target to 6.
constexpr double kTarget = 20;
constexpr double kNow = 1000;
// Serves as an army's pathKey and also as the origin expected of a lookup: a row on a road asks
// from the road's key, not from a city.
const double kRoad = static_cast<double>(BuildPathKey(5, 6));  // a road from 5 to 6

// A season running, an idle team with soldiers at home in city 1.
RowFacts free() {
  RowFacts f;
  // The pair {100, 50} counts as a running season, while the cases with {10, 50} are refused at
  // the same kNow.
  f.season = std::pair<double, double>{100, 50};
  f.now = kNow;
  f.fightPower = 300;
  f.target = kTarget;
  // A row without an army is looked up from here, so a case picks the route's outcome by changing
  // this city.
  f.homeCity = 1;
  return f;
}
// Sets nothing but the city. With the road fields left at their defaults, the rules take the army
// as standing.
Army standing(double city) {
  Army a;
  a.cityId = city;
  return a;
}
// The argument `rest` is the comma-separated list of cities after the road's end. Empty means that
// the army stops at 6.
Army onRoad(double city, std::string rest) {
  Army a;
  a.cityId = city;
  a.pathKey = kRoad;
  a.movePath = std::move(rest);
  // Ten seconds of the road are left at kNow, which is the 10 in the march times below.
  a.moveEndTime = kNow + 10;
  return a;
}

// Every lookup from anywhere but city 9 finds the route {7, 20}; city 9
// gets the lost city's text.
CampaignMapMgr::MoveResult route(double from, std::vector<double>* asked) {
  // Noted before the outcome is chosen, so lookups that find no route are counted too.
  if (asked) asked->push_back(from);
  if (from == 9) return {std::nullopt, "非活动时间无法进入"};
  // No route and no text either, which makes the row fall back on its own reason.
  if (from == 8) return {};
  return {CampaignMapMgr::Route{7, kTarget}, ""};
}

TEST(DispatchRowRules, EachRuleAndReasonInOrder) {
  struct Case {
    const char* what;
    std::function<void(RowFacts&)> set;
    bool gray;
    std::string reason;
    // Empty means that the lookup must not run at all, because the row was settled by an earlier
    // rule.
    std::optional<double> askedFrom;  // where the path was looked up from
  };
  const Case cases[] = {
      {"free at home", [](RowFacts&) {}, false, "队伍忙碌中", 1},
      {"before the season",
       [](RowFacts& f) {
         f.season = std::pair<double, double>{10, 50};
       },
       true,
       "休赛期",
       {}},
      {"no wartime record", [](RowFacts& f) { f.season.reset(); }, true, "休赛期", {}},
      {"season beats a busy team",
       [](RowFacts& f) {
         f.season = std::pair<double, double>{10, 50};
         f.teamStatus = G::TEAM_STATUS_RAID;
       },
       true,
       "休赛期",
       {}},
      {"castle defender",
       [](RowFacts& f) {
         f.teamStatus = G::TEAM_STATUS_RAID;
         f.raidDefender = true;
       },
       true,
       "城堡驻防中",
       {}},
      {"raider", [](RowFacts& f) { f.teamStatus = G::TEAM_STATUS_RAID; }, true, "掠夺其他玩家中", {}},
      {"other busy state", [](RowFacts& f) { f.teamStatus = G::TEAM_STATUS_PATHBREAK; }, true, "队伍忙碌中", {}},
      {"busy with its army standing",
       [](RowFacts& f) {
         // Having an army does not excuse a busy team: in this state the row is still refused.
         f.teamStatus = G::TEAM_STATUS_GATHER;
         f.army = standing(3);
       },
       true,
       "队伍忙碌中",
       {}},
      {"status exactly war passes rule 2",
       [](RowFacts& f) {
         f.teamStatus = G::TEAM_STATUS_WAR;
         f.army = standing(3);
       },
       false, "队伍忙碌中", 3},
      {"war with a mask bit does not",
       [](RowFacts& f) {
         // One more bit beside war and the row is busy again, so the status is compared as a whole
         // and not tested for the war bit.
         f.teamStatus = G::TEAM_STATUS_WAR | 0x200;
         f.army = standing(3);
       },
       true,
       "队伍忙碌中",
       {}},
      {"raid state on a road passes rule 2",
       [](RowFacts& f) {
         // The same raid state greys a team without an army. Here the army on its road lets the
         // row through, and the path is asked from the road.
         f.teamStatus = G::TEAM_STATUS_RAID;
         f.army = onRoad(5, "");
       },
       false, "队伍忙碌中", kRoad},
      {"reviving",
       [](RowFacts& f) {
         f.teamStatus = G::TEAM_STATUS_LOCKCHANGE;
         f.army = standing(3);
         // One second left is still reviving. The case below, with deadTime equal to now, is free,
         // so the comparison is strict.
         f.army->deadTime = kNow + 1;
       },
       true,
       "队伍复活中",
       {}},
      {"revive over at this second",
       [](RowFacts& f) {
         f.teamStatus = G::TEAM_STATUS_LOCKCHANGE;
         f.army = standing(3);
         f.army->deadTime = kNow;
       },
       false, "队伍忙碌中", 3},
      {"no soldiers", [](RowFacts& f) { f.fightPower = 0; }, true, "队伍没有士兵", {}},
      {"in a city battle elsewhere",
       [](RowFacts& f) {
         // The army stands in city 3, away from the target, and gets the city battle text. The
         // queued army in the target itself gets another one.
         f.army = standing(3);
         f.army->status = -1;
       },
       true,
       "队伍城市战斗中",
       {}},
      {"queued for the target's battle",
       [](RowFacts& f) {
         f.army = standing(kTarget);
         f.army->isInQueue = 1;
       },
       true,
       "队伍战斗中",
       {}},
      {"in the quiet target", [](RowFacts& f) { f.army = standing(kTarget); }, true, "队伍已在本城", {}},
      {"in the attacked target",
       [](RowFacts& f) {
         f.army = standing(kTarget);
         // The attack turns the refusal of the quiet target around: the row is free, and since the
         // army is already there no path is looked up.
         f.targetAttacked = true;
       },
       false,
       "队伍忙碌中",
       {}},
      {"its own city attacked",
       [](RowFacts& f) {
         f.army = standing(3);
         // This reason does not cut the check short: the path is still looked up once, from city
         // 3.
         f.armyCityAttacked = true;
       },
       true, "所在城市交战中", 3},
      {"its own city attacked and no road",
       [](RowFacts& f) {
         // City 9 has a refusal text of its own, but the attacked city's reason wins over it.
         f.army = standing(9);
         f.armyCityAttacked = true;
       },
       true, "所在城市交战中", 9},
      {"heading for the target by its remaining path",
       [](RowFacts& f) { f.army = onRoad(5, "7,,x," + std::to_string(static_cast<int>(kTarget))); },
       true,
       "部队正在赶往本城",
       {}},
      {"heading for the target at the road's end",
       [](RowFacts& f) {
         // With no cities left to visit, the destination is the road's end, 6, so the target moves
         // there to match.
         f.army = onRoad(5, "");
         f.target = 6;
       },
       true,
       "部队正在赶往本城",
       {}},
      {"only passing through the target",
       [](RowFacts& f) { f.army = onRoad(5, std::to_string(static_cast<int>(kTarget)) + ",30"); }, false, "队伍忙碌中",
       kRoad},
      {"no path, the map's text", [](RowFacts& f) { f.homeCity = 9; }, true, "非活动时间无法进入", 9},
      {"no path, no text", [](RowFacts& f) { f.homeCity = 8; }, true, "无法抵达该城", 8},
      {"no path toward the assembly city",
       [](RowFacts& f) {
         f.homeCity = 8;
         // The lookup from city 8 still runs and finds nothing, but toward the assembly city that
         // does not grey the row.
         f.assembleCity = true;
       },
       false, "队伍忙碌中", 8},
  };
  for (const Case& c : cases) {
    // Starts each case from fresh facts, so a case changes just what its name says.
    RowFacts f = free();
    c.set(f);
    std::vector<double> asked;
    // The lookup is handed in as a callback, which lets the test see whether it ran and from
    // where.
    const RowVerdict v = rowVerdict(f, [&](double from) { return route(from, &asked); });
    EXPECT_EQ(v.gray, c.gray) << c.what;
    // Checked for free rows too: they carry the busy text although they are not grey.
    EXPECT_EQ(v.reason, c.reason) << c.what;
    if (c.askedFrom) {
      // Fatal on purpose, as the next line reads the first entry. It also pins the lookup to a
      // single run.
      ASSERT_EQ(asked.size(), 1u) << c.what;
      EXPECT_EQ(asked[0], *c.askedFrom) << c.what;
    } else {
      EXPECT_TRUE(asked.empty()) << c.what;
    }
  }
}

TEST(DispatchRowRules, FinalDestinationSkipsEntriesThatAreNoCity) {
  EXPECT_EQ(finalDestination(onRoad(5, "")), 6);
  EXPECT_EQ(finalDestination(onRoad(5, "12,15")), 15);
  // The empty entry and "abc" are skipped, so the last real city, 12, is the destination.
  EXPECT_EQ(finalDestination(onRoad(5, "12,,abc")), 12);
  // An entry list without a single city counts as an empty one and falls back to the road's end.
  EXPECT_EQ(finalDestination(onRoad(5, ",")), 6);
}

TEST(DispatchRowRules, DefaultChoiceLeavesGreyRowsAndArmiesOnARoadUnchosen) {
  EXPECT_TRUE(defaultChoice(false, std::nullopt));
  EXPECT_TRUE(defaultChoice(false, standing(3)));
  EXPECT_FALSE(defaultChoice(true, std::nullopt));
  // Not grey, yet unchosen: being on a road is enough by itself.
  EXPECT_FALSE(defaultChoice(false, onRoad(5, "")));
}

TEST(DispatchRowRules, MarchTimesAndWhereTheirCountDownEnds) {
  // Expected times are written in moves, so they follow the constant. It has to be more than 12
  // seconds, or the expected move - 12 further down would fall below zero.
  const double move = G::War_ArmyMoveTime;
  const double roadEnd = kNow + 10;
  struct Case {
    const char* what;
    bool assemble;
    std::optional<Army> army;
    // For an army on the road from 5 to 6 the first city gives the direction: 6 goes on, 5 turns
    // back.
    CampaignMapMgr::Route path;
    double seconds;
    std::optional<double> end;  // none: a fixed time
  };
  Army late = onRoad(5, "");
  // The road ended five seconds ago but the army still counts as being on it.
  late.moveEndTime = kNow - 5;
  // Going on over {6, 7, 8} takes the 10 seconds left plus a move each to 7 and 8. Turning back
  // over {5, 4} takes the move - 10 already spent on the road plus one move to 4, so 2 * move -
  // 10.
  const Case cases[] = {
      {"toward the assembly city", true, onRoad(5, ""), {6, 7}, 0, std::nullopt},
      {"standing, three roads", false, standing(3), {4, 5, 6}, 3 * move, std::nullopt},
      {"at home, one road", false, std::nullopt, {4}, move, std::nullopt},
      {"attacked target, standing in it", false, standing(kTarget), {}, 0, std::nullopt},
      {"on a road going on", false, onRoad(5, ""), {6, 7, 8}, 10 + 2 * move, roadEnd + 2 * move},
      {"on a road going on, its last road", false, onRoad(5, ""), {6}, 10, roadEnd},
      {"on a road turning back", false, onRoad(5, ""), {5, 4}, 2 * move - 10, roadEnd},
      {"going on past the road's end", false, late, {6, 7}, move - 5, kNow - 5 + move},
      {"turning back past the road's end", false, late, {5, 4}, 2 * move, kNow - 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(marchSeconds(c.assemble, c.army, c.path, kNow), c.seconds) << c.what;
    EXPECT_EQ(marchEnd(c.assemble, c.army, c.path), c.end) << c.what;
    // A count down exists exactly where an end time does, so the two functions must agree in each
    // case.
    EXPECT_EQ(marchCountsDown(c.assemble, c.army), c.end.has_value()) << c.what;
  }
  // Going on, the time keeps counting down past the road's end to the
  // path's end, and never below zero; turning back it grows to L moves.
  const struct {
    CampaignMapMgr::Route path;
    // An absolute time. At kNow + 4 six seconds of road are left: going on gives 6 + move, turning
    // back (move - 6) + move. Past the road's end the way back stays at two moves.
    double at, seconds;
  } later[] = {
      {{6, 7}, kNow + 4, 6 + move},    {{6, 7}, roadEnd + 12, move - 12}, {{6, 7}, roadEnd + move, 0},
      {{6, 7}, roadEnd + move + 9, 0}, {{5, 4}, kNow + 4, 2 * move - 6},  {{5, 4}, roadEnd + 3, 2 * move},
  };
  for (const auto& l : later) EXPECT_EQ(marchSeconds(false, onRoad(5, ""), l.path, l.at), l.seconds) << l.at;
}

TEST(DispatchDialogRules, TeleportOffer) {
  struct Case {
    const char* what;
    bool assemble, ownBig, attacked;
    std::size_t n;
    double gold, silver;
    // The expected values stand in the order of the checks below: shown, currency, price,
    // showHolding, gray.
    TransOffer offer;
  };
  const double g = G::War_TransTeamGold, s = G::War_TransTeamSilver;
  // The holdings sit on the edge: exactly 2 * s or 3 * g is enough, one less greys the offer.
  // Plenty of the other currency does not help, and with no team chosen the offer is grey at price
  // 0 despite full purses.
  const Case cases[] = {
      {"enemy or small city", false, false, false, 2, 1e9, 1e9, {}},
      {"assembly city: free, grey untouched", true, false, true, 0, 0, 0, {true, Currency::Silver, 0, false, {}}},
      {"assembly city that is also an own big city", true, true, true, 3, 0, 0, {true, Currency::Silver, 0, false, {}}},
      {"quiet own big city", false, true, false, 2, 0, 2 * s, {true, Currency::Silver, 2 * s, true, false}},
      {"quiet, silver short", false, true, false, 2, 1e9, 2 * s - 1, {true, Currency::Silver, 2 * s, true, true}},
      {"attacked own big city", false, true, true, 3, 3 * g, 0, {true, Currency::Gold, 3 * g, true, false}},
      {"attacked, gold short", false, true, true, 3, 3 * g - 1, 1e9, {true, Currency::Gold, 3 * g, true, true}},
      {"none chosen", false, true, false, 0, 1e9, 1e9, {true, Currency::Silver, 0, true, true}},
  };
  for (const Case& c : cases) {
    const TransOffer o = transOffer(c.assemble, c.ownBig, c.attacked, c.n, c.gold, c.silver);
    EXPECT_EQ(o.shown, c.offer.shown) << c.what;
    EXPECT_EQ(o.currency, c.offer.currency) << c.what;
    EXPECT_EQ(o.price, c.offer.price) << c.what;
    EXPECT_EQ(o.showHolding, c.offer.showHolding) << c.what;
    EXPECT_EQ(o.gray, c.offer.gray) << c.what;
  }
}

TEST(DispatchDialogRules, BottomRowPlacesTheShownControls240Apart) {
  struct Case {
    // A bit mask, lowest bit first: 7 leaves out the fourth control, 0x9 keeps the first and the
    // fourth.
    double style;
    // A control shows when both its bit and its flag are set, so 7 with the third flag off leaves
    // two.
    std::array<bool, 4> visible;
    std::vector<double> xs;  // of the shown controls, in order
  };
  // The shown controls close up and are centred on 0. With n of them the first is at -120 * (n -
  // 1): -360 for four, -240 for three, 0 for one.
  const Case cases[] = {
      {0xff, {true, true, true, true}, {-360, -120, 120, 360}},
      {0xff, {true, true, false, true}, {-240, 0, 240}},
      {7, {true, true, true, true}, {-240, 0, 240}},
      {7, {true, true, false, true}, {-120, 120}},
      {0x9, {true, true, true, true}, {-120, 120}},
      {0x1, {true, true, true, true}, {0}},
      {0, {true, true, true, true}, {}},
  };
  for (const Case& c : cases) {
    std::vector<double> xs;
    for (const BottomPlace& p : bottomRow(c.style, c.visible))
      if (p.shown) xs.push_back(p.x);
    EXPECT_EQ(xs, c.xs) << c.style;
  }
}

TEST(DispatchDialogRules, TruceRefusesOnlyEnemyBigCitiesStrictlyInsideTheWindow) {
  // Runs past midnight, so an hour is inside when it is after 22:00 or before 02:00.
  const G::DailyWindow night{{22, 0, 0}, {2, 0, 0}};
  const G::DailyWindow day{{10, 0, 0}, {12, 0, 0}};
  // Equal ends mean no truce at all, not one that lasts around the clock.
  const G::DailyWindow empty{{10, 0, 0}, {10, 0, 0}};
  // A midnight on whole days. It is passed as the day's start, and a case's seconds are added to
  // it for the present time.
  constexpr double kDay = 86400 * 100;
  struct Case {
    const char* what;
    G::DailyWindow w;
    double at;  // seconds after midnight
    bool info = true, enemy = true, big = true;
    bool refused;
  };
  // Both ends are outside: 10:00:00 and 12:00:00 pass, while 10:00:01 and 11:59:59 are refused.
  // The last three cases each drop one condition at an hour inside the window.
  const Case cases[] = {
      {"inside by day", day, 11 * 3600, true, true, true, true},
      {"start second", day, 10 * 3600, true, true, true, false},
      {"end second", day, 12 * 3600, true, true, true, false},
      {"one after start", day, 10 * 3600 + 1, true, true, true, true},
      {"one before end", day, 12 * 3600 - 1, true, true, true, true},
      {"night, late", night, 23 * 3600, true, true, true, true},
      {"night, early", night, 3600, true, true, true, true},
      {"night, midday", night, 12 * 3600, true, true, true, false},
      {"start equals end", empty, 10 * 3600, true, true, true, false},
      {"start equals end, later", empty, 10 * 3600 + 5, true, true, true, false},
      {"own city", day, 11 * 3600, true, false, true, false},
      {"small city", day, 11 * 3600, true, true, false, false},
      {"no player info", day, 11 * 3600, false, true, true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(truceRefuses(c.info, c.enemy, c.big, kDay + c.at, kDay, c.w), c.refused) << c.what;
}

}  // namespace
