// The game client's entry: prepares the runtime, creates the app object and
// enters the first scene.


#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/controls/common/services.hpp"
#include "app/controls/message/errorreport.hpp"
#include "app/controls/message/services.hpp"
#include "app/controls/component/musicutil.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/waitingutil.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/alertutil.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/base/floatmsg.hpp"
#include "app/views/base/trans/transdoor.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "packages/resource/analyzer.hpp"
#include "core/error.hpp"
#include "core/log.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "packages/mvc/myapp.hpp"

namespace {

struct Options {
  std::string root = ".";
  int frames = 1;
  bool headless = false;
  std::string screenshot;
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
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--screenshot" && i + 1 < argc && argv[i + 1][0] != '\0') {
      o.screenshot = argv[++i];
    } else {
      std::fprintf(stderr, "usage: client [--root FOLDER] [--frames N] [--headless [--screenshot FILE]]\n");
      return false;
    }
  }
  if (!o.screenshot.empty() && !o.headless) {
    std::fprintf(stderr, "client: --screenshot needs --headless\n");
    return false;
  }
  if (!o.screenshot.empty() && o.frames == 0) {
    std::fprintf(stderr, "client: --screenshot needs at least one frame\n");
    return false;
  }
  return true;
}

// Off-screen drawing of the running scene.
struct Headless {
  std::unique_ptr<engine::render::Context> context;
  std::unique_ptr<engine::render::Renderer> renderer;
  std::unique_ptr<engine::render::SceneRenderer> scenes;
};

bool makeHeadless(Headless& h) {
  engine::render::ContextOptions co;
  co.headless = true;
  co.width = static_cast<int>(engine::Director::kDesignSize.width);
  co.height = static_cast<int>(engine::Director::kDesignSize.height);
  auto context = engine::render::Context::create(co);
  if (!context.context) {
    std::fprintf(stderr, "client: no graphics context could be made: %s\n", context.error.c_str());
    return false;
  }
  h.context = std::move(context.context);
  engine::render::keepGlDriversLoaded();
  auto renderer = engine::render::Renderer::create(*h.context);
  if (!renderer.renderer) {
    std::fprintf(stderr, "client: no renderer could be made: %s\n", renderer.error.c_str());
    return false;
  }
  h.renderer = std::move(renderer.renderer);
  h.scenes = std::make_unique<engine::render::SceneRenderer>(*h.renderer);
  engine::Director::instance().setFrameSize(
      {static_cast<float>(h.context->width()), static_cast<float>(h.context->height())});
  core::printInfo("client: headless, %s (%s)", h.context->description().c_str(),
                  engine::render::backendName(h.context->backend()));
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

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options)) return 2;
  Headless headless;
  if (options.headless && !makeHeadless(headless)) return 1;

  // The game's files first, then the writable folder behind them.
  auto& files = engine::FileUtils::instance();
  files.addSearchPath(options.root);
  files.addSearchPath(files.writablePath());

  app::registerCommonServices();
  app::registerMessageServices();
  playerdata::registerPlayerDataMgr();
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
  // Script errors and error lines go to the server; the earlier hook only logs.
  app::installErrorReporting([](const std::string& m) { core::logLine(core::LogLevel::Error, m); });
  // A picture that cannot be loaded is reported without ending the wait for it.
  app::setResKeepWaitsReport([](const std::string& text) { app::printErrorWithoutThrow("%s", text.c_str()); });

  try {
    auto myApp = app::MyApp::create();
    core::printInfo("client: app object created (message %zu, common %zu, component %zu registry members)",
                    myApp->registry("message").size(), myApp->registry("common").size(),
                    myApp->registry("component").size());
    myApp->run();
    engine::Director& director = engine::Director::instance();
    if (headless.scenes && !director.getRunningScene()) director.runWithScene(placeholderScene(*headless.context));
    engine::render::FrameStats stats;
    for (int i = 0; i < options.frames; ++i) {
      director.step(1.0f / 60.0f);
      if (headless.scenes) stats = headless.scenes->renderFrame();
    }
    if (headless.scenes)
      core::printInfo("client: last frame had %d draw call(s), %d quad(s)", stats.drawCalls, stats.quads);
    if (!options.screenshot.empty()) {
      const std::string error = engine::render::saveScreenshot(*headless.renderer, options.screenshot);
      if (!error.empty()) {
        core::printError("client: %s", error.c_str());
        return 1;
      }
      core::printInfo("client: screenshot saved to %s", options.screenshot.c_str());
    }
    core::printInfo("client: ran %d frame(s), exiting", options.frames);
  } catch (const std::exception& e) {
    core::printError("client: start-up failed: %s", e.what());
    return 1;
  }
  return 0;
}
