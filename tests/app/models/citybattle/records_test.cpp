// The city battle records as the battle screens read them: the team table
// and its soldier children from the shipped schema, a removed record's
// object, and the readers' rules as tables of cases.

#include "app/models/citybattle/records.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "native/playerdata_wire.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/playerdata_rows.hpp"

namespace {

// 2026-03-10 12:00:00 UTC.
constexpr std::int64_t kNoon = 1773144000;

using Fields = std::map<std::string, core::Value>;

// Each test gets its own app and a server clock fixed at noon UTC. Records reach the manager
// through sync messages, so the tests read objects the manager built itself rather than tables
// made by hand.
class CityBattleRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes before the search paths, the clock and the manager registration are set, so
    // it cannot undo any of them. The manager is registered before the app is created, and data()
    // then fetches it from that app without a null check.
    testsupport::resetAppSingletons();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR});
    wire.serverClockAt(kNoon);
    playerdata::registerPlayerDataMgr();
    app_ = app::MyApp::create();
  }
  void TearDown() override {
    engine::Director::instance().reset();
    testsupport::dropApp(app_);
  }
  playerdata::PlayerDataMgr& data() { return *app_->manager<playerdata::PlayerDataMgr>(); }
  void push(const std::string& tag, const std::vector<std::pair<double, Fields>>& rows) {
    testsupport::syncRecords(data(), tag, rows);
  }
  void remove(const std::string& tag, std::vector<double> ids) {
    // The removal message names its record type by the schema's struct tag, so the tag passed in
    // must be one the manager's struct table already holds. The update part stays empty: only ids
    // are sent.
    const double st = static_cast<double>(data().m_tDataStruct.at(tag)->structtag);
    data().OnSyncData(*native::playerdata::encodeSyncData({}, {{tag, st, std::move(ids)}}));
  }

  testsupport::Wire wire;
  core::Ref<app::MyApp> app_;
};

