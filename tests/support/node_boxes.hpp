#pragma once
// Screen boxes of nodes, from the node tree: for checks that the texts of a
// screen lie inside their panels, keep a margin from the panel's edges and
// do not overlap one another.

#include <gtest/gtest.h>

#include <string>

#include "engine/geometry.hpp"
#include "engine/node.hpp"

namespace testsupport {

// The node's own content rectangle in world space (children not included).
inline engine::Rect worldBox(const engine::Node& n) {
  const engine::Size s = n.getContentSize();
  return n.getNodeToWorldTransform().apply(engine::Rect(0, 0, s.width, s.height));
}

// What a node draws: the world boxes of its visible descendants that have a
// size, united (the node's own rectangle left out). Empty when none.
inline engine::Rect drawnBox(const engine::Node& n) {
  engine::Rect box;
  bool any = false;
  for (const auto& c : n.getChildren()) {
    if (!c->isVisible()) continue;
    const engine::Rect r = c->getCascadeBoundingBox();
    if (r.size.width <= 0 || r.size.height <= 0) continue;
    box = any ? box.unite(r) : r;
    any = true;
  }
  return box;
}

inline std::string boxText(const engine::Rect& r) {
  return "[" + std::to_string(r.minX()) + ", " + std::to_string(r.minY()) + " .. " + std::to_string(r.maxX()) + ", " +
         std::to_string(r.maxY()) + "]";
}

// Inner lies inside outer with at least margin to every edge.
inline ::testing::AssertionResult insideWithMargin(const engine::Rect& inner, const engine::Rect& outer,
                                                   float margin = 0) {
  constexpr float kSlack = 0.01f;
  if (inner.minX() - outer.minX() >= margin - kSlack && outer.maxX() - inner.maxX() >= margin - kSlack &&
      inner.minY() - outer.minY() >= margin - kSlack && outer.maxY() - inner.maxY() >= margin - kSlack)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << boxText(inner) << " is not inside " << boxText(outer) << " with margin "
                                       << margin;
}

// The boxes share an area (touching edges do not count).
inline ::testing::AssertionResult apart(const engine::Rect& a, const engine::Rect& b) {
  constexpr float kSlack = 0.01f;
  const bool cross = a.minX() < b.maxX() - kSlack && b.minX() < a.maxX() - kSlack && a.minY() < b.maxY() - kSlack &&
                     b.minY() < a.maxY() - kSlack;
  if (!cross) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << boxText(a) << " overlaps " << boxText(b);
}

// A stack tile's level tag stands clear of its icon, and a shown sub-level
// ("+N") follows the level right after it, clear of both. True when the
// sub-level shows.
inline bool levelTagClear(const engine::Node& icon, const engine::Node& level, const engine::Node* sub) {
  const engine::Rect iconBox = worldBox(icon);
  const engine::Rect levelBox = worldBox(level);
  EXPECT_TRUE(apart(levelBox, iconBox));
  if (!sub || !sub->isVisible()) return false;
  const engine::Rect plus = worldBox(*sub);
  EXPECT_TRUE(apart(plus, iconBox));
  EXPECT_TRUE(apart(plus, levelBox));
  EXPECT_NEAR(plus.minX(), levelBox.maxX(), 0.5) << "the sub-level follows the level";
  return true;
}

}  // namespace testsupport
