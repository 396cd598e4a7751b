#pragma once
// A texture to draw into (a framebuffer object): drawn once, or redrawn at
// the start of every frame; its pixels can be read back or saved. It hears
// of a lost graphics context and says so through a flag and a callback.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/renderer.hpp"

namespace engine::render {

class RenderTexture {
 public:
  struct Made {
    std::unique_ptr<RenderTexture> texture;  // null on failure
    std::string error;
  };
  // A stencil buffer (with depth) comes along when asked, for stencil clips.
  static Made create(Renderer& renderer, int width, int height, bool withStencil = true);
  ~RenderTexture();
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  // Shown as a sprite; it keeps its bottom row first (flipped).
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  int width() const { return texture_->width(); }
  int height() const { return texture_->height(); }

  // Drawing into it between begin and end. The view is the world rectangle
  // the texture shows, by default its own size in pixels from (0, 0).
  // Gives the error text, or "".
  std::string begin(Renderer& renderer);
  std::string begin(Renderer& renderer, const Rect& view);
  void end(Renderer& renderer);

  // Redraw every frame: cleared to clearColour, then draw runs. An empty
  // draw turns it off.
  void setAutoRedraw(Renderer& renderer, std::function<void(Renderer&)> draw, Rgba clearColour = {});
  bool autoRedraw() const { return static_cast<bool>(redrawHandle_); }

  // (0, 0) is the top-left pixel, as in the saved PNG. Nothing when outside
  // or lost.
  std::optional<Rgba> readPixel(Renderer& renderer, int x, int y);
  Image read(Renderer& renderer);
  std::string savePng(Renderer& renderer, const std::string& path);

  bool lost() const { return lost_; }
  // Runs once when the context is lost; the owner makes a new texture.
  void setLostCallback(std::function<void()> callback) { onLost_ = std::move(callback); }

 private:
  RenderTexture() = default;
  Renderer::Target target(const Rect& view) const;

  GlOwner owner_;
  std::shared_ptr<Texture> texture_;
  GLuint framebuffer_ = 0;
  GLuint depthStencil_ = 0;
  bool stencil_ = false;
  bool drawing_ = false;
  bool lost_ = false;
  int lostListener_ = 0;
  std::function<void()> onLost_;
  Renderer::AutoRedrawHandle redrawHandle_;
};

}  // namespace engine::render
