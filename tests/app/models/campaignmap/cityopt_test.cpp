// The city operations on the sample map (countries 1 to 3, capitals 101,
// 201 and 301, the only big cities and the shipped home places), the raid
// site tap, the raid truce and the attack guide.

#include <gtest/gtest.h>

#include <utility>

#include "app/models/campaignmap/raidtruce.hpp"
#include "app/models/task/taskmgr.hpp"
#include "core/callable.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/managerbase.hpp"
#include "tests/app/models/campaignmap/warpushes_fixture.hpp"

namespace campaignmaptest {
namespace {

using Opt = campaignmap::CampaignMapMgr::CityOpt;

// An empty view that only inherits its constructors. Registered under the real views' names, it
// lets an operation open them while the test looks at the recorded name and arguments.
struct StubView : app::ViewBase {
  using ViewBase::ViewBase;
};

// The quest manager with its condition scripts faked: TriggerCondition answers
// what the test sets and counts its calls.
class FakeTasks final : public task::TaskMgr {
 public:
  using TaskMgr::TaskMgr;
  // Does nothing, so the real quest manager's own setup does not run in these tests.
  void init() override {}
  core::Value TriggerCondition(const core::Value&) override {
    ++(*calls);
    return core::Value(*answer);
  }
  // Counter and answer are static because the fixture registers the class, not an object, and the
  // tests need to reach both without holding the manager. They outlive a single test, so SetUp has
  // to reset them.
  static inline std::shared_ptr<int> calls = std::make_shared<int>(0);
  static inline std::shared_ptr<bool> answer = std::make_shared<bool>(false);
};

// Puts the player in country 1 with the base in city 101, and gives the tests short ways to push a
// city or a war stage. A test pushes its records, runs one operation and compares the text from
// outcome().
class CityOptTest : public WarPushesFixture {
 protected:
  void registerMore(testsupport::StandIns& s) override {
    WarPushesFixture::registerMore(s);
    for (const char* name :
         {"war.uiwardispatchteam", "war.uiwarcitytrans", "war.uiwarcitydetail", "war.uiwarothercitydetail",
          "campaignmap.uiwarcitybuilding", "campaignmap.uiwarcitypower", "war.uiwarbattleguide",
          "war.warbattle.uiwarbattle", "war.uiwaroutwardmain", "war.uiwarbattlebefore", "campaignmap.hintraid"})
      s.view<StubView>(name);
    // Registered under the real manager's key, so a lookup by that key finds the fake.
    s.manager<FakeTasks>(task::TaskMgr::kKey);
  }
  void SetUp() override {
    WarPushesFixture::SetUp();
    *FakeTasks::calls = 0;
    *FakeTasks::answer = false;
    // The season and the player's and countries' records are in place after SetUp, but no warcity
    // record is. Tests have to push the cities they need, and WithoutTheRecordsNothingHappens
    // relies on their absence.
    seasonOne();
    push("warjoiner",
         {{1, {{"warPlayerId", core::Value(kPlayer)}, {"countryId", core::Value(1)}, {"cityId", core::Value(101)}}}});
    push("warcountry", {{1, {{"countryId", core::Value(1)}, {"homeCity", core::Value(101)}}},
                        {2, {{"countryId", core::Value(2)}, {"homeCity", core::Value(201)}}}});
  }
  // Pushes the whole city record under its id, so a second call for the same city overrides the
  // owner, protection end and attacker set before. The defaults of 0 mean no protection and no
  // battle.
  void city(double id, double country, double safeEnd = 0, double attack = 0) {
    push("warcity", {{id,
                      {{"cityId", core::Value(id)},
                       {"countryId", core::Value(country)},
                       {"safeEndTime", core::Value(safeEnd)},
                       {"attackCountry", core::Value(attack)}}}});
  }
  void stage(double warStatus) {
    push("wartime", {{1, {{"warTmplId", core::Value(1)}, {"warStatus", core::Value(warStatus)}}}});
  }
  // What the operation did: the toast, the view opened or the scene entered.
  std::string outcome() {
    // The text is grouped by kind, toasts before views before scenes, and does not show the order
    // in which they happened across kinds. Reading it also empties the three records, so the next
    // call reports only what came since.
    std::string out;
    for (const auto& [text, good] : toasts.shown) out += "toast " + text + ";";
    for (const auto& v : views.opened) out += "open " + v.name + ";";
    for (const auto& e : entry.entered) out += "enter " + e + ";";
    toasts.shown.clear();
    views.opened.clear();
    entry.entered.clear();
    return out;
  }
};

TEST_F(CityOptTest, OperationsCheckInOrder) {
  struct Case {
    const char* name;
    std::function<void()> setup;
    Opt opt;
    double city;
    std::string expected;
  } cases[] = {
      {"move to an own city", [] {}, Opt::MOVEARMY, 1102, "open war.uiwardispatchteam;"},
      {"a protected enemy city", [&] { city(1202, 2, kNoon + 60); }, Opt::MOVEARMY, 1202, "toast 免战中，无法进入;"},
      {"a protected own city is no matter", [&] { city(1102, 1, kNoon + 60); }, Opt::MOVEARMY, 1102,
       "open war.uiwardispatchteam;"},
      {"protection comes before the capital rules", [&] { city(201, 2, kNoon + 60); }, Opt::MOVEARMY, 201,
       "toast 免战中，无法进入;"},
      {"an enemy capital outside stage 2", [&] { stage(1); }, Opt::MOVEARMY, 201,
       "toast 需要开启赛季第二阶段才可进攻;"},
      {"an enemy capital while its country holds another big city",
       [&] {
         // City 301 goes to country 2, which then holds a big city besides its capital 201. Stage
         // 2 is set as well, so that the stage rule cannot be the one that refuses.
         stage(2);
         city(301, 2);
       },
       Opt::CITYTRANS, 201, "toast 需要消灭该国家其他大城市才可进攻;"},
      {"an enemy capital with small cities besides", [&] { stage(2); }, Opt::MOVEARMY, 201,
       "open war.uiwardispatchteam;"},
      {"a capital no longer its owner's",
       [&] {
         // Stage 1 would refuse an attack on a capital. With the home city of country 2 moved to
         // 1202, city 201 is an ordinary city and the rule no longer applies.
         stage(1);
         push("warcountry", {{2, {{"countryId", core::Value(2)}, {"homeCity", core::Value(1202)}}}});
       },
       Opt::MOVEARMY, 201, "open war.uiwardispatchteam;"},
      {"moving to the own capital has no capital rule", [&] { stage(1); }, Opt::MOVEARMY, 101,
       "open war.uiwardispatchteam;"},
      {"defending the own capital outside stage 2", [&] { stage(1); }, Opt::MOVEARMYDEF, 101,
       "toast 需要开启赛季第二阶段才可进攻;"},
      {"the tutorial battle on the own capital",
       [&] {
         // Same stage, city and operation as the row above; only the warguide record differs, and
         // it leads into the tutorial battle before the stage rule can refuse.
         stage(1);
         push("warguide", {{1, {{"cityId", core::Value(101)}}}});
       },
       Opt::MOVEARMYDEF, 101, "enter war.uiwarbattleguide;"},
      {"an attack on an enemy capital in stage 2 while it holds another big city",
       [&] {
         stage(2);
         city(301, 2);
       },
       Opt::MOVEARMYATK, 201, "toast 需要消灭该国家其他大城市才可进攻;"},
      {"moving the base while the target fights", [&] { city(1102, 1, 0, 2); }, Opt::MOVECITY, 1102,
       "toast 城市交战中，不能转移;"},
      {"moving the base while the base fights", [&] { city(101, 1, 0, 2); }, Opt::MOVECITY, 1102,
       "toast 城市交战中，不能转移;"},
      {"moving the base where the only army still marches",
       [&] {
         // An army counts for the base move only once it has arrived. This one arrives 60 seconds
         // after noon and is still on the road, while a moveEndTime of 0 in the next row means it
         // stands there.
         push("wararmy", {{1, {{"cityId", core::Value(1102)}, {"moveEndTime", core::Value(kNoon + 60)}}}});
       },
       Opt::MOVECITY, 1102, "toast 该城市没有我方部队，不能转移;"},
      {"moving the base to a city with a standing army",
       [&] {
         push("wararmy", {{1, {{"cityId", core::Value(1102)}, {"moveEndTime", core::Value(0)}}}});
       },
       Opt::MOVECITY, 1102, "open war.uiwarcitytrans;"},
      {"moving the base to a city cut off",
       [&] {
         // A standing army is needed here to get past the army check; otherwise its toast would
         // come first and the missing connection would not be reached.
         push("wararmy", {{1, {{"cityId", core::Value(1203)}, {"moveEndTime", core::Value(0)}}}});
         city(1203, 2);
       },
       Opt::MOVECITY, 1203, "toast 该城市与所在城市不连通;"},
      {"stopping the base move does nothing", [] {}, Opt::MOVECITYSTOP, 1102, ""},
      {"details of an own big city", [] {}, Opt::VISITCITY, 101, "open war.uiwarcitydetail;"},
      {"details of an own small city", [] {}, Opt::VISITCITY, 1102, "open war.uiwarothercitydetail;"},
      {"details of an enemy big city", [] {}, Opt::VISITCITY, 201, "open war.uiwarothercitydetail;"},
      {"the public buildings", [] {}, Opt::CITYBUILD, 1102, "open campaignmap.uiwarcitybuilding;"},
      {"the lordship", [] {}, Opt::CITYPOWER, 101, "open campaignmap.uiwarcitypower;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs fresh records, since the pushes of one would carry over into the next. The
    // pair is called in this order because gtest has already run SetUp before the body and will
    // run TearDown after it, which keeps the calls balanced.
    TearDown();
    SetUp();
    toasts.shown.clear();
    const std::pair<double, double> owners[] = {{101, 1},  {1102, 1}, {1103, 1}, {1104, 1}, {201, 2},
                                                {1202, 2}, {1203, 2}, {1204, 2}, {1500, 0}};
    // The common owners go in before the case's own setup, so that setup can override single
    // cities. Country 0 leaves 1500 without an owner.
    for (const auto& [id, country] : owners) city(id, country);
    c.setup();
    // Discards whatever the setup itself showed or opened, so the comparison below covers the
    // operation alone.
    outcome();
    war().triggerWarCityOpt(c.opt, c.city);
    EXPECT_EQ(outcome(), c.expected);
  }
}

TEST_F(CityOptTest, TheOpenedViewsGetTheirArguments) {
  city(101, 1);
  city(1102, 1);
  // Without an army standing in 1102 the base move would end in a toast and only one view would
  // open.
  push("wararmy", {{1, {{"cityId", core::Value(1102)}, {"moveEndTime", core::Value(0)}}}});
  war().triggerWarCityOpt(Opt::MOVEARMY, 1102);
  war().triggerWarCityOpt(Opt::MOVECITY, 1102);
  ASSERT_EQ(views.opened.size(), 2u);
  EXPECT_EQ(views.opened[0].args, (std::vector<core::Value>{core::Value(1102), core::Value(1)}));
  ASSERT_EQ(views.opened[1].args.size(), 2u);
  // The second argument is the route as a list. It leaves out the base city 101 where it starts,
  // so for the neighbour 1102 it holds just that one city.
  const core::Value route = views.opened[1].args[1];
  ASSERT_TRUE(route.isTable());
  EXPECT_EQ(route.asTable().arrayPart(), std::vector<core::Value>{core::Value(1102)});
}

TEST_F(CityOptTest, WithoutTheRecordsNothingHappens) {
  war().triggerWarCityOpt(Opt::MOVEARMY, 1102);  // no warcity
  EXPECT_EQ(outcome(), "");
  // Now the city exists and the joiner record is gone, so the missing joiner is the only thing
  // left that can stop the operation. It stops with a log line and no toast.
  data().DeletePlayerDataAll("warjoiner");
  city(1102, 1);
  war().triggerWarCityOpt(Opt::MOVEARMY, 1102);
  EXPECT_EQ(outcome(), "");
  EXPECT_TRUE(infoContains("no warjoiner record"));
}

TEST_F(CityOptTest, OperationRecordsAreKnownByIdentity) {
  const core::Ref<core::Table> types = war().CITY_OPT_TYPE();
  EXPECT_EQ(types->size(), 10u);
  const core::Value atk = types->get("MOVEARMYATK");
  const core::Value def = types->get("MOVEARMYDEF");
  // Attack and defence share a title, so the title cannot tell them apart. The operation is found
  // by which table the value refers to, and callers must pass on the very record they got from
  // CITY_OPT_TYPE.
  EXPECT_EQ(atk.asTable().get("title"), def.asTable().get("title"));
  EXPECT_EQ(war().cityOptOf(atk), Opt::MOVEARMYATK);
  EXPECT_EQ(war().cityOptOf(def), Opt::MOVEARMYDEF);
  const core::Value copy(core::Table::map(
      {{core::Value("title"), core::Value("城战")}, {core::Value("icon"), core::Value("nation/opt_atk")}}));
  EXPECT_FALSE(war().cityOptOf(copy)) << "an equal record is not the operation";
  city(1102, 1);
  const core::Value args[] = {copy, core::Value(1102)};
  // Calling by name passes plain values, so the record has to be matched to an operation first.
  // The city is valid here, which leaves the unknown record as the reason nothing happens.
  war().call("triggerWarCityOpt", core::Args(args, 2));
  EXPECT_EQ(outcome(), "") << "a value that is none of the ten does nothing";
  const core::Value real[] = {types->get("VISITCITY"), core::Value(1102)};
  war().call("triggerWarCityOpt", core::Args(real, 2));
  EXPECT_EQ(outcome(), "open war.uiwarothercitydetail;");
}

TEST_F(CityOptTest, TheAttackGuideFiresOrIsDroppedForGood) {
  // The key is the city's level, plus 100 for a big city: a small city of level 2 asks entry 2, a
  // big one of level 3 asks entry 103.
  file("config/war/warattackcityguide", "{[2] = {check = {type = 1}}, [103] = {check = {type = 2}}}");
  const std::pair<double, double> owners[] = {{101, 1}, {1102, 1}, {1103, 1}, {201, 2}, {1202, 2}, {1203, 2}};
  for (const auto& [id, country] : owners) city(id, country);
  *FakeTasks::answer = true;
  war().triggerWarCityOpt(Opt::MOVEARMYATK, 1203);  // small, level 2: key 2
  EXPECT_EQ(outcome(), "") << "the guide's action ran: stop without a toast";
  EXPECT_EQ(*FakeTasks::calls, 1);
  *FakeTasks::answer = false;
  // The true answer before did not use up entry 2, as it is asked again here. This false answer
  // drops it, so the third attempt leaves the count at 2.
  war().triggerWarCityOpt(Opt::MOVEARMYATK, 1203);
  EXPECT_EQ(*FakeTasks::calls, 2);
  war().triggerWarCityOpt(Opt::MOVEARMYATK, 1203);
  EXPECT_EQ(*FakeTasks::calls, 2) << "an entry that failed once is not tried again";
  EXPECT_FALSE(war().checkAttackWarCityGuide(1202)) << "no entry for key 1";
  *FakeTasks::answer = true;
  stage(2);
  // Dropping entry 2 does not touch entry 103, whose question raises the count to 3. The calls
  // after it add nothing: 9999 has no template and 1102 is the player's own city.
  EXPECT_TRUE(war().checkAttackWarCityGuide(201)) << "big, level 3: key 103";
  EXPECT_FALSE(war().checkAttackWarCityGuide(9999)) << "no template";
  war().triggerWarCityOpt(Opt::MOVEARMYATK, 1102);
  EXPECT_EQ(*FakeTasks::calls, 3) << "only an enemy city asks the guide";
}

TEST_F(CityOptTest, ARaidSiteTapOpensItsHint) {
  // The type decides what a tap does: 1 is a raid site and opens the hint, 0 is a war city and
  // opens none. The hint receives only the tmplid, and the direction is handed through unchanged.
  const core::Value raid(
      core::Table::map({{core::Value("type"), core::Value(1)}, {core::Value("tmplid"), core::Value(9001)}}));
  const core::Value warCity(
      core::Table::map({{core::Value("type"), core::Value(0)}, {core::Value("tmplid"), core::Value(101)}}));
  war().onTouchCity(warCity, 5, 6, std::nullopt);
  EXPECT_TRUE(views.hints.empty());
  war().onTouchCity(raid, 5, 6, 2);
  ASSERT_EQ(views.hints.size(), 1u);
  EXPECT_EQ(views.hints[0].name, "campaignmap.hintraid");
  EXPECT_EQ(views.hints[0].args, std::vector<core::Value>{core::Value(9001)});
  EXPECT_EQ(views.hints[0].direction, 2);
}

TEST(RaidTruce, WindowsOnTheServersDay) {
  using team::LogicGlobalDef::DailyWindow;
  const double day = 1773100800;  // a midnight
  auto at = [&](int h, int m, int s) { return day + h * 3600 + m * 60 + s; };
  // Status 1 is outside the window, 2 its first half and 3 its second. Both ends are outside: for
  // 12:00 to 14:00, 12:00:00 and 14:00:00 give 1, 13:00:00 is still 2 and 13:00:01 is 3. A window
  // from 22:00 to 04:00 lasts six hours across midnight, so its halves meet at 01:00, and 00:30 of
  // the same day still belongs to the first. When the middle falls on midnight itself, as with
  // 23:00 to 01:00, that moment already gives 3.
  struct Case {
    DailyWindow window;
    double t;
    double dayStart;
    int status;
  } cases[] = {
      {{{12, 0, 0}, {14, 0, 0}}, at(12, 0, 0), day, 1}, {{{12, 0, 0}, {14, 0, 0}}, at(13, 0, 0), day, 2},
      {{{12, 0, 0}, {14, 0, 0}}, at(13, 0, 1), day, 3}, {{{12, 0, 0}, {14, 0, 0}}, at(14, 0, 0), day, 1},
      {{{12, 0, 0}, {14, 0, 0}}, at(11, 0, 0), day, 1}, {{{23, 0, 0}, {1, 0, 0}}, at(23, 30, 0), day, 2},
      {{{23, 0, 0}, {1, 0, 0}}, at(0, 0, 0), day, 3},   {{{23, 0, 0}, {1, 0, 0}}, at(0, 59, 59), day, 3},
      {{{23, 0, 0}, {1, 0, 0}}, at(1, 0, 0), day, 1},   {{{23, 0, 0}, {1, 0, 0}}, at(23, 0, 0), day, 1},
      {{{22, 0, 0}, {4, 0, 0}}, at(4, 0, 0), day, 1},   {{{22, 0, 0}, {4, 0, 0}}, at(22, 0, 0), day, 1},
      {{{22, 0, 0}, {4, 0, 0}}, at(22, 0, 1), day, 2},  {{{22, 0, 0}, {4, 0, 0}}, at(23, 30, 0), day, 2},
      {{{22, 0, 0}, {4, 0, 0}}, at(0, 30, 0), day, 2},  {{{22, 0, 0}, {4, 0, 0}}, at(1, 0, 0), day, 2},
      {{{22, 0, 0}, {4, 0, 0}}, at(1, 0, 1), day, 3},   {{{22, 0, 0}, {4, 0, 0}}, at(3, 59, 59), day, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(campaignmap::raidTruceStatus(c.t, c.dayStart, c.window), c.status)
        << c.window.from.hour << "-" << c.window.to.hour << " at " << (c.t - day);
}

// The shipped truce runs 00:00 to 08:00 on the server's clock (zone UTC+8
// here): noon UTC is 20:00 there, outside it; 18:00 UTC is 02:00, its
// first half; 22:00 UTC is 06:00, its second.
TEST_F(CityOptTest, TheRaidStatusReadsTheServersCalendar) {
  wire.serverClockAt(kNoon, 8 * 3600);
  EXPECT_EQ(war().GetRaidStatus(), 1);
  // The halves of the shipped truce meet at 04:00. The clock is then set back from 06:00 to 02:00,
  // so the status has to follow the current clock and not an earlier result.
  wire.serverClockAt(kNoon + 10 * 3600, 8 * 3600);
  EXPECT_EQ(war().GetRaidStatus(), 3);
  wire.serverClockAt(kNoon + 6 * 3600, 8 * 3600);
  EXPECT_EQ(war().GetRaidStatus(), 2);
}

}  // namespace
}  // namespace campaignmaptest
