#pragma once
// The resource package `RES`: the one entry for loading and releasing
// images, sprite sheets, skeletons and sounds by name, singly or in named
// groups. It holds the registry (ResConfig) and the loader (ResLoader).
//
// Unknown item or group names given to a load are programming errors and
// raise a script error; releases never fail.

#include <string>
#include <vector>

#include "packages/resource/resconfig.hpp"
#include "packages/resource/resloader.hpp"

namespace app {

class Res {
 public:
  // The members come first: in this class the names stand for them.
  app::ResConfig ResConfig;
  app::ResLoader ResLoader;

  using RES_TYPE = app::RES_TYPE;

  // Runs init.
  Res();
  Res(const Res&) = delete;
  Res& operator=(const Res&) = delete;

  // Registers the type loaders: image, sprite sheet, skeleton, then one
  // sound loader for music and effects. Runs once.
  void init();

  void loadConfig(const std::string& path);
  void parseConfig(const core::Document& config) { ResConfig.parseConfig(config); }
  const ResGroup* getGroupByName(const std::string& name) const { return ResConfig.getGroupByName(name); }
  bool createGroup(const std::string& name, const std::vector<std::string>& keys, bool override = false) {
    return ResConfig.createGroup(name, keys, override);
  }
  void removeGroup(const std::string& name) { ResConfig.removeGroup(name); }
  bool hasRes(const std::string& key) const { return ResConfig.getResItemInfo(key) != nullptr; }

  void loadRes(const std::string& key, bool isCache = true);
  void loadResAsync(const std::string& key, bool isCache, ResOnComplete onComplete, ResExtra extra = {});
  void loadResAsync(const std::string& key, ResOnComplete onComplete, ResExtra extra = {});
  // An item that need not be registered.
  void loadCustomItem(const ResItem& item, bool isCache, ResOnComplete onComplete, ResExtra extra = {});
  void loadCustomItem(const ResItem& item, ResOnComplete onComplete, ResExtra extra = {});
  // Images only: the item {name and url = path, type = kind}.
  void loadResByPath(const std::string& path, const std::string& kind, bool isCache, ResOnComplete onComplete,
                     ResExtra extra = {});
  void loadResByPath(const std::string& path, const std::string& kind, ResOnComplete onComplete, ResExtra extra = {});
  void loadGroup(const std::string& name, bool isCache, ResOnComplete onComplete, ResExtra extra = {});
  void loadGroup(const std::string& name, ResOnComplete onComplete, ResExtra extra = {});
  void loadGroupProgress(const std::string& name, ResOnProgress onProgress, bool isCache, ResOnComplete onComplete,
                         ResExtra extra = {});
  void loadGroupProgress(const std::string& name, ResOnProgress onProgress, ResOnComplete onComplete,
                         ResExtra extra = {});
  void loadGroupSync(const std::string& name, bool isCache = true);

  // A group name releases every item of the group; an item name that item;
  // any other text the image whose name and url it is.
  void unloadRes(const std::string& key);
  void unloadRes(const ResItem& item);
  // One reference of every grouped item per group, then of every item.
  void unloadResAll();
  void dump() const { ResLoader.dump(); }

 private:
  ResItem itemOrRaise(const std::string& key) const;
  const ResGroup& groupOrRaise(const std::string& name) const;
  bool initialised_ = false;
};

// The client's one package, created (and initialised) on first use.
Res& RES();

}  // namespace app
