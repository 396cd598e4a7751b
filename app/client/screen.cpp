#include "app/client/screen.hpp"

#include <cstdio>
#include <utility>

#include "core/log.hpp"
#include "engine/director.hpp"

namespace client {

bool makeScreen(Screen& s, bool headless, int width, int height) {
  engine::render::ContextOptions co;
  co.headless = headless;
  co.width = width;
  co.height = height;
  auto context = engine::render::Context::create(co);
  if (!context.context) {
    std::fprintf(stderr, "client: no graphics context could be made: %s\n", context.error.c_str());
    return false;
  }
  // Moved into the Screen before the renderer is made, since the renderer is created on
  // *s.context. If that later step fails, s keeps its context but has no renderer.
  s.context = std::move(context.context);
  engine::render::keepGlDriversLoaded();
  // The frame size first: the resolution policy decides how many design
  // units the picture's height spans.
  engine::Director::instance().setFrameSize(
      {static_cast<float>(s.context->width()), static_cast<float>(s.context->height())});
  engine::render::RendererOptions ro;
  ro.designHeight = engine::Director::instance().getVisibleSize().height;
  auto renderer = engine::render::Renderer::create(*s.context, ro);
  if (!renderer.renderer) {
    std::fprintf(stderr, "client: no renderer could be made: %s\n", renderer.error.c_str());
    return false;
  }
  s.renderer = std::move(renderer.renderer);
  s.scenes = std::make_unique<engine::render::SceneRenderer>(*s.renderer);
  // The backend tells what was really opened: a run without --headless may still end up
  // off-screen, and run then applies the off-screen frame limit.
  if (!headless && !s.window()) core::printInfo("client: no window could be opened, drawing off-screen");
  core::printInfo("client: %s, %s (%s)", s.window() ? "window" : "headless", s.context->description().c_str(),
                  engine::render::backendName(s.context->backend()));
  return true;
}

core::Ref<engine::Node> placeholderScene(const engine::render::Context& context) {
  using engine::render::Rgba;
  auto scene = engine::Node::create();
  scene->setContentSize(engine::Director::kDesignSize);
  const Rgba colours[] = {{220, 60, 60, 255}, {60, 200, 90, 255}, {70, 110, 230, 255}, {240, 200, 60, 255}};
  // Left edge of the next sprite: 160 wide plus a gap of 40 makes each step 200, so the centres
  // fall at 248, 448, 648 and 848.
  float x = 168;
  for (const Rgba& c : colours) {
    auto texture = engine::render::Texture::fromImage(context, engine::render::Image::filled(4, 4, c));
    // A colour whose texture fails is left out before x moves on, so the next one takes its place;
    // if all fail, the scene is empty but still returned.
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

}  // namespace client
