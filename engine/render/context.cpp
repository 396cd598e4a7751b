/*
 * Creates an OpenGL ES 2 context through SDL (a visible window or a hidden off-screen one) or
 * through an EGL pbuffer. create() checks the size and picks the backend; with Auto it tries
 * several and collects their errors. Each maker fills a Context step by step, and the handles sit
 * in Native, so an early return releases whatever exists so far. The GL functions, the alive flag
 * and the lost-context listeners live in a shared GlState, which can outlast the Context.
 */
#include "engine/render/context.hpp"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace engine::render {

// Owns the raw handles. A context uses either the SDL fields or the EGL fields, and a null or
// EGL_NO_ value means that step was not reached.
struct Context::Native {
  SDL_Window* window = nullptr;
  SDL_GLContext sdlContext = nullptr;
  bool sdlVideo = false;
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLSurface surface = EGL_NO_SURFACE;
  EGLContext eglContext = EGL_NO_CONTEXT;

  // Releases in reverse order of creation: the GL context before its window, the window before the
  // video subsystem.
  ~Native() {
    if (sdlContext) SDL_GL_DeleteContext(sdlContext);
    if (window) SDL_DestroyWindow(window);
    if (sdlVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (display != EGL_NO_DISPLAY) {
      // EGL puts off destroying a context or surface that is still current, so it is released from
      // the thread first.
      eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      if (eglContext != EGL_NO_CONTEXT) eglDestroyContext(display, eglContext);
      if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
      eglTerminate(display);
      eglReleaseThread();
    }
  }
};

const char* backendName(Backend backend) {
  switch (backend) {
    case Backend::Auto: return "auto";
    case Backend::Window: return "window";
    case Backend::SdlOffscreen: return "SDL off-screen";
    case Backend::Egl: return "EGL pbuffer";
  }
  return "?";
}

Context::Context() : state_(std::make_shared<GlState>()), native_(std::make_unique<Native>()) {}
// The body runs before the members are destroyed, so holders of the shared state already see alive
// as false when native_ takes the GL context down.
Context::~Context() { state_->alive = false; }

// Only looks at the environment and opens no connection, so true means a display is named, not
// that it works.
bool Context::displayAvailable() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* v = std::getenv(name);
    if (v && *v) return true;
  }
  return false;
}

// A backend asked for by name is the only one tried, and its error is returned as it is. Auto
// falls through the list and returns the first context that works.
Context::Made Context::create(const ContextOptions& options) {
  if (options.width <= 0 || options.height <= 0)
    return {nullptr, "GL context: size " + std::to_string(options.width) + "x" + std::to_string(options.height) +
                         " is not positive"};
  if (options.backend == Backend::Egl) return createEgl(options);
  if (options.backend != Backend::Auto) return createSdl(options, options.backend);

  std::string errors;
  std::vector<Backend> order;
  // A window is tried only when a display is named and headless is off. The other two follow in
  // any case, so a failed window still leaves two chances.
  if (!options.headless && displayAvailable()) order.push_back(Backend::Window);
  order.push_back(Backend::SdlOffscreen);
  order.push_back(Backend::Egl);
  for (Backend b : order) {
    Made made = b == Backend::Egl ? createEgl(options) : createSdl(options, b);
    if (made.context) return made;
    // Each message starts with its backend's name, so the joined text shows why every attempt
    // failed.
    errors += (errors.empty() ? "" : "; ") + made.error;
  }
  return {nullptr, "no GL context could be made: " + errors};
}

namespace {

// Desktop names for the same GL ES entry points: nothing else to try.
void* sdlProc(const char* name) { return SDL_GL_GetProcAddress(name); }
void* eglProc(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

// Reading eglGetError() also resets it, so call this right after the failing call, before any
// other EGL call.
std::string eglErrorText(const char* what) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s failed (EGL error 0x%04X)", what, eglGetError());
  return buf;
}

}  // namespace

