/*
 * Turns a stream of textured quads into few GL draw calls. Quads gather in one vertex list, and
 * flush sends that list when the texture, program or blend mode changes, when it is full, or
 * before a clip, target or frame change that would otherwise alter how pending quads look. Clips
 * live per target, on a stack whose bottom entry is the screen, so a pushed target starts
 * unclipped. GL state is cached between flushes, and restoreState drops that cache and sets
 * framebuffer, viewport, projection and clips anew. beginFrame must run before drawing, since it
 * sets the first projection.
 */
#include "engine/render/renderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/log.hpp"

namespace engine::render {

namespace {

// 16-bit indices reach 65536 vertices.
constexpr size_t kMaxQuads = 8192;

}  // namespace

// World y grows upwards while v grows downwards, so the bottom corners take v1. Rect {10, 20, 30,
// 40} gives (10, 20), (40, 20), (10, 60), (40, 60), with v = 1, 1, 0, 0 by default.
Quad rectQuad(const Rect& r, Rgba c, float u0, float v0, float u1, float v1) {
  Quad q;
  const float xs[4] = {r.x, r.x + r.width, r.x, r.x + r.width};
  const float ys[4] = {r.y, r.y, r.y + r.height, r.y + r.height};
  const float us[4] = {u0, u1, u0, u1};
  const float vs[4] = {v1, v1, v0, v0};
  for (int i = 0; i < 4; ++i) q.v[i] = {xs[i], ys[i], us[i], vs[i], c.r, c.g, c.b, c.a};
  return q;
}

// The old registration is dropped before the new one is taken. The source ends with id 0, so its
// destructor cannot remove the entry that moved here.
Renderer::AutoRedrawHandle& Renderer::AutoRedrawHandle::operator=(AutoRedrawHandle&& other) noexcept {
  if (this != &other) {
    reset();
    list_ = std::move(other.list_);
    id_ = other.id_;
    other.id_ = 0;
  }
  return *this;
}

// The list is held weakly, so a handle may outlive its renderer; lock then gives null and there is
// nothing to erase. Calling it twice does no harm.
void Renderer::AutoRedrawHandle::reset() {
  if (auto list = list_.lock()) list->entries.erase(id_);
  list_.reset();
  id_ = 0;
}

Renderer::Made Renderer::create(Context& context, RendererOptions options) {
  // Written as a negated comparison so that NaN is refused along with zero and negative heights.
  if (!(options.designHeight > 0)) return {nullptr, "renderer: the design height is not positive"};
  auto programs = ProgramCache::create(context);
  if (!programs.cache) return {nullptr, "renderer: " + programs.error};
  std::unique_ptr<Renderer> r(new Renderer(context, options));
  r->programs_ = std::move(programs.cache);
  if (!r->textures_.white()) return {nullptr, "renderer: the white texture could not be made"};
  return {std::move(r), ""};
}

Renderer::Renderer(Context& context, RendererOptions options)
    : context_(context),
      options_(options),
      textures_(context),
      owner_(context.owner()),
      autoRedraws_(std::make_shared<AutoRedraws>()) {
  const Gl& gl = context.gl();
  std::vector<GLushort> indices(kMaxQuads * 6);
  // Two triangles per quad that share the diagonal: quad 1 has base 4 and gives 4, 5, 6 and 5, 7,
  // 6. The highest index is 8191 * 4 + 3 = 32767, within GLushort. The pattern never changes, so
  // it is uploaded once.
  for (size_t q = 0; q < kMaxQuads; ++q) {
    const auto base = static_cast<GLushort>(q * 4);
    const GLushort quad[6] = {base,
                              static_cast<GLushort>(base + 1),
                              static_cast<GLushort>(base + 2),
                              static_cast<GLushort>(base + 1),
                              static_cast<GLushort>(base + 3),
                              static_cast<GLushort>(base + 2)};
    std::copy(quad, quad + 6, indices.begin() + static_cast<std::ptrdiff_t>(q * 6));
  }
  gl.GenBuffers(1, &vertexBuffer_);
  gl.GenBuffers(1, &indexBuffer_);
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                GL_STATIC_DRAW);
  vertices_.reserve(kMaxQuads * 4);
  // The screen's entry stays at index 0 for the renderer's whole life; popTarget refuses to remove
  // it, so targets_.back() always exists.
  targets_.push_back({Target{0, context.width(), context.height(),
                             designView(context.width(), context.height(), options.designHeight), context.hasStencil()},
                      {},
                      0});
}

