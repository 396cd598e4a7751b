// The battle the server fights too: the localserver program on
// "battle.json" (its battle side needs an app object of its own, so it runs
// as a program beside the test's client) fights every round the client
// fights and pushes its result and log lines; the client's comparison finds
// them equal, round by round and after a restart, which moves both sides to
// the next attempt and seed. A difference planted in the server's draws is
// reported as the comparison reports it, and the client's battle is fought
// on its own numbers all the same. The reward follows the server's own
// result, whatever the client claims. The hero spells the client casts
// reach the server at their frames and are replayed there, so a battle
// with casts agrees as well.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/common/recordfamily.hpp"
#include "app/models/combat/control/roundcheck.hpp"
#include "app/models/combat/field/combatsoldier.hpp"
#include "app/models/combat/field/fieldenum.hpp"
#include "app/models/combat/spell/spellmanager.hpp"
#include "core/format.hpp"
#include "core/whole.hpp"
#include "tests/integration/combat_loopback.hpp"
#include "tests/integration/server_program.hpp"
#include "tools/battle/battlerun.hpp"
#include "tools/localserver/battles/herospells.hpp"

namespace {

using combat::CombatManager;
using loopback::pumpUntil;
using testsupport::ReportsStandIn;
using PrepareView = testsupport::PrepareStandIn;
using loopback::ServerProgram;

class BattleServerLoopback : public loopback::BattleServerFixture {
 protected:
  // The README's battle: the map monster 12051001, team 701 against it.
  bool startAndUpload() {
    const std::vector<core::Value> building{core::Value(12051001)};
    mgr().DoStartCombat(native::MSG_TAG::Map_Monster, building, {});
    if (!pumpUntil([] { return !PrepareView::opened.empty(); }) || !mgr().field) return false;
    return upload() == std::optional<bool>(true);
  }
  // Every round of the attempt with the player's casts: at frame 40 the
  // first spell on the front attacking stack, at frame 90 the second at
  // the front defending stack's tile. Answers come as the client's next
  // message shows the round over, so nothing is waited for. The rounds
  // fought, and each cast's stack attack before and after it.
  int fightAttemptCasting(localserver::HeroSpells& book, std::vector<std::pair<double, double>>& attacks) {
    combat::CombatField& f = *mgr().field;
    int rounds = 0;
    while (!f.m_bBattleEnd && rounds < 10) {
      f.PrepareCombat();
      f.StartCombat();
      book.beginRound(f);
      bool first = false, second = false;
      for (int i = 0; i < 30 * 200 && f.m_nFieldStatus == combat::COMBAT; ++i) {
        f.Update(1.0 / 30);
        if (f.m_nFieldStatus != combat::COMBAT || f.m_bCombatEnd) break;
        const auto front = [](combat::CombatTeam* team) -> combat::CombatSoldier* {
          if (team)
            for (const auto& s : team->m_tSoldiers)
              if (s->Alive() && s->tile) return s.get();
          return nullptr;
        };
        combat::CombatSoldier* own = front(f.m_tAtkTeam.get());
        combat::CombatSoldier* enemy = front(f.m_tDefTeam.get());
        if (!first && f.m_nCurFrame == 40 && own) {
          first = true;
          const double before = own->GetAttribute("attack").value_or(0);
          book.cast(1, own);
          attacks.emplace_back(before, own->GetAttribute("attack").value_or(0));
        }
        if (!second && f.m_nCurFrame == 90 && enemy) {
          second = true;
          const double before = enemy->GetAttribute("attack").value_or(0);
          book.cast(2, enemy->tile);
          attacks.emplace_back(before, enemy->GetAttribute("attack").value_or(0));
        }
      }
      if (f.m_nFieldStatus == combat::COMBAT) return -1;
      ++rounds;
    }
    return rounds;
  }
};

TEST_F(BattleServerLoopback, EveryRoundAgreesWithTheServersAndARestartKeepsAgreeing) {
  ServerProgram server("battle.json");
  ASSERT_TRUE(logIn(server));
  ASSERT_TRUE(startAndUpload());
  combat::CombatField& f = *mgr().field;

  const int first = fightAttempt();
  ASSERT_GE(first, 1);
  restart();
  EXPECT_EQ(f.m_nRestartCount, 2);
  const int second = fightAttempt();
  ASSERT_GE(second, 1);

  // Every round's pair compared (the server's result goes once compared),
  // none with a difference.
  const auto& clients = mgr().roundCheck()->clientResults();
  EXPECT_EQ(clients.size(), static_cast<std::size_t>(first + second));
  EXPECT_TRUE(clients.count({1, 1}) && clients.count({2, 1}));
  EXPECT_TRUE(mgr().roundCheck()->serverResults().empty());
  EXPECT_EQ(compared(), static_cast<std::size_t>(first + second));
  EXPECT_EQ(ReportsStandIn::reports, std::vector<std::string>{});
  EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{});
  // The second attempt is another battle: its seed moved on.
  ASSERT_FALSE(clients.at({1, 1}).logs.empty());
  ASSERT_FALSE(clients.at({2, 1}).logs.empty());
  EXPECT_NE(clients.at({1, 1}).logs.front(), clients.at({2, 1}).logs.front());

