/*
 * Draws into a texture through a framebuffer, with a stencil if asked, and reads the result back.
 * create() builds the GL objects and listens for loss of the context. begin() pushes the
 * framebuffer as the renderer's target and end() pops it, so they come in pairs and nest with
 * other targets as a stack. Reading uses the same stack when no drawing is under way. After a
 * loss, begin() gives an error and read() an empty picture.
 */
#include "engine/render/render_texture.hpp"

#include <cstdio>

namespace engine::render {

namespace {

std::string hex(GLenum v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%04X", v);
  return buf;
}

}  // namespace

RenderTexture::Made RenderTexture::create(Renderer& renderer, int width, int height, bool withStencil) {
  Context& context = renderer.context();
  const std::string label = "render texture " + std::to_string(width) + "x" + std::to_string(height);
  Texture::Made colour = Texture::fromPixels(context, width, height, nullptr);
  if (!colour.texture) return {nullptr, label + ": " + colour.error};
  // GL counts a framebuffer's rows from the bottom, while pictures in memory start with the top
  // row.
  colour.texture->setFlipped(true);

  const Gl& gl = context.gl();
  std::unique_ptr<RenderTexture> rt(new RenderTexture);
  rt->owner_ = context.owner();
  rt->texture_ = std::move(colour.texture);
  // Work the renderer still holds belongs to the target bound now, so it goes out before the
  // binding changes.
  renderer.flush();
  GLint previous = 0;
  gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  gl.GenFramebuffers(1, &rt->framebuffer_);
  gl.BindFramebuffer(GL_FRAMEBUFFER, rt->framebuffer_);
  gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, rt->texture_->id(), 0);
  GLenum status = gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status == GL_FRAMEBUFFER_COMPLETE && withStencil) {
    // Clears older errors, so that the GetError below speaks for the storage call.
    drainErrors(gl);
    // Packed depth and stencil (core in ES 3, an extension in ES 2), else
    // stencil alone.
    gl.GenRenderbuffers(1, &rt->depthStencil_);
    gl.BindRenderbuffer(GL_RENDERBUFFER, rt->depthStencil_);
    gl.RenderbufferStorage(GL_RENDERBUFFER, 0x88F0 /* DEPTH24_STENCIL8 */, width, height);
    if (gl.GetError() == GL_NO_ERROR) {
      gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rt->depthStencil_);
      gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rt->depthStencil_);
      status = gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
    } else {
      // Set by hand to lead into the stencil-only attempt, which then overwrites it.
      status = GL_FRAMEBUFFER_UNSUPPORTED;
    }
    if (status != GL_FRAMEBUFFER_COMPLETE) {
      // The same renderbuffer may still be attached as depth, and stencil-only storage is not
      // valid there.
      gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
      gl.RenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
      gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rt->depthStencil_);
      status = gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
    }
    gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
    // If both attempts fail, status stays incomplete and create() fails as a whole, rather than
    // giving a texture without the stencil asked for.
    rt->stencil_ = status == GL_FRAMEBUFFER_COMPLETE;
  }
  if (status == GL_FRAMEBUFFER_COMPLETE) {
    // Starts transparent, not with whatever the memory held.
    gl.Disable(GL_SCISSOR_TEST);
    gl.ClearColor(0, 0, 0, 0);
    gl.ClearStencil(0);
    // Clear writes only the stencil bits the mask lets through.
    gl.StencilMask(0xFF);
    gl.Clear(GL_COLOR_BUFFER_BIT | (rt->stencil_ ? GL_STENCIL_BUFFER_BIT : 0));
  }
  gl.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  // The calls above changed GL state without the renderer, so it is restored on failure too.
  renderer.restoreState();
  // Returning here destroys rt, and its destructor deletes the framebuffer and renderbuffer.
  if (status != GL_FRAMEBUFFER_COMPLETE) return {nullptr, label + ": framebuffer incomplete (" + hex(status) + ")"};

  RenderTexture* self = rt.get();
  // The listener holds a bare pointer, so the destructor has to remove it.
  rt->lostListener_ = context.addLostListener([self] {
    if (self->lost_) return;
    self->lost_ = true;
    self->redrawHandle_.reset();
    if (self->onLost_) {
      // Runs a copy, so the callback may replace onLost_ while it is running.
      auto fn = self->onLost_;
      fn();
    }
  });
  return {std::move(rt), ""};
}

RenderTexture::~RenderTexture() {
  // Done even after a loss: the shared state can outlive this object, and a listener left in it
  // would reach freed memory.
  if (GlState* state = owner_.state()) state->lostListeners.erase(lostListener_);
  if (owner_.valid()) {
    if (depthStencil_) owner_.gl().DeleteRenderbuffers(1, &depthStencil_);
    owner_.gl().DeleteFramebuffers(1, &framebuffer_);
  }
}

Renderer::Target RenderTexture::target(const Rect& view) const {
  return {framebuffer_, width(), height(), view, stencil_};
}

std::string RenderTexture::begin(Renderer& renderer) {
  return begin(renderer, {0, 0, static_cast<float>(width()), static_cast<float>(height())});
}

std::string RenderTexture::begin(Renderer& renderer, const Rect& view) {
  if (lost_ || !owner_.valid()) return "render texture: the graphics context was lost";
  if (drawing_) return "render texture: begin while already drawing into it";
  // Only a side of zero is refused; a negative one goes on to the renderer.
  if (!(view.width != 0 && view.height != 0)) return "render texture: the view is empty";
  renderer.pushTarget(target(view));
  drawing_ = true;
  return "";
}

void RenderTexture::end(Renderer& renderer) {
  // An end() without a begin() must not pop a target that someone else pushed.
  if (!drawing_) return;
  drawing_ = false;
  renderer.popTarget();
}

void RenderTexture::setAutoRedraw(Renderer& renderer, std::function<void(Renderer&)> draw, Rgba clearColour) {
  // The old redraw goes first, so a null draw simply turns redrawing off.
  redrawHandle_.reset();
  if (!draw || lost_) return;
  redrawHandle_ = renderer.addAutoRedraw([this, draw = std::move(draw), clearColour](Renderer& r) {
    // begin() fails after a loss or while the texture is being drawn into; end() must not run
    // then.
    if (!begin(r).empty()) return;
    r.clear(clearColour);
    draw(r);
    end(r);
  });
}

Image RenderTexture::read(Renderer& renderer) {
  if (lost_ || !owner_.valid()) return {};
  // Between begin() and end() nothing is pushed, which relies on this texture still being the
  // renderer's current target.
  const bool wasDrawing = drawing_;
  if (!wasDrawing) renderer.pushTarget(target({0, 0, static_cast<float>(width()), static_cast<float>(height())}));
  Image img = renderer.readPixels();
  if (!wasDrawing) renderer.popTarget();
  return img;
}

// Reads the whole picture back for one pixel, so for several pixels one read() costs less.
std::optional<Rgba> RenderTexture::readPixel(Renderer& renderer, int x, int y) {
  if (x < 0 || y < 0 || x >= width() || y >= height()) return std::nullopt;
  Image img = read(renderer);
  if (img.empty()) return std::nullopt;
  return img.at(x, y);
}

std::string RenderTexture::savePng(Renderer& renderer, const std::string& path) {
  Image img = read(renderer);
  if (img.empty()) return "render texture: nothing to save, the graphics context was lost";
  return engine::render::savePng(path, img);
}

}  // namespace engine::render
