/*
 * Compiles and links the GLSL programs that draw textured, coloured vertices, and keeps them by
 * name. ProgramCache::create() passes the built-in table through add(), pairing each fragment
 * shader with the one vertex shader; add() checks the name and calls Program::build(), which
 * compiles, binds the attributes and links. Errors travel back up as text that starts with the
 * program's name. GL acts on the current context, so the one passed in has to be current while
 * programs are built.
 */
#include "engine/render/program.hpp"

#include <array>
#include <vector>

namespace engine::render {

namespace {

// Shared by all built-in programs, whose fragment shaders read the two varyings by these names.
// There is no model matrix: positions must arrive with the node's transform already applied.
constexpr std::string_view kVertex = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_projection;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
  gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
  v_texCoord = a_texCoord;
  v_color = a_color;
}
)";

// A white vertex colour leaves the picture as it is, and the colour's alpha fades it.
constexpr std::string_view kTexturedFragment = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
  gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// Rec. 709 luma weights, the same the grey text colour uses.
constexpr std::string_view kGreyFragment = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
  vec4 c = texture2D(u_texture, v_texCoord) * v_color;
  float l = dot(c.rgb, vec3(0.2126, 0.7152, 0.0722));
  gl_FragColor = vec4(l, l, l, c.a);
}
)";

// Overlay blend with the picture as the base layer and the colour on top:
// dark parts multiply (2bs), light parts screen (1 - 2(1-b)(1-s)), so mid
// grey takes the colour and black and white stay black and white.
constexpr std::string_view kOverlayFragment = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
  vec4 b = texture2D(u_texture, v_texCoord);
  vec3 s = v_color.rgb;
  vec3 dark = 2.0 * b.rgb * s;
  vec3 light = 1.0 - 2.0 * (1.0 - b.rgb) * (1.0 - s);
  gl_FragColor = vec4(mix(dark, light, step(0.5, b.rgb)), b.a * v_color.a);
}
)";

// Greys the picture before the overlay, so the hue comes from the vertex colour alone. With a
// colour component of 0.8, a grey of 0.25 gives 2 * 0.25 * 0.8 = 0.4 and a grey of 0.75 gives 1 -
// 2 * 0.25 * 0.2 = 0.9. At 0.5 both formulas give the colour itself, so the switch shows no step.
constexpr std::string_view kGreyOverlayFragment = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
  vec4 t = texture2D(u_texture, v_texCoord);
  vec3 b = vec3(dot(t.rgb, vec3(0.2126, 0.7152, 0.0722)));
  vec3 s = v_color.rgb;
  vec3 dark = 2.0 * b * s;
  vec3 light = 1.0 - 2.0 * (1.0 - b) * (1.0 - s);
  gl_FragColor = vec4(mix(dark, light, step(0.5, b)), t.a * v_color.a);
}
)";

// The test sees alpha after the vertex colour: 0.8 in the texture drawn at 0.5 gives 0.4, which a
// threshold of 0.5 drops. A discarded fragment changes neither colour nor stencil. The threshold
// is 0 after linking, and then nothing is discarded.
constexpr std::string_view kAlphaMaskFragment = R"(
precision mediump float;
uniform sampler2D u_texture;
uniform float u_alphaThreshold;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
  vec4 c = texture2D(u_texture, v_texCoord) * v_color;
  if (c.a < u_alphaThreshold) discard;
  gl_FragColor = c;
}
)";

struct Builtin {
  std::string_view name;
  std::string_view fragment;
};
// The array's size is written out, so a new entry needs it raised too.
constexpr std::array<Builtin, 5> kBuiltins{{{programs::kTextured, kTexturedFragment},
                                            {programs::kGrey, kGreyFragment},
                                            {programs::kOverlay, kOverlayFragment},
                                            {programs::kGreyOverlay, kGreyOverlayFragment},
                                            {programs::kAlphaMask, kAlphaMaskFragment}}};

std::string shaderLog(const Gl& gl, GLuint shader) {
  GLint length = 0;
  gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // Zero-filled and one byte longer than GL is told, so the text ends properly even when GL
  // reports no length or writes nothing.
  std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1) + 1, '\0');
  gl.GetShaderInfoLog(shader, static_cast<GLsizei>(log.size() - 1), nullptr, log.data());
  std::string text = log.data();
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text.empty() ? "no log" : text;
}

// The same steps as shaderLog() with the program queries, since GL does not accept a program name
// in the shader ones.
std::string programLog(const Gl& gl, GLuint program) {
  GLint length = 0;
  gl.GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1) + 1, '\0');
  gl.GetProgramInfoLog(program, static_cast<GLsizei>(log.size() - 1), nullptr, log.data());
  std::string text = log.data();
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text.empty() ? "no log" : text;
}

