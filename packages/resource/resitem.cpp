/*
 * Builds shared resource records and turns a record's comma-joined texture string into file paths,
 * putting each path through the compressed-to-PNG fallback.
 */
#include "packages/resource/resitem.hpp"

#include <utility>

#include "engine/file_utils.hpp"

namespace app {

ResItem makeResItem(std::string name, std::string type, std::string url, std::string textures, std::string atlas) {
  auto item = std::make_shared<ResItemInfo>();
  item->name = std::move(name);
  item->type = std::move(type);
  item->url = std::move(url);
  item->textures = std::move(textures);
  item->atlas = std::move(atlas);
  return item;
}

std::string textureFileFor(const std::string& texture) {
  static constexpr std::string_view kCompressed = ".pvr.ccz";
  // A name that is nothing but the suffix has no stem to put ".png" on, so it is returned as it
  // is.
  if (texture.size() <= kCompressed.size() || !texture.ends_with(kCompressed)) return texture;
  if (engine::FileUtils::instance().isFileExist(texture)) return texture;
  return texture.substr(0, texture.size() - kCompressed.size()) + ".png";
}

std::vector<std::string> splitTextures(const std::string& textures) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= textures.size()) {
    std::size_t comma = textures.find(',', start);
    if (comma == std::string::npos) comma = textures.size();
    // "a.png,,b.png" gives two paths: at the second comma the piece has length 0 and is skipped.
    if (comma > start) out.push_back(textureFileFor(textures.substr(start, comma - start)));
    start = comma + 1;
  }
  return out;
}

}  // namespace app
