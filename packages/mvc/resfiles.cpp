/*
 * Finds the first file a load would wait for in vain, going from the item's url over its textures
 * to its atlas, and logs the report for it. Sheets and skeletons check textures, skeletons alone
 * check the atlas.
 */
#include "packages/mvc/resfiles.hpp"

#include "core/log.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/file_utils.hpp"

namespace app {

std::string missingResourceFile(const ResItemInfo& item) {
  const auto& files = engine::FileUtils::instance();
  auto missing = [&](const std::string& f) { return !f.empty() && !files.isFileExist(f); };
  const bool image = item.type == RES_TYPE::IMAGE;
  const bool sheet = item.type == RES_TYPE::SHEET;
  const bool skeleton = item.type == RES_TYPE::SKELETON;
  // Sounds complete at once, found or not.
  if (!(image || sheet || skeleton)) return {};
  // A cached texture needs no file (it may have been made in memory).
  if (image && engine::assets::TextureCache::instance().getTextureForKey(item.url)) return {};
  // An item with an empty url ends here too: the empty string returned is the same answer as
  // nothing missing.
  if (item.url.empty() || missing(item.url)) return item.url;
  if (sheet || skeleton) {
    // A listed texture counts as missing only when it is neither found as a file nor cached.
    for (const auto& t : splitTextures(item.textures))
      if (missing(t) && !engine::assets::TextureCache::instance().getTextureForKey(t)) return t;
  }
  if (skeleton && missing(item.atlas)) return item.atlas;
  return {};
}

void reportMissingResourceFile(const std::string& what, const std::string& file) {
  if (engine::assets::placeholderArt())
    core::printInfo("%s: file %s not exist, not loaded", what.c_str(), file.c_str());
  else
    core::printError("%s: file %s not exist, not loaded", what.c_str(), file.c_str());
}

}  // namespace app