Renderer::~Renderer() {
  if (owner_.valid()) {
    owner_.gl().DeleteBuffers(1, &vertexBuffer_);
    owner_.gl().DeleteBuffers(1, &indexBuffer_);
  }
}

// An unknown name falls back to the textured program, which is dereferenced unchecked and so has
// to be in the cache.
const Program& Renderer::program(std::string_view builtinName) const {
  const Program* p = programs_->get(builtinName);
  return p ? *p : *programs_->get(programs::kTextured);
}

// At design height 640, 2048 x 1536 pixels give a view about 853.3 wide. A zero or negative size
// gives width 0 instead of a division by zero.
Rect Renderer::designView(int pixelWidth, int pixelHeight, float designHeight) {
  if (pixelWidth <= 0 || pixelHeight <= 0) return {0, 0, 0, designHeight};
  return {0, 0, designHeight * static_cast<float>(pixelWidth) / static_cast<float>(pixelHeight), designHeight};
}

void Renderer::beginFrame() {
  stats_ = {};
  vertices_.clear();
  batchTexture_.reset();
  targets_.resize(1);
  // The clip list keeps its room from frame to frame.
  targets_[0].target =
      Target{0, context_.width(), context_.height(),
             designView(context_.width(), context_.height(), options_.designHeight), context_.hasStencil()};
  targets_[0].scissors.clear();
  targets_[0].stencilLevel = 0;
  const Gl& gl = context_.gl();
  gl.Disable(GL_DEPTH_TEST);
  gl.Disable(GL_CULL_FACE);
  gl.Enable(GL_BLEND);
  gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // Copy: a redraw may add or drop entries.
  std::vector<int>& ids = redrawIds_;
  ids.clear();
  for (const auto& [id, fn] : autoRedraws_->entries) ids.push_back(id);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const int id = ids[i];
    auto it = autoRedraws_->entries.find(id);
    if (it == autoRedraws_->entries.end()) continue;
    // Run from a copy: the redraw may reset its own handle, which erases the entry and would
    // destroy the function while it runs.
    Redraw fn = it->second;
    fn(*this);
  }
  // Comes after the redraws, which may have left another framebuffer, projection or clip behind.
  restoreState();
}

void Renderer::endFrame() {
  flush();
  if (targets_.size() > 1)
    core::printError("renderer: a frame ended with %zu targets still pushed", targets_.size() - 1);
  TargetState& t = targets_.front();
  if (!t.scissors.empty() || t.stencilLevel > 0 || targets_.size() > 1) {
    if (!t.scissors.empty() || t.stencilLevel > 0)
      core::printError("renderer: a frame ended with %zu scissors and %d stencil masks still pushed", t.scissors.size(),
                       t.stencilLevel);
    // Leftovers are dropped and GL is set to match, so that a missing pop does not clip what is
    // drawn next.
    targets_.resize(1);
    targets_[0].scissors.clear();
    targets_[0].stencilLevel = 0;
    restoreState();
  }
}

// True just for the bottom entry, so render textures still draw while the screen is discarded.
bool Renderer::discarding() const { return screenDiscarded_ && targets_.size() == 1; }

void Renderer::clear(Rgba c) {
  // Pending quads go out first to keep the order: they are wiped by the clear, not drawn on top of
  // it.
  flush();
  if (discarding()) return;
  const Gl& gl = context_.gl();
  gl.ClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
  gl.Clear(GL_COLOR_BUFFER_BIT);
}

