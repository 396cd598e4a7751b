/*
 * Reads the pixels of framebuffer 0, pushing it as the target when another is current and popping
 * it afterwards, so the caller's target is in place again.
 */
#include "engine/render/screenshot.hpp"

namespace engine::render {

Image screenshot(Renderer& renderer) {
  const Context& ctx = renderer.context();
  const bool onScreen = renderer.target().framebuffer == 0;
  if (!onScreen) renderer.pushTarget({0, ctx.width(), ctx.height(), renderer.target().view, ctx.hasStencil()});
  Image img = renderer.readPixels();
  if (!onScreen) renderer.popTarget();
  return img;
}

std::string saveScreenshot(Renderer& renderer, const std::string& path) { return savePng(path, screenshot(renderer)); }

}  // namespace engine::render
