/*
 * Fills the table of GL functions through a caller's lookup and names or clears GL errors.
 */
#include "engine/render/gl.hpp"

namespace engine::render {

std::string Gl::load(void* (*getProc)(const char* name)) {
// Expands to one lookup and test per listed function. The first one missing ends the load, so
// entries after it keep their old values, null in a new table.
#define ENGINE_RENDER_GL_LOAD(fn, upper)                        \
  fn = reinterpret_cast<PFNGL##upper##PROC>(getProc("gl" #fn)); \
  if (!fn) return "gl" #fn;
  ENGINE_RENDER_GL_FUNCTIONS(ENGINE_RENDER_GL_LOAD)
#undef ENGINE_RENDER_GL_LOAD
  return "";
}

const char* glErrorName(GLenum error) {
  switch (error) {
    case GL_NO_ERROR: return "GL_NO_ERROR";
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    default: return "unknown GL error";
  }
}

void drainErrors(const Gl& gl) {
  // Bounded: a lost context may keep reporting its loss.
  for (int i = 0; i < 16 && gl.GetError() != GL_NO_ERROR; ++i) {
  }
}

}  // namespace engine::render