// While a mask is drawn, the caller's program gives way to the alpha mask one, so sprites and
// custom nodes need no mask code of their own.
const Program& Renderer::drawProgram(const Program& requested) const {
  return maskPass_ ? *programs_->get(programs::kAlphaMask) : requested;
}

void Renderer::submit(const Quad& quad, const Texture& texture, const Program& program, BlendMode blend) {
  // Names from before a context loss may now belong to something else.
  if (!texture.valid()) return;
  // A non-empty result is an error text; the quad is then dropped and not counted.
  if (texture.isDeferred() && !texture.prepare(context_).empty()) return;
  const Program* p = &drawProgram(program);
  // Quads are never reordered to merge batches, as later ones must cover earlier ones. With 32768
  // vertices held, the next quad flushes first.
  if (!vertices_.empty() && (&texture != batchTexture_.get() || p != batchProgram_ || blend != batchBlend_ ||
                             vertices_.size() >= kMaxQuads * 4))
    flush();
  // Taken just when the texture changes, which saves a reference count update per quad. The
  // texture must be owned by a shared_ptr for shared_from_this to work.
  if (&texture != batchTexture_.get()) batchTexture_ = texture.shared_from_this();
  batchProgram_ = p;
  batchBlend_ = blend;
  vertices_.insert(vertices_.end(), quad.v, quad.v + 4);
  ++stats_.quads;
}

void Renderer::flush() {
  if (vertices_.empty()) return;
  if (discarding()) {
    // Counted as if drawn, so the statistics do not depend on discarding.
    ++stats_.drawCalls;
    vertices_.clear();
    batchTexture_.reset();
    return;
  }
  const Gl& gl = context_.gl();
  if (glProgram_ != batchProgram_->id()) {
    gl.UseProgram(batchProgram_->id());
    glProgram_ = batchProgram_->id();
  }
  // A program not seen since restoreState gets version 0 here, while real versions start at 1, so
  // its matrix is uploaded on first use.
  unsigned& version = programProjection_[batchProgram_];
  if (version != projectionVersion_ && batchProgram_->projectionLocation() >= 0) {
    gl.UniformMatrix4fv(batchProgram_->projectionLocation(), 1, GL_FALSE, projection_);
    version = projectionVersion_;
  }
  // Set on every flush because the threshold can differ between masks that share a program.
  if (batchProgram_->alphaThresholdLocation() >= 0)
    gl.Uniform1f(batchProgram_->alphaThresholdLocation(), maskPass_ ? maskThreshold_ : 0.0f);
  gl.ActiveTexture(GL_TEXTURE0);
  gl.BindTexture(GL_TEXTURE_2D, batchTexture_->id());
  if (glBlend_ != static_cast<int>(batchBlend_)) {
    switch (batchBlend_) {
      case BlendMode::Normal:
        // Alpha accumulates as coverage so render textures composite right.
        gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
      case BlendMode::Premultiplied:
        gl.BlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
      case BlendMode::Additive: gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE); break;
    }
    glBlend_ = static_cast<int>(batchBlend_);
  }
  gl.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                GL_STREAM_DRAW);
  if (!glAttributes_) {
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    gl.EnableVertexAttribArray(kPosition);
    gl.EnableVertexAttribArray(kTexCoord);
    gl.EnableVertexAttribArray(kColor);
    // The pointers refer to the buffer bound to GL_ARRAY_BUFFER at this moment, so the bind above
    // has to come first. They stay valid as later flushes refill the same buffer.
    gl.VertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(Vertex, x)));
    gl.VertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(Vertex, u)));
    gl.VertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                           reinterpret_cast<const void*>(offsetof(Vertex, r)));
    glAttributes_ = true;
  }
  gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices_.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
  ++stats_.drawCalls;
  vertices_.clear();
  batchTexture_.reset();
}

