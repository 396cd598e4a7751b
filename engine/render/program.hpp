#pragma once
// Shader programs and the cache that shares them by name. Every program
// takes the same vertex layout (position, texture coordinate, colour) so
// the quad batcher can draw with any of them.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/context.hpp"

namespace engine::render {

// Names of the built-in programs.
namespace programs {
inline constexpr std::string_view kTextured = "textured";         // texture x colour
inline constexpr std::string_view kGrey = "grey";                 // luminance of texture x colour
inline constexpr std::string_view kOverlay = "overlay";           // colour overlaid onto the texture
inline constexpr std::string_view kGreyOverlay = "grey_overlay";  // colour overlaid onto the grey picture
inline constexpr std::string_view kAlphaMask = "alpha_mask";      // textured, discards below a threshold
}  // namespace programs

// Attribute locations every program is linked with.
enum Attribute : GLuint { kPosition = 0, kTexCoord = 1, kColor = 2 };

class Program {
 public:
  struct Made {
    std::unique_ptr<Program> program;  // null on failure
    std::string error;
  };
  // Sources are GLSL ES 1.00. The vertex shader reads a_position (vec2),
  // a_texCoord (vec2) and a_color (vec4); uniforms u_projection (mat4),
  // u_texture (sampler2D) and u_alphaThreshold (float) are optional.
  static Made build(const Context& context, std::string_view name, std::string_view vertexSource,
                    std::string_view fragmentSource);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  GLuint id() const { return id_; }
  const std::string& name() const { return name_; }
  GLint projectionLocation() const { return projection_; }
  GLint alphaThresholdLocation() const { return alphaThreshold_; }

 private:
  Program() = default;
  GlOwner owner_;
  std::string name_;
  GLuint id_ = 0;
  GLint projection_ = -1;
  GLint alphaThreshold_ = -1;
};

class ProgramCache {
 public:
  struct Made {
    std::unique_ptr<ProgramCache> cache;  // null on failure
    std::string error;
  };
  // Builds the built-in programs; fails with the first one that does not build.
  static Made create(const Context& context);

  // Null when no program has that name.
  const Program* get(std::string_view name) const;
  // Builds and adds a program under a new name; gives the error text, or "".
  // A name in use is an error: drawing may still hold the program.
  std::string add(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource);

 private:
  explicit ProgramCache(const Context& context) : context_(context) {}
  const Context& context_;
  std::map<std::string, std::unique_ptr<Program>, std::less<>> programs_;
};

}  // namespace engine::render
