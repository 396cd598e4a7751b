// The season's ranking and reward tables: devote tiers, country places,
// lost-city rewards, the country fight by map and the reward keys.

#include <gtest/gtest.h>

#include "app/controls/common/recordfields.hpp"
#include "tests/app/models/campaignmap/campaignmap_fixture.hpp"

namespace campaignmaptest {
namespace {

// Each test writes small config tables with file(), pushes player records with push(), then asks
// war() for a tier, place or reward row. The order of these steps matters, since one test shows
// that a table read once keeps its war level while a file absent at first is found later. Most
// rows carry a telltale value, such as a dropList equal to the tier's key, so a check can tell
// which row came back.
class RankingTest : public CampaignMapFixture {
 protected:
  // Keeps the rows in the order given, so a test can check sorting as well as selection. A result
  // that is no table gives an empty list.
  std::vector<double> ranks(const core::Value& rows) {
    std::vector<double> out;
    if (rows.isTable())
      for (const core::Value& r : rows.asTable().arrayPart()) out.push_back(app::numberField(r, "rank"));
    return out;
  }
};

TEST_F(RankingTest, ADevoteRankFallsInTheSmallestTierAtOrAboveIt) {
  // War levels the shipped tables have no files for.
  file("config/war/warcampaign", "{{id = 1, mapId = 1, warLevel = 5}, {id = 2, mapId = 1, warLevel = 6}}");
  seasonOne();
  // The file name ends in the war level, 5 in campaign row 1. Rank 7 lies above tier 3, so it
  // takes tier 10; rank 11 takes tier 50.
  file("config/war/wardaydevoterank/5",
       "{[1] = {dropList = {1}}, [2] = {dropList = {2}}, [3] = {dropList = {3}}, [10] = {dropList = {10}},"
       " [50] = {dropList = {50}}, [100] = {dropList = {100}}}");
  struct Case {
    double rank;
    double tier;  // 0: none
  } cases[] = {{7, 10}, {100, 100}, {101, 0}, {1, 1}, {3, 3}, {11, 50}};
  for (const Case& c : cases) {
    const core::Value row = war().GetWarDevoteRankTmpl(2, c.rank);
    if (c.tier == 0) {
      // Rank 101 lies past the last tier, 100, and gets nil, not the last row.
      EXPECT_TRUE(row.isNil()) << c.rank;
      continue;
    }
    ASSERT_TRUE(row.isTable()) << c.rank;
    EXPECT_EQ(row.asTable().get("dropList").asTable().get(1.0), core::Value(c.tier)) << c.rank;
  }
  EXPECT_TRUE(war().GetWarDevoteRankTmpls(3).isNil()) << "only kinds 1 and 2";
  EXPECT_TRUE(war().GetWarDevoteRankTmpl(1, 1).isNil()) << "no season-devote file yet";
  file("config/war/wartotaldevoterank/5", "{{dropList = {7}}}");
  EXPECT_TRUE(war().GetWarDevoteRankTmpl(1, 1).isTable()) << "read again once it exists";
  // The war level of the first read stays.
  push("wartime", {{1, {{"warTmplId", core::Value(2)}}}});
  file("config/war/wardaydevoterank/6", "{[1] = {dropList = {99}}}");
  // Proves that the season has really moved to level 6; without it the next check could pass for
  // no reason.
  ASSERT_EQ(app::numberField(war().GetWarCampaignTmpl(), "warLevel"), 6);
  // The level 6 file has tier 1 alone and would give nil for rank 7, so a 10 can come from the
  // level 5 table and nowhere else.
  EXPECT_EQ(war().GetWarDevoteRankTmpl(2, 7).asTable().get("dropList").asTable().get(1.0), core::Value(10));
}

TEST_F(RankingTest, WithoutASeasonTheSeasonTablesGiveNothing) {
  // With a level 1 file present, the nil below is not owed to that file being absent.
  file("config/war/wardaydevoterank/1", "{[1] = {dropList = {1}}}");
  file("config/war/warcountryfight", "{[1] = {succDrop = {{toRank = 1}}}, [7] = {succDrop = {}}}");
  EXPECT_TRUE(war().GetWarDevoteRankTmpl(2, 1).isNil());
  EXPECT_TRUE(war().GetWarStatusConfig().isNil());
  const core::Value fight = war().GetWarCountryFightTmpl();
  ASSERT_TRUE(fight.isTable()) << "map 1 without a season";
  // Row 1 has one succDrop entry and row 7 has none, so a size of 1 identifies row 1.
  EXPECT_EQ(fight.asTable().get("succDrop").asTable().size(), 1u);
}

TEST_F(RankingTest, CountryPlacesByForceThenRecord) {
  seasonOne();
  push("warcountry", {{1, {{"countryId", core::Value(1)}, {"force", core::Value(500)}}},
                      {2, {{"countryId", core::Value(2)}, {"force", core::Value(900)}}},
                      {3, {{"countryId", core::Value(3)}, {"force", core::Value(500)}}}});
  EXPECT_EQ(war().GetCountryRank(2), 1);
  EXPECT_EQ(war().GetCountryRank(3), 2) << "equal forces: the higher record first";
  EXPECT_EQ(war().GetCountryRank(1), 3);
  // An absent country gets the same place as the leader, so a 1 alone does not prove that it has a
  // record.
  EXPECT_EQ(war().GetCountryRank(9), 1) << "no record";
}

TEST_F(RankingTest, LostCityRewardsWinnersByPlaceWithTheRestLast) {
  file("config/war/warlostcityreward",
       "{{oreLevel = 1, isWin = 1, rank = 0}, {oreLevel = 1, isWin = 1, rank = 3}, {oreLevel = 1, isWin = 0, rank = 1},"
       " {oreLevel = 1, isWin = 1, rank = 1}, {oreLevel = 1, isWin = 1, rank = 2}, {oreLevel = 2, isWin = 1, rank = "
       "5}}");
  // Rank 0 sorts behind 1, 2 and 3 although it is the smallest number. The losing row also has
  // rank 1 and would show as a second 1 if isWin were ignored.
  EXPECT_EQ(ranks(war().GetLostCityReward(1)), (std::vector<double>{1, 2, 3, 0}));
  EXPECT_EQ(ranks(war().GetLostCityReward(2)), (std::vector<double>{5}));
  EXPECT_TRUE(war().GetLostCityReward(3).isNil());
}

TEST_F(RankingTest, StageTargetAndRewardKeys) {
  seasonOne();
  file("config/war/wartargetconfig/1", "{{middleCityId = 500, secdropList = {{1, 1, 500}}}, {middleCityId = 9}}");
  EXPECT_EQ(war().GetWarStatusConfig().asTable().get("middleCityId"), core::Value(500)) << "the first row";
  // Both rows share city level and rank, so isWin alone separates them; the losing one has no
  // dropList.
  file("config/war/warreward",
       "{{cityLv = 2, rank = 1, isWin = 1, dropList = {4}}, {cityLv = 2, rank = 1, isWin = 0}}");
  const core::Value won = war().GetWarRankRewar(core::Value(2), core::Value(1), core::Value(1));
  ASSERT_TRUE(won.isTable());
  EXPECT_EQ(won.asTable().get("dropList").asTable().get(1.0), core::Value(4));
  EXPECT_TRUE(war().GetWarRankRewar(core::Value(2), core::Value(1), core::Value("1")).isTable())
      << "the key joins the texts";
  EXPECT_TRUE(war().GetWarRankRewar(core::Value(3), core::Value(1), core::Value(1)).isNil());
  EXPECT_TRUE(war().GetWarTaskTmpl(5).isNil());
  // This file holds one record, not a list of rows, because the task id is already in its path.
  file("config/war/wartask/5", "{id = 5, name = \"攻占中原\", parama = 1}");
  EXPECT_EQ(war().GetWarTaskTmpl(5).asTable().get("parama"), core::Value(1)) << "read again once it exists";
}

}  // namespace
}  // namespace campaignmaptest