void Renderer::setProjection(const Rect& view) {
  // Column-major orthographic projection of view onto clip space.
  const float l = view.x, r = view.x + view.width, b = view.y, t = view.y + view.height;
  // For a view {0, 0, 1136, 640}, x = 0 maps to -1 and x = 1136 to 2 - 1 = 1. The version bump
  // makes each program fetch the new matrix when next used.
  std::fill(std::begin(projection_), std::end(projection_), 0.0f);
  projection_[0] = 2.0f / (r - l);
  projection_[5] = 2.0f / (t - b);
  projection_[10] = -1.0f;
  projection_[12] = -(r + l) / (r - l);
  projection_[13] = -(t + b) / (t - b);
  projection_[15] = 1.0f;
  ++projectionVersion_;
}

// Does not flush: quads still pending would be drawn with the state set here, so callers flush
// first.
void Renderer::restoreState() {
  const Target& t = target();
  const Gl& gl = context_.gl();
  glProgram_ = 0;
  glBlend_ = -1;
  glAttributes_ = false;
  programProjection_.clear();
  gl.Enable(GL_BLEND);
  gl.BindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  gl.Viewport(0, 0, t.width, t.height);
  setProjection(t.view);
  applyClips();
}

void Renderer::applyClips() {
  const TargetState& t = targets_.back();
  const Gl& gl = context_.gl();
  if (t.scissors.empty()) {
    gl.Disable(GL_SCISSOR_TEST);
  } else {
    const auto& s = t.scissors.back();
    gl.Enable(GL_SCISSOR_TEST);
    gl.Scissor(s[0], s[1], s[2], s[3]);
  }
  if (t.stencilLevel == 0) {
    gl.Disable(GL_STENCIL_TEST);
  } else {
    gl.Enable(GL_STENCIL_TEST);
    gl.StencilMask(0xFF);
    gl.StencilFunc(GL_EQUAL, t.stencilLevel, 0xFF);
    gl.StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  }
}

void Renderer::pushScissor(const Rect& rect) {
  flush();
  TargetState& t = targets_.back();
  const Rect& view = t.target.view;
  const float sx = static_cast<float>(t.target.width) / view.width;
  const float sy = static_cast<float>(t.target.height) / view.height;
  auto px = [](float v) { return static_cast<GLint>(std::lround(v)); };
  // Edges are rounded, not sizes, so neighbouring rectangles share a pixel edge. On 2272 x 1280
  // pixels showing 1136 x 640, rect {100, 50, 200, 100} becomes x 200 to 600 and y 100 to 300.
  GLint x0 = px((rect.x - view.x) * sx), y0 = px((rect.y - view.y) * sy);
  GLint x1 = px((rect.x + rect.width - view.x) * sx), y1 = px((rect.y + rect.height - view.y) * sy);
  if (x1 < x0) std::swap(x0, x1);
  if (y1 < y0) std::swap(y0, y1);
  // The entry below is already cut to its own outer clips, so meeting it alone is enough and the
  // top entry is the whole clip. Rectangles that do not meet get size 0, which draws nothing; GL
  // rejects a negative size.
  if (!t.scissors.empty()) {
    const auto& p = t.scissors.back();
    x0 = std::max(x0, p[0]);
    y0 = std::max(y0, p[1]);
    x1 = std::min(x1, p[0] + p[2]);
    y1 = std::min(y1, p[1] + p[3]);
  }
  t.scissors.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
  applyClips();
}

void Renderer::popScissor() {
  flush();
  TargetState& t = targets_.back();
  if (t.scissors.empty()) {
    core::printError("renderer: popScissor without a pushed scissor");
    return;
  }
  t.scissors.pop_back();
  applyClips();
}

