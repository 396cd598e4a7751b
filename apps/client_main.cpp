// The game client's entry: prepares the runtime, creates the app object and
// runs the frame loop, in a window or off-screen.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/controls/common/globalsettings.hpp"
#include "app/controls/common/services.hpp"
#include "app/controls/message/errorreport.hpp"
#include "app/controls/message/services.hpp"
#include "app/controls/component/musicutil.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/waitingutil.hpp"
#include "app/models/login/loginmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/alertutil.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/base/floatmsg.hpp"
#include "app/views/base/trans/transdoor.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/mainscene.hpp"
#include "app/views/uiloginselectserver.hpp"
#include "packages/resource/analyzer.hpp"
#include "core/error.hpp"
#include "core/log.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/clock.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/text/font.hpp"
#include "engine/text/stats_display.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_pump.hpp"
#include "native/gparam.hpp"
#include "native/network.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/scenestack.hpp"
#include "packages/mvc/viewbase.hpp"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr const char* kSettingsFile = "res/config.json";
// Long enough for a login against a local server.
constexpr int kHeadlessFrames = 900;
// Frames a scene is drawn before its picture is taken: doors open and
// layouts settle meanwhile.
constexpr int kShotSettleFrames = 10;
// Frames a button named by --press is ready before it is tapped.
constexpr int kPressAfterFrames = 2 * kShotSettleFrames;

const char kUsage[] =
    "usage: client [options]\n"
    "  --root FOLDER      the game's files (default: the current folder)\n"
    "  --headless         draw off-screen even when a display exists\n"
    "  --frames N         stop after N frames (default: when the window is closed;\n"
    "                     off-screen, after 900 frames)\n"
    "  --screenshot FILE  save the last frame as a PNG\n"
    "  --shots DIR        save a PNG of every scene entered into DIR\n"
    "  --developer        a developer run\n"
    "  --set KEY=VALUE    a setting for this run; may be repeated\n"
    "  --press NAME       tap the button of that name once it shows (unattended runs)\n"
    "  --help             show this text\n";

struct Setting {
  std::string key;
  std::string value;
};

struct Options {
  std::string root = ".";
  int frames = -1;  // not given
  bool headless = false;
  std::string screenshot;
  std::string shots;
  bool developer = false;
  std::vector<Setting> settings;
  std::string press;
};

enum class Parsed { Run, Help, Bad };

Parsed bad(const std::string& message) {
  std::fprintf(stderr, "client: %s\n%s", message.c_str(), kUsage);
  return Parsed::Bad;
}

Parsed parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // The value of an option that takes one.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc || argv[i + 1][0] == '\0') return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      return Parsed::Help;
    } else if (a == "--root") {
      if (!value(o.root)) return bad("--root needs a folder");
    } else if (a == "--frames") {
      if (!value(v)) return bad("--frames needs a number");
      char* end = nullptr;
      const long n = std::strtol(v.c_str(), &end, 10);
      if (*end != '\0' || n < 0 || n > 1000000) return bad("--frames takes a whole number from 0 to 1000000");
      o.frames = static_cast<int>(n);
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return bad("--screenshot needs a file name");
    } else if (a == "--shots") {
      if (!value(o.shots)) return bad("--shots needs a folder");
    } else if (a == "--press") {
      if (!value(o.press)) return bad("--press needs a button name");
    } else if (a == "--developer") {
      o.developer = true;
    } else if (a == "--set") {
      if (!value(v)) return bad("--set needs KEY=VALUE");
      const std::size_t eq = v.find('=');
      if (eq == std::string::npos || eq == 0) return bad("--set takes KEY=VALUE, not \"" + v + "\"");
      o.settings.push_back({v.substr(0, eq), v.substr(eq + 1)});
    } else {
      return bad("unknown option \"" + a + "\"");
    }
  }
  if (!o.screenshot.empty() && o.frames == 0) return bad("--screenshot needs at least one frame");
  return Parsed::Run;
}

