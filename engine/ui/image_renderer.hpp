#pragma once
// The picture inside image views, buttons, loading bars, sliders and panel
// backgrounds: an image file or sheet frame stretched over the node's content
// size, drawn whole or in nine slices, fully or in part (a bar's fill), in
// one of the renderer's looks. Colour and opacity are the node's displayed ones.

#include <memory>
#include <string>
#include <vector>

#include "engine/render/scene_nodes.hpp"

namespace engine::ui {

class ImageRenderer : public render::CustomDrawNode {
 public:
  enum class Fill { FromLeft, FromRight };

  static core::Ref<ImageRenderer> create();
  std::string_view typeName() const override { return "ImageRenderer"; }

  // name: an image file, or "#" and a sheet frame name; "" shows nothing.
  // Gives the error ("" on success). With placeholder art on a missing
  // picture becomes a placeholder and is no error.
  std::string setImage(const std::string& name);
  const std::string& getImageName() const { return name_; }
  // rect: pixels of the texture from its top-left corner; empty: all of it.
  void setTexture(std::shared_ptr<render::Texture> texture, render::Rect rect = {});
  const std::shared_ptr<render::Texture>& getTexture() const { return texture_; }
  render::Rect getTextureRect() const { return rect_; }
  bool hasImage() const { return texture_ != nullptr; }
  // The picture's own size (0 x 0 without one).
  Size getImageSize() const;

  void setScale9Enabled(bool on) { scale9_ = on; }
  bool isScale9Enabled() const { return scale9_; }
  // Insets in picture pixels: x, y are the left and top insets, width and
  // height the size of the middle slice. Empty: the middle third.
  void setCapInsets(const Rect& insets) { insets_ = insets; }
  const Rect& getCapInsets() const { return insets_; }

  // The shown part, 0..1 of the width, from one side.
  void setFill(float fraction, Fill from);
  float getFillFraction() const { return fill_; }
  Fill getFillFrom() const { return fillFrom_; }

  void setLook(render::Look look) { look_ = look; }
  render::Look getLook() const { return look_; }
  void setBlendMode(render::BlendMode b) { blend_ = b; }

  // The sprites a draw submits, in its order, with the node's world
  // transform (for tests; the draw itself builds no list).
  std::vector<render::Sprite> sprites(const AffineTransform& world) const;
  void draw(render::Renderer& renderer, const AffineTransform& world) override;

 private:
  ImageRenderer() = default;
  std::string load(const std::string& name);
  // Hands each sprite of a draw to emit, in drawing order; no list is built,
  // so a frame's draw allocates nothing.
  template <class Emit>
  void eachSprite(const AffineTransform& world, Emit&& emit) const;
  std::string name_;
  std::shared_ptr<render::Texture> texture_;
  render::Rect rect_;
  bool scale9_ = false;
  Rect insets_;
  float fill_ = 1;
  Fill fillFrom_ = Fill::FromLeft;
  render::Look look_ = render::Look::Normal;
  render::BlendMode blend_ = render::BlendMode::Normal;
};

}  // namespace engine::ui
