// The game client's entry: prepares the runtime, creates the app object and
// enters the first scene.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/controls/common/services.hpp"
#include "app/controls/message/errorreport.hpp"
#include "app/controls/message/services.hpp"
#include "core/error.hpp"
#include "core/log.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "packages/mvc/myapp.hpp"

namespace {

struct Options {
  std::string root = ".";
  int frames = 1;
};

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--root" && i + 1 < argc) {
      o.root = argv[++i];
    } else if (a == "--frames" && i + 1 < argc) {
      char* end = nullptr;
      long n = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || n < 0 || n > 1000000) {
        std::fprintf(stderr, "client: --frames takes a whole number from 0 to 1000000\n");
        return false;
      }
      o.frames = static_cast<int>(n);
    } else {
      std::fprintf(stderr, "usage: client [--root FOLDER] [--frames N]\n");
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options)) return 2;

  // The game's files first, then the writable folder behind them.
  auto& files = engine::FileUtils::instance();
  files.addSearchPath(options.root);
  files.addSearchPath(files.writablePath());

  app::registerCommonServices();
  app::registerMessageServices();
  // Script errors and error lines go to the server; the earlier hook only logs.
  app::installErrorReporting([](const std::string& m) { core::logLine(core::LogLevel::Error, m); });

  try {
    auto myApp = app::MyApp::create();
    core::printInfo("client: app object created (message %zu, common %zu, component %zu registry members)",
                    myApp->registry("message").size(), myApp->registry("common").size(),
                    myApp->registry("component").size());
    myApp->run();
    for (int i = 0; i < options.frames; ++i) engine::Director::instance().step(1.0f / 60.0f);
    core::printInfo("client: ran %d frame(s), exiting", options.frames);
  } catch (const std::exception& e) {
    core::printError("client: start-up failed: %s", e.what());
    return 1;
  }
  return 0;
}
