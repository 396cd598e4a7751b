#pragma once
// The picture on the screen (the default framebuffer, or the off-screen
// one), top row first. Take it before Context::present: after a swap the
// back buffer's contents are undefined.

#include <string>

#include "engine/render/renderer.hpp"

namespace engine::render {

Image screenshot(Renderer& renderer);
// Gives the error text, or "".
std::string saveScreenshot(Renderer& renderer, const std::string& path);

}  // namespace engine::render
