#pragma once
// The localserver program beside a test's client: its battle side holds an
// app object of its own, which a process with a client cannot.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/models/combat/field/fieldenum.hpp"
#include "core/whole.hpp"
#include "tests/integration/combat_loopback.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tests/support/log_capture.hpp"

extern char** environ;

namespace loopback {

// The localserver program on a scenario (a file of the shipped scenarios,
// or an absolute path), its control commands on its standard input, with
// extra options; stopped when this goes.
class ServerProgram {
 public:
  explicit ServerProgram(const std::string& scenario, const std::vector<std::string>& extra = {}) {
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
    const std::string scenarioPath = scenario.rfind('/', 0) == 0
                                         ? scenario
                                         : std::string(GAME_SOURCE_DIR) + "/tools/localserver/scenarios/" + scenario;
    const std::string clock = std::to_string(loopback::kNow);
    std::vector<std::string> args{program,     "--port",     "0",          "--port-file",   portFile,
                                  "--control", "--scenario", scenarioPath, "--start-clock", clock};
    args.insert(args.end(), extra.begin(), extra.end());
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

// A client against the program, fighting as the battle scene fights.
class BattleServerFixture : public combatloopback::Fixture {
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
  static std::size_t compared() {
    std::size_t n = 0;
    for (const std::string& line : testsupport::infoLines()) n += line == "check combat log succ";
    return n;
  }
  // Every round of the attempt (up to most) fought as the battle scene
  // fights it, each waited for until the server's result of it has been
  // compared. The rounds fought.
  int fightAttempt(int most = 10) {
    combat::CombatField& f = *mgr().field;
    int rounds = 0;
    while (!f.m_bBattleEnd && rounds < most) {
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

}  // namespace loopback
