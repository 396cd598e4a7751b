#pragma once
// GL textures (RGBA8, straight alpha unless said otherwise) and a cache of
// the ones loaded from PNG files, by path.

#include <map>
#include <memory>
#include <string>

#include "engine/render/context.hpp"
#include "engine/render/image.hpp"

namespace engine::render {

// Always held by shared_ptr, so a pending batch can keep its texture alive.
class Texture : public std::enable_shared_from_this<Texture> {
 public:
  struct Made {
    std::shared_ptr<Texture> texture;  // null on failure
    std::string error;
  };
  // pixels: width * height * 4 bytes, top row first; null leaves the texture
  // undefined (a drawing target).
  static Made fromPixels(const Context& context, int width, int height, const std::uint8_t* pixels);
  static Made fromImage(const Context& context, const Image& image);
  static Made fromPng(const Context& context, const std::string& path);
  // A texture whose pixels are uploaded when it is first drawn, and again
  // after a context loss: loaders need no renderer, and logic tests none at
  // all. Null with an error for a picture whose pixels do not match its size.
  static Made deferred(Image image);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  GLuint id() const { return id_; }
  // Uploads a deferred texture onto context if it is not there yet (or was
  // lost); gives the error, or "". Ordinary textures only check validity.
  std::string prepare(const Context& context) const;
  bool isDeferred() const { return deferred_; }
  // The pixels a deferred texture keeps (empty otherwise), top row first.
  const Image& pixels() const { return pixels_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Drawing targets hold their bottom row first.
  bool flipped() const { return flipped_; }
  void setFlipped(bool flipped) { flipped_ = flipped; }
  void setLinearFilter(bool linear);
  // False once the context that made it is gone or was lost; a deferred
  // texture stays valid, as it can be uploaded again.
  bool valid() const { return deferred_ || owner_.valid(); }

 private:
  Texture() = default;
  void release() const;
  mutable GlOwner owner_;
  mutable GLuint id_ = 0;
  bool deferred_ = false;
  bool linear_ = true;
  Image pixels_;
  int width_ = 0;
  int height_ = 0;
  bool flipped_ = false;
};

class TextureCache {
 public:
  explicit TextureCache(const Context& context) : context_(context) {}
  // The texture of a PNG file, loaded on first use; a failed load is not
  // cached, so a file that appears later loads then.
  Texture::Made get(const std::string& path);
  bool contains(const std::string& path) const { return byPath_.count(path) > 0; }
  void remove(const std::string& path) { byPath_.erase(path); }
  void clear() { byPath_.clear(); }
  // A 1x1 opaque white texture, for untextured quads.
  const std::shared_ptr<Texture>& white();

 private:
  const Context& context_;
  std::map<std::string, std::shared_ptr<Texture>> byPath_;
  std::shared_ptr<Texture> white_;
};

}  // namespace engine::render
