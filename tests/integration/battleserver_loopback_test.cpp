// The battle the server fights too: the localserver program on
// "battle.json" (its battle side needs an app object of its own, so it runs
// as a program beside the test's client) fights every round the client
// fights and pushes its result and log lines; the client's comparison finds
// them equal, round by round and after a restart, which moves both sides to
// the next attempt and seed. A difference planted in the server's draws is
// reported as the comparison reports it, and the client's battle is fought
// on its own numbers all the same. The reward follows the server's own
// result, whatever the client claims.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/models/combat/control/roundcheck.hpp"
#include "app/models/combat/field/fieldenum.hpp"
#include "core/format.hpp"
#include "core/whole.hpp"
#include "tests/integration/combat_loopback.hpp"
#include "tools/battle/battlerun.hpp"

extern char** environ;

namespace {

using combat::CombatManager;
using loopback::pumpUntil;
using testsupport::ReportsStandIn;
using PrepareView = testsupport::PrepareStandIn;

// The localserver program on a scenario, its control commands on its
// standard input; stopped when this goes.
class ServerProgram {
 public:
  explicit ServerProgram(const std::string& scenario) {
    const std::string dir = testsupport::tempDir();
    const std::string portFile = dir + "/port";
    output_ = dir + "/output";
    int in[2];
    if (pipe(in) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addopen(&actions, 1, output_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string program = LOCALSERVER_PROGRAM;
    const std::string scenarioPath = std::string(GAME_SOURCE_DIR) + "/tools/localserver/scenarios/" + scenario;
    const std::string clock = std::to_string(loopback::kNow);
    std::vector<std::string> args{program,     "--port",     "0",          "--port-file",   portFile,
                                  "--control", "--scenario", scenarioPath, "--start-clock", clock};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    if (spawned != 0) {
      close(in[1]);
      pid_ = 0;
      return;
    }
    control_ = in[1];
    loopback::waitUntil([&] {
      std::ifstream file(portFile);
      int n = 0;
      if (file >> n) port_ = core::wholeIn<std::uint16_t>(n).value_or(0);
      return port_ != 0 || waitpid(pid_, nullptr, WNOHANG) != 0;
    });
  }
  ~ServerProgram() { stop(); }
  // Its end of input stops it; its output is all written then.
  void stop() {
    if (control_ >= 0) close(control_);
    control_ = -1;
    if (pid_ > 0) {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (waitpid(pid_, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
          kill(pid_, SIGKILL);
          waitpid(pid_, nullptr, 0);
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    pid_ = 0;
  }
  ServerProgram(const ServerProgram&) = delete;
  ServerProgram& operator=(const ServerProgram&) = delete;

  std::uint16_t port() const { return port_; }
  // The answers to control commands so far: each ends in "ok" or "error: ...".
  std::size_t answers() const {
    std::ifstream file(output_);
    std::size_t n = 0;
    for (std::string line; std::getline(file, line);) n += line == "ok" || line.rfind("error: ", 0) == 0;
    return n;
  }
  // Once stopped: whether a line of its output (its own lines, the answers
  // to control commands) holds text.
  bool said(const std::string& text) const {
    std::ifstream file(output_);
    for (std::string line; std::getline(file, line);)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  // A control command, once the server has answered it: its main thread
  // reads commands beside the thread that takes requests, so a request sent
  // before the answer could be taken first.
  void command(const std::string& line) {
    const std::size_t before = answers();
    const std::string text = line + "\n";
    ASSERT_EQ(write(control_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ASSERT_TRUE(loopback::waitUntil([&] { return answers() > before; })) << line;
  }

 private:
  std::string output_;
  pid_t pid_ = 0;
  int control_ = -1;
  std::uint16_t port_ = 0;
};

class BattleServerLoopback : public combatloopback::Fixture {
 protected:
  bool logIn(ServerProgram& server) {
    data();
    mgr();
    if (server.port() == 0) return false;
    native::NetWork::instance().Connect("127.0.0.1", server.port());
    if (!pumpUntil([&] { return connected_; })) return false;
    native::NetWork::instance().SendMsg(loopback::loginRequest());
    return pumpUntil([&] { return data().GetPlayerDataOne("team") != nullptr; });
  }
  // The README's battle: the map monster 12051001, team 701 against it.
  bool startAndUpload() {
    const std::vector<core::Value> building{core::Value(12051001)};
    mgr().DoStartCombat(native::MSG_TAG::Map_Monster, building, {});
    if (!pumpUntil([] { return !PrepareView::opened.empty(); }) || !mgr().field) return false;
    return upload() == std::optional<bool>(true);
  }
  static std::size_t compared() {
    std::size_t n = 0;
    for (const std::string& line : testsupport::infoLines()) n += line == "check combat log succ";
    return n;
  }
  // Every round of the attempt fought as the battle scene fights it, each
  // waited for until the server's result of it has been compared. The
  // rounds fought.
  int fightAttempt() {
    combat::CombatField& f = *mgr().field;
    int rounds = 0;
    while (!f.m_bBattleEnd && rounds < 10) {
      const std::size_t before = compared();
      f.PrepareCombat();
      f.StartCombat();
      for (int i = 0; i < 30 * 200 && f.m_nFieldStatus == combat::COMBAT; ++i) f.Update(1.0 / 30);
      if (f.m_nFieldStatus == combat::COMBAT) return -1;
      ++rounds;
      if (!pumpUntil([&] { return compared() > before; })) return -1;
    }
    return rounds;
  }
  // The restart of the battle HUD: the next attempt, and its notice.
  void restart() {
    combat::CombatField& f = *mgr().field;
    f.ReStart(!f.m_bSyncRecord);
    f.m_nResult = 0;
    mgr().BattleEnd(core::Value());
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
