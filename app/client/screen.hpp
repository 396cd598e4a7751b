#pragma once
// Where the client draws: a window, or off-screen when there is no display
// or --headless asks for it, with the renderer of the running scene.

#include <memory>

#include "core/host.hpp"
#include "engine/node.hpp"
#include "engine/render/scene_renderer.hpp"

namespace client {

struct Screen {
  std::unique_ptr<engine::render::Context> context;
  std::unique_ptr<engine::render::Renderer> renderer;
  std::unique_ptr<engine::render::SceneRenderer> scenes;
  bool window() const { return context->backend() == engine::render::Backend::Window; }
};

// False after a reported failure. The window (or the off-screen picture)
// is width x height pixels, the design size unless a program asks for more.
bool makeScreen(Screen& s, bool headless, int width = 1136, int height = 640);

// Stands in when the app entered no scene: a few coloured sprites, enough
// to tell a drawn picture from an empty one.
core::Ref<engine::Node> placeholderScene(const engine::render::Context& context);

}  // namespace client
