#include "engine/assets/placeholder.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>

#include "core/log.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/assets/tiny_font.hpp"

namespace engine::assets {

namespace {

std::optional<bool>& placeholderSetting() {
  // Stays empty until the first question or an explicit set, which is how placeholderArt knows
  // whether the environment still has to be read.
  static std::optional<bool> on;
  return on;
}

PlaceholderLru& warned() {
  static PlaceholderLru names(kPlaceholderWarnedNames);
  return names;
}

// The placeholder textures by address, held weakly: a texture that is gone
// leaves an expired entry, which a new texture at the same address never
// matches.
struct MissingFiles {
  std::mutex lock;
  std::map<const render::Texture*, std::pair<std::weak_ptr<render::Texture>, std::string>> byTexture;
  // Entry count at which markMissingFile next sweeps out expired textures.
  std::size_t pruneAt = 64;
};

MissingFiles& missingFiles() {
  static MissingFiles m;
  return m;
}

// 32-bit FNV-1a: the same name gives the same hash in each run, so a placeholder keeps its tint.
std::uint32_t hashOf(const std::string& s) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

}  // namespace

// With capacity 2, using a, b, a and then c gives back b, because the second a moved that name to
// the fresh end.
std::optional<std::string> PlaceholderLru::use(const std::string& name) {
  if (auto it = where_.find(name); it != where_.end()) {
    // Splicing moves the list node without copying it, so the iterator kept in where_ stays valid.
    order_.splice(order_.end(), order_, it->second);
    return std::nullopt;
  }
  where_.emplace(name, order_.insert(order_.end(), name));
  if (where_.size() <= capacity_) return std::nullopt;
  std::string oldest = std::move(order_.front());
  order_.pop_front();
  where_.erase(oldest);
  return oldest;
}

void PlaceholderLru::forget(const std::string& name) {
  auto it = where_.find(name);
  if (it == where_.end()) return;
  order_.erase(it->second);
  where_.erase(it);
}

void PlaceholderLru::clear() {
  order_.clear();
  where_.clear();
}

bool placeholderArt() {
  auto& on = placeholderSetting();
  if (!on) {
    const char* env = std::getenv("GAME_PLACEHOLDER_ART");
    // Only these exact spellings switch it off; an unset variable means on.
    on = !(env && (std::strcmp(env, "0") == 0 || std::strcmp(env, "off") == 0 || std::strcmp(env, "false") == 0));
  }
  return *on;
}

void setPlaceholderArt(bool on) { placeholderSetting() = on; }

void warnPlaceholder(const std::string& name, const std::string& why) {
  // Asked before use(), whose empty result can't tell a known name from a new one that fitted.
  const bool known = warned().contains(name);
  warned().use(name);
  if (known) return;
  core::printInfo("placeholder art for %s: %s", name.c_str(), why.c_str());
}

void resetPlaceholderWarnings() { warned().clear(); }

void resetPlaceholderSetting() { placeholderSetting().reset(); }

render::Image placeholderImage(const std::string& name, int width, int height) {
  width = std::clamp(width, 1, 4096);
  height = std::clamp(height, 1, 4096);
  // A muted tint of its own per name, so neighbouring placeholders differ.
  const std::uint32_t h = hashOf(name);
  // Six hash bits per channel give 60 to 123, dark enough for the white name to stand out.
  const render::Rgba fill{static_cast<std::uint8_t>(60 + (h & 0x3F)), static_cast<std::uint8_t>(60 + ((h >> 6) & 0x3F)),
                          static_cast<std::uint8_t>(60 + ((h >> 12) & 0x3F)), 255};
  const render::Rgba frame{230, 230, 230, 255};
  render::Image img = render::Image::filled(width, height, fill);
  // One or two pixels: 64x64 gives min(2, 8, 8) = 2, while 4x4 gives 0 and is raised to 1.
  const int border = std::max(1, std::min({2, width / 8, height / 8}));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (x < border || y < border || x >= width - border || y >= height - border) img.set(x, y, frame);
  const int pad = border + 1;
  const int scale = width >= 160 && height >= 96 ? 2 : 1;
  drawTinyText(img, pad, pad, width - 2 * pad, height - 2 * pad, name, scale, {255, 255, 255, 255});
  return img;
}

std::shared_ptr<render::Texture> placeholderTexture(const std::string& name, int width, int height) {
  std::shared_ptr<render::Texture> texture = render::Texture::deferred(placeholderImage(name, width, height)).texture;
  markMissingFile(texture, name);
  return texture;
}

void markMissingFile(const std::shared_ptr<render::Texture>& texture, const std::string& name) {
  if (!texture) return;
  MissingFiles& m = missingFiles();
  std::lock_guard<std::mutex> hold(m.lock);
  // Overwrites an entry left by a dead texture at the same address.
  m.byTexture[texture.get()] = {texture, name};
  if (m.byTexture.size() < m.pruneAt) return;
  std::erase_if(m.byTexture, [](const auto& entry) { return entry.second.first.expired(); });
  // Doubling keeps sweeps rare: 50 survivors put the next one at 100 entries, 10 survivors at 64.
  m.pruneAt = std::max<std::size_t>(64, 2 * m.byTexture.size());
}

std::string missingFileOf(const render::Texture* texture) {
  if (!texture) return {};
  MissingFiles& m = missingFiles();
  std::lock_guard<std::mutex> hold(m.lock);
  auto it = m.byTexture.find(texture);
  if (it == m.byTexture.end() || it->second.first.expired()) return {};
  return it->second.second;
}

}  // namespace engine::assets