// Stencil values count nesting: a pixel inside n masks holds n, and drawing passes where the value
// equals the level. An error returns before anything changes, so it must not be matched by
// popStencil.
std::string Renderer::pushStencil(float alphaThreshold, const std::function<void()>& drawMask) {
  TargetState& t = targets_.back();
  if (maskPass_) return "stencil clipping: a mask cannot push another mask";
  if (!t.target.stencil) return "stencil clipping: the drawing target has no stencil buffer";
  if (t.stencilLevel >= 255) return "stencil clipping: more than 255 nested masks";
  flush();
  const Gl& gl = context_.gl();
  // A discarded screen's mask is counted as ever but marks nothing: its
  // stencil is neither cleared (a whole-target fill, most of a software
  // GL's work in such a frame) nor written.
  if (!discarding()) {
    if (t.stencilLevel == 0) {
      // Start from a clean stencil over the whole target.
      gl.Disable(GL_SCISSOR_TEST);
      gl.StencilMask(0xFF);
      gl.ClearStencil(0);
      gl.Clear(GL_STENCIL_BUFFER_BIT);
      applyClips();
    }
    // The mask marks only where every outer mask holds.
    gl.Enable(GL_STENCIL_TEST);
    gl.StencilMask(0xFF);
    gl.StencilFunc(GL_EQUAL, t.stencilLevel, 0xFF);
    // At level 1, a covered pixel goes from 1 to 2. A second mask quad over it then fails the test
    // against 1, so overlaps do not count twice.
    gl.StencilOp(GL_KEEP, GL_KEEP, GL_INCR);
  }
  // Set even so: a target the mask pushes draws no colour either way.
  gl.ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  maskPass_ = true;
  maskThreshold_ = alphaThreshold;
  if (drawMask) drawMask();
  // The last mask quads must go out while the threshold, the colour mask and the marking stencil
  // setup still apply.
  flush();
  maskPass_ = false;
  gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // drawMask may have pushed targets; the mask belongs to this one.
  targets_.back().stencilLevel++;
  applyClips();
  return "";
}

void Renderer::popStencil() {
  flush();
  TargetState& t = targets_.back();
  if (t.stencilLevel == 0) {
    core::printError("renderer: popStencil without a pushed mask");
    return;
  }
  const Gl& gl = context_.gl();
  const int outer = t.stencilLevel - 1;
  // Discarded, the quad is only counted (flush sends nothing).
  const bool marks = !discarding();
  // Wherever the inner mask marked (stencil above outer), set it back to
  // outer, so the outer clip holds again exactly as before.
  if (marks) {
    // GL_LESS passes where outer is below the stored value: with outer 1, a pixel holding 2 is
    // replaced by 1, and one holding 0 or 1 is kept.
    gl.StencilFunc(GL_LESS, outer, 0xFF);
    gl.StencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    gl.ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  }
  submit(rectQuad(t.target.view, {255, 255, 255, 255}), *textures_.white(), program(programs::kTextured),
         BlendMode::Normal);
  flush();
  if (marks) gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  t.stencilLevel = outer;
  applyClips();
}

void Renderer::pushTarget(const Target& target) {
  flush();
  targets_.push_back({target, {}, 0});
  restoreState();
}

void Renderer::popTarget() {
  flush();
  if (targets_.size() <= 1) {
    core::printError("renderer: popTarget without a pushed target");
    return;
  }
  // The clips of the popped target go with it, and restoreState brings back those of the target
  // beneath.
  targets_.pop_back();
  restoreState();
}

Image Renderer::readPixels() {
  flush();
  const Target& t = target();
  Image img = Image::filled(t.width, t.height, {});
  if (img.empty()) return img;
  const Gl& gl = context_.gl();
  gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<std::uint8_t> raw(img.pixels.size());
  gl.ReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  // GL gives the bottom row first.
  const size_t row = static_cast<size_t>(t.width) * 4;
  // With height 3, image row 0 comes from raw row 2 and row 2 from raw row 0.
  for (int y = 0; y < t.height; ++y)
    std::copy_n(raw.data() + static_cast<size_t>(t.height - 1 - y) * row, row, img.pixels.data() + y * row);
  return img;
}

// Ids rise from 1, as 0 marks an empty handle, and redraws run in id order. The caller has to keep
// the handle: dropping it unregisters the redraw at once.
Renderer::AutoRedrawHandle Renderer::addAutoRedraw(Redraw redraw) {
  const int id = autoRedraws_->next++;
  autoRedraws_->entries[id] = std::move(redraw);
  return AutoRedrawHandle(autoRedraws_, id);
}

}  // namespace engine::render
