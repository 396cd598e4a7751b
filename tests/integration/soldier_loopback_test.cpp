// The soldier and team models against the local server playing
// "soldiers.json": the sample player's kinds, teams and reserves arrive with
// the login, the automatic fill sends one Team_AddMultSoldier holding the
// plan (a second fill before the reply sends nothing), and a kind gained
// later queues one announcement.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/controls/message/messagedelegate.hpp"
#include "app/models/city/registration.hpp"
#include "app/models/skill/registration.hpp"
#include "app/models/soldier/registration.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/models/team/registration.hpp"
#include "app/models/team/teammgr.hpp"
#include "core/table.hpp"
#include "native/msgtag.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tests/integration/model_loopback.hpp"
#include "tests/support/economy_models.hpp"
#include "tests/support/hero_model.hpp"
#include "tests/support/stand_ins.hpp"
#include "tools/localserver/localserver.hpp"

namespace {

using loopback::pumpUntil;
using ::testing::ElementsAre;

class SoldierLoopback : public loopback::ModelLoopback {
 protected:
  void registerModules(testsupport::StandIns& standIns) override {
    testsupport::registerEconomyModels();
    skill::registerSkillModels();
    city::registerCityModels();
    soldier::registerSoldierModels();
    team::registerTeamModels();
    // Every hero has attack 100 (99 and the game's star-1 row's 1), defence
    // 100, magic 50 and leads stacks of up to 100 soldiers.
    standIns
        .manager(hero::HeroManager::kKey, testsupport::heroModelWithTemplate(
                                              "quality = 1, attack = 99, defence = 100, magic = 50, soldiers = 100"))
        .service<app::Toasts>(toasts);
  }

  static localserver::LocalServer::Options options() { return loopback::scenarioOptions("soldiers.json"); }
  soldier::SoldierManager& soldiers() { return *app_->manager<soldier::SoldierManager>(); }
  team::TeamManager& teams() { return *app_->manager<team::TeamManager>(); }
  bool logIn(localserver::LocalServer& server) {
    const bool in = ModelLoopback::logIn(server, [&] {
      return data().GetPlayerDataAmount("teamsoldier") == 1 && data().GetPlayerDataAmount("homesoldier") == 3;
    });
    soldiers();  // made on first use, after the login: its kinds are the first scan
    return in;
  }
  double levelOf(const char* table, double id) {
    auto record = data().GetPlayerData(table, id);
    return record ? record->member("level").numberOr(-1) : -1;
  }
  std::vector<std::string> fills(localserver::LocalServer& server) {
    std::vector<std::string> out;
    for (const std::string& line : server.requestLog())
      if (line.starts_with("Team_AddMultSoldier")) out.push_back(line);
    return out;
  }

