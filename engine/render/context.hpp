#pragma once
// Owns the GL ES context: in an SDL window, or off-screen when there is no
// display or when asked (SDL's off-screen driver, else an EGL pbuffer).

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/render/gl.hpp"

namespace engine::render {

// What GL objects keep of their context: they give their names back only
// while the context that made them is alive and was not lost since.
struct GlState {
  Gl gl;
  unsigned generation = 0;
  bool alive = true;
  std::map<int, std::function<void()>> lostListeners;
  int nextListener = 1;
};

class GlOwner {
 public:
  GlOwner() = default;
  explicit GlOwner(std::shared_ptr<GlState> state) : state_(std::move(state)), generation_(state_->generation) {}
  bool valid() const { return state_ && state_->alive && state_->generation == generation_; }
  const Gl& gl() const { return state_->gl; }
  // Null for an owner made by default.
  GlState* state() const { return state_.get(); }

 private:
  std::shared_ptr<GlState> state_;
  unsigned generation_ = 0;
};

enum class Backend { Auto, Window, SdlOffscreen, Egl };
const char* backendName(Backend backend);

struct ContextOptions {
  int width = 1136;
  int height = 640;
  // No window even when a display exists.
  bool headless = false;
  // Auto: a window when there is a display and headless is off, else the
  // off-screen kinds in order. Any other value tries that one only.
  Backend backend = Backend::Auto;
  std::string title = "game";
};

class Context {
 public:
  struct Made {
    std::unique_ptr<Context> context;  // null on failure
    std::string error;
  };
  static Made create(const ContextOptions& options);
  // True when a window could be opened (an X or Wayland display is named).
  static bool displayAvailable();

  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  const Gl& gl() const { return state_->gl; }
  GlOwner owner() const { return GlOwner(state_); }
  Backend backend() const { return backend_; }
  // Size of the default framebuffer in pixels; a window's follows its
  // resizes.
  int width() const;
  int height() const;
  // "OpenGL ES 3.2 Mesa ... / llvmpipe ...".
  std::string description() const;
  bool hasStencil() const { return stencilBits_ > 0; }

  void makeCurrent();
  // Shows the frame in a window; off-screen there is nothing to show.
  void present();

  // Loss of the graphics context (a phone's app going to the background):
  // the owner of the event loop reports it; objects made before no longer
  // own their GL names, and listeners hear of it.
  int addLostListener(std::function<void()> listener);
  void removeLostListener(int id);
  void reportLost();

 private:
  struct Native;
  Context();
  static Made createSdl(const ContextOptions& options, Backend backend);
  static Made createEgl(const ContextOptions& options);

  std::shared_ptr<GlState> state_;
  std::unique_ptr<Native> native_;
  Backend backend_ = Backend::Auto;
  int width_ = 0;
  int height_ = 0;
  int stencilBits_ = 0;
};

// Mesa unloads its driver when its display closes, and what the driver keeps
// in its globals for the life of the process then looks leaked to the leak
// checker of sanitizer builds. Call once a context exists to keep it loaded.
void keepGlDriversLoaded();

}  // namespace engine::render
