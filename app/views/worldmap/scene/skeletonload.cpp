/*
 * Loads, builds and unloads world map skeletons from one folder path. loadSkeleton fetches the
 * files as a resource item and then hands on what makeSkeleton builds; unloadSkeleton drops the
 * item again.
 */
#include "app/views/worldmap/scene/skeletonload.hpp"

#include "core/log.hpp"
#include "packages/resource/res.hpp"

namespace worldmap {

namespace {
const core::LogDomain kLog("worldmap");
}

app::ResItem skeletonItem(const std::string& path) {
  // Load and unload both build their item here, so they name the same files.
  return app::makeResItem(path, app::RES_TYPE::SKELETON, path + "/skeleton.json", path + "/skeleton.png",
                          path + "/skeleton.atlas");
}

core::Ref<engine::skeleton::SkeletonNode> makeSkeleton(const std::string& path) {
  auto made = engine::skeleton::SkeletonNode::createFromFiles(path + "/skeleton.json", path + "/skeleton.atlas");
  if (!made.node) kLog.error("skeleton %s: %s", path.c_str(), made.error.c_str());
  return made.node;
}

void loadSkeleton(const std::string& path, core::Ref<core::Object> hold,
                  std::function<void(core::Ref<engine::skeleton::SkeletonNode>)> made) {
  // The load's own arguments are ignored: a failure reaches made as a null node.
  app::RES().loadCustomItem(skeletonItem(path), [path, hold = std::move(hold), made = std::move(made)](
                                                    const std::string&, core::Args) { made(makeSkeleton(path)); });
}

void unloadSkeleton(const std::string& path) { app::RES().unloadRes(skeletonItem(path)); }

}  // namespace worldmap
