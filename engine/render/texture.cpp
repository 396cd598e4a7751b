/*
 * Creates textures and tracks whether their GL names can still be used. fromImage and fromPng end
 * in fromPixels, which does the upload; deferred only stores the picture, and prepare later
 * uploads it through fromPixels and takes over the name. owner_ tells whether id_ belongs to a
 * live context, and both change together. Failures come back as a null texture with an error text.
 */
#include "engine/render/texture.hpp"

namespace engine::render {

Texture::Made Texture::fromPixels(const Context& context, int width, int height, const std::uint8_t* pixels) {
  const Gl& gl = context.gl();
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  if (width <= 0 || height <= 0) return {nullptr, "texture of size " + size + ": the size is not positive"};
  GLint maxSize = 0;
  gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (width > maxSize || height > maxSize)
    return {nullptr, "texture of size " + size + ": larger than the GL limit " + std::to_string(maxSize)};

  // Errors left by earlier calls would otherwise be taken for a failure of this upload.
  drainErrors(gl);
  GLuint id = 0;
  gl.GenTextures(1, &id);
  gl.BindTexture(GL_TEXTURE_2D, id);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // ES 2 allows any size without mipmaps only with edge clamping.
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  const GLenum err = gl.GetError();
  if (err != GL_NO_ERROR) {
    gl.DeleteTextures(1, &id);
    return {nullptr, "texture of size " + size + ": upload failed (" + glErrorName(err) + ")"};
  }
  std::shared_ptr<Texture> t(new Texture);
  t->owner_ = context.owner();
  t->id_ = id;
  t->width_ = width;
  t->height_ = height;
  return {std::move(t), ""};
}

Texture::Made Texture::fromImage(const Context& context, const Image& image) {
  // fromPixels gets a bare pointer and cannot check its length, so a mismatch has to be caught
  // here. The cast makes the product size_t, so large sizes do not overflow int.
  if (!image.empty() && image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4)
    return {nullptr, "texture from a picture whose pixels do not match its size"};
  return fromPixels(context, image.width, image.height, image.pixels.data());
}

Texture::Made Texture::fromPng(const Context& context, const std::string& path) {
  ImageRead read = loadPng(path);
  if (!read.error.empty()) return {nullptr, read.error};
  return fromImage(context, read.image);
}

Texture::Made Texture::deferred(Image image) {
  if (image.width <= 0 || image.height <= 0)
    return {nullptr, "texture of size " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                         ": the size is not positive"};
  if (image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4)
    return {nullptr, "texture from a picture whose pixels do not match its size"};
  std::shared_ptr<Texture> t(new Texture);
  t->deferred_ = true;
  t->width_ = image.width;
  t->height_ = image.height;
  t->pixels_ = std::move(image);
  return {std::move(t), ""};
}

// A valid owner means the pixels are already uploaded. After a context loss it is invalid again,
// and a deferred texture is uploaded anew from pixels_, which is why they are kept.
std::string Texture::prepare(const Context& context) const {
  if (owner_.valid()) return "";
  if (!deferred_) return "texture of a lost graphics context";
  Made made = fromPixels(context, width_, height_, pixels_.pixels.data());
  if (!made.texture) return made.error;
  // Take over the GL name; the temporary must not delete it.
  owner_ = made.texture->owner_;
  id_ = made.texture->id_;
  made.texture->owner_ = GlOwner();
  // A new upload starts with linear filters, so a nearest setting made earlier has to be applied
  // again.
  if (!linear_) const_cast<Texture*>(this)->setLinearFilter(false);
  return "";
}

void Texture::release() const {
  // Names of a lost context must not be deleted: the same number may stand for another texture in
  // a newer one.
  if (owner_.valid()) owner_.gl().DeleteTextures(1, &id_);
  owner_ = GlOwner();
  id_ = 0;
}

Texture::~Texture() { release(); }

void Texture::setLinearFilter(bool linear) {
  // Stored even when there is no GL texture yet, so that prepare can apply it after the upload.
  linear_ = linear;
  if (!owner_.valid()) return;
  const Gl& gl = owner_.gl();
  const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
  gl.BindTexture(GL_TEXTURE_2D, id_);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

Texture::Made TextureCache::get(const std::string& path) {
  auto it = byPath_.find(path);
  if (it != byPath_.end()) return {it->second, ""};
  Texture::Made made = Texture::fromPng(context_, path);
  if (made.texture) byPath_[path] = made.texture;
  return made;
}

const std::shared_ptr<Texture>& TextureCache::white() {
  if (!white_) {
    const std::uint8_t pixel[4] = {255, 255, 255, 255};
    // On failure white_ stays null: the caller gets a null pointer, and the next call tries again.
    white_ = Texture::fromPixels(context_, 1, 1, pixel).texture;
  }
  return white_;
}

}  // namespace engine::render
