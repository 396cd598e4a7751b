/*
 * Turns names, paths and group names into items and hands them to the loader. The constructor
 * registers the type loaders, and loadConfig then fills the registry that the lookups by name
 * read. Loads by name raise on an unknown one, while releases fall back to treating the text as an
 * image path. The overloads without isCache pass true and forward to the full form.
 */
#include "packages/resource/res.hpp"

#include <utility>

#include "core/error.hpp"
#include "core/log.hpp"
#include "engine/file_utils.hpp"

namespace app {

Res::Res() { init(); }

// The constructor already runs this, so a later call returns at once and keeps the registered
// loaders, along with any requests they have queued.
void Res::init() {
  if (initialised_) return;
  initialised_ = true;
  // The sheet and skeleton loaders take the image loader registered at
  // their construction: it goes first.
  ResLoader.setAnalyzer(RES_TYPE::IMAGE, std::make_shared<ImageAnalyzer>());
  ResLoader.setAnalyzer(RES_TYPE::SHEET, std::make_shared<SpriteSheetAnalyzer>(ResLoader));
  ResLoader.setAnalyzer(RES_TYPE::SKELETON, std::make_shared<SkeletonAnalyzer>(ResLoader));
  // One object serves both types; it tells music from effects by the item's type.
  auto sound = std::make_shared<SoundAnalyzer>();
  ResLoader.setAnalyzer(RES_TYPE::BGM, sound);
  ResLoader.setAnalyzer(RES_TYPE::SE, sound);
}

// A file that is missing or does not decode is reported and leaves the registry as it was.
void Res::loadConfig(const std::string& path) {
  auto text = engine::FileUtils::instance().getStringFromFile(path);
  if (!text) {
    core::printError("%s: resource config not found", path.c_str());
    return;
  }
  auto decoded = decodeResConfig(*text, path);
  if (!decoded) {
    core::printError("%s", decoded.errorText().c_str());
    return;
  }
  ResConfig.parseConfig(*decoded);
}

ResItem Res::itemOrRaise(const std::string& key) const {
  ResItem item = ResConfig.getResItemInfo(key);
  if (!item) core::raise("RES: no resource item named \"" + key + "\"");
  return item;
}

// The reference points into the registry: removing the group leaves it dangling, and replacing the
// group changes what it shows.
const ResGroup& Res::groupOrRaise(const std::string& name) const {
  const ResGroup* group = ResConfig.getGroupByName(name);
  if (!group) core::raise("RES: no resource group named \"" + name + "\"");
  return *group;
}

void Res::loadRes(const std::string& key, bool isCache) { ResLoader.loadItem(itemOrRaise(key), isCache); }

void Res::loadResAsync(const std::string& key, bool isCache, ResOnComplete onComplete, ResExtra extra) {
  ResLoader.loadItemAsync(itemOrRaise(key), isCache, std::move(onComplete), std::move(extra));
}

void Res::loadResAsync(const std::string& key, ResOnComplete onComplete, ResExtra extra) {
  loadResAsync(key, true, std::move(onComplete), std::move(extra));
}

// The item goes straight to the loader without a registry lookup, so there is no unknown name to
// raise on.
void Res::loadCustomItem(const ResItem& item, bool isCache, ResOnComplete onComplete, ResExtra extra) {
  ResLoader.loadItemAsync(item, isCache, std::move(onComplete), std::move(extra));
}

void Res::loadCustomItem(const ResItem& item, ResOnComplete onComplete, ResExtra extra) {
  loadCustomItem(item, true, std::move(onComplete), std::move(extra));
}

// Another kind than image returns before the loader is reached, so onComplete does not run for it.
// The path serves as both name and url, which lets unloadRes build the same item from the path
// alone.
void Res::loadResByPath(const std::string& path, const std::string& kind, bool isCache, ResOnComplete onComplete,
                        ResExtra extra) {
  if (kind != RES_TYPE::IMAGE) {
    core::printError("only surpport image type for now!!");
    return;
  }
  ResLoader.loadItemAsync(makeResItem(path, kind, path), isCache, std::move(onComplete), std::move(extra));
}

void Res::loadResByPath(const std::string& path, const std::string& kind, ResOnComplete onComplete, ResExtra extra) {
  loadResByPath(path, kind, true, std::move(onComplete), std::move(extra));
}

void Res::loadGroup(const std::string& name, bool isCache, ResOnComplete onComplete, ResExtra extra) {
  ResLoader.loadGroup(groupOrRaise(name), name, isCache, std::move(onComplete), std::move(extra));
}

void Res::loadGroup(const std::string& name, ResOnComplete onComplete, ResExtra extra) {
  loadGroup(name, true, std::move(onComplete), std::move(extra));
}

void Res::loadGroupProgress(const std::string& name, ResOnProgress onProgress, bool isCache, ResOnComplete onComplete,
                            ResExtra extra) {
  ResLoader.loadGroupProgress(groupOrRaise(name), name, std::move(onProgress), isCache, std::move(onComplete),
                              std::move(extra));
}

void Res::loadGroupProgress(const std::string& name, ResOnProgress onProgress, ResOnComplete onComplete,
                            ResExtra extra) {
  loadGroupProgress(name, std::move(onProgress), true, std::move(onComplete), std::move(extra));
}

void Res::loadGroupSync(const std::string& name, bool isCache) {
  ResLoader.loadGroupSync(groupOrRaise(name), name, isCache);
}

// Groups are looked up before items, so a name used by both releases the group and not the single
// item.
void Res::unloadRes(const std::string& key) {
  if (const ResGroup* group = ResConfig.getGroupByName(key)) {
    ResLoader.unloadGroup(*group);
    return;
  }
  if (ResItem item = ResConfig.getResItemInfo(key)) {
    ResLoader.unloadRes(item);
    return;
  }
  // An image loaded by path, or by an item whose url is the key.
  ResLoader.unloadRes(makeResItem(key, RES_TYPE::IMAGE, key));
}

void Res::unloadRes(const ResItem& item) { ResLoader.unloadRes(item); }

// An item that sits in two groups is released three times, once for each group and once as an
// item. Both loops walk copies, so a change to the registry during a release does not disturb
// them.
void Res::unloadResAll() {
  const std::map<std::string, ResGroup> groups = ResConfig.groups();
  for (const auto& [name, group] : groups) ResLoader.unloadGroup(group);
  const std::map<std::string, ResItem> items = ResConfig.items();
  for (const auto& [key, item] : items) ResLoader.unloadRes(item);
}

// Being a function-local static, the package is built at the first call, type loaders included.
Res& RES() {
  static Res package;
  return package;
}

}  // namespace app
