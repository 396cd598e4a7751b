#pragma once
// The off-screen context, renderer and ten test textures that the drawing
// benchmarks measure with; made once per program.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/renderer.hpp"

namespace bench {

struct GlWorld {
  std::unique_ptr<engine::render::Context> context;
  std::unique_ptr<engine::render::Renderer> renderer;
  std::vector<std::shared_ptr<engine::render::Texture>> textures;
  std::string error;  // why there is no renderer
};

// A 1136 x 640 headless context and `textures` 32 x 32 textures of distinct
// colours; on failure only `error` is set.
inline GlWorld makeGlWorld(int textures) {
  using namespace engine::render;
  GlWorld w;
  ContextOptions o;
  o.headless = true;
  auto made = Context::create(o);
  if (!made.context) {
    w.error = made.error;
    return w;
  }
  w.context = std::move(made.context);
  auto r = Renderer::create(*w.context);
  if (!r.renderer) {
    w.error = r.error;
    return w;
  }
  w.renderer = std::move(r.renderer);
  for (int i = 0; i < textures; ++i) {
    Image img = Image::filled(32, 32, {static_cast<std::uint8_t>(25 * i), 128, 255, 255});
    w.textures.push_back(Texture::fromImage(*w.context, img).texture);
  }
  std::printf("renderer: %s (%s)\n", w.context->description().c_str(), backendName(w.context->backend()));
  return w;
}

}  // namespace bench
