#pragma once
// A radial progress: a picture shown as a pie of percent 0..100 (clamped),
// swept clockwise from twelve o'clock (counter-clockwise when reversed),
// round the picture's centre. It takes the picture of a sprite or an image
// name; its content size is the picture's.

#include <memory>
#include <string>
#include <vector>

#include "engine/render/scene_nodes.hpp"

namespace engine::ui {

class RadialProgress : public render::CustomDrawNode {
 public:
  // sprite: the picture to show (its texture and rect; it is not kept).
  static core::Ref<RadialProgress> create(const render::SpriteNode* sprite = nullptr);
  static core::Ref<RadialProgress> createWithImage(const std::string& image);
  std::string_view typeName() const override { return "RadialProgress"; }

  void setSprite(const render::SpriteNode* sprite);
  // Gives the error ("" on success).
  std::string setImage(const std::string& image);
  const std::shared_ptr<render::Texture>& getTexture() const { return texture_; }

  void setPercentage(float percent);
  float getPercentage() const { return percent_; }
  void setReverseDirection(bool on) { reverse_ = on; }
  bool isReverseDirection() const { return reverse_; }
  void setLook(render::Look look) { look_ = look; }
  render::Look getLook() const { return look_; }

  // The pie as triangles in the node's space (x, y, u, v per corner), three
  // corners each; empty at 0 percent.
  struct Corner {
    float x, y, u, v;
  };
  std::vector<Corner> triangles() const;
  void draw(render::Renderer& renderer, const AffineTransform& world) override;

 private:
  RadialProgress() = default;
  // At most five triangles: the sweep's two ends and the four corners.
  static constexpr int kMaxCorners = 15;
  // Writes the pie's corners into out and gives their number; a draw builds
  // no list.
  int fillTriangles(Corner (&out)[kMaxCorners]) const;
  std::shared_ptr<render::Texture> texture_;
  render::Rect rect_;
  float percent_ = 0;
  bool reverse_ = false;
  render::Look look_ = render::Look::Normal;
};

}  // namespace engine::ui
