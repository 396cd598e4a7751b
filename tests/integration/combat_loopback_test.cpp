// A battle the server checks, against the local server on "combat.json"
// with the real hero, soldier, skill, buff and battle team models over the
// shipped tables: the start request brings Combat_Start and the single
// prepare view (a stand-in); the team upload goes up as laid out and its
// acceptance starts the battle; the round notice carries the slots; the
// round really fought is compared with what the server pushes back; the
// end request brings the reward. A refused upload shows its toast.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/common/notifydefine.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "app/models/combatteam/combatteammgr.hpp"
#include "core/format.hpp"
#include "tests/integration/combat_loopback.hpp"

namespace {

using combat::CombatManager;
using loopback::pumpUntil;
using native::NetWork;
using testsupport::ReportsStandIn;
using PrepareView = testsupport::PrepareStandIn;

class CombatLoopback : public combatloopback::Fixture {};

TEST_F(CombatLoopback, ABattleFromItsStartToItsReward) {
  localserver::LocalServer server(options());
  ASSERT_TRUE(logIn(server));
  ASSERT_TRUE(startBattle());
  EXPECT_EQ(PrepareView::opened, std::vector<std::string>{CombatManager::kSinglePrepare});
  ASSERT_TRUE(mgr().field);
  combat::CombatField& f = *mgr().field;
  EXPECT_EQ(f.m_tDefArmy->m_tTeamList.size(), 1u);
  EXPECT_EQ(f.m_nInitSeed, 20261227);

  std::vector<std::string> heard;
  auto hear = [&](int id, const std::string& tag) {
    app::NotifyDispatch::AddNotifyListener(core::Value(id), core::function([&heard, tag](core::Args) {
                                             heard.push_back(tag + " " + testsupport::notifiedIds());
                                             return core::Value();
                                           }));
  };
  hear(app::NOTIFY_TAG::COMBAT_REAL_START, "real start");
  hear(app::NOTIFY_TAG::COMBAT_END, "end");

  const core::Value team = ownTeam();
  ASSERT_TRUE(team.isTable());
  ASSERT_EQ(upload(), std::optional<bool>(true));
  const std::vector<std::string> uploads = requests(server, "Combat_TeamInfo");
  ASSERT_EQ(uploads.size(), 1u);
  // One team: its id, the hero's four values, one stack of six.
  const core::Value hero = combat::records::field(combat::records::field(team, "heroInfo"), "attributes");
  EXPECT_EQ(uploads[0].rfind(
                "Combat_TeamInfo(1, 701, " + core::formatNumber(combat::records::attr(hero, "attack")) + ", ", 0),
            0u)
      << uploads[0];
  EXPECT_EQ(heard, std::vector<std::string>{"real start 701"});

  f.PrepareCombat();
  f.StartCombat();
  for (int i = 0; i < 30 * 200 && f.m_nFieldStatus == combat::COMBAT; ++i) f.Update(1.0 / 30);
  ASSERT_NE(f.m_nFieldStatus, combat::COMBAT);
  ASSERT_TRUE(pumpUntil([&] { return !requests(server, "Combat_RoundStart").empty(); }));
  EXPECT_EQ(requests(server, "Combat_RoundStart"), std::vector<std::string>{"Combat_RoundStart(7)"});

  const auto& clients = mgr().roundCheck()->clientResults();
  ASSERT_EQ(clients.size(), 1u);
  const auto [key, mine] = *clients.begin();
  ASSERT_GE(mine.logs.size(), 41u);
  testsupport::clearLog();
  server.push(*testsupport::roundEndMessage(key, mine));
  ASSERT_TRUE(pumpUntil([] { return testsupport::loggedInfo("check combat log succ"); }));
  EXPECT_TRUE(ReportsStandIn::reports.empty());

  combat::RoundResult changed = mine;
  changed.logs[changed.logs.size() / 2] = "a line the server wrote";
  server.push(*testsupport::roundEndMessage(key, changed));
  ASSERT_TRUE(pumpUntil([] { return ReportsStandIn::reports.size() >= 42; }));
  EXPECT_EQ(ReportsStandIn::reports.size(), 42u);
  EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{"find combat diff log"});

  int rewarded = 0;
  f.m_nResult = combat::RESULT_WIN;
  mgr().BattleEnd(core::Value(core::function([&](core::Args) {
    ++rewarded;
    return core::Value();
  })));
  ASSERT_TRUE(pumpUntil([&] { return rewarded > 0; }));
  EXPECT_EQ(combat::records::number(f.m_tReward, "playerExp"), 120);
  EXPECT_EQ(combat::records::number(f.m_tReward, "protect"), 3);
  EXPECT_EQ(heard.back(), "end 701");
  const std::vector<std::string> ends = requests(server, "Combat_End");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].rfind("Combat_End(1, 1, 701, 1, ", 0), 0u) << ends[0];
}