// Gives the shader name, or 0 with error set.
GLuint compile(const Gl& gl, GLenum kind, std::string_view source, const std::string& what, std::string& error) {
  GLuint shader = gl.CreateShader(kind);
  if (!shader) {
    error = what + ": glCreateShader failed (" + glErrorName(gl.GetError()) + ")";
    return 0;
  }
  const GLchar* text = source.data();
  // A string_view need not end in a zero, so GL is given the length.
  const GLint length = static_cast<GLint>(source.size());
  gl.ShaderSource(shader, 1, &text, &length);
  gl.CompileShader(shader);
  GLint ok = GL_FALSE;
  gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    // The log goes away with the shader, so it is read before the delete.
    error = what + " failed to compile: " + shaderLog(gl, shader);
    gl.DeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

Program::Made Program::build(const Context& context, std::string_view name, std::string_view vertexSource,
                             std::string_view fragmentSource) {
  const Gl& gl = context.gl();
  const std::string label = "program \"" + std::string(name) + "\"";
  std::string error;
  GLuint vs = compile(gl, GL_VERTEX_SHADER, vertexSource, label + ": vertex shader", error);
  if (!vs) return {nullptr, error};
  GLuint fs = compile(gl, GL_FRAGMENT_SHADER, fragmentSource, label + ": fragment shader", error);
  if (!fs) {
    // No Program owns these names yet, so each failure exit has to delete what was made before it.
    gl.DeleteShader(vs);
    return {nullptr, error};
  }
  GLuint id = gl.CreateProgram();
  if (!id) {
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    return {nullptr, label + ": glCreateProgram failed"};
  }
  gl.AttachShader(id, vs);
  gl.AttachShader(id, fs);
  // Bindings take effect at the next link, so they must come before LinkProgram. Binding a name
  // the shader does not have is no error.
  gl.BindAttribLocation(id, kPosition, "a_position");
  gl.BindAttribLocation(id, kTexCoord, "a_texCoord");
  gl.BindAttribLocation(id, kColor, "a_color");
  gl.LinkProgram(id);
  // The program keeps what it needs; flagged shaders go with it.
  gl.DeleteShader(vs);
  gl.DeleteShader(fs);
  GLint ok = GL_FALSE;
  gl.GetProgramiv(id, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    std::string log = programLog(gl, id);
    gl.DeleteProgram(id);
    return {nullptr, label + " failed to link: " + log};
  }
  std::unique_ptr<Program> p(new Program);
  // From here the Program owns the GL name and its destructor gives it back.
  p->owner_ = context.owner();
  p->name_ = std::string(name);
  p->id_ = id;
  // A uniform that is absent or optimised away gives -1, and GL ignores values set at that
  // location.
  p->projection_ = gl.GetUniformLocation(id, "u_projection");
  p->alphaThreshold_ = gl.GetUniformLocation(id, "u_alphaThreshold");
  const GLint sampler = gl.GetUniformLocation(id, "u_texture");
  if (sampler >= 0) {
    // Leaves the program in use as it was: a renderer may rely on it.
    GLint previous = 0;
    gl.GetIntegerv(GL_CURRENT_PROGRAM, &previous);
    gl.UseProgram(id);
    // Uniform1i writes to the program in use, hence the switch around it. The value stays with the
    // program, so textures have to be bound to unit 0.
    gl.Uniform1i(sampler, 0);
    gl.UseProgram(static_cast<GLuint>(previous));
  }
  return {std::move(p), ""};
}

Program::~Program() {
  // After a loss the name no longer belongs to this object, so it is dropped without a GL call.
  if (owner_.valid()) owner_.gl().DeleteProgram(id_);
}

ProgramCache::Made ProgramCache::create(const Context& context) {
  // The cache holds a reference to the context, which must therefore outlive every add().
  std::unique_ptr<ProgramCache> cache(new ProgramCache(context));
  for (const Builtin& b : kBuiltins) {
    std::string error = cache->add(b.name, kVertex, b.fragment);
    if (!error.empty()) return {nullptr, error};
  }
  return {std::move(cache), ""};
}

// Looks the view up without building a string. Programs are never replaced or removed, so the
// pointer holds as long as the cache does.
const Program* ProgramCache::get(std::string_view name) const {
  auto it = programs_.find(name);
  return it == programs_.end() ? nullptr : it->second.get();
}

std::string ProgramCache::add(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource) {
  if (get(name)) return "program \"" + std::string(name) + "\" exists already";
  Program::Made made = Program::build(context_, name, vertexSource, fragmentSource);
  if (!made.program) return made.error;
  // Reached only after a successful build, so a name that failed can be tried again.
  programs_[std::string(name)] = std::move(made.program);
  return "";
}

}  // namespace engine::render
