#pragma once
// Placeholder art: the setting, the pictures and the one warning per name.

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/texture.hpp"

namespace engine::assets {

// Frames and images of unknown size get this size.
constexpr int kPlaceholderSize = 64;

// The most placeholder pictures a cache keeps by name: 256 of 64x64 RGBA
// (16 KiB each) are 4 MiB. Names come from data and from players (picture
// names in chat), so without a bound the caches grow with every invented
// name; a name that fell out is drawn again when it is asked for.
constexpr std::size_t kPlaceholderCacheEntries = 256;
// The names warned about are remembered as far back as this; an older one
// is warned about again when it comes back.
constexpr std::size_t kPlaceholderWarnedNames = 4096;

// The names a cache keeps placeholder pictures under, least recently used
// first, at most capacity of them.
class PlaceholderLru {
 public:
  explicit PlaceholderLru(std::size_t capacity = kPlaceholderCacheEntries) : capacity_(capacity) {}
  // Marks the name as just used, adding it when new. Gives the least
  // recently used name when adding it went over the bound: the cache drops
  // its picture.
  std::optional<std::string> use(const std::string& name);
  bool contains(const std::string& name) const { return where_.count(name) > 0; }
  void forget(const std::string& name);
  void clear();
  std::size_t size() const { return where_.size(); }

 private:
  std::size_t capacity_;
  std::list<std::string> order_;  // oldest first
  std::map<std::string, std::list<std::string>::iterator, std::less<>> where_;
};

// Logs "placeholder art for <name>: <why>" once per name (an info line),
// among the last kPlaceholderWarnedNames names.
void warnPlaceholder(const std::string& name, const std::string& why);
// Forgets which names were warned about (tests).
void resetPlaceholderWarnings();
// Forgets setPlaceholderArt, so GAME_PLACEHOLDER_ART is read again (tests).
void resetPlaceholderSetting();
// Marked as standing for name (markMissingFile).
std::shared_ptr<render::Texture> placeholderTexture(const std::string& name, int width, int height);

// Marks a texture as the box drawn for the missing asset name, so a check
// of the scene tells it from shipped art (generated art included).
void markMissingFile(const std::shared_ptr<render::Texture>& texture, const std::string& name);
// The missing asset a texture stands in for; "" for a real picture.
std::string missingFileOf(const render::Texture* texture);

}  // namespace engine::assets
