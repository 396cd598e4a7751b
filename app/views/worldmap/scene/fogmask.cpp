/*
 * Holds the fog as pixels in memory, thins it with brush stamps and carries it to and from a PNG.
 * Rows are stored top first while cells count from the bottom, hence the repeated height - 1 - j.
 * Whatever alters pixels sets changed_, which makes texture() rebuild on the next request. Load
 * makes the mask, Save marks it dirty and starts a timer, Flush writes it. The timer holds the
 * address of the CloudData, so Release must come before that object moves or dies.
 */
#include "app/views/worldmap/scene/fogmask.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/whole.hpp"
#include "engine/assets/image_decode.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "engine/render/texture.hpp"

namespace worldmap::cloud {

FogMask::FogMask(int width, int height) : image_(engine::render::Image::filled(width, height, {0, 0, 0, 0})) {}

FogMask::~FogMask() = default;

std::uint8_t FogMask::alphaAt(int i, int j) const {
  if (i < 0 || j < 0 || i >= image_.width || j >= image_.height) return 0;
  return image_.pixels[(static_cast<std::size_t>(image_.height - 1 - j) * image_.width + i) * 4 + 3];
}

void FogMask::fill(engine::render::Rgba c) {
  image_ = engine::render::Image::filled(image_.width, image_.height, c);
  changed_ = true;
}

// Copies rather than blends, and only where the two overlap: cells beyond a smaller picture keep
// their value, and a larger one loses its top rows and right columns.
void FogMask::drawImage(const engine::render::Image& p) {
  for (int j = 0; j < std::min(p.height, image_.height); ++j)
    for (int i = 0; i < std::min(p.width, image_.width); ++i) {
      const std::size_t from = (static_cast<std::size_t>(p.height - 1 - j) * p.width + i) * 4;
      const std::size_t to = (static_cast<std::size_t>(image_.height - 1 - j) * image_.width + i) * 4;
      std::copy_n(p.pixels.begin() + static_cast<std::ptrdiff_t>(from), 4,
                  image_.pixels.begin() + static_cast<std::ptrdiff_t>(to));
    }
  changed_ = true;
}

// Walks the cells around the centre and maps each back to a brush pixel, so an enlarged brush
// leaves no gaps. With a brush 64 wide, scale 0.5 and cx 10, hw is 16 and i runs from 0 (clamped
// from -6) to 26; cell 10 reads u = 33.
void FogMask::stamp(const engine::render::Image& brush, double cx, double cy, double scale) {
  // The centre comes from map data and positions: NaN stamps nothing.
  if (brush.empty() || !(scale > 0) || std::isnan(cx) || std::isnan(cy)) return;
  const double hw = brush.width * scale / 2, hh = brush.height * scale / 2;
  const int i0 = std::max(0, core::clampWhole(std::floor(cx - hw), 0)),
            i1 = std::min(image_.width - 1, core::clampWhole(std::ceil(cx + hw), 0));
  const int j0 = std::max(0, core::clampWhole(std::floor(cy - hh), 0)),
            j1 = std::min(image_.height - 1, core::clampWhole(std::ceil(cy + hh), 0));
  for (int j = j0; j <= j1; ++j)
    for (int i = i0; i <= i1; ++i) {
      // The brush pixel under the cell's centre, counted from its bottom-left.
      const double u = (i + 0.5 - cx) / scale + brush.width / 2.0;
      const double v = (j + 0.5 - cy) / scale + brush.height / 2.0;
      // The range is rounded outwards, so border cells can miss the brush: cell 26 of that example
      // gives u = 65 and must not index its pixels.
      if (u < 0 || v < 0 || u >= brush.width || v >= brush.height) continue;
      const int bx = core::clampWhole(u, 0), by = brush.height - 1 - core::clampWhole(v, 0);
      const int a = brush.pixels[(static_cast<std::size_t>(by) * brush.width + bx) * 4 + 3];
      std::uint8_t* px = &image_.pixels[(static_cast<std::size_t>(image_.height - 1 - j) * image_.width + i) * 4];
      // Adding 127 rounds to the nearest: 200 under brush alpha 128 becomes 25727 / 255 = 100.
      // Brush alpha 255 changes nothing, and no value thickens the fog.
      for (int k = 0; k < 4; ++k) px[k] = static_cast<std::uint8_t>((px[k] * a + 127) / 255);
    }
  changed_ = true;
}

std::shared_ptr<engine::render::Texture> FogMask::texture() {
  // A rebuild replaces texture_, so callers fetch it again after a stamp. A null result is tried
  // again on the next call.
  if (changed_ || !texture_) {
    texture_ = engine::render::Texture::deferred(image_).texture;
    if (texture_) texture_->setLinearFilter(true);
    changed_ = false;
  }
  return texture_;
}

std::string CloudData::fileName() const { return "savedfog_" + playerId + "_" + std::to_string(mapId) + ".png"; }

namespace CloudSave {

namespace {
std::string writablePath(const CloudData& d) { return engine::FileUtils::instance().writablePath() + d.fileName(); }
// The path of the mask in hand; a mask set by hand has it made here.
const std::string& savePath(CloudData& d) {
  if (d.savePath.empty()) d.savePath = writablePath(d);
  return d.savePath;
}
}  // namespace

bool Load(CloudData& d) {
  if (d.tex) return true;
  // This success leaves tex null, so true does not promise a mask.
  if (d.fullyExplored && d.fullyExplored()) return true;
  d.tex = std::make_shared<FogMask>(d.cloudWidth, d.cloudHeight);
  engine::FileUtils& files = engine::FileUtils::instance();
  files.purgeCachedEntries();
  d.savePath = writablePath(d);
  const std::string& path = d.savePath;
  if (std::filesystem::exists(path)) {
    engine::assets::Decoded img = engine::assets::decodeImageFile(path, d.fileName());
    if (img.error.empty()) {
      d.tex->drawImage(img.image);
      return true;
    }
  }
  d.tex->fill({0, 0, 0, 255});
  return false;
}

void Flush(CloudData& d) {
  if (!d.saveClientDirty || !d.tex) return;
  engine::render::savePng(savePath(d), d.tex->pixels());
  engine::FileUtils::instance().purgeCachedEntries();
  d.saveClientDirty = false;
}

void Save(CloudData& d) {
  d.saveClientDirty = true;
  // One timer serves repeated calls: stamps made within an interval share a single write.
  if (d.saveSchedule) return;
  CloudData* data = &d;
  d.saveSchedule = engine::Director::instance().scheduler().schedule([data](float) { Flush(*data); }, kSaveInterval);
}

void Release(CloudData& d, bool lastWrite) {
  if (d.saveSchedule) engine::Director::instance().scheduler().unschedule(*d.saveSchedule);
  d.saveSchedule.reset();
  if (lastWrite) Flush(d);
}

void Clear(CloudData& d) {
  if (!d.tex) return;
  std::error_code ec;
  std::filesystem::remove(savePath(d), ec);
  engine::FileUtils::instance().purgeCachedEntries();
  // Cleared here, with Release told not to write, or the file just deleted would come back.
  d.saveClientDirty = false;
  Release(d, false);
  d.tex = nullptr;
}

}  // namespace CloudSave

engine::render::Image brushImage() {
  return [] {
    const std::string path = engine::FileUtils::instance().fullPathForFilename("cloud.png");
    if (!path.empty()) {
      engine::assets::Decoded d = engine::assets::decodeImageFile(path, "cloud.png");
      if (d.error.empty()) return d.image;
    }
    // Clear in the middle, fading to no effect at the rim.
    const int n = static_cast<int>(CloudEraseLen);
    engine::render::Image img = engine::render::Image::filled(n, n, {0, 0, 0, 255});
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const double r = std::hypot(x + 0.5 - n / 2.0, y + 0.5 - n / 2.0) / (n / 2.0);
        // Up to r = 0.55 the alpha is 0; r = 0.64 gives 0.09 / 0.45 = 0.2, so 51; corners beyond 1
        // clamp to 255 and leave the mask as it was.
        const double a = std::clamp((r - 0.55) / 0.45, 0.0, 1.0);
        img.pixels[(static_cast<std::size_t>(y) * n + x) * 4 + 3] = static_cast<std::uint8_t>(std::lround(a * 255));
      }
    return img;
  }();
}

}  // namespace worldmap::cloud