// A null driver stands for the visible window throughout this method. The actual driver is checked
// after SDL has started, since asking for one does not prove it was chosen.
Context::Made Context::createSdl(const ContextOptions& options, Backend backend) {
  const std::string label = backendName(backend);
  const char* driver = backend == Backend::SdlOffscreen ? "offscreen" : nullptr;
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    // SDL runs one video driver at a time.
    const char* current = SDL_GetCurrentVideoDriver();
    const bool isOffscreen = current && std::string(current) == "offscreen";
    // The running driver cannot be swapped, so a request for the other kind is refused; a matching
    // one goes on and shares the subsystem.
    if (isOffscreen != (backend == Backend::SdlOffscreen))
      return {nullptr, label + ": SDL video already runs the " + (current ? current : "?") + " driver"};
  } else {
    // Override any earlier choice; a window keeps the user's named driver.
    const char* env = std::getenv("SDL_VIDEODRIVER");
    const bool envOffscreen = env && std::string(env) == "offscreen";
    // Off-screen always asks for "offscreen". A window takes the environment's driver, say "x11",
    // but not "offscreen", which would leave it invisible; then the choice is empty and names no
    // driver.
    const char* choice = driver ? driver : (env && !envOffscreen ? env : "");
    // Override priority is needed because SDL otherwise lets the environment variable win over a
    // hint.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, choice, SDL_HINT_OVERRIDE);
  }
  std::unique_ptr<Context> ctx(new Context);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return {nullptr, label + ": SDL video: " + SDL_GetError()};
  // Set only after success, so that Native's destructor gives back exactly the one
  // SDL_InitSubSystem() made here. SDL counts these calls, so other users of the video subsystem
  // keep it.
  ctx->native_->sdlVideo = true;
  {
    const char* current = SDL_GetCurrentVideoDriver();
    const bool isOffscreen = current && std::string(current) == "offscreen";
    if (driver && !isOffscreen) return {nullptr, label + ": SDL has no off-screen video driver"};
    if (!driver && isOffscreen) return {nullptr, label + ": SDL found no display driver"};
  }

  // These attributes are global to SDL and shape the window's pixel format, so they are cleared
  // and set before the window is created.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  // A window may be resized; the design height stays, the width follows.
  Uint32 flags = SDL_WINDOW_OPENGL | (driver ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  ctx->native_->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.width, options.height, flags);
  if (!ctx->native_->window) return {nullptr, label + ": window: " + SDL_GetError()};
  ctx->native_->sdlContext = SDL_GL_CreateContext(ctx->native_->window);
  if (!ctx->native_->sdlContext) return {nullptr, label + ": GL ES 2 context: " + SDL_GetError()};
  SDL_GL_MakeCurrent(ctx->native_->window, ctx->native_->sdlContext);

  // Loaded after the context is current, since what a GL lookup returns may depend on it. load()
  // gives the name of a missing function, or an empty string.
  const std::string missing = ctx->state_->gl.load(sdlProc);
  if (!missing.empty()) return {nullptr, label + ": GL entry point " + missing + " is missing"};
  // The size in pixels, which can differ from the requested window size on a high-density display.
  SDL_GL_GetDrawableSize(ctx->native_->window, &ctx->width_, &ctx->height_);
  // Asks what was really granted, as the 8 bits above are only a request; a failed query counts as
  // none.
  if (SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &ctx->stencilBits_) != 0) ctx->stencilBits_ = 0;
  ctx->backend_ = backend;
  return {std::move(ctx), ""};
}

