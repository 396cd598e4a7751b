// What a city battle's end shows: the result page over the player's
// records and the reward tiers, and the contribution ranking's rows.

#include "app/models/citybattle/outcome.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/player_records_test.hpp"
#include "tests/support/playerdata_rows.hpp"

namespace citybattle {
namespace {

using Drops = std::vector<drop::Drop>;

// Tiers giving item 100 + rank (type 4) and 10 x rank gold (type 1); merged
// lists hold one sum per (type, param) in the order first met.
Tiers tiers(int n) {
  Tiers out;
  // Tier 2, for instance, holds one item 102 and 20 gold. The item differs by rank and the gold
  // grows with it, so a wrongly chosen tier shows in both.
  for (int r = 1; r <= n; ++r) out.emplace_back(Drops{{4, 100.0 + r, 1}, {1, 1, 10.0 * r}});
  return out;
}

TEST(CityBattleResult, ThePageFollowsTakingPartTheWinnerAndTheRank) {
  // Gold of 5 comes first and item 7 second. Merging a tier must keep this order, add to the gold
  // in place and append the new item behind.
  const Drops temp{{1, 1, 5}, {4, 7, 1}};
  struct Case {
    const char* name;
    ResultFacts facts;
    ResultPage page;
  };
  // Fills in what the cases share and leaves the deciding values as arguments. The total tiers
  // hold items 900 and 901, which no city tier has, so the capital case shows which table was
  // read.
  const auto facts = [&](double winner, double own, bool big, bool joined, std::optional<int> rank,
                         bool capital = false) {
    ResultFacts f;
    f.winner = winner;
    f.ownCountry = own;
    f.bigCity = big;
    f.joined = joined;
    f.ownRank = rank;
    f.capital = capital;
    f.winTimes = 3;
    f.tempDrops = temp;
    f.cityTiers = tiers(3);
    f.totalTiers = Tiers{Drops{{4, 900, 1}}, Drops{{4, 901, 1}}};
    return f;
  };
  const auto page = [](bool join, bool rankCase, std::string text, bool centred, bool notice, Drops rewards) {
    return ResultPage{join, rankCase, std::move(text), centred, notice, std::move(rewards)};
  };
  // The rank case needs taking part, a big city and a winner equal to the player's own country,
  // and that country must not be 0: two zeros are equal but mean nobody. Rank 2 merges 5 + 20 = 25
  // gold and item 102; unranked takes the last tier, 5 + 30 = 35 gold and item 103. Rank 7 is
  // beyond the three tiers and adds nothing.
  const std::vector<Case> cases = {
      {"not taken part, own country holds the city", facts(2, 2, true, false, std::nullopt),
       page(false, false, "", true, true, {})},
      {"not taken part, another holds it", facts(3, 2, true, false, 1), page(false, false, "", true, false, {})},
      {"taken part, big city another country holds", facts(3, 2, true, true, 1),
       page(true, false, "", true, false, temp)},
      {"taken part, small city won", facts(2, 2, false, true, 1), page(true, false, "", true, false, temp)},
      {"ranked second in a big city won: its tier merged", facts(2, 2, true, true, 2),
       page(true, true, "第2", false, false, {{1, 1, 25}, {4, 7, 1}, {4, 102, 1}})},
      {"unranked: the last tier", facts(2, 2, true, true, std::nullopt),
       page(true, true, "未上榜", false, false, {{1, 1, 35}, {4, 7, 1}, {4, 103, 1}})},
      {"ranked beyond the table: no tier", facts(2, 2, true, true, 7), page(true, true, "第7", false, false, temp)},
      {"capital battle: the total tiers", facts(2, 2, true, true, 2, true),
       page(true, true, "第2", false, false, {{1, 1, 5}, {4, 7, 1}, {4, 901, 1}})},
      {"no country of one's own in a city nobody holds", facts(0, 0, true, true, 1),
       page(true, false, "", true, false, temp)},
      {"not taken part, no country, nobody holds it", facts(0, 0, true, false, std::nullopt),
       page(false, false, "", true, false, {})},
  };
  // Fields are compared one at a time so that a failure names the one that differs.
  for (const Case& c : cases) {
    const ResultPage p = resultPage(c.facts);
    EXPECT_EQ(p.joinPage, c.page.joinPage) << c.name;
    EXPECT_EQ(p.rankCase, c.page.rankCase) << c.name;
    EXPECT_EQ(p.rankText, c.page.rankText) << c.name;
    EXPECT_EQ(p.closeCentred, c.page.closeCentred) << c.name;
    EXPECT_EQ(p.notJoinedNotice, c.page.notJoinedNotice) << c.name;
    EXPECT_EQ(p.rewards, c.page.rewards) << c.name;
  }
}

// An empty optional stands for a tier without drops, an empty vector for no table. Both leave the
// battle's own drops untouched, and neither may stop the rank from being shown.
TEST(CityBattleResult, ATierWithoutDropsOrNoTableMergesNothing) {
  ResultFacts f;
  f.winner = f.ownCountry = 2;
  f.bigCity = f.joined = true;
  f.ownRank = 1;
  f.tempDrops = {{1, 1, 5}};
  f.cityTiers = Tiers{std::nullopt};
  EXPECT_EQ(resultPage(f).rewards, f.tempDrops);
  EXPECT_TRUE(resultPage(f).rankCase) << "rank and button shown all the same";
  f.cityTiers.clear();
  EXPECT_EQ(resultPage(f).rewards, f.tempDrops);
}

TEST(CityBattleTiers, ATableReadsItsTiersByPlaceOrName) {
  const auto list = [](std::vector<core::Value> items) {
    auto t = core::Table::make();
    // Keys start at 1, as tiersOf counts from there.
    for (std::size_t k = 0; k < items.size(); ++k) t->set(core::Value(static_cast<double>(k + 1)), items[k]);
    return core::Value(t);
  };
  const auto named = [](std::vector<std::pair<const char*, core::Value>> fields) {
    auto t = core::Table::make();
    for (auto& [k, v] : fields) t->set(k, v);
    return core::Value(t);
  };
  // The first entry mixes both ways of writing a drop: by position (type, param, amount) and by
  // field name. Both have to read as the same kind of drop.
  auto table = core::Table::make();
  table->set(
      core::Value(1),
      named({{"dropList",
              list({list({core::Value(1), core::Value(1), core::Value(100)}),
                    named({{"type", core::Value(4)}, {"param", core::Value(9)}, {"amount", core::Value(2)}})})}}));
  table->set(core::Value(2), named({{"name", core::Value("x")}}));
  table->set(core::Value(3), named({{"dropList", list({})}}));
  // Index 4 is left out on purpose: reading stops there, so this fifth tier is not reached
  // although its drops are valid.
  table->set(core::Value(5), named({{"dropList", list({list({core::Value(1), core::Value(1), core::Value(1)})})}}));
  const Tiers t = tiersOf(core::Value(table));
  ASSERT_EQ(t.size(), 3U) << "stops at the first missing index";
  EXPECT_EQ(t[0], (Tier{Drops{{1, 1, 100}, {4, 9, 2}}}));
  // A tier without a dropList and one with an empty dropList are kept apart: the first is no
  // value, the second an empty list. Both still take their place, so later tiers keep their rank.
  EXPECT_EQ(t[1], std::nullopt);
  EXPECT_EQ(t[2], (Tier{Drops{}}));
  EXPECT_TRUE(tiersOf(core::Value()).empty());
}

core::Value row(double rank, double player, const char* name, double devote) {
  auto t = core::Table::make();
  t->set("rank", core::Value(rank));
  t->set("warPlayerId", core::Value(player));
  t->set("name", core::Value(name));
  t->set("devote", core::Value(devote));
  return core::Value(t);
}

// Rows are ordered by rank, whatever the order of the records. The player's row comes from the
// devote record only when no ranked row has the player's id; with ranks 1 to 3 held by others it
// follows as a fourth row.
TEST(CityBattleRanking, RowsStandAtTheirRankAndTheOwnRowFollowsWhenUnranked) {
  constexpr double kMe = 77;
  auto devote = core::Table::make();
  // The devote record holds no name and no rank. The row made from it takes its name from the
  // argument passed in and the unranked text for its rank.
  devote->set("warPlayerId", core::Value(kMe));
  devote->set("devote", core::Value(12));
  const core::Value ownDevote(devote);
  // Given as ranks 2, 1, 3, so rows left in record order would fail.
  const std::vector<core::Value> ranked = {row(2, 5, "乙", 50), row(1, 4, "甲", 90), row(3, 6, "丙", 20)};
  struct Case {
    const char* name;
    std::vector<core::Value> ranked;
    core::Value own;
    std::vector<std::string> texts;  // rank text, name, devote, highlighted
  };
  // The first case passes the devote record as well, though the player is already ranked; this is
  // what shows that no second own row is added. The rank of 1.5 in the last case drops its row and
  // leaves the other one in place.
  const std::vector<Case> cases = {
      {"ranked: highlighted at its rank, no extra row",
       {row(2, kMe, "我", 50), row(1, 4, "甲", 90)},
       ownDevote,
       {"1 甲 90 -", "2 我 50 own"}},
      {"taken part, not ranked: one row at the end",
       ranked,
       ownDevote,
       {"1 甲 90 -", "2 乙 50 -", "3 丙 20 -", "未上榜 我自己 12 own"}},
      {"not taken part: the ranked rows only", ranked, core::Value(), {"1 甲 90 -", "2 乙 50 -", "3 丙 20 -"}},
      {"no rows at all", {}, core::Value(), {}},
      {"a rank that is no whole number is left out",
       {row(1.5, 4, "甲", 90), row(1, 5, "乙", 1)},
       core::Value(),
       {"1 乙 1 -"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    // Each row is folded into one string, so the number of rows, their order and their
    // highlighting are checked together.
    for (const RankRow& r : rankingRows(c.ranked, c.own, "我自己", kMe))
      got.push_back(r.rankText + " " + r.name + " " + std::to_string(static_cast<int>(r.devote)) + " " +
                    (r.own ? "own" : "-"));
    EXPECT_EQ(got, c.texts) << c.name;
  }
}

// Here a rank beyond the table takes the last tier: rank 9 of three gives item 103. The result
// page differs, as rank 7 gets no tier there, so the two lookups must not be merged.
TEST(CityBattleRanking, TiersColoursAndTableLabels) {
  const Tiers t = tiers(3);
  struct Case {
    const char* name;
    RankRow row;
    std::optional<double> item;  // the tier's item param, none for no tier
  };
  const std::vector<Case> cases = {
      {"rank 1", RankRow{1, "1", "", 0, 0, false}, 101},
      {"rank 3, the last", RankRow{3, "3", "", 0, 0, false}, 103},
      {"rank beyond the table: the last", RankRow{9, "9", "", 0, 0, false}, 103},
      {"own row: the last", RankRow{std::nullopt, kUnranked, "", 0, 0, true}, 103},
  };
  for (const Case& c : cases) {
    const Tier* tier = rowTier(t, c.row);
    // Two things are checked: the pointer is null when there is no table, and the optional behind
    // it is empty for a tier without drops. Both must hold before the drop is read in the next
    // step.
    ASSERT_TRUE(tier && *tier) << c.name;
    // The item is the first drop of each made-up tier, with 100 + rank as its param, so 103
    // identifies the third tier.
    EXPECT_EQ((**tier)[0].param, *c.item) << c.name;
  }
  EXPECT_EQ(rowTier({}, RankRow{1, "1", "", 0, 0, false}), nullptr) << "no table";

  // The base colour is passed in with each call and returned for a row that is not the player's
  // own. Setting it again each time is what clears the highlight on a reused row.
  const Rgb first{10, 20, 30};
  EXPECT_EQ(rowColour(RankRow{1, "1", "", 0, 0, true}, first), kOwnRowColour);
  EXPECT_EQ(rowColour(RankRow{2, "2", "", 0, 0, false}, first), first) << "a reused row loses the highlight";

  std::vector<std::string> labels;
  // The last label is the number before it with a plus: 11 rows end in \"10+\", and a single row
  // becomes \"0+\". The other labels are their own index.
  for (int i = 1; i <= 11; ++i) labels.push_back(rewardTableLabel(i, 11));
  EXPECT_EQ(labels, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "10+"}));
  EXPECT_EQ(rewardTableLabel(1, 1), "0+");
}

using Fields = std::map<std::string, core::Value>;

// The records one battle's end leaves in the mirror.
class CityBattleEndRecords : public testsupport::PlayerRecordsTest {
 protected:
  static constexpr double kMe = 77;
  static constexpr double kCity = 201;
  static constexpr double kBattle = 5001;

