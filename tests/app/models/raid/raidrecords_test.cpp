// The raid rules over pushed records: the own site, the pairing of a site
// seen from either side, team states, the defence line-up, a raid's carry
// and a player without a "raid" record.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/models/raid/raidrecords.hpp"
#include "tests/support/player_records_test.hpp"

namespace {

using core::Value;

// The player's own id in all these tests; records with another id belong to someone else.
constexpr double kMe = 501;

class RaidRecordsTest : public testsupport::PlayerRecordsTest {
 protected:
  void SetUp() override {
    PlayerRecordsTest::SetUp();
    // Set after the base class has prepared the data, since the rules tell the own side by
    // comparing records with this id.
    data().m_nPlayerID = Value(kMe);
  }
  // Pushes the two records that lead to the home city: the player's info names the country, and
  // the country's record names the city. Without them there is no own site.
  void country(double id, double homeCity) {
    push("dsplayerinfo", {{kMe, {{"infoPlayerId", Value(kMe)}, {"countryId", Value(id)}}}});
    push("warcountry", {{id, {{"countryId", Value(id)}, {"homeCity", Value(homeCity)}}}});
  }
  // Gives the stored record, so a test sees exactly what was pushed.
  core::Ref<core::HostObject> team(double id) { return data().GetPlayerData("team", id); }
};

TEST_F(RaidRecordsTest, TheOwnCastleStandsAboveTheBaseAtTheHomeCity) {
  EXPECT_FALSE(raid::ownSite(data())) << "no country yet";
  country(2, 38);
  // The home city is added to the base: 10000000 + 38.
  EXPECT_EQ(raid::ownSite(data()), 10000038);
  struct Case {
    double site;
    bool own;
  };
  // Any site above the base counts as own, not just the player's castle, and the base itself does
  // not. This check needs no records.
  for (const Case c : {Case{10000038, true}, Case{10000001, true}, Case{10000000, false}, Case{38, false}})
    EXPECT_EQ(raid::isOwnSite(c.site), c.own) << c.site;
}

TEST_F(RaidRecordsTest, APairingIsFoundFromEitherSideWithTheOtherSideAsTarget) {
  push("raidgroup", {{1,
                      {{"playerIdA", Value(kMe)},
                       {"playerSiteA", Value(7)},
                       {"playerIdB", Value(900)},
                       {"playerSiteB", Value(8)},
                       {"playerTypeB", Value(1)},
                       {"playerNameB", Value("robot")}}},
                     {2,
                      {{"playerIdA", Value(600)},
                       {"playerSiteA", Value(9)},
                       {"playerNameA", Value("Ann")},
                       {"playerIdB", Value(kMe)},
                       {"playerSiteB", Value(10)}}},
                     // The player's id as a robot side is someone else.
                     {3, {{"playerIdA", Value(kMe)}, {"playerTypeA", Value(1)}, {"playerSiteA", Value(11)}}},
                     // Found as side A first, even where a record has the player as B too.
                     {4, {{"playerIdA", Value(kMe)}, {"playerSiteA", Value(12)}, {"playerIdB", Value(700)}}},
                     {5, {{"playerIdA", Value(800)}, {"playerIdB", Value(kMe)}, {"playerSiteB", Value(12)}}}});
  struct Case {
    double site;
    double group;  // 0: none
    const char* side;
    double targetId;
  };
  // Only the site on the player's own side finds a pairing, so 8 and 9, the other sides' sites,
  // find none. Site 11 is held by a robot with the same id. Site 12 fits group 4 as side A and
  // group 5 as side B, and A is tried first.
  const Case cases[] = {
      {7, 1, "B", 900}, {10, 2, "A", 600}, {9, 0, "", 0}, {8, 0, "", 0}, {11, 0, "", 0}, {12, 4, "B", 700},
  };
  for (const Case& c : cases) {
    const std::optional<raid::Pairing> p = raid::pairingAt(data(), c.site);
    ASSERT_EQ(p.has_value(), c.group > 0) << c.site;
    // The cases without a pairing end here; the assertion above has already confirmed that there
    // is none.
    if (!p) continue;
    EXPECT_EQ(p->group->member("dataId").numberOr(0), c.group) << c.site;
    EXPECT_EQ(p->side, c.side) << c.site;
    EXPECT_EQ(p->playerId(), c.targetId) << c.site;
  }
  EXPECT_TRUE(raid::pairingAt(data(), 7)->robot());
  // The field name is completed with the target's side: playerNameB for site 7, playerNameA for
  // site 10.
  EXPECT_EQ(raid::pairingAt(data(), 7)->text("playerName"), "robot");
  EXPECT_EQ(raid::pairingAt(data(), 10)->text("playerName"), "Ann");
  // Group 2 has no type for side A, and a missing type means a real player.
  EXPECT_FALSE(raid::pairingAt(data(), 10)->robot());
}

TEST_F(RaidRecordsTest, EveryTeamStateIsToldByTheRecords) {
  // Army 40 is the defence, and 50 below is the player's own raid. Teams are tied to armies only
  // through the dsArmyteam rows.
  push("raid", {{1, {{"raidPlayerId", Value(kMe)}, {"defenceArmyId", Value(40)}}}});
  push("dsArmy", {{40, {}}, {50, {}}, {60, {}}});
  push("raidarmy", {{1, {{"raidPlayerId", Value(kMe)}, {"dsArmyId", Value(50)}}},
                    // Raids against the player, or by a robot of the same id, are not own raids.
                    {2, {{"raidPlayerId", Value(kMe)}, {"raidPlayerType", Value(1)}, {"dsArmyId", Value(60)}}}});
  push("dsArmyteam", {{1, {{"armyId", Value(50)}, {"teamId", Value(2)}}},
                      {2, {{"armyId", Value(40)}, {"teamId", Value(3)}}},
                      {3, {{"armyId", Value(60)}, {"teamId", Value(4)}}}});
  // 0x100 is the lock bit, masked off before the status is judged: team 1 is still idle and team
  // 3, with 3 | 0x100, still defends. Status 3 alone says only that the team is in some army;
  // which one decides between raiding, defending and busy.
  push("team", {{1, {{"status", Value(0x100)}}},  // idle, locked
                {2, {{"status", Value(3)}}},
                {3, {{"status", Value(3 | 0x100)}}},
                {4, {{"status", Value(3)}}},  // in a robot's army only
                {5, {{"status", Value(2)}}},
                {6, {{"status", Value(0.5)}}}});  // no whole status
  using S = raid::TeamState;
  // Busy is the answer for whatever can't be placed: team 4's army is a robot's, team 5 has
  // another status, and team 6's 0.5 must not be cut down to 0 and pass as idle.
  const std::map<double, S> want = {{1, S::Idle}, {2, S::Raiding}, {3, S::Defending},
                                    {4, S::Busy}, {5, S::Busy},    {6, S::Busy}};
  for (const auto& [id, state] : want) EXPECT_EQ(raid::teamState(data(), team(id)), state) << "team " << id;
  // A team without a record is busy too, so callers may pass a null lookup result.
  EXPECT_EQ(raid::teamState(data(), nullptr), S::Busy);
}

TEST_F(RaidRecordsTest, ADefenceArmyCountsOnlyWhenItsRecordIsThere) {
  push("raid", {{1, {{"defenceArmyId", Value(40)}}}});
  EXPECT_FALSE(raid::defenceArmy(data())) << "army record not pushed";
  push("dsArmy", {{40, {}}});
  EXPECT_EQ(raid::defenceArmy(data()), 40);
  // The army record 0 is really pushed here, so the refusal comes from the id and not from a
  // missing record.
  push("raid", {{1, {{"defenceArmyId", Value(0)}}}});
  push("dsArmy", {{0, {}}});
  EXPECT_FALSE(raid::defenceArmy(data())) << "0 is no army";
}

TEST_F(RaidRecordsTest, DefenceTeamsComeByPositionAfterTheTurretsThree) {
  push("dsArmyteam", {{11, {{"armyId", Value(40)}, {"pos", Value(3)}}},
                      {12, {{"armyId", Value(40)}, {"pos", Value(1)}}},
                      {13, {{"armyId", Value(41)}, {"pos", Value(2)}}}});
  // Row 13 belongs to army 41 and is left out. The other two come sorted by pos, so 12 at position
  // 1 precedes 11 at position 3, against the order of their ids.
  const auto teams = raid::defenceTeams(data(), 40);
  ASSERT_EQ(teams.size(), 2u);
  EXPECT_EQ(teams[0]->member("dataId").numberOr(0), 12);
  EXPECT_EQ(teams[1]->member("dataId").numberOr(0), 11);
  // Takes the place in the sorted list, counted from 1, not the stored position. The turrets hold
  // 1 to 3, so the second team is 5 even though its position is 3.
  EXPECT_EQ(raid::defenderNumber(1), 4) << "position 1";
  EXPECT_EQ(raid::defenderNumber(2), 5) << "position 3, the second defence team";
}

TEST_F(RaidRecordsTest, CarryIsAmountTimesTheLevelsCarryAndALevelWithoutOneAddsNothing) {
  push("teamsoldier", {{1, {{"level", Value(1)}, {"amount", Value(100)}}},
                       {2, {{"level", Value(2)}, {"amount", Value(30)}}},
                       {3, {{"level", Value(9)}, {"amount", Value(1000)}}}});
  const std::map<double, double> carry = {{1, 2}, {2, 5}};
  // Returns nil for a level without an entry. The return type is spelled out because the lookup is
  // handed on as a function giving a Value.
  auto lookup = [&](double level) -> Value {
    auto it = carry.find(level);
    return it == carry.end() ? Value() : Value(it->second);
  };
  std::vector<core::Ref<core::HostObject>> stacks = {data().GetPlayerData("teamsoldier", 1),
                                                     data().GetPlayerData("teamsoldier", 2),
                                                     data().GetPlayerData("teamsoldier", 3)};
  // 200 + 150 = 350. The 1000 soldiers of level 9 have no carry and add nothing, rather than
  // spoiling the sum.
  EXPECT_EQ(raid::carryOf(stacks, lookup), 100 * 2 + 30 * 5);
  EXPECT_EQ(raid::carryOf({}, lookup), 0);
}

TEST_F(RaidRecordsTest, WithoutARaidRecordThereIsNoShieldNoArmyAndNoCount) {
  // The caller supplies the rule for what a day is; here days are whole blocks of 86400 seconds.
  auto sameDay = [](double a, double b) { return std::floor(a / 86400) == std::floor(b / 86400); };
  // One hour into day 100, so a refresh 60 seconds earlier falls on the same day.
  const double now = 86400 * 100 + 3600;
  EXPECT_FALSE(raid::raidRecord(data()));
  EXPECT_FALSE(raid::wallProtected(data(), now));
  EXPECT_FALSE(raid::defenceArmy(data()));
  EXPECT_EQ(raid::wallProtectUseCount(data(), now, sameDay), 0);
  push("raid",
       {{1,
         {{"wallProtectTime", Value(now + 1)}, {"refreshTime", Value(now - 60)}, {"wallProtectUseCount", Value(2)}}}});
  EXPECT_TRUE(raid::wallProtected(data(), now));
  // The end is exclusive: protection holds while the time is below wallProtectTime, and at now + 1
  // it is over.
  EXPECT_FALSE(raid::wallProtected(data(), now + 1)) << "ends at its time";
  EXPECT_EQ(raid::wallProtectUseCount(data(), now, sameDay), 2);
  // The stored count stays 2, but a day later it no longer applies and reads as 0.
  EXPECT_EQ(raid::wallProtectUseCount(data(), now + 86400, sameDay), 0) << "refreshed on an earlier day";
}

TEST_F(RaidRecordsTest, TheTargetOfASiteAndWhetherAnyIsOffered) {
  EXPECT_FALSE(raid::hasAnyTarget(data()));
  // Record id and site differ, 5 and 7, so a lookup by id instead of by site would fail here.
  push("raidtarget", {{5, {{"targetPlayerSite", Value(7)}}}});
  EXPECT_TRUE(raid::hasAnyTarget(data()));
  // Asserted, because the next line reads through the result.
  ASSERT_TRUE(raid::targetAt(data(), 7));
  EXPECT_EQ(raid::targetAt(data(), 7)->member("dataId").numberOr(0), 5);
  EXPECT_FALSE(raid::targetAt(data(), 8));
}

}  // namespace