TEST_F(CombatLoopback, ARefusedUploadShowsItsToast) {
  localserver::LocalServer server(options());
  server.setVar("teamRefuse", 1);
  ASSERT_TRUE(logIn(server));
  ASSERT_TRUE(startBattle());
  EXPECT_EQ(upload(), std::optional<bool>(false));
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0].first, "队伍已出征");
  EXPECT_FALSE(mgr().field->m_tAtkArmy);
}

TEST_F(CombatLoopback, TheMultiTeamViewIsGivenThePlayersIdleTeams) {
  localserver::LocalServer server(options());
  ASSERT_TRUE(logIn(server));
  ASSERT_TRUE(startBattle());
  scene_->removeAllChildren();
  PrepareView::reset();
  // Two enemy teams this time.
  combat::CombatField& f = *mgr().field;
  auto enemy = f.m_tDefArmy->m_tTeamList.at(0);
  f.SetDefArmy(std::make_shared<combat::CombatArmy>(std::vector<std::shared_ptr<combat::CombatTeam>>{
      enemy, combat::CombatTeam::create(enemy->info, f.GetLogFunc())}));
  mgr().PumpCombatListener({});
  ASSERT_EQ(PrepareView::opened, std::vector<std::string>{CombatManager::kMultiPrepare});
  // (scene, candidates, enemies, costs, enter)
  const std::vector<core::Value> candidates = combat::records::listOf(PrepareView::args.at(0).at(1));
  ASSERT_EQ(candidates.size(), 1u);
  EXPECT_EQ(combat::records::number(candidates[0], "teamId"), 701);
  EXPECT_EQ(combat::records::listOf(PrepareView::args.at(0).at(2)).size(), 2u);
}

// Over the fixture's table for team 1; the shipped tree has none, so there
// the team stays as its record gives it.
TEST_F(CombatLoopback, TheLevelTableRescalesAnEnemyTeamThroughTheRealModels) {
  auto& teams = *app_->manager<combatteam::CombatTeamMgr>();
  core::Value info = teams.GetTeamInfoByTmpl(core::Value(1));
  ASSERT_TRUE(info.isTable());
  const double powerBefore = combat::records::number(info, "fightPower");
  mgr().ApplyPlayerLvMonster(info, 1, 12);
  EXPECT_EQ(combat::records::number(info, "fightPower"), powerBefore);
  EXPECT_EQ(mgr().PlayerLvMonsterHeroLv(1, 12), 0);
  engine::FileUtils::instance().setSearchPaths({GAME_FIXTURES_DIR "/combat/levels", GAME_SOURCE_DIR});
  mgr().ApplyPlayerLvMonster(info, 1, 12);
  const core::Value hero = combat::records::field(info, "heroInfo");
  EXPECT_EQ(combat::records::number(hero, "level"), 12);
  EXPECT_GT(combat::records::attr(combat::records::field(hero, "attributes"), "attack"), 0);
  const core::Value stack = combat::records::listOf(combat::records::field(info, "soldiers")).at(0);
  EXPECT_EQ(combat::records::number(stack, "count"), 300);
  const core::Value stackInfo = combat::records::field(stack, "info");
  EXPECT_EQ(combat::records::number(stackInfo, "level"), 4);
  EXPECT_GT(combat::records::attr(combat::records::field(stackInfo, "attributes"), "hp"), 0);
  // Computed again: level 4 at 300 weighs less than the record's level 10 at star 5.
  EXPECT_LT(combat::records::number(info, "fightPower"), powerBefore);
  EXPECT_EQ(mgr().PlayerLvMonsterHeroLv(1, 12), 12);
}

// The start names the map 1 guard 110011, an id without a record and the
// city defence team 10273: the army is the two record teams, in that order.
TEST_F(CombatLoopback, AStartNamingRecordTeamsBuildsTheDefendersInItsOrder) {
  localserver::LocalServer server(options("combat_teams.json"));
  ASSERT_TRUE(logIn(server));
  ASSERT_TRUE(startBattle());
  ASSERT_TRUE(mgr().field);
  const auto& defenders = mgr().field->m_tDefArmy->m_tTeamList;
  ASSERT_EQ(defenders.size(), 2u);
  struct Want {
    double hero, level;
    std::size_t stacks;
    const char* name;
  };
  const Want want[] = {{321, 1, 4, nullptr}, {441, 33, 5, "城防军"}};
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const core::Value hero = combat::records::field(defenders[i]->info, "heroInfo");
    EXPECT_EQ(combat::records::number(combat::records::field(hero, "template"), "tmplid"), want[i].hero);
    EXPECT_EQ(combat::records::number(hero, "level"), want[i].level);
    EXPECT_EQ(defenders[i]->m_tSoldiers.size(), want[i].stacks);
    const core::Value name = combat::records::field(defenders[i]->info, "name");
    EXPECT_EQ(name.isText() ? std::string(name.asText()) : "", want[i].name ? want[i].name : "");
  }
  EXPECT_EQ(defenders[1]->m_tWeapons.size(), 1u);
  EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{});
}

}  // namespace
