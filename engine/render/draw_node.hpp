#pragma once
// A node that paints shapes in its own space: filled rectangles and convex
// polygons, each with an optional outline. The shapes stay until clear();
// the node's displayed colour and opacity tint them as they tint a sprite.

#include <string_view>
#include <vector>

#include "engine/geometry.hpp"
#include "engine/render/image.hpp"
#include "engine/render/scene_nodes.hpp"

namespace engine::render {

// Components from 0 to 1, as the drawing calls take them.
struct Colour4F {
  float r = 1, g = 1, b = 1, a = 1;
};

class DrawNode : public CustomDrawNode {
 public:
  static core::Ref<DrawNode> create() { return core::Ref<DrawNode>(new DrawNode()); }
  std::string_view typeName() const override { return "DrawNode"; }

  // The rectangle with corners origin and destination, filled.
  void drawSolidRect(Vec2 origin, Vec2 destination, Colour4F fill);
  // A convex polygon, filled, and outlined borderWidth wide (0: none).
  void drawPolygon(const std::vector<Vec2>& points, Colour4F fill, float borderWidth, Colour4F border);
  void clear() { shapes_.clear(); }

  struct Shape {
    std::vector<Vec2> points;
    Colour4F fill;
    float borderWidth = 0;
    Colour4F border;
  };
  const std::vector<Shape>& shapes() const { return shapes_; }

  void draw(Renderer& renderer, const AffineTransform& world) override;

 private:
  DrawNode() = default;
  std::vector<Shape> shapes_;
};

}  // namespace engine::render
