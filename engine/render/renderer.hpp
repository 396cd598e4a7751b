#pragma once
// The quad batcher: quads that share texture, program and blend mode and
// arrive one after another go out in one draw call. Also the clip stacks
// (scissor rectangles and stencil masks) and the stack of drawing targets.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/context.hpp"
#include "engine/render/image.hpp"
#include "engine/render/program.hpp"
#include "engine/render/texture.hpp"

namespace engine::render {

struct Vertex {
  float x = 0, y = 0;  // world units
  float u = 0, v = 0;  // texture coordinates, (0, 0) the first row's left end
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

// Corners in the order bottom-left, bottom-right, top-left, top-right.
struct Quad {
  Vertex v[4];
};

enum class BlendMode {
  Normal,         // straight alpha
  Premultiplied,  // colour already multiplied by alpha
  Additive,
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
};

struct FrameStats {
  int drawCalls = 0;
  int quads = 0;
};

struct RendererOptions {
  // The height is fixed; the width follows the framebuffer's aspect ratio
  // (1136 on a 1136 x 640 screen).
  float designHeight = 640;
};

class Renderer {
 public:
  struct Made {
    std::unique_ptr<Renderer> renderer;  // null on failure
    std::string error;
  };
  static Made create(Context& context, RendererOptions options = {});
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  Context& context() { return context_; }
  ProgramCache& programs() { return *programs_; }
  TextureCache& textures() { return textures_; }
  const Program& program(std::string_view builtinName) const;

  // The world rectangle of the design area on a framebuffer of that size.
  static Rect designView(int pixelWidth, int pixelHeight, float designHeight);

  // Starts a frame on the default framebuffer: counters reset, render
  // textures that redraw every frame are redrawn first.
  void beginFrame();
  // Draws what is pending; unbalanced clips or targets are reported and dropped.
  void endFrame();
  const FrameStats& stats() const { return stats_; }

  // Off-screen, a frame nobody reads need not be rasterised: while set,
  // what is drawn to the default framebuffer is batched and counted as
  // ever but not sent to GL (render textures still draw). Whoever reads
  // the screen's pixels draws the frame again with it unset.
  void setScreenDiscarded(bool discard) { screenDiscarded_ = discard; }
  bool screenDiscarded() const { return screenDiscarded_; }

  // Clears the colour of the current target (inside the current scissor).
  void clear(Rgba colour);
  void submit(const Quad& quad, const Texture& texture, const Program& program, BlendMode blend);
  void flush();

  // Clipping, nestable; rectangles in world units of the current target.
  void pushScissor(const Rect& rect);
  void popScissor();
  // Only what drawMask submits where its texture alpha is at least
  // alphaThreshold (0 keeps whole quads) stays drawable until popStencil.
  // Gives the error text, or "".
  std::string pushStencil(float alphaThreshold, const std::function<void()>& drawMask);
  void popStencil();

  // A framebuffer to draw into; view is the world rectangle it shows.
  struct Target {
    GLuint framebuffer = 0;
    int width = 0;
    int height = 0;
    Rect view;
    bool stencil = false;
  };
  void pushTarget(const Target& target);
  void popTarget();
  const Target& target() const { return targets_.back().target; }
  // Sets the GL state of the current target again, after outside GL calls.
  void restoreState();
  // The current target's pixels, top row first.
  Image readPixels();

  // Drawing that runs at the start of every frame (render textures that
  // redraw themselves) for as long as the handle lives.
  using Redraw = std::function<void(Renderer&)>;
  struct AutoRedraws {
    std::map<int, Redraw> entries;
    int next = 1;
  };
  class AutoRedrawHandle {
   public:
    AutoRedrawHandle() = default;
    AutoRedrawHandle(std::weak_ptr<AutoRedraws> list, int id) : list_(std::move(list)), id_(id) {}
    AutoRedrawHandle(AutoRedrawHandle&& other) noexcept { *this = std::move(other); }
    AutoRedrawHandle& operator=(AutoRedrawHandle&& other) noexcept;
    ~AutoRedrawHandle() { reset(); }
    void reset();
    explicit operator bool() const { return id_ != 0; }

   private:
    std::weak_ptr<AutoRedraws> list_;
    int id_ = 0;
  };
  AutoRedrawHandle addAutoRedraw(Redraw redraw);

 private:
  struct TargetState {
    Target target;
    std::vector<std::array<GLint, 4>> scissors;  // pixels: x, y, width, height
    int stencilLevel = 0;
  };
  Renderer(Context& context, RendererOptions options);
  void applyClips();
  // Drawing to the default framebuffer while it is discarded.
  bool discarding() const;
  void setProjection(const Rect& view);
  const Program& drawProgram(const Program& requested) const;

  Context& context_;
  RendererOptions options_;
  std::unique_ptr<ProgramCache> programs_;
  TextureCache textures_;
  GlOwner owner_;
  GLuint vertexBuffer_ = 0;
  GLuint indexBuffer_ = 0;
  std::vector<Vertex> vertices_;
  // Held until the batch is drawn: the caller's sprite may be gone by then.
  std::shared_ptr<const Texture> batchTexture_;
  const Program* batchProgram_ = nullptr;
  BlendMode batchBlend_ = BlendMode::Normal;
  std::vector<TargetState> targets_;
  float projection_[16] = {};
  // What GL holds now, so a flush sets only what changed; forgotten by
  // restoreState.
  GLuint glProgram_ = 0;
  int glBlend_ = -1;
  bool glAttributes_ = false;
  unsigned projectionVersion_ = 1;
  std::map<const Program*, unsigned> programProjection_;
  bool maskPass_ = false;
  bool screenDiscarded_ = false;
  float maskThreshold_ = 0;
  FrameStats stats_;
  std::shared_ptr<AutoRedraws> autoRedraws_;
  std::vector<int> redrawIds_;  // kept for its room
};

// A rectangle's quad: texture coordinates (u0, v0) at the top-left corner
// and (u1, v1) at the bottom-right.
Quad rectQuad(const Rect& rect, Rgba colour, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1);

}  // namespace engine::render