// Needs no window. The steps depend on each other: display, config, surface, API, context, make
// current, then the GL functions.
Context::Made Context::createEgl(const ContextOptions& options) {
  const std::string label = backendName(Backend::Egl);
  std::unique_ptr<Context> ctx(new Context);
  Native& n = *ctx->native_;

  // The default display needs a window system; Mesa's surfaceless platform
  // needs none, so without a display it comes first.
  auto surfaceless = [] {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    return getPlatformDisplay ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                              : EGL_NO_DISPLAY;
  };
  auto defaultDisplay = [] { return eglGetDisplay(EGL_DEFAULT_DISPLAY); };
  const bool display = displayAvailable();
  for (int attempt = 0; attempt < 2 && n.display == EGL_NO_DISPLAY; ++attempt) {
    // With a display named, the default display is tried first and the surfaceless one second;
    // without one, the order is reversed.
    EGLDisplay d = (attempt == 0) == display ? defaultDisplay() : surfaceless();
    // Stored only once initialised, so the loop goes on after a failure and the destructor
    // terminates only a display that was started.
    if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) n.display = d;
  }
  if (n.display == EGL_NO_DISPLAY) return {nullptr, label + ": " + eglErrorText("eglInitialize")};
  const EGLint configAttribs[] = {EGL_SURFACE_TYPE,
                                  EGL_PBUFFER_BIT,
                                  EGL_RENDERABLE_TYPE,
                                  EGL_OPENGL_ES2_BIT,
                                  EGL_RED_SIZE,
                                  8,
                                  EGL_GREEN_SIZE,
                                  8,
                                  EGL_BLUE_SIZE,
                                  8,
                                  EGL_ALPHA_SIZE,
                                  8,
                                  EGL_STENCIL_SIZE,
                                  8,
                                  EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // eglChooseConfig() also succeeds when nothing matches, so the count has to be checked too.
  if (!eglChooseConfig(n.display, configAttribs, &config, 1, &count) || count < 1)
    return {nullptr, label + ": no RGBA8 pbuffer config with a stencil buffer"};
  const EGLint surfaceAttribs[] = {EGL_WIDTH, options.width, EGL_HEIGHT, options.height, EGL_NONE};
  n.surface = eglCreatePbufferSurface(n.display, config, surfaceAttribs);
  if (n.surface == EGL_NO_SURFACE) return {nullptr, label + ": " + eglErrorText("eglCreatePbufferSurface")};
  // Must come before eglCreateContext(), which creates a context for whichever API is bound on the
  // thread.
  if (!eglBindAPI(EGL_OPENGL_ES_API)) return {nullptr, label + ": " + eglErrorText("eglBindAPI")};
  const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  n.eglContext = eglCreateContext(n.display, config, EGL_NO_CONTEXT, contextAttribs);
  if (n.eglContext == EGL_NO_CONTEXT) return {nullptr, label + ": " + eglErrorText("eglCreateContext")};
  if (!eglMakeCurrent(n.display, n.surface, n.surface, n.eglContext))
    return {nullptr, label + ": " + eglErrorText("eglMakeCurrent")};

  const std::string missing = ctx->state_->gl.load(eglProc);
  if (!missing.empty()) return {nullptr, label + ": GL entry point " + missing + " is missing"};
  // Reads back the surface's real size, which width() and height() then return unchanged.
  eglQuerySurface(n.display, n.surface, EGL_WIDTH, &ctx->width_);
  eglQuerySurface(n.display, n.surface, EGL_HEIGHT, &ctx->height_);
  eglGetConfigAttrib(n.display, config, EGL_STENCIL_SIZE, &ctx->stencilBits_);
  ctx->backend_ = Backend::Egl;
  return {std::move(ctx), ""};
}

// Queries GL, so this context must be current. A null string from GL becomes "?".
std::string Context::description() const {
  auto text = [&](GLenum name) {
    const GLubyte* s = gl().GetString(name);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return text(GL_VERSION) + " / " + text(GL_RENDERER);
}

// Only a visible window can be resized, so its size is asked for on each call; the other backends
// return the size stored at creation.
int Context::width() const {
  if (backend_ != Backend::Window) return width_;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(native_->window, &w, &h);
  return w;
}

int Context::height() const {
  if (backend_ != Backend::Window) return height_;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(native_->window, &w, &h);
  return h;
}

// Only one of the two handles is ever set, so just one branch acts.
void Context::makeCurrent() {
  if (native_->sdlContext) SDL_GL_MakeCurrent(native_->window, native_->sdlContext);
  if (native_->eglContext != EGL_NO_CONTEXT)
    eglMakeCurrent(native_->display, native_->surface, native_->surface, native_->eglContext);
}

void Context::present() {
  // The off-screen backends have nothing to show, so there is no swap and the call does nothing.
  if (backend_ == Backend::Window) SDL_GL_SwapWindow(native_->window);
}

int Context::addLostListener(std::function<void()> listener) {
  // Ids only count up, so a removed listener's id is not handed to a later one.
  const int id = state_->nextListener++;
  state_->lostListeners[id] = std::move(listener);
  return id;
}

void Context::removeLostListener(int id) { state_->lostListeners.erase(id); }

void Context::reportLost() {
  // Raised before the walk, so listeners already see the new generation.
  ++state_->generation;
  // A listener may remove itself or others while we walk.
  std::vector<int> ids;
  // Only ids present now are walked; a listener added by another one waits for the next loss.
  for (const auto& [id, fn] : state_->lostListeners) ids.push_back(id);
  for (int id : ids) {
    auto it = state_->lostListeners.find(id);
    if (it == state_->lostListeners.end()) continue;
    // Called through a copy: a listener that removes itself would otherwise destroy the function
    // object while it runs.
    auto fn = it->second;
    fn();
  }
}

// Goes through the loaded libraries and pins those whose names look like Mesa drivers. RTLD_NOLOAD
// loads nothing new, and RTLD_NODELETE keeps the library mapped even after its last dlclose().
void keepGlDriversLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const char* name = info->dlpi_name;
        if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libgallium")))
          dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        // Zero tells dl_iterate_phdr() to go on to the next library.
        return 0;
      },
      nullptr);
}

}  // namespace engine::render
