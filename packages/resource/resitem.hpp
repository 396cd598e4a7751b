#pragma once
// The resource item record, the kinds, and the callback shapes shared by the
// registry and the loader of the resource package.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/value.hpp"

namespace app {

// The kind strings an item's `type` holds.
struct RES_TYPE {
  static constexpr const char* IMAGE = "image";
  static constexpr const char* SHEET = "spritesheet";
  static constexpr const char* BGM = "bgmusic";
  static constexpr const char* SE = "soundeffect";
  static constexpr const char* SKELETON = "skeleton";
};

// One resource: the registry, groups and callers share the record itself.
struct ResItemInfo {
  std::string name;                  // registry key; completion callbacks receive it
  std::string type;                  // a kind string of RES_TYPE (or "particle")
  std::string url;                   // main file; references are counted per url
  std::string textures;              // sheets and skeletons: texture paths joined by ","
  std::string atlas;                 // skeletons: the atlas file
  std::optional<std::string> param;  // carried for callers, read by nobody here
};
using ResItem = std::shared_ptr<ResItemInfo>;

ResItem makeResItem(std::string name, std::string type, std::string url, std::string textures = {},
                    std::string atlas = {});

// Item name to item. The order is not defined; a sorted map keeps runs repeatable.
using ResGroup = std::map<std::string, ResItem>;

// Extra arguments handed back to a completion callback.
using ResExtra = std::vector<core::Value>;
// onComplete(item or group name, extra arguments).
using ResOnComplete = std::function<void(const std::string& name, core::Args extra)>;
// onProgress(items completed before this one, total).
using ResOnProgress = std::function<void(int loaded, int total)>;

// The file that stands for a texture: we decode PNG and JPG only, so a
// ".pvr.ccz" texture that is not there is the PNG of the same name (as the
// sheet reader does for a sheet's own texture name).
std::string textureFileFor(const std::string& texture);
// The paths of an item's `textures` (each through textureFileFor); empty
// pieces name nothing and are left out.
std::vector<std::string> splitTextures(const std::string& textures);

}  // namespace app
