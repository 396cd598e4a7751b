#pragma once
// RGBA8 pictures in memory, top row first, and their PNG files.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::render {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba&) const = default;
};

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

  static Image filled(int width, int height, Rgba colour);
  bool empty() const { return width <= 0 || height <= 0; }
  // (0, 0) is the top-left pixel; outside the picture gives transparent black.
  Rgba at(int x, int y) const;
  void set(int x, int y, Rgba colour);
};

// Far beyond any texture a phone takes: a picture larger on a side is
// refused from its header, before its pixels are allocated.
inline constexpr int kMaxImageSide = 8192;

struct ImageRead {
  Image image;
  std::string error;  // empty on success
};
ImageRead loadPng(const std::string& path);

// A PNG in memory. On a fault the image is empty and why holds libpng's
// reason or "size WxH is out of range".
struct PngDecoded {
  enum Fault { None, NotPng, BadSize, Undecodable } fault = None;
  Image image;
  std::string why;
};
PngDecoded decodePng(const void* data, std::size_t size);
// Gives the error text, or "".
std::string savePng(const std::string& path, const Image& image);

}  // namespace engine::render
