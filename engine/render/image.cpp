/*
 * Makes and edits RGBA8 pictures in memory and moves them to and from PNG with libpng's simplified
 * API. Both readers begin a png_image from their own source, a path or a buffer, then share
 * finishPng(), which checks the size and decodes the pixels.
 */
#include "engine/render/image.hpp"

#include <png.h>

#include <cstring>

namespace engine::render {

// A side of zero or less gives the empty picture. The sides are widened before multiplying, since
// 40000 x 40000 x 4 would overflow an int.
Image Image::filled(int width, int height, Rgba colour) {
  Image img;
  if (width <= 0 || height <= 0) return img;
  img.width = width;
  img.height = height;
  img.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  for (size_t i = 0; i < img.pixels.size(); i += 4) {
    img.pixels[i] = colour.r;
    img.pixels[i + 1] = colour.g;
    img.pixels[i + 2] = colour.b;
    img.pixels[i + 3] = colour.a;
  }
  return img;
}

Rgba Image::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {};
  // Rows follow each other without padding: in a picture 10 wide, (3, 2) starts at byte (2 * 10 +
  // 3) * 4 = 92.
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

void Image::set(int x, int y, Rgba c) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  pixels[i] = c.r;
  pixels[i + 1] = c.g;
  pixels[i + 2] = c.b;
  pixels[i + 3] = c.a;
}

namespace {

// After a successful begin: the size check and the pixels.
PngDecoded finishPng(png_image& png) {
  PngDecoded out;
  const auto maxSide = static_cast<png_uint_32>(kMaxImageSide);
  if (png.width == 0 || png.height == 0 || png.width > maxSide || png.height > maxSide) {
    // No read will finish this image, so libpng's state is released here.
    png_image_free(&png);
    out.fault = PngDecoded::BadSize;
    out.why = "size " + std::to_string(png.width) + "x" + std::to_string(png.height) + " is out of range";
    return out;
  }
  // Must be set before PNG_IMAGE_SIZE, which counts bytes from the format. It also makes libpng
  // convert grey, palette and 16-bit files to four bytes a pixel.
  png.format = PNG_FORMAT_RGBA;
  out.image.width = static_cast<int>(png.width);
  out.image.height = static_cast<int>(png.height);
  out.image.pixels.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, out.image.pixels.data(), 0, nullptr)) {
    out.why = png.message;
    png_image_free(&png);
    out.fault = PngDecoded::Undecodable;
    // Drops partly decoded pixels, so a fault comes with an empty picture.
    out.image = Image{};
  }
  return out;
}

}  // namespace

ImageRead loadPng(const std::string& path) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  // libpng refuses a png_image whose version is not set.
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return {{}, "PNG \"" + path + "\": " + png.message};
  PngDecoded d = finishPng(png);
  if (d.fault != PngDecoded::None) return {{}, "PNG \"" + path + "\": " + d.why};
  return {std::move(d.image), ""};
}

PngDecoded decodePng(const void* data, std::size_t size) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, data, size)) {
    PngDecoded out;
    out.fault = PngDecoded::NotPng;
    out.why = png.message;
    png_image_free(&png);
    return out;
  }
  return finishPng(png);
}

std::string savePng(const std::string& path, const Image& image) {
  // libpng reads as many bytes as the size implies, so a shorter buffer would be overrun.
  if (image.empty() || image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4)
    return "PNG \"" + path + "\": nothing to write (" + std::to_string(image.width) + "x" +
           std::to_string(image.height) + ")";
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr))
    return "PNG \"" + path + "\": " + png.message;
  return "";
}

}  // namespace engine::render
