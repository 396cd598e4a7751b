#pragma once
// Where the entries of a reward row go, as plain arithmetic over their
// measured sizes: a centred line, or rows flowing down from the origin.
// The drop manager measures the entry nodes and places them by these.

#include <vector>

#include "engine/geometry.hpp"

namespace drop {

// Entries of the given extents (widths, or heights for a vertical line),
// spacing apart: T, the line's length, and each entry's offset O - T/2 from
// the centre (O the extents and spacings before it).
struct LineLayout {
  float length = 0;
  std::vector<float> offsets;
};
LineLayout centredLine(const std::vector<float>& extents, float spacing);

// Boxes (width, height) flowing left to right into rows no wider than
// maxWidth: an entry that would reach past it, spacing included, starts a
// new row, lower by the row's height and the vertical spacing. Gives each
// entry's left edge and row y.
std::vector<engine::Vec2> flowRows(const std::vector<engine::Size>& boxes, float maxWidth, float spacingX,
                                   float spacingY);

}  // namespace drop
