#pragma once
// Reader of sprite-sheet descriptions: XML property lists in the common
// texture-packer layouts, formats 0 to 3.

#include <string>
#include <string_view>
#include <vector>

#include "engine/geometry.hpp"
#include "engine/render/renderer.hpp"

namespace engine::assets {

struct SheetFrameData {
  std::string name;
  render::Rect rect;  // in the texture; a rotated frame covers height x width there
  bool rotated = false;
  Vec2 offset;
  Size originalSize;
};

struct SheetData {
  int format = 0;
  std::string textureFileName;  // from the metadata; may be empty
  std::vector<SheetFrameData> frames;
};

struct SheetParse {
  SheetData sheet;
  std::string error;  // names label (and the frame) on failure
};

SheetParse parseSheet(std::string_view xml, const std::string& label);

}  // namespace engine::assets
