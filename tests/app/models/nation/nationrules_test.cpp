// The nation panel's rules over the shipped war tables: the first tab, the
// next country level, fiefs with their bonuses and income, the announcement
// right, the country feed, help-all and the chariots.

#include <gtest/gtest.h>

#include "app/controls/common/recordfields.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "tests/app/models/nation/nation_fixture.hpp"

namespace nationtest {
namespace {

using app::numberField;
using app::textField;

class NationRules : public NationFixture {};

// A tab has to be a whole number from 1 to 8. 2.5 isn't rounded and the string "4" isn't
// converted; both fall back to 1, as nil does.
TEST(NationTabs, AnythingButOneToEightIsTheFirstTab) {
  const struct {
    Value arg;
    int tab;
  } cases[] = {{Value(), 1},  {Value(0), 1},   {Value(9), 1},   {Value(8), 8},
               {Value(3), 3}, {Value(2.5), 1}, {Value("4"), 1}, {Value(-1), 1}};
  for (const auto& c : cases) EXPECT_EQ(nation::chosenTab(c.arg), c.tab) << core::toDisplayText(c.arg);
}

TEST_F(NationRules, ChariotsOpenAtTheTitleLevelAndTheToastNamesIt) {
  EXPECT_FALSE(nation::chariotsOpen(app())) << "no war record";
  // joiner writes record 1 each time, so the later joiner(3) replaces this title instead of adding
  // a second war record.
  joiner(2);
  EXPECT_FALSE(nation::chariotsOpen(app()));
  joiner(3);
  EXPECT_TRUE(nation::chariotsOpen(app()));
  EXPECT_EQ(nation::chariotLockText(app()), "需要爵位将军开启");
}

TEST_F(NationRules, WithoutTheTitleOfThatLevelTheToastNamesNone) {
  // The replaced table holds title 1 alone, so no title matches the level at which chariots open.
  // The name between 需要爵位 and 开启 is then left blank.
  file("config/war/wartitle/1", "{[1] = {name = \"士兵\", chariotlvlimit = 1}}");
  EXPECT_EQ(nation::chariotLockText(app()), "需要爵位开启") << "empty, not level 1's name";
}

TEST_F(NationRules, TheEmbassyOpensTheFeed) {
  EXPECT_FALSE(nation::embassyBuilt(app()));
  embassy(1);
  EXPECT_TRUE(nation::embassyBuilt(app()));
}

TEST_F(NationRules, NextLevelConditions) {
  // City 101 is a big level-3 city, 1102 a small level-1 one.
  const struct {
    const char* name;
    double level, force;
    std::vector<double> cities;
    bool top;
    // What the next level asks for: 90 force and a level-2 city to go from 1 to 2, 180 and a
    // level-3 city from 2 to 3. The top row's zeros are never compared.
    double needForce, cityLv;
    bool forceMet, cityMet;
  } cases[] = {
      {"top level", 11, 5000, {101}, true, 0, 0, false, false},
      {"level 1 to 2 with a level-3 big city", 1, 90, {101}, false, 90, 2, true, true},
      {"only small cities count as level 0", 1, 10, {1102}, false, 90, 2, false, false},
      {"no city", 2, 200, {}, false, 180, 3, true, false},
  };
  for (const auto& c : cases) {
    // Dropping all records keeps an earlier row's city from counting: 101 left over from the
    // second row would meet the third row's city condition. The reset takes the season with it, so
    // seasonOne has to run again before the cities are written.
    data().resetData();
    seasonOne();
    std::vector<std::tuple<double, double, double>> rows;
    for (double id : c.cities) rows.emplace_back(id, 1, 0);
    cities(rows);
    const std::optional<nation::NextLevel> next = nation::nextLevel(app(), c.level, c.force, 1);
    // The top level still returns a value, with top set; only a level without a row, such as 12
    // below, returns nothing.
    ASSERT_TRUE(next) << c.name;
    EXPECT_EQ(next->top, c.top) << c.name;
    if (c.top) continue;
    EXPECT_EQ(next->force, c.needForce) << c.name;
    // The bound is inclusive: 90 force against a need of 90 is met, 10 is not.
    EXPECT_EQ(next->forceMet, c.forceMet) << c.name;
    EXPECT_EQ(next->cityLv, c.cityLv) << c.name;
    EXPECT_EQ(next->cityMet, c.cityMet) << c.name;
  }
  EXPECT_FALSE(nation::nextLevel(app(), 12, 0, 1)) << "no row for the level: nothing to show";
}

TEST_F(NationRules, ANextLevelWithoutACityCondition) {
  // The conditions come from the row of the level being reached, here row 2, so its cityLv of 0
  // has to come through as 0.
  file("config/war/countrywork/1",
       "{[1] = {name = \"甲\", force = 0, cityLv = 0}, [2] = {name = \"乙\", force = 5, cityLv = 0}}");
  const auto next = nation::nextLevel(app(), 1, 0, 1);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->cityLv, 0) << "a next level without a city condition";
}

TEST_F(NationRules, FiefsByLevelThenIdWithoutTemplatesLeftOut) {
  // The records are pushed out of order so that the result can't just follow their ids. City 9999
  // has no template and is dropped.
  push("warplyPowerCity", {{1, {{"cityId", Value(101)}}},
                           {2, {{"cityId", Value(1104)}}},
                           {3, {{"cityId", Value(9999)}}},
                           {4, {{"cityId", Value(1102)}}},
                           {5, {{"cityId", Value(1103)}}}});
  std::vector<double> ids;
  for (const nation::Fief& f : nation::fiefs(app())) ids.push_back(f.cityId);
  // Level decides before id: 1104 stands ahead of 1103 because its level is lower, and 101, the
  // smallest id, comes last with level 3. Among equal levels the smaller id goes first.
  EXPECT_EQ(ids, (std::vector<double>{1102, 1104, 1103, 101}));
}

TEST_F(NationRules, RaceBonusesCountAMissingBuildingAsLevelOne) {
  cities({{101, 1, 0}, {1103, 1, 0}});
  push("warplyPowerCity", {{1, {{"cityId", Value(101)}}}, {2, {{"cityId", Value(1103)}}}});
  // 101's shrine at level 3 (a show map); 1103's has no record: level 1
  // (race 1, index 1, 5).
  const double record101 = numberField(
      data().GetPlayerDataOne("warcity", core::Table::map({{Value("cityId"), Value(101)}}).get()), "dataId");
  push("warPrivateBuild", {{1, {{"warcityId", Value(record101)}, {"tmplId", Value(10150)}, {"level", Value(3)}}}});
  const nation::RaceBonus b = nation::raceBonuses(app(), nation::fiefs(app()));
  // Bonuses of all fiefs add up per race and slot: 12 from 101's shrine at level 3 and 5 from
  // 1103's, which counts as level 1. Index 1 of the tables is slot 0 of the array.
  EXPECT_EQ(b.at(1), (std::array<double, 3>{12 + 5, 6, 0}));
  EXPECT_EQ(b.at(2), (std::array<double, 3>{0, 0, 5}));
  EXPECT_EQ(b.at(4), (std::array<double, 3>{0, 4, 0}));
  // A race without a bonus has no entry at all, so at(3) would throw; callers have to check for it
  // or use find.
  EXPECT_EQ(b.count(3), 0u);
}

TEST(NationIncome, BuildingIncomeIsFlooredAndAZeroCycleGivesNothing) {
  // The arguments are the yield per cycle, the cycle in seconds and a bonus in percent: 10 * 3600
  // / 600 = 60 an hour, and 10 % more makes 66.
  EXPECT_EQ(nation::buildingIncome(10, 600, 0), 60);
  EXPECT_EQ(nation::buildingIncome(10, 600, 10), 66);
  EXPECT_EQ(nation::buildingIncome(7, 900, 0), 28);
  EXPECT_EQ(nation::buildingIncome(5, 0, 10), 0) << "no infinite income";
  EXPECT_EQ(nation::buildingIncome(5, -60, 0), 0);
  // Whole yields come out whole, not one low as a double division gives.
  EXPECT_EQ(nation::buildingIncome(1, 21, 75), 300);
  // 7 * 3600 * 170 / (17 * 100) is exactly 2520. Dividing early leaves a fraction that can land
  // just under the whole number, and the floor would then give 2519.
  EXPECT_EQ(nation::buildingIncome(7, 17, 70), 2520);
  // The share is a tenth rounded down: 6.6 becomes 6.
  EXPECT_EQ(nation::lordShare(66), 6);
}

TEST_F(NationRules, HourlyIncomeAddsTheLordShareOnlyInTheLordsCity) {
  push("wartime", {{1, {{"warTmplId", Value(1)}, {"oreLevel", Value(1)}, {"startTime", Value(kNoon - 3600)}}}});
  cities({{101, 1, 0}, {1103, 1, 0}});
  push("warplyPowerCity", {{1, {{"cityId", Value(101)}}}, {2, {{"cityId", Value(1103)}}}});
  // Each city: farms of level 1 (10 per 600 s, +10 % ore bonus: 66 an
  // hour) and a silver mine (5 per 900 s: 20). 101 has two farms.
  const nation::Income plain = nation::hourlyIncome(app(), nation::fiefs(app()), 0);
  // Three farms in the two cities give 198 under key 2, and one mine in each gives 40 under key
  // 13. The last argument 0 matches no city, so no share is added.
  EXPECT_EQ(plain, (nation::Income{{2, 66 * 3}, {13, 20 * 2}}));
  const nation::Income lord = nation::hourlyIncome(app(), nation::fiefs(app()), 101);
  // The share is floored for each building before it is added: two farms give 6 + 6 = 12, while a
  // tenth of their joint 132 would give 13. The mine in 101 adds 2, and 1103 adds nothing.
  EXPECT_EQ(lord, (nation::Income{{2, 66 * 3 + 6 * 2}, {13, 20 * 2 + 2}}));
}

TEST_F(NationRules, TheAnnouncementRightIsTheOfficesBit) {
  EXPECT_FALSE(nation::canEditAnnouncement(app())) << "no office";
  // Each office call rewrites the same record, so the player holds one office at a time.
  office(0);
  EXPECT_FALSE(nation::canEditAnnouncement(app()));
  office(3);
  EXPECT_FALSE(nation::canEditAnnouncement(app())) << "authority 0";
  office(2);
  EXPECT_TRUE(nation::canEditAnnouncement(app())) << "the prime minister";
  office(1);
  EXPECT_TRUE(nation::canEditAnnouncement(app())) << "the king";
  office(77);
  EXPECT_FALSE(nation::canEditAnnouncement(app())) << "no template";
  // The office is still 77 here, which has no template, so the badge is empty; with office 2 it is
  // that id as text.
  EXPECT_EQ(nation::chatBadge(app()), "");
  office(2);
  EXPECT_EQ(nation::chatBadge(app()), "2");
}

// ---- the feed

std::vector<std::string> kinds(const nation::Feed& f) {
  // Makes a feed comparable as text, in its own order: a separator becomes "|", any other entry
  // its tag and record id, such as "countryRed:3". The record sits under each entry's data field.
  std::vector<std::string> out;
  for (const Value& e : f.entries) {
    const Value d = app::recordField(e, "data");
    const std::string tag = textField(d, "tag");
    out.push_back(tag == "time" ? "|" : tag + ":" + core::toDisplayText(app::recordField(d, "dataId")));
  }
  return out;
}

TEST_F(NationRules, SeparatorsGoAboveTheOldestAndAfterGapsOverFiveMinutes) {
  // The times sit right at the limit: 700 - 399 = 301 s gets a separator, 1000 - 700 = 300 s
  // doesn't. The last "|" belongs to the oldest entry and is there whatever the gaps.
  push("countryRed", {{1, {{"countryId", Value(1)}, {"time", Value(t(1000))}}},
                      {2, {{"countryId", Value(1)}, {"time", Value(t(700))}}},
                      {3, {{"countryId", Value(1)}, {"time", Value(t(399))}}}});
  // Newest first: 3 is 301 s after 2, 2 is 300 s after 1.
  EXPECT_EQ(kinds(nation::buildFeed(app(), kNoon, false)),
            (std::vector<std::string>{"countryRed:3", "|", "countryRed:2", "countryRed:1", "|"}));
  EXPECT_EQ(nation::buildFeed(app(), kNoon, false).oldest, t(1000));
  EXPECT_TRUE(nation::buildFeed(app(), kNoon, false).entries.size() == 5);
  // The closing separator needs an entry to belong to, so an empty list stays empty.
  EXPECT_EQ(nation::withSeparators({}).size(), 0u);
}

TEST_F(NationRules, TheFeedKeepsToTheCountryAndToLiveEntries) {
  push("countryRed", {{1, {{"countryId", Value(2)}, {"time", Value(t(10))}}}});
  // t counts backwards from noon, so t(-600) is an end ten minutes ahead and t(1) one that passed
  // a second ago.
  push(
      "countryBuildingHelp",
      {{1,
        {{"countryId", Value(1)},
         {"helpTime", Value(t(50))},
         {"endTime", Value(t(-600))},
         {"helpTotleAmount", Value(2)}}},
       {2,
        {{"countryId", Value(1)}, {"helpTime", Value(t(60))}, {"endTime", Value(t(1))}, {"helpTotleAmount", Value(2)}}},
       {3,
        {{"countryId", Value(1)},
         {"helpTime", Value(t(70))},
         {"endTime", Value(t(-600))},
         {"helpTotleAmount", Value(1)}}},
       {4,
        {{"countryId", Value(2)},
         {"helpTime", Value(t(80))},
         {"endTime", Value(t(-600))},
         {"helpTotleAmount", Value(5)}}}});
  // The one member record fills request 3, whose helpTotleAmount is 1. Request 1 wants two helpers
  // and has none, so it stays open.
  push("countryBuildingHelpmember", {{1, {{"countryBuildingHelpId", Value(3)}, {"helpPlayerId", Value(7)}}}});
  // Loan 2 is one second past the day of 86400 s. Loan 3 is older still but has a lender, so the
  // age limit doesn't drop it.
  push("countryBorrow", {{1, {{"countryId", Value(1)}, {"borrowTime", Value(t(100))}}},
                         {2, {{"countryId", Value(1)}, {"borrowTime", Value(t(86401))}}},
                         {3,
                          {{"countryId", Value(1)},
                           {"borrowTime", Value(t(90000))},
                           {"lendPlayerId", Value(7)},
                           {"lendPlayerName", Value("甲")},
                           {"borrowPlayerName", Value("乙")},
                           {"borrowAmt", Value(500)},
                           {"borrowType", Value(2)},
                           {"lendTime", Value(t(40))}}}});
  const nation::Feed feed = nation::buildFeed(app(), kNoon, false);
  // The expired (2), full (3) and other country's help and red packet stay
  // out; the untaken loan within a day stays, the stale one goes, the taken
  // one is a line at its lending time.
  EXPECT_EQ(kinds(feed), (std::vector<std::string>{"talk:3", "countryBuildingHelp:1", "countryBorrow:1", "|"}));
  const Value line = app::recordField(feed.entries[0], "data");
  EXPECT_EQ(numberField(line, "type"), 0);
  const std::string coin = app().manager<currency::CurrencyManager>()->GetCurrencyName(2);
  EXPECT_EQ(textField(line, "content"), "甲借给了乙500" + coin);
  // The taken loan counts here with its borrowTime, not with the lending time its line is placed
  // at.
  EXPECT_EQ(feed.oldest, t(90000)) << "every record of the country is taken, shown or not";
}

TEST_F(NationRules, OldChatWaitsForTheCompleteFeed) {
  push("countryRed", {{1, {{"countryId", Value(1)}, {"time", Value(t(100))}}}});
  // Types 3 and 0x13 belong in this feed and type 1 doesn't. Message 2 is the one older than the
  // only feed record, at 100 s.
  push("talk", {{1, {{"type", Value(3)}, {"time", Value(t(50))}, {"content", Value("新")}}},
                {2, {{"type", Value(3)}, {"time", Value(t(5000))}, {"content", Value("旧")}}},
                {3, {{"type", Value(1)}, {"time", Value(t(40))}, {"content", Value("世界")}}},
                {4, {{"type", Value(0x13)}, {"time", Value(t(30))}, {"content", Value("国家")}}}});
  EXPECT_EQ(kinds(nation::buildFeed(app(), kNoon, false)),
            (std::vector<std::string>{"talk:4", "talk:1", "countryRed:1", "|"}));
  // With the flag set the older message joins at the end. It lies 4900 s behind the red packet, so
  // a separator falls between them and another closes the list.
  EXPECT_EQ(kinds(nation::buildFeed(app(), kNoon, true)),
            (std::vector<std::string>{"talk:4", "talk:1", "countryRed:1", "|", "talk:2", "|"}));
  data().resetData();
  seasonOne();
  EXPECT_TRUE(nation::buildFeed(app(), kNoon, false).entries.empty());
  EXPECT_EQ(nation::buildFeed(app(), kNoon, false).oldest, 0) << "an empty feed asks from 0";
}

TEST_F(NationRules, HelpAllCountsEveryCountryAndTheOwnRequest) {
  EXPECT_FALSE(nation::canHelpAll(app(), kNoon));
  // The player is in country 1 and the request in country 3, and the player's own id is on it;
  // neither rules it out.
  push("countryBuildingHelp", {{1,
                                {{"countryId", Value(3)},
                                 {"helpPlayerId", Value(kPlayer)},
                                 {"endTime", Value(t(-60))},
                                 {"helpTotleAmount", Value(2)}}}});
  EXPECT_TRUE(nation::canHelpAll(app(), kNoon));
  // The request wants two helpers and now has one, so the refusal comes from the player's own help
  // and not from a full request.
  push("countryBuildingHelpmember", {{1, {{"countryBuildingHelpId", Value(1)}, {"helpPlayerId", Value(kPlayer)}}}});
  EXPECT_FALSE(nation::canHelpAll(app(), kNoon)) << "helped already";
  EXPECT_FALSE(nation::canHelpAll(app(), kNoon + 61)) << "ended";
}

// ---- chariots

TEST_F(NationRules, Chariots) {
  joiner(2, 0, 2);  // cap 2
  silver(100);
  // The cap follows from the war record's title and is handed to chariot, which compares the level
  // with it.
  const double cap = nation::chariotCap(app(), nation::myJoiner(app()));
  EXPECT_EQ(cap, 2);
  // The third argument picks the chariot: 1 reads crossbowChariotLv, 2 reads attackCityChariotLv.
  const nation::Chariot crossbow = nation::chariot(app(), nation::myJoiner(app()), 1, cap);
  EXPECT_EQ(crossbow.level, 1) << "level 0 reads 1";
  EXPECT_EQ(crossbow.cost, 100) << "level 1's cost";
  EXPECT_FALSE(crossbow.costShort) << "silver equal to the cost";
  EXPECT_TRUE(crossbow.raisable);
  const nation::Chariot siege = nation::chariot(app(), nation::myJoiner(app()), 2, cap);
  EXPECT_TRUE(siege.atCap);
  EXPECT_FALSE(siege.raisable);
  EXPECT_EQ(siege.cost, 400) << "the cap still shows its level's cost";
  EXPECT_TRUE(siege.costShort);
  // One raisable chariot is enough for the dot; here it is the crossbow, since the siege chariot
  // is at the cap.
  EXPECT_TRUE(nation::chariotDot(app()));
  // One silver below the crossbow's cost of 100 leaves nothing to raise: that chariot is too dear
  // and the other is capped.
  silver(99);
  EXPECT_FALSE(nation::chariotDot(app()));
  joiner(3, 3, 1);  // only the siege chariot below the cap; it costs 200
  silver(250);
  EXPECT_TRUE(nation::chariotDot(app())) << "only the siege chariot can be raised";
  // Without a war record there is no dot, though the 250 silver is still there.
  data().DeletePlayerData("warjoiner", 1);
  EXPECT_FALSE(nation::chariotDot(app()));
}

}  // namespace
}  // namespace nationtest
