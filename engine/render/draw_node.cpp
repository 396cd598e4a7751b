/*
 * Records shapes in the node's own space and turns them into quads at draw time. The two drawing
 * calls only append to a list; draw() walks it in order, moves the points through the world
 * transform, multiplies the displayed colour and opacity in, and submits each fill before its
 * outline.
 */
#include "engine/render/draw_node.hpp"

#include <cmath>

#include "engine/render/renderer.hpp"

namespace engine::render {
namespace {

// Clamps before scaling, as a larger product would not fit the byte: 1.5 with a tint of 200 gives
// 200, and 0.5 gives 100. A NaN becomes 0 in fmax.
std::uint8_t channel(float v, std::uint8_t tint) {
  const float c = std::fmin(std::fmax(v, 0.0f), 1.0f);
  return static_cast<std::uint8_t>(std::lround(c * tint));
}

Vertex vertex(Vec2 p, Colour4F c, const Rgba& tint) {
  Vertex v;
  v.x = p.x;
  v.y = p.y;
  v.r = channel(c.r, tint.r);
  v.g = channel(c.g, tint.g);
  v.b = channel(c.b, tint.b);
  v.a = channel(c.a, tint.a);
  return v;
}

// A triangle as a quad whose last two corners meet.
Quad triangle(Vec2 a, Vec2 b, Vec2 c, Colour4F colour, const Rgba& tint) {
  Quad q;
  q.v[0] = vertex(a, colour, tint);
  q.v[1] = vertex(b, colour, tint);
  q.v[2] = vertex(c, colour, tint);
  q.v[3] = q.v[2];
  return q;
}

}  // namespace

void DrawNode::drawSolidRect(Vec2 origin, Vec2 destination, Colour4F fill) {
  shapes_.push_back({{origin, {destination.x, origin.y}, destination, {origin.x, destination.y}}, fill, 0, {}});
}

void DrawNode::drawPolygon(const std::vector<Vec2>& points, Colour4F fill, float borderWidth, Colour4F border) {
  if (points.size() < 3) return;
  shapes_.push_back({points, fill, borderWidth, border});
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& world) {
  const Color3B c = getDisplayedColor();
  const Rgba tint{c.r, c.g, c.b, getDisplayedOpacity()};
  const Texture& white = *renderer.textures().white();
  const Program& program = renderer.program(programName(Look::Normal));
  std::vector<Vec2> p;
  for (const Shape& s : shapes_) {
    p.clear();
    for (const Vec2& v : s.points) p.push_back(world.apply(v));
    // A fan from the first corner fills a convex polygon.
    if (s.fill.a > 0)
      for (std::size_t i = 1; i + 1 < p.size(); ++i)
        renderer.submit(triangle(p[0], p[i], p[i + 1], s.fill, tint), white, program, BlendMode::Normal);
    if (!(s.borderWidth > 0) || !(s.border.a > 0)) continue;
    // Each edge as a band of the border's width centred on it.
    for (std::size_t i = 0; i < s.points.size(); ++i) {
      // The modulo closes the outline: of four points, the last edge runs from point 3 back to
      // point 0.
      const Vec2 a = s.points[i], b = s.points[(i + 1) % s.points.size()];
      const float dx = b.x - a.x, dy = b.y - a.y;
      const float len = std::sqrt(dx * dx + dy * dy);
      // Equal neighbouring points give an edge without a direction, which would divide by zero
      // below.
      if (!(len > 0)) continue;
      // Unit normal times half the width, taken before the world transform so the border scales
      // with the node. An edge from (0, 0) to (10, 0) with width 2 gives (0, 1): a band from y =
      // -1 to 1.
      const float nx = -dy / len * s.borderWidth / 2, ny = dx / len * s.borderWidth / 2;
      const Vec2 a0 = world.apply(Vec2(a.x - nx, a.y - ny)), a1 = world.apply(Vec2(a.x + nx, a.y + ny));
      const Vec2 b0 = world.apply(Vec2(b.x - nx, b.y - ny)), b1 = world.apply(Vec2(b.x + nx, b.y + ny));
      renderer.submit(triangle(a0, b0, a1, s.border, tint), white, program, BlendMode::Normal);
      renderer.submit(triangle(b0, b1, a1, s.border, tint), white, program, BlendMode::Normal);
    }
  }
}

}  // namespace engine::render
