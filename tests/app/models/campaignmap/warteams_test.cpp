// The player's war teams joined with their armies, raids and roadblock
// marches, over a few records of each family.

#include "app/models/campaignmap/warteams.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "app/models/team/logicglobaldef.hpp"
#include "tests/app/models/campaignmap/campaignmap_fixture.hpp"

namespace {

using campaignmaptest::kNoon;
using campaignmaptest::kPlayer;
using core::Value;

constexpr double kOther = 777;

class WarTeamsTest : public campaignmaptest::CampaignMapFixture {
 protected:
  std::vector<campaignmap::WarTeam> rows() { return campaignmap::warTeams(data()); }
  static double id(const core::Ref<core::HostObject>& r) { return r ? app::numberField(r, "dataId") : 0; }
};

TEST_F(WarTeamsTest, JoinsEachTeamWithItsArmyRaidAndRoadblock) {
  // 11 marches two cities on; 12 waits in a raid; 13 marches to a roadblock;
  // 14 has no war army; 15's war army is another player's; 16 is idle.
  push("team", {{11, {{"pos", Value(3)}}},
                {12, {{"pos", Value(1)}}},
                {13, {{"pos", Value(1)}}},
                {14, {{"pos", Value(0)}}},
                {15, {{"pos", Value(0)}}},
                {16, {{"pos", Value(2)}}}});
  push("wararmy", {{21,
                    {{"teamId", Value(11)},
                     {"armyPlayerId", Value(kPlayer)},
                     {"moveEndTime", Value(kNoon + 100)},
                     {"movePath", Value("5,x,6")}}},
                   {22, {{"teamId", Value(12)}, {"armyPlayerId", Value(kPlayer)}}},
                   {23, {{"teamId", Value(13)}, {"armyPlayerId", Value(kPlayer)}}},
                   {25, {{"teamId", Value(15)}, {"armyPlayerId", Value(kOther)}}},
                   {26, {{"teamId", Value(16)}, {"armyPlayerId", Value(kPlayer)}}}});
  push("dsArmy", {{41, {{"armyPlayerId", Value(kPlayer)}}}, {42, {{"armyPlayerId", Value(kPlayer)}}}});
  push("dsArmyteam", {{51, {{"armyId", Value(41)}, {"teamId", Value(12)}}},
                      {52, {{"armyId", Value(42)}, {"teamId", Value(12)}}},
                      {53, {{"armyId", Value(42)}, {"teamId", Value(11)}}}});
  // Only 33 is the player's own raid holding 12 with an army on record:
  // 30 is a guild's, 31 another player's, 32's army is gone; 34 comes later.
  push("raidarmy", {{30, {{"raidPlayerId", Value(kPlayer)}, {"raidPlayerType", Value(1)}, {"dsArmyId", Value(41)}}},
                    {31, {{"raidPlayerId", Value(kOther)}, {"dsArmyId", Value(41)}}},
                    {32, {{"raidPlayerId", Value(kPlayer)}, {"dsArmyId", Value(49)}}},
                    {33, {{"raidPlayerId", Value(kPlayer)}, {"dsArmyId", Value(41)}, {"endTime", Value(kNoon + 50)}}},
                    {34, {{"raidPlayerId", Value(kPlayer)}, {"dsArmyId", Value(42)}, {"endTime", Value(kNoon + 9)}}}});
  push("warpathbreakarmy", {{61, {{"teamId", Value(13)}, {"moveEndTime", Value(kNoon + 70)}}},
                            {62, {{"teamId", Value(14)}, {"moveEndTime", Value(kNoon + 80)}}}});

  struct Want {
    double team, army, raid, pathBreak, busyEnd;
  };
  const double march = kNoon + 100 + 2 * team::LogicGlobalDef::War_ArmyMoveTime;
  // By pos, teams of one pos in record order; 11's march beats its raid.
  const Want want[] = {
      {12, 22, 33, 0, kNoon + 50}, {13, 23, 0, 61, kNoon + 70}, {16, 26, 0, 0, 0}, {11, 21, 34, 0, march}};
  const std::vector<campaignmap::WarTeam> got = rows();
  ASSERT_EQ(got.size(), std::size(want));
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(id(got[i].team), want[i].team) << i;
    EXPECT_EQ(id(got[i].army), want[i].army) << i;
    EXPECT_EQ(id(got[i].raid), want[i].raid) << i;
    EXPECT_EQ(id(got[i].pathBreak), want[i].pathBreak) << i;
    EXPECT_EQ(got[i].busyEnd, want[i].busyEnd) << i;
  }
}

TEST_F(WarTeamsTest, NoTeamsNoRows) {
  EXPECT_TRUE(rows().empty());
  push("wararmy", {{21, {{"teamId", Value(11)}, {"armyPlayerId", Value(kPlayer)}}}});
  EXPECT_TRUE(rows().empty());
}

}  // namespace
