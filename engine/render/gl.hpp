/*
 * Keeps one list of GL functions and expands it both for the table's fields and for the code that
 * loads them, so the two cannot drift apart. A Gl starts with null pointers, load() fills them,
 * and render code then calls through an instance, as in gl.BindBuffer(...), instead of through
 * linked symbols. The prototypes are switched off before the GL header is included, which leaves
 * its function pointer types available.
 */
#pragma once
// The GL ES 2 entry points we use, loaded at run time from the context's
// loader so the same code runs on desktop Mesa, EGL and phones.

#define GL_GLES_PROTOTYPES 0
#include <GLES2/gl2.h>

#include <string>

namespace engine::render {

// Each entry gives the name twice, because the preprocessor cannot change case: once as GL spells
// it without the prefix, once in capitals for the pointer type. X(BindBuffer, BINDBUFFER) becomes
// a field BindBuffer of type PFNGLBINDBUFFERPROC, loaded from "glBindBuffer". A function added
// here becomes required, since load() reports any that is missing, and its pointer type has to
// come from the included header.
#define ENGINE_RENDER_GL_FUNCTIONS(X)                 \
  X(ActiveTexture, ACTIVETEXTURE)                     \
  X(AttachShader, ATTACHSHADER)                       \
  X(BindAttribLocation, BINDATTRIBLOCATION)           \
  X(BindBuffer, BINDBUFFER)                           \
  X(BindFramebuffer, BINDFRAMEBUFFER)                 \
  X(BindRenderbuffer, BINDRENDERBUFFER)               \
  X(BindTexture, BINDTEXTURE)                         \
  X(BlendFuncSeparate, BLENDFUNCSEPARATE)             \
  X(BufferData, BUFFERDATA)                           \
  X(CheckFramebufferStatus, CHECKFRAMEBUFFERSTATUS)   \
  X(Clear, CLEAR)                                     \
  X(ClearColor, CLEARCOLOR)                           \
  X(ClearStencil, CLEARSTENCIL)                       \
  X(ColorMask, COLORMASK)                             \
  X(CompileShader, COMPILESHADER)                     \
  X(CreateProgram, CREATEPROGRAM)                     \
  X(CreateShader, CREATESHADER)                       \
  X(DeleteBuffers, DELETEBUFFERS)                     \
  X(DeleteFramebuffers, DELETEFRAMEBUFFERS)           \
  X(DeleteProgram, DELETEPROGRAM)                     \
  X(DeleteRenderbuffers, DELETERENDERBUFFERS)         \
  X(DeleteShader, DELETESHADER)                       \
  X(DeleteTextures, DELETETEXTURES)                   \
  X(Disable, DISABLE)                                 \
  X(DrawElements, DRAWELEMENTS)                       \
  X(Enable, ENABLE)                                   \
  X(EnableVertexAttribArray, ENABLEVERTEXATTRIBARRAY) \
  X(Finish, FINISH)                                   \
  X(FramebufferRenderbuffer, FRAMEBUFFERRENDERBUFFER) \
  X(FramebufferTexture2D, FRAMEBUFFERTEXTURE2D)       \
  X(GenBuffers, GENBUFFERS)                           \
  X(GenFramebuffers, GENFRAMEBUFFERS)                 \
  X(GenRenderbuffers, GENRENDERBUFFERS)               \
  X(GenTextures, GENTEXTURES)                         \
  X(GetError, GETERROR)                               \
  X(GetIntegerv, GETINTEGERV)                         \
  X(GetProgramInfoLog, GETPROGRAMINFOLOG)             \
  X(GetProgramiv, GETPROGRAMIV)                       \
  X(GetShaderInfoLog, GETSHADERINFOLOG)               \
  X(GetShaderiv, GETSHADERIV)                         \
  X(GetString, GETSTRING)                             \
  X(GetUniformLocation, GETUNIFORMLOCATION)           \
  X(LinkProgram, LINKPROGRAM)                         \
  X(PixelStorei, PIXELSTOREI)                         \
  X(ReadPixels, READPIXELS)                           \
  X(RenderbufferStorage, RENDERBUFFERSTORAGE)         \
  X(Scissor, SCISSOR)                                 \
  X(ShaderSource, SHADERSOURCE)                       \
  X(StencilFunc, STENCILFUNC)                         \
  X(StencilMask, STENCILMASK)                         \
  X(StencilOp, STENCILOP)                             \
  X(TexImage2D, TEXIMAGE2D)                           \
  X(TexParameteri, TEXPARAMETERI)                     \
  X(Uniform1f, UNIFORM1F)                             \
  X(Uniform1i, UNIFORM1I)                             \
  X(UniformMatrix4fv, UNIFORMMATRIX4FV)               \
  X(UseProgram, USEPROGRAM)                           \
  X(VertexAttribPointer, VERTEXATTRIBPOINTER)         \
  X(Viewport, VIEWPORT)

// A plain set of pointers that owns nothing, so a copy works like the original. No entry may be
// called before load() has filled it. The calls act on whatever context is current on the calling
// thread, not on one tied to the table.
struct Gl {
#define ENGINE_RENDER_GL_MEMBER(name, upper) PFNGL##upper##PROC name = nullptr;
  // The entry for Clear, for example, expands to: PFNGLCLEARPROC Clear = nullptr;
  ENGINE_RENDER_GL_FUNCTIONS(ENGINE_RENDER_GL_MEMBER)
#undef ENGINE_RENDER_GL_MEMBER

  // Fills every entry through getProc; gives the name of the first missing
  // one, or "" when all were found.
  std::string load(void* (*getProc)(const char* name));
};

// "GL_INVALID_ENUM" and so on, for error texts.
const char* glErrorName(GLenum error);
// Forgets errors left by earlier calls, so the next check sees only its own.
void drainErrors(const Gl& gl);

}  // namespace engine::render
