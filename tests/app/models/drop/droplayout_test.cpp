// Row arithmetic: the centred line and the flowing rows.

#include "app/models/drop/droplayout.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Offsets are the left edges. For 60, 80 and 70 with spacing 10 the length is 60 + 10 + 80 + 10 +
// 70 = 230, so the line starts at -115 and goes on at -115 + 70 = -45 and -45 + 90 = 45. An empty
// line has length 0, with no spacing taken off.
TEST(DropLine, EntriesAreCentredOnTheOrigin) {
  struct Case {
    std::vector<float> extents;
    float spacing, length;
    std::vector<float> offsets;
  };
  const std::vector<Case> cases = {
      {{60, 80, 70}, 10, 230, {-115, -45, 45}},
      {{50}, 10, 50, {-25}},
      {{40, 40}, 0, 80, {-40, 0}},
      {{}, 10, 0, {}},
  };
  for (const Case& c : cases) {
    const drop::LineLayout line = drop::centredLine(c.extents, c.spacing);
    EXPECT_EQ(line.length, c.length);
    EXPECT_EQ(line.offsets, c.offsets);
  }
}

// The spacing after an entry counts towards the width. Two entries of 90 take 204 of 210, and a
// third wraps to y = -(40 + 5). A first entry of 200 takes 212, so it leaves the still empty row
// and lands at -5.
TEST(DropFlow, EntriesStartANewRowWhenTheyWouldPassTheWidth) {
  using engine::Size;
  using engine::Vec2;
  struct Case {
    const char* what;
    std::vector<Size> boxes;
    float maxWidth;
    std::vector<Vec2> places;
  };
  // Horizontal spacing 12, vertical spacing 5.
  const std::vector<Case> cases = {
      {"the worked example", {{90, 40}, {90, 40}, {90, 40}}, 210, {{0, 0}, {102, 0}, {0, -45}}},
      {"the tallest entry sets the row's height", {{90, 30}, {90, 50}, {90, 40}}, 210, {{0, 0}, {102, 0}, {0, -55}}},
      {"a lone wide entry still moves down", {{200, 40}, {20, 10}}, 210, {{0, -5}, {0, -50}}},
      {"all on one row", {{10, 10}, {10, 10}}, 210, {{0, 0}, {22, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Vec2> places = drop::flowRows(c.boxes, c.maxWidth, 12, 5);
    ASSERT_EQ(places.size(), c.places.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
      EXPECT_EQ(places[i].x, c.places[i].x) << i;
      EXPECT_EQ(places[i].y, c.places[i].y) << i;
    }
  }
}

}  // namespace
