#include "engine/assets/image_decode.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>

namespace engine::assets {

namespace {

// The pictures' one size limit, as an area for the checks of headers.
constexpr long long kMaxPixels = static_cast<long long>(render::kMaxImageSide) * render::kMaxImageSide;

void initOnce() {
  static std::once_flag once;
  std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

// Walks a PNG's chunks: a length beyond the file's end would send the
// decoder skipping through gigabytes that are not there.
std::string checkPngChunks(std::string_view b) {
  auto be32 = [&](std::size_t at) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3]));
  };
  std::size_t at = 8;
  // The header chunk comes first: refuse absurd sizes before any decoding.
  if (b.size() >= 33 && b.compare(12, 4, "IHDR") == 0) {
    const long long w = be32(16), h = be32(20);
    // Sides first: the product of two 32-bit sides overflows.
    if (w <= 0 || h <= 0 || w > render::kMaxImageSide || h > render::kMaxImageSide || w * h > kMaxPixels)
      return "bad size " + std::to_string(w) + "x" + std::to_string(h);
  }
  while (at + 12 <= b.size()) {
    const std::uint32_t length = be32(at);
    if (length > b.size() - at - 12) return "corrupt or cut short (chunk at byte " + std::to_string(at) + ")";
    if (b.compare(at + 4, 4, "IEND") == 0) return "";
    at += 12 + length;
  }
  return "cut short (no end chunk)";
}

// The frame size of a JPEG from its start-of-frame marker, so an absurd one
// is refused before the decoder allocates for it. Gives "" when it is fine
// or not found (the decoder then judges). Walks the markers as the decoder
// does: bytes between segments that are no marker are skipped, so garbage
// there cannot hide the frame from this check.
std::string checkJpegSize(std::string_view b) {
  std::size_t at = 2;
  while (at + 9 <= b.size()) {
    if (static_cast<unsigned char>(b[at]) != 0xFF) {
      ++at;
      continue;
    }
    const unsigned char marker = static_cast<unsigned char>(b[at + 1]);
    if (marker == 0xFF) {
      ++at;
      continue;
    }
    // A stuffed zero and the markers without a length (TEM, RSTn, SOI).
    if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
      at += 2;
      continue;
    }
    const std::size_t length =
        (static_cast<std::size_t>(static_cast<unsigned char>(b[at + 2])) << 8) | static_cast<unsigned char>(b[at + 3]);
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      const long long h = (static_cast<unsigned char>(b[at + 5]) << 8) | static_cast<unsigned char>(b[at + 6]);
      const long long w = (static_cast<unsigned char>(b[at + 7]) << 8) | static_cast<unsigned char>(b[at + 8]);
      if (w * h > kMaxPixels) return "bad size " + std::to_string(w) + "x" + std::to_string(h);
      return "";
    }
    if (marker == 0xDA || length < 2) return "";
    at += 2 + length;
  }
  return "";
}

}  // namespace

Decoded decodeImageBytes(std::string_view bytes, const std::string& label) {
  initOnce();
  Decoded out;
  if (bytes.empty()) {
    out.error = "image " + label + ": the file is empty";
    return out;
  }
  if (bytes.size() >= 8 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) {
    std::string why = checkPngChunks(bytes);
    if (!why.empty()) {
      out.error = "image " + label + ": " + why;
      return out;
    }
  }
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xFF\xD8\xFF") == 0) {
    std::string why = checkJpegSize(bytes);
    if (!why.empty()) {
      out.error = "image " + label + ": " + why;
      return out;
    }
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) {
    out.error = "image " + label + ": " + SDL_GetError();
    return out;
  }
  // PNG and JPG only: the other formats SDL_image knows are no art of ours.
  SDL_Surface* surface = nullptr;
  if (IMG_isPNG(rw)) {
    surface = IMG_LoadPNG_RW(rw);
  } else if (IMG_isJPG(rw)) {
    surface = IMG_LoadJPG_RW(rw);
  } else {
    SDL_RWclose(rw);
    out.error = "image " + label + ": not a PNG or JPG file";
    return out;
  }
  SDL_RWclose(rw);
  if (!surface) {
    const char* why = IMG_GetError();
    out.error = "image " + label + ": cannot decode (" + (why && *why ? why : "unknown format") + ")";
    return out;
  }
  if (surface->w <= 0 || surface->h <= 0 || static_cast<long long>(surface->w) * surface->h > kMaxPixels) {
    out.error = "image " + label + ": bad size " + std::to_string(surface->w) + "x" + std::to_string(surface->h);
    SDL_FreeSurface(surface);
    return out;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!rgba) {
    out.error = "image " + label + ": cannot convert (" + std::string(SDL_GetError()) + ")";
    return out;
  }
  render::Image& img = out.image;
  img.width = rgba->w;
  img.height = rgba->h;
  img.pixels.resize(static_cast<std::size_t>(img.width) * img.height * 4);
  if (SDL_LockSurface(rgba) == 0) {
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    const std::size_t row = static_cast<std::size_t>(img.width) * 4;
    for (int y = 0; y < img.height; ++y)
      std::memcpy(img.pixels.data() + row * static_cast<std::size_t>(y),
                  src + static_cast<std::size_t>(rgba->pitch) * static_cast<std::size_t>(y), row);
    SDL_UnlockSurface(rgba);
  } else {
    out.error = "image " + label + ": cannot read pixels";
    out.image = {};
  }
  SDL_FreeSurface(rgba);
  return out;
}

Decoded decodeImageFile(const std::string& path, const std::string& label) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {{}, "image " + label + ": cannot open " + path};
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return {{}, "image " + label + ": cannot read " + path};
  return decodeImageBytes(bytes, label);
}

}  // namespace engine::assets
