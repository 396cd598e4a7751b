#include <EGL/egl.h>
#include <SDL.h>

#include "engine/assets/texture_cache.hpp"

namespace engine::assets {

int graphicsErrorCode() {
  using GetError = unsigned (*)();
  // Whichever of SDL or EGL made the current context knows its entry point.
  GetError get = nullptr;
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GL_GetCurrentContext())
    get = reinterpret_cast<GetError>(SDL_GL_GetProcAddress("glGetError"));
  else if (eglGetCurrentContext() != EGL_NO_CONTEXT)
    get = reinterpret_cast<GetError>(eglGetProcAddress("glGetError"));
  return get ? static_cast<int>(get()) : 0;
}

}  // namespace engine::assets
