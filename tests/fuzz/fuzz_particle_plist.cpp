// fuzz-libs: engine_particles
// A particle plist from memory, then a short run of the emitter it describes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/particles/emitter_config.hpp"
#include "engine/particles/particle_system_node.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::particles::EmitterConfig config;
  std::string error;
  if (!engine::particles::parseEmitterPlist(text, "fuzz.plist", config, error)) return 0;
  if (!config.textureImageData.empty()) {
    engine::render::Image image;
    engine::particles::decodeEmbeddedTexture(config.textureImageData, "fuzz.plist", image, error);
  }
  // Keep a run short: the count, not the size of the input, sets its cost.
  if (config.maxParticles > 2000) config.maxParticles = 2000;
  auto node = engine::particles::ParticleSystemNode::createWithConfig(config, nullptr);
  for (int i = 0; i < 8; ++i) node->update(0.1f);
  node->forEachQuad(engine::AffineTransform::identity(), [](const engine::render::Quad&) {});
  return 0;
}
