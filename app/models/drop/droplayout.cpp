/*
 * Computes positions in one pass over the sizes, carrying a running distance, and touches no
 * nodes.
 */
#include "app/models/drop/droplayout.hpp"

#include <algorithm>

namespace drop {

LineLayout centredLine(const std::vector<float>& extents, float spacing) {
  LineLayout out;
  for (float e : extents) out.length += e;
  // Without the test, size() - 1 would wrap round to a huge number for an empty list.
  if (!extents.empty()) out.length += spacing * static_cast<float>(extents.size() - 1);
  float before = 0;
  for (float e : extents) {
    // Extents 10 and 20 with spacing 4 give length 34 and offsets -17 and -3.
    out.offsets.push_back(before - out.length / 2);
    before += e + spacing;
  }
  return out;
}

std::vector<engine::Vec2> flowRows(const std::vector<engine::Size>& boxes, float maxWidth, float spacingX,
                                   float spacingY) {
  std::vector<engine::Vec2> out;
  float x = 0, rowY = 0, rowHeight = 0;
  for (const engine::Size& box : boxes) {
    // Tested before every entry, the first of a row too.
    if (x + box.width + spacingX > maxWidth) {
      // Rows go down by falling y. If the very first box is too wide, rowHeight is still 0 and the
      // row drops by spacingY alone.
      rowY -= rowHeight + spacingY;
      rowHeight = 0;
      x = 0;
    }
    out.emplace_back(x, rowY);
    x += box.width + spacingX;
    rowHeight = std::max(rowHeight, box.height);
  }
  return out;
}

}  // namespace drop