// The settings file, then the settings given with --set over it, then what
// the platform layer takes from them. False after a reported failure.
bool applySettings(const std::vector<Setting>& settings) {
  try {
    app::loadGlobalSettings(kSettingsFile);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "client: %s\n", e.what());
    return false;
  }
  for (const Setting& s : settings) {
    std::string error;
    if (!app::setSettingFromText(s.key + "=" + s.value, error)) {
      // The reason never repeats the value: settings may be secrets.
      std::fprintf(stderr, "client: --set %s: %s\n", s.key.c_str(), error.c_str());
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

// Drawing of the running scene, in a window or off-screen.
struct Screen {
  std::unique_ptr<engine::render::Context> context;
  std::unique_ptr<engine::render::Renderer> renderer;
  std::unique_ptr<engine::render::SceneRenderer> scenes;
  bool window() const { return context->backend() == engine::render::Backend::Window; }
};

bool makeScreen(Screen& s, bool headless) {
  engine::render::ContextOptions co;
  co.headless = headless;
  co.width = static_cast<int>(engine::Director::kDesignSize.width);
  co.height = static_cast<int>(engine::Director::kDesignSize.height);
  auto context = engine::render::Context::create(co);
  if (!context.context) {
    std::fprintf(stderr, "client: no graphics context could be made: %s\n", context.error.c_str());
    return false;
  }
  s.context = std::move(context.context);
  engine::render::keepGlDriversLoaded();
  auto renderer = engine::render::Renderer::create(*s.context);
  if (!renderer.renderer) {
    std::fprintf(stderr, "client: no renderer could be made: %s\n", renderer.error.c_str());
    return false;
  }
  s.renderer = std::move(renderer.renderer);
  s.scenes = std::make_unique<engine::render::SceneRenderer>(*s.renderer);
  engine::Director::instance().setFrameSize(
      {static_cast<float>(s.context->width()), static_cast<float>(s.context->height())});
  if (!headless && !s.window()) core::printInfo("client: no window could be opened, drawing off-screen");
  core::printInfo("client: %s, %s (%s)", s.window() ? "window" : "headless", s.context->description().c_str(),
                  engine::render::backendName(s.context->backend()));
  return true;
}

// Stands in when the app entered no scene: a few coloured sprites, enough
// to tell a drawn picture from an empty one.
core::Ref<engine::Node> placeholderScene(const engine::render::Context& context) {
  using engine::render::Rgba;
  auto scene = engine::Node::create();
  scene->setContentSize(engine::Director::kDesignSize);
  const Rgba colours[] = {{220, 60, 60, 255}, {60, 200, 90, 255}, {70, 110, 230, 255}, {240, 200, 60, 255}};
  float x = 168;
  for (const Rgba& c : colours) {
    auto texture = engine::render::Texture::fromImage(context, engine::render::Image::filled(4, 4, c));
    if (!texture.texture) continue;
    auto sprite = engine::render::SpriteNode::create(texture.texture);
    sprite->setContentSize({160, 160});
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setPosition(x + 80, 320);
    scene->addChild(sprite);
    x += 200;
  }
  return scene;
}

// A scene is named after the view it was made for.
std::string sceneName(const engine::Node& scene) {
  std::string name;
  for (const auto& child : scene.getChildren())
    if (auto* view = dynamic_cast<const app::ViewBase*>(child.get()); view && !view->getName().empty()) {
      name = view->getName();
      break;
    }
  if (name.empty()) name = scene.getName();
  if (name.empty()) return "scene";
  for (char& c : name) {
    const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                      c == '_' || c == '-';
    if (!keep) c = '_';
  }
  return name;
}

// One picture of every scene the client enters, once it has settled.
class SceneShots {
 public:
  explicit SceneShots(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // After a frame was drawn, before it is shown.
  void drawn(engine::Node* running, engine::render::Renderer& renderer) {
    if (running != scene_.get()) {
      // Held, so that a later scene at the same address is still new.
      scene_ = core::Ref<engine::Node>(running);
      frames_ = 0;
    }
    if (!running || ++frames_ != kShotSettleFrames) return;
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%02d-", ++sequence_);
    const std::string path = (folder_ / (prefix + sceneName(*running) + ".png")).string();
    const std::string error = engine::render::saveScreenshot(renderer, path);
    if (!error.empty()) {
      core::printError("client: %s", error.c_str());
      failed_ = true;
      return;
    }
    core::printInfo("client: scene shot saved to %s", path.c_str());
  }
  bool failed() const { return failed_; }

 private:
  std::filesystem::path folder_;
  core::Ref<engine::Node> scene_;
  int frames_ = 0;
  int sequence_ = 0;
  bool failed_ = false;
};

// Taps a named button once, through the same touch road as a finger, once
// it could be pressed (shown, enabled, on the running scene) for a while:
// after the scene's picture was taken, as a player would.
class ButtonPress {
 public:
  explicit ButtonPress(std::string name) : name_(std::move(name)) {}

  void frame(engine::Node* running) {
    if (done_ || !running) return;
    engine::ui::Button* button = find(*running);
    if (!button) {
      ready_ = 0;
      return;
    }
    if (++ready_ < kPressAfterFrames) return;
    const engine::Size size = button->getContentSize();
    const engine::Vec2 centre = button->convertToWorldSpace({size.width / 2, size.height / 2});
    core::printInfo("client: pressing %s", name_.c_str());
    done_ = true;
    engine::Director::instance().eventDispatcher().tap(centre);
  }

 private:
  engine::ui::Button* find(engine::Node& node) {
    if (!node.isVisible()) return nullptr;
    if (auto* b = dynamic_cast<engine::ui::Button*>(&node); b && b->isEnabled() && named(node)) return b;
    for (const auto& child : node.getChildren())
      if (auto* found = find(*child)) return found;
    return nullptr;
  }

  // The node's own name, or the name a layout binds it by ("#btLogin").
  bool named(const engine::Node& node) const {
    if (node.getName() == name_) return true;
    const auto bound = app::ViewUtil::BindName(node);
    return bound && *bound == name_;
  }

  std::string name_;
  int ready_ = 0;
  bool done_ = false;
};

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

}  // namespace

int main(int argc, char** argv) {
  Options options;
  switch (parse(argc, argv, options)) {
    case Parsed::Help: std::fputs(kUsage, stdout); return 0;
    case Parsed::Bad: return 2;
    case Parsed::Run: break;
  }
  if (!options.shots.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(options.shots, ec);
    if (ec || !std::filesystem::is_directory(options.shots)) {
      std::fprintf(stderr, "client: --shots: cannot make the folder %s: %s\n", options.shots.c_str(),
                   ec ? ec.message().c_str() : "a file has that name");
      return 1;
    }
  }
  auto& files = engine::FileUtils::instance();
  if (const std::string error = files.prepareWritablePath(); !error.empty()) {
    std::fprintf(stderr, "client: %s\n", error.c_str());
    return 1;
  }
  core::printInfo("client: writable folder %s", files.writablePath().c_str());
  Screen screen;
  if (!makeScreen(screen, options.headless)) return 1;
  const bool window = screen.window();
  const int frameLimit = options.frames >= 0 ? options.frames : window ? -1 : kHeadlessFrames;

  // The game's files first (our own resources under res/ answer to the
  // names the code uses, "spritesheets/common.plist"), then the writable
  // folder behind them.
  files.addSearchPath(options.root);
  files.addSearchPath((std::filesystem::path(options.root) / "res").string());
  files.addSearchPath(files.writablePath());

  if (options.developer) native::G_PARAM().set("DEVELOPER", core::Value(true));

  app::registerCommonServices();
  app::registerMessageServices();
  playerdata::registerPlayerDataMgr();
  login::registerLoginManager();
  app::ViewUtil::registerViewUtilBinding();
  app::ViewUtil::registerViewUtilCalls();
  app::registerRichText();
  app::registerWaitingUtil();
  app::registerBaseUtil();
  app::registerAlerts();
  app::registerFloatMsg();
  app::registerMusicUtil();
  app::registerTransDoor();
  app::registerUIEmptyView();
  app::registerLoginSelectServer();
  app::registerMainScene();
  // Script errors and error lines go to the server; the earlier hook only logs.
  app::installErrorReporting([](const std::string& m) { core::logLine(core::LogLevel::Error, m); });
  // A picture that cannot be loaded is reported without ending the wait for it.
  app::setResKeepWaitsReport([](const std::string& text) { app::printErrorWithoutThrow("%s", text.c_str()); });

  if (!applySettings(options.settings)) return 1;

  bool failed = false;
  try {
    // Server messages reach their handlers at the start of every frame.
    engine::Director::instance().addFrameHook([] { native::NetWork::instance().poll(); });
    auto myApp = app::MyApp::create();
    app::SceneStack::install();
    core::printInfo("client: app object created (message %zu, common %zu, component %zu registry members)",
                    myApp->registry("message").size(), myApp->registry("common").size(),
                    myApp->registry("component").size());
    myApp->run();
    engine::Director& director = engine::Director::instance();
    if (!director.getRunningScene()) director.runWithScene(placeholderScene(*screen.context));

    std::unique_ptr<SceneShots> shots;
    if (!options.shots.empty()) shots = std::make_unique<SceneShots>(options.shots);
    std::unique_ptr<ButtonPress> press;
    if (!options.press.empty()) press = std::make_unique<ButtonPress>(options.press);
    engine::ui::EventPump pump;
    engine::text::StatsDisplay statsDisplay;
    double frameStart = engine::processSeconds();
    FramePacer pacer;
    engine::render::FrameStats stats;
    int frames = 0;
    while (frameLimit < 0 || frames < frameLimit) {
      // Off-screen too: SDL turns Ctrl+C and SIGTERM into its quit event.
      if (!pump.pump()) break;
      if (press) press->frame(director.getRunningScene());
      director.step(kFrameSeconds);
      const bool showStats = director.isDisplayStats();
      stats = screen.scenes->renderFrame({0, 0, 0, 255}, showStats ? &statsDisplay.node() : nullptr);
      const double frameEnd = engine::processSeconds();
      if (showStats) statsDisplay.frameDone(stats, frameEnd - frameStart);
      frameStart = frameEnd;
      ++frames;
      if (shots) shots->drawn(director.getRunningScene(), *screen.renderer);
      screen.context->present();
      if (director.isEndRequested()) break;
      pacer.wait();
    }
    core::printInfo("client: last frame had %d draw call(s), %d quad(s)", stats.drawCalls, stats.quads);
    if (shots && shots->failed()) failed = true;
    if (!options.screenshot.empty()) {
      // A window's shown frame is gone after the swap (and a loop ended
      // before its first frame drew none): draw it once more.
      if (window || frames == 0) screen.scenes->renderFrame();
      const std::string error = engine::render::saveScreenshot(*screen.renderer, options.screenshot);
      if (!error.empty()) {
        core::printError("client: %s", error.c_str());
        return 1;
      }
      core::printInfo("client: screenshot saved to %s", options.screenshot.c_str());
    }
    core::printInfo("client: ran %d frame(s), exiting", frames);
  } catch (const std::exception& e) {
    core::printError("client: %s", e.what());
    return 1;
  }
  return failed ? 1 : 0;
}
