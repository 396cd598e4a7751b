#include "app/client/run.hpp"

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/client/buttonpress.hpp"
#include "app/client/modules.hpp"
#include "app/client/sceneshots.hpp"
#include "app/client/screen.hpp"
#include "app/client/screencheck.hpp"
#include "app/client/unattended.hpp"
#include "app/controls/common/globalsettings.hpp"
#include "app/debug/appdebug.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/clock.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/skeleton/skeleton_cache.hpp"
#include "engine/text/font.hpp"
#include "engine/text/stats_display.hpp"
#include "engine/ui/event_pump.hpp"
#include "native/gparam.hpp"
#include "native/httprequest.hpp"
#include "native/network.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/scenestack.hpp"
#include "tools/fakesdk/fakesdk.hpp"

namespace client {
namespace {

// The program's name in its own lines ("client", "editor").
std::string programName = "client";

// The program's own error lines: logged, never raised (a program may make
// core::printError raise).
void errorLine(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void errorLine(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  const std::string text = core::vstrprintf(fmt, args);
  va_end(args);
  core::logLine(core::LogLevel::Error, programName + ": " + text);
}

constexpr float kFrameSeconds = 1.0f / 60.0f;
// The settings file, then the settings given with --set over it, then what
// the platform layer takes from them. False after a reported failure.
bool applySettings(const RunOptions& options) {
  try {
    app::loadGlobalSettings(options.settingsFile);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", options.program.c_str(), e.what());
    return false;
  }
  for (const Setting& s : options.settings) {
    std::string error;
    if (!app::setSettingFromText(s.key + "=" + s.value, error)) {
      // The reason never repeats the value: settings may be secrets.
      std::fprintf(stderr, "%s: --set %s: %s\n", options.program.c_str(), s.key.c_str(), error.c_str());
      return false;
    }
  }
  // The environment still wins, so one run can be changed without the file.
  if (!std::getenv("GAME_PLACEHOLDER_ART"))
    engine::assets::setPlaceholderArt(app::globalSettings().get("PLACEHOLDER_ART").truthy());
  const std::string font = app::settingText("FONT", "");
  if (!font.empty() && !std::getenv("GAME_FONT")) engine::text::setSystemFontPath(font);
  if (app::globalSettings().get("CC_SHOW_FPS").truthy()) engine::Director::instance().setDisplayStats(true);
  return true;
}

// Holds the loop to 60 frames a second of wall time: the network answers
// in real time while the director steps by a fixed 1/60 s.
class FramePacer {
 public:
  void wait() {
    const double now = engine::processSeconds();
    if (next_ < 0) next_ = now;
    next_ += kFrameSeconds;
    if (next_ > now)
      std::this_thread::sleep_for(std::chrono::duration<double>(next_ - now));
    else if (now - next_ > 0.25)
      next_ = now;  // far behind (a long load): no burst of frames to catch up
  }

 private:
  double next_ = -1;
};

// The folder of --shots, made when missing. False after a reported failure.
bool makeShotsFolder(const std::string& shots) {
  if (shots.empty()) return true;
  std::error_code ec;
  std::filesystem::create_directories(shots, ec);
  if (ec || !std::filesystem::is_directory(shots)) {
    std::fprintf(stderr, "%s: --shots: cannot make the folder %s: %s\n", programName.c_str(), shots.c_str(),
                 ec ? ec.message().c_str() : "a file has that name");
    return false;
  }
  return true;
}

// The game's files first (our own resources under res/ answer to the
// names the code uses, "spritesheets/common.plist"), then the writable
// folder behind them; the hot update's downloads lead them all.
void addSearchPaths(engine::FileUtils& files, const std::string& root) {
  files.addSearchPath(root);
  files.addSearchPath((std::filesystem::path(root) / "res").string());
  files.addSearchPath(files.writablePath());
  files.addSearchPath(files.writablePath() + kDownloadFolder, true);
}

// The game's own start: once, after the hot update when there is one.
// False after a reported failure, the director told to end.
bool startGame(const RunOptions& options, core::Ref<app::MyApp>& myApp) {
  if (options.developer) native::G_PARAM().set("DEVELOPER", core::Value(true));
  if (options.developer && !options.fakeChannel.empty()) fakesdk::installFakeSdk(options.fakeChannel);
  if (options.registration) {
    options.registration();
  } else {
    registerModules();
    installServices();
  }
  if (!applySettings(options)) {
    engine::Director::instance().end();
    return false;
  }
  if (options.afterSettings) options.afterSettings();
  myApp = app::MyApp::create(options.appConfig);
  app::SceneStack::install();
  core::printInfo("%s: app object created (message %zu, common %zu, component %zu registry members)",
                  programName.c_str(), myApp->registry("message").size(), myApp->registry("common").size(),
                  myApp->registry("component").size());
  myApp->run();
  return true;
}

// The picture of frame n into the --shots folder (or .) when --shots-at
// names it.
bool shotDueAt(const RunOptions& options, int n) {
  return std::find(options.shotsAt.begin(), options.shotsAt.end(), n) != options.shotsAt.end();
}

void shotAt(const RunOptions& options, const Screen& screen, int n) {
  if (!shotDueAt(options, n)) return;
  const std::filesystem::path folder = std::filesystem::path(options.shots.empty() ? std::string(".") : options.shots);
  const std::string file = (folder / ("frame_" + std::to_string(n) + ".png")).string();
  const std::string error = engine::render::saveScreenshot(*screen.renderer, file);
  if (!error.empty()) errorLine("--shots-at: %s", error.c_str());
}

struct LoopEnd {
  int frames = 0;
  engine::render::FrameStats stats;  // of the last frame
  bool shotsFailed = false;
};

// Frames until the limit (none below 0), the quit event or the game's end;
// with drive, the frames it steps instead, as fast as they run.
LoopEnd frameLoop(const RunOptions& options, Screen& screen, int frameLimit, const Drive& drive) {
  engine::Director& director = engine::Director::instance();
  std::unique_ptr<SceneShots> shots;
  if (!options.shots.empty()) shots = std::make_unique<SceneShots>(options.shots);
  PressSequence press(options.press);
  std::optional<BattleStart> battle;
  if (!options.battle.empty())
    if (std::optional<BattleRequest> r = parseBattle(options.battle)) battle.emplace(*r);
  engine::ui::EventPump pump;
  engine::text::StatsDisplay statsDisplay;
  double frameStart = engine::processSeconds();
  FramePacer pacer;
  LoopEnd end;
  bool over = false;
  // One frame; false once the loop is over.
  auto frame = [&]() -> bool {
    if (over || (frameLimit >= 0 && end.frames >= frameLimit)) return false;
    // Off-screen too: SDL turns Ctrl+C and SIGTERM into its quit event.
    if (!pump.pump()) return !(over = true);
    press.frame(director.getRunningScene());
    if (battle) battle->frame();
    // Off-screen runs are steps of a script (presses, shots, frame counts):
    // a load started in one frame lands in the next however busy the
    // machine is, so each run reaches the same screen at the same frame.
    if (!screen.window()) {
      engine::assets::TextureCache::instance().waitForLoads();
      engine::skeleton::SkeletonDataCache::instance().waitForLoads();
    }
    director.step(kFrameSeconds);
    const bool showStats = director.isDisplayStats();
    engine::Node* overlay = showStats ? &statsDisplay.node() : nullptr;
    // Off-screen only the pictures saved are seen: the other frames are
    // built and counted but not rasterised, most of a software GL's work.
    screen.renderer->setScreenDiscarded(!screen.window());
    end.stats = screen.scenes->renderFrame({0, 0, 0, 255}, overlay);
    const double frameEnd = engine::processSeconds();
    if (showStats) statsDisplay.frameDone(end.stats, frameEnd - frameStart);
    frameStart = frameEnd;
    ++end.frames;
    engine::Node* running = director.getRunningScene();
    const bool sceneShot = shots && shots->due(running);
    if ((sceneShot || shotDueAt(options, end.frames)) && screen.renderer->screenDiscarded()) {
      screen.renderer->setScreenDiscarded(false);
      screen.scenes->renderFrame({0, 0, 0, 255}, overlay);
    }
    if (sceneShot) shots->save(*running, *screen.renderer);
    shotAt(options, screen, end.frames);
    screen.context->present();
    if (director.isEndRequested()) return !(over = true);
    return true;
  };
  if (drive) {
    drive(frame);
  } else {
    while (frame()) pacer.wait();
  }
  end.shotsFailed = shots && shots->failed();
  return end;
}

// The --screenshot picture after the loop. False after a reported failure.
bool saveLastPicture(const std::string& file, Screen& screen, int frames) {
  // A window's shown frame is gone after the swap (and a loop ended
  // before its first frame drew none): draw it once more.
  // Off-screen, the last frame may not have been rasterised.
  if (screen.window() || frames == 0 || screen.renderer->screenDiscarded()) {
    screen.renderer->setScreenDiscarded(false);
    screen.scenes->renderFrame();
  }
  const std::string error = engine::render::saveScreenshot(*screen.renderer, file);
  if (!error.empty()) {
    errorLine("%s", error.c_str());
    return false;
  }
  core::printInfo("%s: screenshot saved to %s", programName.c_str(), file.c_str());
  return true;
}

}  // namespace

int run(const RunOptions& options) { return run(options, {}); }

int run(const RunOptions& options, const Drive& drive) {
  // Every line from here on reaches the overlay's console, and the gesture
  // that opens it watches every touch.
  appdebug::AppDebug::install();
  programName = options.program;
  if (!makeShotsFolder(options.shots)) return 1;
  auto& files = engine::FileUtils::instance();
  if (const std::string error = files.prepareWritablePath(); !error.empty()) {
    std::fprintf(stderr, "%s: %s\n", programName.c_str(), error.c_str());
    return 1;
  }
  core::printInfo("%s: writable folder %s", programName.c_str(), files.writablePath().c_str());
  Screen screen;
  if (!makeScreen(screen, options.headless, options.screenWidth, options.screenHeight)) return 1;
  const int frameLimit = options.frames >= 0 ? options.frames : screen.window() ? -1 : kHeadlessFrames;
  addSearchPaths(files, options.root);

  bool failed = false;
  core::Ref<app::MyApp> myApp;
  auto start = [&options, &myApp, &failed] {
    if (!startGame(options, myApp)) failed = true;
  };
  try {
    // The caches poll first in every frame, ahead of every hook the game
    // adds: a load started in a frame never lands in that same frame.
    engine::assets::TextureCache::instance();
    engine::skeleton::SkeletonDataCache::instance();
    // Server messages reach their handlers at the start of every frame.
    engine::Director::instance().addFrameHook([] { native::NetWork::instance().poll(); });
    // Channel HTTP replies too, on the main thread.
    engine::Director::instance().addFrameHook([] { native::HttpRequest::instance().poll(); });
    if (options.beforeGame)
      options.beforeGame(start);
    else
      start();
    if (failed) return 1;
    engine::Director& director = engine::Director::instance();
    if (!director.getRunningScene()) director.runWithScene(placeholderScene(*screen.context));

    const LoopEnd end = frameLoop(options, screen, frameLimit, drive);
    printScreenCheckIfAsked(director.getRunningScene());
    core::printInfo("%s: last frame had %d draw call(s), %d quad(s)", programName.c_str(), end.stats.drawCalls,
                    end.stats.quads);
    if (end.shotsFailed) failed = true;
    if (!options.screenshot.empty() && !saveLastPicture(options.screenshot, screen, end.frames)) return 1;
    core::printInfo("%s: ran %d frame(s), exiting", programName.c_str(), end.frames);
  } catch (const std::exception& e) {
    errorLine("%s", e.what());
    return 1;
  }
  return failed ? 1 : 0;
}

}  // namespace client
