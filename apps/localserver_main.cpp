// localserver: the loopback stand-in for the game server.
//   localserver [--port N] [--scenario FILE] [--port-file FILE] [--http-port N] [--control] [--no-battles]
//               [--battle-config DIR]...
//               [--start-clock SECONDS] [--first-session N] [--update-dir DIR [--update-fail PATH:N] [--update-cut
//               PATH:N]
//                [--update-corrupt PATH:N] [--update-throttle BYTES]]
// --port 0 picks a free port; --port-file writes the port taken, so a
// script can start the client against it. --http-port opens the HTTP side
// (0: a free port, logged). --control reads control commands
// from stdin (docs/protocol.md) and stops at its end. --start-clock starts
// the server clock at that instant (seconds since 1970 UTC), from where it
// runs with the wall clock: a run then meets the same time of day whenever
// it is started. --first-session numbers the sessions from N (a server
// started again for the same client gives it sessions it has not seen).
// --update-dir serves
// that folder's files under /update/ on the HTTP side (which it opens on a
// free port when --http-port is not given); the other --update- options
// make a file fail, break off half way or arrive wrong N times, or slow
// every file to BYTES a second. The battles the server starts it fights
// itself and pushes each round's result; --no-battles leaves them to the
// scenario's rules. --battle-config names a folder whose config/ records the
// battles read before the game's own (the client given the same folder
// reads the same battle).

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/log.hpp"
#include "tools/localserver/battles/referee.hpp"
#include "tools/localserver/http_channel.hpp"
#include "tools/localserver/httpside.hpp"
#include "tools/localserver/localserver.hpp"
#include "tools/localserver/updatefiles.hpp"

