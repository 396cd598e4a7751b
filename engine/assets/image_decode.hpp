#pragma once
// PNG and JPG decoding through SDL2_image into RGBA pictures. Safe to call
// from a worker thread.

#include <string>
#include <string_view>

#include "engine/render/image.hpp"

namespace engine::assets {

struct Decoded {
  render::Image image;
  std::string error;  // names the file; empty on success
};

// Reads and decodes a file; label names it in errors.
Decoded decodeImageFile(const std::string& path, const std::string& label);
Decoded decodeImageBytes(std::string_view bytes, const std::string& label);

}  // namespace engine::assets