  // A claim of defeat for the battle both sides won: the server's own
  // result decides the reward (a defeat's is nothing).
  ASSERT_EQ(f.m_nResult, combat::RESULT_WIN);
  f.m_nResult = combat::RESULT_LOSE;
  bool rewarded = false;
  mgr().BattleEnd(core::Value(core::function([&](core::Args) {
    rewarded = true;
    return core::Value();
  })));
  ASSERT_TRUE(pumpUntil([&] { return rewarded; }));
  EXPECT_EQ(combat::records::number(f.m_tReward, "playerExp"), 120);
  server.stop();
  EXPECT_TRUE(server.said("localserver: the client claims result 2, the server's own is 1, which decides"));
  // Each round's digest the same on both sides.
  for (const auto& [key, mine] : clients)
    EXPECT_TRUE(
        server.said(core::strprintf("localserver: round %s fought, %zu log lines digest %016llx ", key.text().c_str(),
                                    mine.logs.size(), static_cast<unsigned long long>(battle::digestOf(mine.logs)))))
        << key.text();
}

TEST_F(BattleServerLoopback, HeroSpellCastsAreReplayedAtTheirFramesAndEveryRoundAgrees) {
  const std::string spells = std::string(GAME_FIXTURES_DIR) + "/localserver/herospells";
  ServerProgram server("battle.json", {"--battle-config", spells});
  ASSERT_TRUE(logIn(server));
  server.command("set heroSpells \"9001,9002\"");
  ASSERT_TRUE(startAndUpload());
  spell::SpellManager records(*app_, spell::SpellManager::kKey, app::configFolderReader(spells + "/config"));
  localserver::HeroSpells book({records.GetSpellTmpl(9001), records.GetSpellTmpl(9002)});

  std::vector<std::pair<double, double>> attacks;
  const int first = fightAttemptCasting(book, attacks);
  ASSERT_GE(first, 1);
  // The restart notice shows the last round over: its answer comes first.
  restart();
  ASSERT_TRUE(pumpUntil([&] { return compared() == static_cast<std::size_t>(first); }));
  const int second = fightAttemptCasting(book, attacks);
  ASSERT_GE(second, 1);
  bool rewarded = false;
  mgr().BattleEnd(core::Value(core::function([&](core::Args) {
    rewarded = true;
    return core::Value();
  })));
  ASSERT_TRUE(pumpUntil([&] { return rewarded && compared() == static_cast<std::size_t>(first + second); }));

  // Each cast changed the battle: the stacks it reached fight harder.
  ASSERT_GE(attacks.size(), 2u * 2u);
  for (const auto& [before, after] : attacks) EXPECT_EQ(after, before + 10);
  EXPECT_EQ(mgr().roundCheck()->clientResults().size(), static_cast<std::size_t>(first + second));
  EXPECT_TRUE(mgr().roundCheck()->serverResults().empty());
  EXPECT_EQ(ReportsStandIn::reports, std::vector<std::string>{});
  EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{});
  server.stop();
  EXPECT_FALSE(server.said("is left out"));
  for (const auto& [key, mine] : mgr().roundCheck()->clientResults())
    EXPECT_TRUE(
        server.said(core::strprintf("localserver: round %s fought, %zu log lines digest %016llx ", key.text().c_str(),
                                    mine.logs.size(), static_cast<unsigned long long>(battle::digestOf(mine.logs)))))
        << key.text();
}

TEST_F(BattleServerLoopback, APlantedDifferenceIsReportedAndTheClientsBattleGoesOn) {
  ServerProgram server("battle.json");
  ASSERT_TRUE(logIn(server));
  server.command("plant 1");
  ASSERT_TRUE(startAndUpload());
  combat::CombatField& f = *mgr().field;
  const std::int32_t seed = f.m_nInitSeed;

  combat::CombatField* shown = &f;
  const std::size_t before = compared();
  f.PrepareCombat();
  f.StartCombat();
  for (int i = 0; i < 30 * 200 && f.m_nFieldStatus == combat::COMBAT; ++i) f.Update(1.0 / 30);
  ASSERT_NE(f.m_nFieldStatus, combat::COMBAT);
  ASSERT_TRUE(pumpUntil([&] { return compared() > before; }));

  // The first three differing lines, each with its headline and the lines
  // around it (from line 1: up to 20 after).
  ASSERT_FALSE(ReportsStandIn::reports.empty());
  const std::string& headline = ReportsStandIn::reports.front();
  EXPECT_EQ(headline.rfind("combat diff log 1 svr/clt : ", 0), 0u) << headline;
  std::size_t headlines = 0;
  for (const std::string& r : ReportsStandIn::reports)
    headlines += r.rfind("combat diff log ", 0) == 0 && r.find(" svr/clt : ") != std::string::npos &&
                 r.find(" round ") == std::string::npos;
  EXPECT_EQ(headlines, 3u);
  EXPECT_LE(ReportsStandIn::reports.size(), 3u * 42u);
  // Other draws, other losses: the side results are told apart locally.
  std::vector<std::string> errors = testsupport::takeErrors();
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.back(), "find combat diff log");
  errors.pop_back();
  for (const std::string& e : errors) EXPECT_EQ(e.rfind("error ==team ", 0), 0u) << e;

  // The client's battle is its own: the same field, its own seed, its
  // log from its own first draw.
  EXPECT_EQ(mgr().field.get(), shown);
  const auto& mine = mgr().roundCheck()->clientResults().at({1, 1});
  ASSERT_FALSE(mine.logs.empty());
  EXPECT_NE(mine.logs.front().find("rand seed:" + std::to_string(seed & 0xfffffff) + " init seed "), std::string::npos)
      << mine.logs.front();
  EXPECT_EQ(headline.find(mine.logs.front()), headline.size() - mine.logs.front().size()) << headline;
}

}  // namespace