  // The base set-up has to run before the player id is put into the mirror. The readers use that
  // id to find the player's own rows.
  void SetUp() override {
    PlayerRecordsTest::SetUp();
    data().m_nPlayerID = core::Value(kMe);
  }
  // The battle record ties the rows together: cityId leads to the city and joiner rows, and dataId
  // is the battleId in the devote and rank rows.
  core::Value battle() {
    auto t = core::Table::make();
    t->set("cityId", core::Value(kCity));
    t->set("dataId", core::Value(kBattle));
    return core::Value(t);
  }
  void joined() {
    // The row's id 31 is what the drops below refer to by battledevoteId. Changing one of them
    // alone would leave the battle without drops.
    push("battledevote",
         {{31, {{"battleId", core::Value(kBattle)}, {"warPlayerId", core::Value(kMe)}, {"devote", core::Value(12)}}}});
    // Rows 42 and 41 are pushed in reverse to show that reading sorts by id. Row 43 belongs to
    // devote row 99 and must not be counted among this battle's drops.
    push("wartempdrop", {{42,
                          {{"battledevoteId", core::Value(31)},
                           {"droptype", core::Value(4)},
                           {"dropparam", core::Value(7)},
                           {"dropamount", core::Value(2)}}},
                         {41,
                          {{"battledevoteId", core::Value(31)},
                           {"droptype", core::Value(1)},
                           {"dropparam", core::Value(1)},
                           {"dropamount", core::Value(50)}}},
                         {43,
                          {{"battledevoteId", core::Value(99)},
                           {"droptype", core::Value(1)},
                           {"dropparam", core::Value(1)},
                           {"dropamount", core::Value(1)}}}});
  }
};

// Having taken part is read from the devote row alone, so it holds even without a joiner row,
// while both countries read 0 and the wins 0. Row 41 comes before 42, which puts the 50 gold
// first. No third argument means no capital battle.
TEST_F(CityBattleEndRecords, WithoutJoinerOrCityTheCountriesAreNone) {
  joined();
  const ResultFacts f = readResultFacts(data(), battle(), std::nullopt);
  EXPECT_EQ(f.ownCountry, 0);
  EXPECT_EQ(f.winner, 0);
  EXPECT_TRUE(f.joined);
  EXPECT_EQ(f.winTimes, 0) << "no battle joiner row";
  EXPECT_EQ(f.tempDrops, (Drops{{1, 1, 50}, {4, 7, 2}})) << "the battle's own rows, in id order";
  EXPECT_FALSE(f.capital);
}

TEST_F(CityBattleEndRecords, TheFactsOfAWonCapitalBattle) {
  joined();
  // The own country is taken from this row and the winner from the city's row below. Both are 2,
  // which makes the battle one the player's country won.
  push("warjoiner",
       {{1, {{"warPlayerId", core::Value(kMe)}, {"countryId", core::Value(2)}, {"name", core::Value("我")}}}});
  push("warcity", {{kCity, {{"cityId", core::Value(kCity)}, {"countryId", core::Value(2)}}}});
  // Country 3 has its home in this city, so passing 3 to the reader makes it a capital battle.
  // Passing 2 finds no such record and gives a plain city battle.
  push("warcountry", {{3, {{"countryId", core::Value(3)}, {"homeCity", core::Value(kCity)}}}});
  push("warcitybattlejoiner",
       {{8, {{"cityId", core::Value(kCity)}, {"joinPlayerId", core::Value(kMe)}, {"winTimes", core::Value(4)}}}});
  // Two rows hold rank 1, one for country 2 and one for country 3. The second must be filtered out
  // by country, or the ranking would show the enemy among the player's own side.
  push("battledevoterank", {{61,
                             {{"battleId", core::Value(kBattle)},
                              {"countryId", core::Value(2)},
                              {"warPlayerId", core::Value(5)},
                              {"rank", core::Value(1)},
                              {"name", core::Value("甲")},
                              {"devote", core::Value(90)}}},
                            {62,
                             {{"battleId", core::Value(kBattle)},
                              {"countryId", core::Value(2)},
                              {"warPlayerId", core::Value(kMe)},
                              {"rank", core::Value(2)},
                              {"name", core::Value("我")},
                              {"devote", core::Value(12)}}},
                            {63,
                             {{"battleId", core::Value(kBattle)},
                              {"countryId", core::Value(3)},
                              {"warPlayerId", core::Value(9)},
                              {"rank", core::Value(1)},
                              {"name", core::Value("敌")},
                              {"devote", core::Value(99)}}}});
  const ResultFacts f = readResultFacts(data(), battle(), 3.0);
  EXPECT_EQ(f.ownCountry, 2);
  EXPECT_EQ(f.winner, 2);
  EXPECT_EQ(f.winTimes, 4);
  EXPECT_EQ(f.ownRank, std::optional<int>(2));
  EXPECT_TRUE(f.capital);
  EXPECT_FALSE(readResultFacts(data(), battle(), 2.0).capital) << "country 2 has no warcountry record";

  std::vector<std::string> rows;
  // The star marks the player's own row. The player is ranked second, so no unranked row follows
  // although a devote record exists.
  for (const RankRow& r : readRankingRows(data(), kBattle)) rows.push_back(r.rankText + r.name + (r.own ? "*" : ""));
  EXPECT_EQ(rows, (std::vector<std::string>{"1甲", "2我*"})) << "the own country's rows only";
}

}  // namespace
}  // namespace citybattle