// Sorted, so that the checks do not depend on the table's order of iteration. A value that is no
// table gives an empty list, which makes a missing child map fail the comparison instead of
// stopping the test.
std::vector<double> keysOf(const core::Value& map) {
  std::vector<double> out;
  if (map.isTable())
    map.asTable().forEach([&](const core::Value& k, const core::Value&) { out.push_back(k.asNumber()); });
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(CityBattleRecords, ATeamReadsItsSoldiersAndARemovedTeamKeepsItsLastValues) {
  push("warbattleteam",
       {{11, {{"cityId", core::Value(201)}, {"name", core::Value("甲")}, {"battlePos", core::Value(2)}}},
        {12, {{"cityId", core::Value(201)}, {"isDefence", core::Value(1)}}}});
  // teamId links a soldier to its team: 101 and 102 go under team 11, and 103 under team 12.
  push("warbattleteamsoldier",
       {{101, {{"teamId", core::Value(11)}, {"pos", core::Value(1)}, {"amount", core::Value(50)}}},
        {102, {{"teamId", core::Value(11)}, {"pos", core::Value(2)}, {"deadAmt", core::Value(3)}}},
        {103, {{"teamId", core::Value(12)}, {"pos", core::Value(1)}}}});
  // This reference is held across the later push and the removal. The manager stops returning team
  // 11 after the removal, yet the held object must still read battlePos 1, the last value pushed,
  // and not the 2 it began with.
  core::Ref<core::HostObject> team = data().GetPlayerData("warbattleteam", 11);
  ASSERT_TRUE(team);
  const core::Value soldiers = team->member("warbattleteamsoldier");
  EXPECT_EQ(keysOf(soldiers), (std::vector<double>{101, 102}));
  EXPECT_EQ(app::numberField(soldiers.asTable().get(core::Value(101)), "amount"), 50);
  EXPECT_EQ(keysOf(data().GetPlayerData("warbattleteam", 12)->member("warbattleteamsoldier")),
            (std::vector<double>{103}));

  push("warbattleteam",
       {{11, {{"cityId", core::Value(201)}, {"name", core::Value("甲")}, {"battlePos", core::Value(1)}}}});
  EXPECT_EQ(app::numberField(team, "battlePos"), 1) << "a push updates the held object in place";
  remove("warbattleteam", {11});
  EXPECT_FALSE(data().GetPlayerData("warbattleteam", 11));
  EXPECT_EQ(app::textField(core::Value(team), "name"), "甲");
  EXPECT_EQ(app::numberField(team, "battlePos"), 1);
  EXPECT_EQ(app::numberField(team, "cityId"), 201);
}

// Place n is read from the field numbered n. With atkQueue1, 3 and 6 set, the places are 11, 0,
// 13, 0, 0, 16, so a missing field keeps its slot as 0 and later ids do not move up. A nil battle
// gives zeros throughout.
TEST_F(CityBattleRecords, QueuePlacesOfBothSides) {
  push("warcitybattle", {{7,
                          {{"cityId", core::Value(201)},
                           {"atkQueue1", core::Value(11)},
                           {"atkQueue3", core::Value(13)},
                           {"atkQueue6", core::Value(16)},
                           {"defQueue1", core::Value(21)},
                           {"defQueue2", core::Value(2.5)}}}});
  const core::Value battle(data().GetPlayerData("warcitybattle", 7));
  using Places = std::array<double, citybattle::kQueuePlaces>;
  EXPECT_EQ(citybattle::queuePlaces(battle, citybattle::Side::Attack), (Places{11, 0, 13, 0, 0, 16}));
  EXPECT_EQ(citybattle::queuePlaces(battle, citybattle::Side::Defence), (Places{21, 0, 0, 0, 0, 0}))
      << "a place that holds no whole id is empty";
  EXPECT_EQ(citybattle::queuePlaces(core::Value(), citybattle::Side::Attack), Places{});
}

// Country n is held in bit n - 1: 4 is bit 2 and so country 3, and 1 + 4 + 16 gives 1, 3 and 5.
// The last country is 16, at 32768. A negative, fractional, textual or nil value yields no
// countries at all.
TEST(CityBattleReaders, AttackingCountries) {
  const struct {
    core::Value bits;
    std::vector<int> countries;
  } cases[] = {
      {core::Value(0), {}},       {core::Value(4), {3}},         {core::Value(1 + 4 + 16), {1, 3, 5}},
      {core::Value(32768), {16}}, {core::Value(65536 + 2), {2}},  // bit 16 names no country
      {core::Value(-1), {}},      {core::Value(2.5), {}},        {core::Value("5"), {}},
      {core::Value(), {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(citybattle::attackingCountries(c.bits), c.countries) << core::toDisplayText(c.bits);
}

// One point stands for each started 60 seconds between now and tiredTime. With now at 1000, 1060
// is exactly one minute and gives 1, while 1061 gives 2. A time already reached, or a nil team,
// gives 0 and never a negative number.
TEST(CityBattleReaders, FatigueRoundsUpPerReduceTime) {
  const double now = 1000;
  const struct {
    double tiredTime;
    double points;
  } cases[] = {{0, 0}, {990, 0}, {1000, 0}, {1001, 1}, {1060, 1}, {1061, 2}, {1000 + 600, 10}};
  for (const auto& c : cases) {
    const core::Value team(core::Table::map({{core::Value("tiredTime"), core::Value(c.tiredTime)}}));
    EXPECT_EQ(citybattle::fatigue(team, now), c.points) << c.tiredTime;
  }
  EXPECT_EQ(citybattle::fatigue(core::Value(), now), 0);
}

TEST(CityBattleReaders, WhereAndWhenAMarchEnds) {
  // The key packs two city ids, the first shifted up by 12 bits and the second in the low bits:
  // 101 * 4096 + 102 = 413798. The march ends at the low one, 102, unless movePath names further
  // cities.
  const double road = (101 << 12) + 102;
  const struct {
    const char* name;
    double pathKey, moveEndTime;
    core::Value movePath;
    std::optional<std::pair<std::int64_t, double>> end;
  } cases[] = {
      {"the current road's end", road, 500, core::Value(""), std::pair<std::int64_t, double>{102, 500}},
      {"one further city", road, 500, core::Value("103"), std::pair<std::int64_t, double>{103, 530}},
      {"two further cities", road, 500, core::Value("103,500"), std::pair<std::int64_t, double>{500, 560}},
      {"no path field", road, 500, core::Value(), std::pair<std::int64_t, double>{102, 500}},
      {"not on a road", 0, 500, core::Value(""), std::nullopt},
      {"not marching", road, 0, core::Value("103"), std::nullopt},
      {"a piece that is no id", road, 500, core::Value("103,x"), std::nullopt},
      {"an empty piece", road, 500, core::Value("103,,500"), std::nullopt},
  };
  // Each further city adds 30 seconds to moveEndTime, so "103,500" ends at city 500 at 500 + 2 *
  // 30 = 560. One bad or empty piece voids the whole answer; the good pieces before it are not
  // used.
  for (const auto& c : cases) {
    auto army = core::Table::map(
        {{core::Value("pathKey"), core::Value(c.pathKey)}, {core::Value("moveEndTime"), core::Value(c.moveEndTime)}});
    // A nil path is left out of the table, so that case covers an absent field, apart from the one
    // that is present but empty.
    if (!c.movePath.isNil()) army->set(core::Value("movePath"), c.movePath);
    const std::optional<citybattle::March> end = citybattle::marchEnd(core::Value(army));
    // This stops the test on a mismatch, because the lines below dereference both optionals.
    ASSERT_EQ(end.has_value(), c.end.has_value()) << c.name;
    if (!end) continue;
    EXPECT_EQ(end->city, c.end->first) << c.name;
    EXPECT_EQ(end->arrival, c.end->second) << c.name;
  }
}

TEST_F(CityBattleRecords, DailyCountsOnTheServersCalendar) {
  constexpr double kDay = 86400;
  // Eight hours east: noon UTC is 20:00 on the server, whose day began at
  // 16:00 UTC the day before.
  wire.serverClockAt(kNoon, 8 * 3600);
  const struct {
    const char* name;
    double changedAt;
    double count;
  } cases[] = {
      {"earlier today", kNoon - 3600, 3},
      {"at the server's midnight", kNoon - 20 * 3600, 3},
      {"just before it", kNoon - 20 * 3600 - 1, 0},
      {"yesterday", kNoon - kDay, 0},
      {"the same day a year earlier", kNoon - 365 * kDay, 0},
  };
  // A count holds from the server's midnight onwards, that second included, and one second earlier
  // it reads 0. The year-old case falls on the same month and day, so a comparison that left out
  // the year would wrongly return 3.
  for (const auto& c : cases) EXPECT_EQ(citybattle::todayCount(3, c.changedAt, kNoon), c.count) << c.name;
}

}  // namespace