  testsupport::RecordingToasts toasts;
};

TEST_F(SoldierLoopback, TheSamplePlayerArrivesAndOneFillCarriesThePlan) {
  localserver::LocalServer server(options());
  ASSERT_TRUE(logIn(server));
  EXPECT_EQ(soldiers().GetAllSoldiers().size(), 4u);
  EXPECT_TRUE(soldiers().newSoldierQueue().empty()) << "kinds owned at login are not announced";
  EXPECT_EQ(teams().GetAllTeams().size(), 2u);
  EXPECT_TRUE(teams().HaveTeamAddSoldier());
  // The office refreshed half an hour ago ticks every 600 s, two soldiers
  // a tick, onto the four stored.
  EXPECT_EQ(soldiers().GetSoldierPreBuildAmount(1101), 4 + 3 * 2);
  EXPECT_EQ(soldiers().GetTeamFightPower(701), 379) << "floor(33 x 50 x 2.3 / 10)";

  // Team 701 tops up its 50 of 1101 and takes 1102 and 2101 by power;
  // team 702 gets the 70 of 1101 that are left. The server holds its
  // answer, so the second fill finds the first still awaited.
  server.setDropped(native::MSG_TAG::Team_AddMultSoldier, true);
  const auto teamList = teams().GetAllTeams();
  teams().DoTeamAutoAdd(teamList);
  teams().DoTeamAutoAdd(teamList);
  // A time request behind them: once it is answered, whatever was sent
  // before it has reached the server.
  bool timeAnswered = false;
  app::MessageDelegate::SendMsg(loopback::message(native::MSG_TAG::Base_TimeSync), false,
                                core::Value(core::function([&](core::Args) { timeAnswered = true; })));
  ASSERT_TRUE(pumpUntil([&] { return timeAnswered; }));
  EXPECT_THAT(
      fills(server),
      ElementsAre("Team_AddMultSoldier(4, 701, 1101, 3, 1, 701, 1102, 1, 2, 701, 2101, 1, 3, 702, 1101, 3, 1)"));
  EXPECT_TRUE(app::MessageDelegate::isWaiting(native::MSG_TAG::Team_AddMultSoldier));
  EXPECT_TRUE(toasts.shown.empty());
}

TEST_F(SoldierLoopback, TheFillsReplyReachesItsCallback) {
  localserver::LocalServer server(options());
  ASSERT_TRUE(logIn(server));
  int replies = 0;
  teams().DoTeamAutoAdd(teams().GetAllTeams(), core::Value(core::function([&](core::Args) { ++replies; })));
  ASSERT_TRUE(pumpUntil([&] { return replies == 1; }));
  EXPECT_FALSE(app::MessageDelegate::isWaiting(native::MSG_TAG::Team_AddMultSoldier));
}

TEST_F(SoldierLoopback, AKindGainedLaterQueuesOneAnnouncement) {
  localserver::LocalServer server(options());
  ASSERT_TRUE(logIn(server));
  auto buy = loopback::message(native::MSG_TAG::Soldier_Buy);
  buy->WriteNumber(3101);
  int replies = 0;
  app::MessageDelegate::SendMsg(buy, true, core::Value(core::function([&](core::Args) { ++replies; })));
  ASSERT_TRUE(pumpUntil([&] { return replies == 1; }));
  EXPECT_THAT(soldiers().newSoldierQueue(), ElementsAre(103101));
}

// The veteran raises: the stack comes back one level up before the reply;
// a team stack the scenario does not hold is refused with its text.
TEST_F(SoldierLoopback, VeteranRaisesPushTheRaisedStackBeforeTheReply) {
  localserver::LocalServer server(options());
  ASSERT_TRUE(logIn(server));
  struct Case {
    int number;
    std::vector<double> fields;
    const char* table;
    double id;
    double level;  // after the reply; 0: refused
  };
  const Case cases[] = {
      {native::MSG_TAG::Team_HomeSoldierUpLv, {602, 80}, "homesoldier", 602, 2},
      {native::MSG_TAG::Team_SoldierUpLv, {701, 1101}, "teamsoldier", 711, 4},
      {native::MSG_TAG::Team_SoldierUpLv, {702, 1102}, "teamsoldier", 711, 0},
  };
  for (const Case& c : cases) {
    auto msg = loopback::message(c.number);
    for (double f : c.fields) msg->WriteNumber(f);
    const double before = levelOf(c.table, c.id);
    std::string text = "unanswered";
    double levelAtReply = -1;
    app::MessageDelegate::SendMsg(msg, true, core::Value(core::function([&](core::Args a) {
                                    auto& m = dynamic_cast<native::QelNetMsg&>(core::arg(a, 0).asHost());
                                    text = m.ReadString();
                                    levelAtReply = levelOf(c.table, c.id);
                                    return core::Value();
                                  })));
    ASSERT_TRUE(pumpUntil([&] { return text != "unanswered"; })) << c.number;
    if (c.level > 0) {
      EXPECT_EQ(text, "") << c.number;
      EXPECT_EQ(levelAtReply, c.level) << c.number;
    } else {
      EXPECT_EQ(text, "没有可升级的士兵");
      EXPECT_EQ(levelAtReply, before);
    }
  }
}

}  // namespace
