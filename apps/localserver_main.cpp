// localserver: the loopback stand-in for the game server.
//   localserver [--port N] [--scenario FILE] [--port-file FILE] [--control]
// --port 0 picks a free port; --port-file writes the port taken, so a
// script can start the client against it. --control reads control commands
// from stdin (docs/protocol.md) and stops at its end.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include "core/log.hpp"
#include "tools/localserver/localserver.hpp"

namespace {

bool parse(int argc, char** argv, std::uint16_t& port, std::string& scenario, std::string& portFile, bool& control) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--port" && i + 1 < argc) {
      char* end = nullptr;
      long n = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || n < 0 || n > 65535) return false;
      port = static_cast<std::uint16_t>(n);
    } else if (a == "--control") {
      control = true;
    } else if (a == "--scenario" && i + 1 < argc) {
      scenario = argv[++i];
    } else if (a == "--port-file" && i + 1 < argc && argv[i + 1][0] != '\0') {
      portFile = argv[++i];
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::uint16_t port = 541;
  std::string scenarioPath = localserver::defaultScenarioPath();
  std::string portFile;
  bool control = false;
  if (!parse(argc, argv, port, scenarioPath, portFile, control)) {
    std::fprintf(stderr, "usage: localserver [--port N] [--scenario FILE] [--port-file FILE] [--control]\n");
    return 2;
  }
  // Block the stop signals before any thread starts, so only sigwait sees them.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  // With --control the stop signals keep their default: the main thread reads stdin.
  if (!control) pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  try {
    localserver::LocalServer::Options options;
    options.port = port;
    options.scenario = localserver::Scenario::load(scenarioPath);
    // Only the server thread logs while main waits.
    options.log = [](const std::string& line) { core::printInfo("%s", line.c_str()); };
    localserver::LocalServer server(std::move(options));
    core::printInfo("localserver: listening on 127.0.0.1:%u with %s", static_cast<unsigned>(server.port()),
                    scenarioPath.c_str());
    if (!portFile.empty()) {
      // Written whole and renamed, so a reader never sees half a number.
      const std::string temp = portFile + ".part";
      {
        std::ofstream out(temp, std::ios::trunc);
        out << server.port() << "\n";
        if (!out) throw std::runtime_error("cannot write the port file " + portFile);
      }
      if (std::rename(temp.c_str(), portFile.c_str()) != 0)
        throw std::runtime_error("cannot write the port file " + portFile);
    }
    if (control) {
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
