#pragma once
// The text atlas that goes with a skeleton: pages (one picture each) and the
// named regions cut from them.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/data_error.hpp"
#include "engine/render/texture.hpp"

namespace engine::skeleton {

struct AtlasPage {
  std::string name;  // the picture's file name, relative to the atlas
  int width = 0;     // from "size:", 0 when not given
  int height = 0;
  std::shared_ptr<render::Texture> texture;  // set by the loader
};

struct AtlasRegion {
  std::string name;
  int page = 0;
  // In the page, pixels from its top-left corner; width and height as packed
  // (before the 90-degree turn when rotated).
  int x = 0, y = 0, width = 0, height = 0;
  bool rotated = false;  // stored turned 90 degrees clockwise
  // Whitespace trimmed off: offset of the packed part in the original picture
  // (from its bottom-left corner) and the original size.
  int offsetX = 0, offsetY = 0, originalWidth = 0, originalHeight = 0;
  int index = -1;
};

struct Atlas {
  std::vector<AtlasPage> pages;
  std::vector<AtlasRegion> regions;

  const AtlasRegion* findRegion(std::string_view name) const;
};

// Reads the atlas text; fileName names it in errors ("<file>:N: ...").
core::Decoded<Atlas> parseAtlas(std::string_view text, const std::string& fileName);

}  // namespace engine::skeleton
