// The city battle and nation models against localserver's "citybattle.json":
// the offices of the player's country arrive with the login; entering the
// battle of city 201 brings its records, teams with their soldiers; a pushed
// holy standing reaches its manager; the ranking comes in three rows, and a
// second request before the reply sends nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/campaignmap/holyactivitymgr.hpp"
#include "app/models/campaignmap/officemgr.hpp"
#include "app/models/campaignmap/registration.hpp"
#include "app/models/city/registration.hpp"
#include "app/models/citybattle/records.hpp"
#include "app/models/combatteam/registration.hpp"
#include "app/models/guide/registration.hpp"
#include "app/models/login/afterlogin.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "tests/integration/model_loopback.hpp"
#include "tests/support/economy_models.hpp"

namespace {

namespace tag = native::MSG_TAG;
constexpr double kPlayer = 10001;

// Fixture for the models alone: no view is registered and no scene is run, so the tests read the
// managers and records directly. Each test starts its own server on the same scenario and goes
// through loggedIn first.
class CityBattleLoopback : public loopback::ModelLoopback {
 protected:
  void registerModules(testsupport::StandIns& standIns) override {
    testsupport::registerEconomyModels();
    city::registerCityModels();
    guide::registerGuideModels();
    combatteam::registerCombatTeamModels();
    campaignmap::registerCampaignMapModels();
    standIns.service<app::Toasts>(toasts);
  }
  bool loggedIn(localserver::LocalServer& server) {
    // The login counts as done once the three servant applications are held, not merely when the
    // connection is up.
    const bool in = logIn(server, [&] { return data().GetPlayerDataAmount("warCountryServantApply") == 3; });
    data().m_nPlayerID = core::Value(kPlayer);  // what the login manager keeps from the reply
    login::runAfterLoginSteps(*app_);
    return in;
  }
  // Counts the messages of one type that reached the server; each comparison adds 0 or 1.
  int received(localserver::LocalServer& server, int type) {
    int n = 0;
    for (const auto& m : server.received()) n += m->type() == type;
    return n;
  }
  campaignmap::HolyActiviryMgr& holy() { return *app_->manager<campaignmap::HolyActiviryMgr>(); }
  testsupport::RecordingToasts toasts;
};

TEST_F(CityBattleLoopback, TheOfficesOfTheCountryArriveWithTheLogin) {
  localserver::LocalServer server(loopback::scenarioOptions("citybattle.json"));
  ASSERT_TRUE(loggedIn(server));
  campaignmap::OfficeMgr& offices = *app_->manager<campaignmap::OfficeMgr>();
  // Asserted, not just expected, because the next line reads a field of this record.
  ASSERT_TRUE(offices.getSelfOffice());
  EXPECT_EQ(app::numberField(offices.getSelfOffice(), "tmplId"), 3);
  EXPECT_TRUE(offices.SelfInApplyList());
  std::vector<double> order;
  // The ids are gathered in list order, so the comparison checks the sequence too: 10001 first,
  // then 20014 and 20012.
  for (const auto& e : offices.getAppointList(3)) order.push_back(app::numberField(e.apply, "warPlayerId"));
  EXPECT_EQ(order, (std::vector<double>{kPlayer, 20014, 20012}));
}

TEST_F(CityBattleLoopback, EnteringTheCityBringsItsBattle) {
  localserver::LocalServer server(loopback::scenarioOptions("citybattle.json"));
  ASSERT_TRUE(loggedIn(server));
  // Taken before the request, so the battle found further down can only have come from entering
  // the city.
  EXPECT_EQ(data().GetPlayerDataAmount("warcitybattle"), 0u) << "nothing before the city is watched";
  // Success is an empty string, so the starting text has to be something else: with "" the wait
  // would end before any reply.
  std::string reply = "none";
  const core::Value fields[] = {core::Value(201)};
  app::MessageDelegate::SendSimpleWaitingMsg(
      tag::War_CityBattleEnter, core::Args(fields, 1), true, core::Value(core::function([&](core::Args a) {
        reply = dynamic_cast<native::QelNetMsg&>(core::arg(a, 0).asHost()).ReadString();
      })));
  ASSERT_TRUE(loopback::pumpUntil([&] { return reply != "none"; }));
  EXPECT_EQ(reply, "");
  // Selects by city 201; the same filter serves the battle, its teams and the holy city.
  auto filter = core::Table::map({{core::Value("cityId"), core::Value(201)}});
  const core::Value battle(data().GetPlayerDataOne("warcitybattle", filter.get()));
  ASSERT_FALSE(battle.isNil()) << "the records come before the reply";
  using Places = std::array<double, citybattle::kQueuePlaces>;
  // The queue has a fixed number of places and a vacant one reads 0, so three teams leave three
  // zeros.
  EXPECT_EQ(citybattle::queuePlaces(battle, citybattle::Side::Attack), (Places{11, 12, 13, 0, 0, 0}));
  EXPECT_EQ(citybattle::queuePlaces(battle, citybattle::Side::Defence), (Places{21, 22, 23, 0, 0, 0}));
  EXPECT_EQ(citybattle::attackingCountries(app::recordField(battle, "attackCountry")), (std::vector<int>{1, 3}));
  // Both sides together: teams 11 to 13 attack and 21 to 23 defend.
  EXPECT_EQ(data().GetPlayerDataAmount("warbattleteam", filter.get()), 6u);
  // The first team of each side stands for the rest; its soldiers are a table nested in the team's
  // own record.
  for (double team : {11, 21}) {
    const core::Value soldiers = data().GetPlayerData("warbattleteam", team)->member("warbattleteamsoldier");
    ASSERT_TRUE(soldiers.isTable()) << team;
    EXPECT_EQ(soldiers.asTable().size(), 2u) << team;
  }
  EXPECT_TRUE(data().GetPlayerDataOne("holycity", filter.get()));
}

TEST_F(CityBattleLoopback, APushedStandingReachesTheManager) {
  localserver::LocalServer server(loopback::scenarioOptions("citybattle.json"));
  ASSERT_TRUE(loggedIn(server));
  auto push = native::QelNetMsg::create();
  // The type goes first, then the score, then the rank. Both are plain numbers, so writing them
  // the other way round would give a score of 2 and a rank of 640.
  push->WriteType(tag::War_WarHoly_SelfScoreRank);
  push->WriteNumber(640);
  push->WriteNumber(2);
  server.push(*push);
  // The standing is empty until the push is handled, and the lines below dereference it.
  ASSERT_TRUE(loopback::pumpUntil([&] { return holy().standing().has_value(); }));
  EXPECT_EQ(holy().standing()->score, 640);
  EXPECT_EQ(holy().standing()->rank, 2);
  // The pair comes back rank first, the reverse of the order in the message.
  const auto [rank, score] = holy().GetPlayerRank();
  EXPECT_EQ(std::get<double>(rank), 2);
  EXPECT_EQ(score, 640);
}

TEST_F(CityBattleLoopback, TheRankingComesInThreeRowsOnce) {
  localserver::LocalServer server(loopback::scenarioOptions("citybattle.json"));
  ASSERT_TRUE(loggedIn(server));
  int calls = 0;
  holy().ReqCurrentRank([&](const core::Ref<core::Table>&) { ++calls; });
  // Nothing is pumped between the two calls, so the first request is still waiting for its reply
  // when this one is made.
  holy().ReqCurrentRank([&](const core::Ref<core::Table>&) { ++calls; });
  ASSERT_TRUE(loopback::pumpUntil([&] { return calls > 0; }));
  // The callback may run before the waiting mark is cleared, so both are awaited before anything
  // is counted.
  ASSERT_TRUE(loopback::pumpUntil([&] { return !app::MessageDelegate::isWaiting(tag::War_WarHoly_ReqPlyScore); }));
  EXPECT_EQ(calls, 1);
  // Checked on the server as well, since one callback alone would not show that only one request
  // was sent.
  EXPECT_EQ(received(server, tag::War_WarHoly_ReqPlyScore), 1);
  std::vector<std::string> rows;
  // Name and rank are joined into one text, so a single comparison covers the number of rows,
  // their order and both fields.
  holy().GetRankList()->forEach([&](const core::Value&, const core::Value& e) {
    rows.push_back(app::textField(e, "name") + ":" + core::formatNumber(app::numberField(e, "rank")));
  });
  EXPECT_EQ(rows, (std::vector<std::string>{"青龙甲:1", "开发者:2", "白虎甲:3"}));
  // The second request is dropped silently, without a message to the player.
  EXPECT_TRUE(toasts.shown.empty());
}

}  // namespace