namespace {

struct Args {
  std::uint16_t port = 541;
  std::string scenario = localserver::defaultScenarioPath();
  std::string portFile;
  std::optional<std::uint16_t> httpPort;
  bool control = false;
  std::int64_t firstSession = 1;
  bool battles = true;
  std::vector<std::string> battleConfig;
  std::optional<std::int64_t> startClock;
  std::string updateDir;
  localserver::UpdateFiles::Controls updateControls;
};

// "PATH:N" into counts.
bool pathCount(const std::string& text, std::map<std::string, int>& counts) {
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  char* end = nullptr;
  const long n = std::strtol(text.c_str() + colon + 1, &end, 10);
  if (*end != '\0' || n < 0 || n > 1000000) return false;
  counts[text.substr(0, colon)] = static_cast<int>(n);
  return true;
}

bool portNumber(const char* text, std::uint16_t& port) {
  char* end = nullptr;
  long n = std::strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0' || n < 0 || n > 65535) return false;
  port = static_cast<std::uint16_t>(n);
  return true;
}

// Seconds since 1970 UTC, from 1 to the year 9999.
std::optional<std::int64_t> instant(const char* text) {
  char* end = nullptr;
  errno = 0;
  const long long n = std::strtoll(text, &end, 10);
  if (*text == '\0' || *end != '\0' || errno != 0 || n < 1 || n > 253402300799LL) return std::nullopt;
  return n;
}

bool parse(int argc, char** argv, Args& args) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--port" && i + 1 < argc) {
      if (!portNumber(argv[++i], args.port)) return false;
    } else if (a == "--http-port" && i + 1 < argc) {
      std::uint16_t http = 0;
      if (!portNumber(argv[++i], http)) return false;
      args.httpPort = http;
    } else if (a == "--update-dir" && i + 1 < argc) {
      args.updateDir = argv[++i];
    } else if (a == "--update-fail" && i + 1 < argc) {
      if (!pathCount(argv[++i], args.updateControls.fail)) return false;
    } else if (a == "--update-cut" && i + 1 < argc) {
      if (!pathCount(argv[++i], args.updateControls.cut)) return false;
    } else if (a == "--update-corrupt" && i + 1 < argc) {
      if (!pathCount(argv[++i], args.updateControls.corrupt)) return false;
    } else if (a == "--update-throttle" && i + 1 < argc) {
      char* end = nullptr;
      const long n = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || n < 0) return false;
      args.updateControls.throttle = static_cast<std::size_t>(n);
    } else if (a == "--control") {
      args.control = true;
    } else if (a == "--no-battles") {
      args.battles = false;
    } else if (a == "--battle-config" && i + 1 < argc && argv[i + 1][0] != '\0') {
      args.battleConfig.push_back(argv[++i]);
    } else if (a == "--first-session" && i + 1 < argc) {
      char* end = nullptr;
      const long long n = std::strtoll(argv[++i], &end, 10);
      if (*end != '\0' || n < 1 || n > (1LL << 52)) return false;
      args.firstSession = n;
    } else if (a == "--start-clock" && i + 1 < argc) {
      args.startClock = instant(argv[++i]);
      if (!args.startClock) return false;
    } else if (a == "--scenario" && i + 1 < argc) {
      args.scenario = argv[++i];
    } else if (a == "--port-file" && i + 1 < argc && argv[i + 1][0] != '\0') {
      args.portFile = argv[++i];
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Args args;
  if (!parse(argc, argv, args)) {
    std::fprintf(stderr,
                 "usage: localserver [--port N] [--scenario FILE] [--port-file FILE] [--http-port N] [--control] "
                 "[--no-battles] [--battle-config DIR]...\n"
                 "                   [--start-clock SECONDS] [--first-session N] [--update-dir DIR [--update-fail "
                 "PATH:N] [--update-cut PATH:N]\n"
                 "                    [--update-corrupt PATH:N] [--update-throttle BYTES]]\n");
    return 2;
  }
  // Block the stop signals before any thread starts, so only sigwait sees them.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  // With --control the stop signals keep their default: the main thread reads stdin.
  if (!args.control) pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  try {
    localserver::LocalServer::Options options;
    options.port = args.port;
    options.firstSessionId = args.firstSession;
    options.scenario = localserver::Scenario::load(args.scenario);
    // Only the server thread logs while main waits.
    options.log = [](const std::string& line) { core::printInfo("%s", line.c_str()); };
    // The battles it starts are fought here too, unless the scenario's rules
    // are to answer them alone.
    if (args.battles)
      options.battles = std::make_shared<localserver::Referee>(localserver::Referee::defaultRoot(), args.battleConfig);
    localserver::LocalServer server(std::move(options));
    // Before the port is written, so no client meets the wall clock's time.
    if (args.startClock) server.advanceClock(*args.startClock - server.now());
    core::printInfo("localserver: listening on 127.0.0.1:%u with %s", static_cast<unsigned>(server.port()),
                    args.scenario.c_str());
    localserver::HttpSide http;
    std::unique_ptr<localserver::UpdateFiles> updateFiles;
    if (!args.updateDir.empty()) {
      updateFiles = std::make_unique<localserver::UpdateFiles>(args.updateDir, args.updateControls);
      updateFiles->mount(http.server());
      if (!args.httpPort) args.httpPort = 0;
      core::printInfo("localserver: update files of %s under %s", args.updateDir.c_str(),
                      localserver::UpdateFiles::kPrefix);
    }
    if (args.httpPort) {
      std::ifstream file(args.scenario);
      const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      localserver::mountChannelRoutes(http.server(), localserver::readHttpSection(text, server.port()),
                                      [](const std::string& line) { core::printInfo("%s", line.c_str()); });
      http.start(*args.httpPort);
      core::printInfo("localserver: HTTP side on 127.0.0.1:%u", static_cast<unsigned>(http.port()));
    }
    if (!args.portFile.empty()) {
      // Written whole and renamed, so a reader never sees half a number.
      const std::string temp = args.portFile + ".part";
      {
        std::ofstream out(temp, std::ios::trunc);
        out << server.port() << "\n";
        if (!out) throw std::runtime_error("cannot write the port file " + args.portFile);
      }
      if (std::rename(temp.c_str(), args.portFile.c_str()) != 0)
        throw std::runtime_error("cannot write the port file " + args.portFile);
    }
    if (args.control) {
      for (std::string line; std::getline(std::cin, line);) std::cout << server.control(line) << std::flush;
      return 0;
    }
    int sig = 0;
    sigwait(&stop, &sig);
  } catch (const std::exception& e) {
    core::printError("localserver: %s", e.what());
    return 1;
  }
  return 0;
}
