#pragma once
// Skeletons of the world map loaded as resource items in the background:
// "worldmap/player" gives worldmap/player/skeleton.json, .atlas and .png.

#include <functional>
#include <string>

#include "engine/skeleton/skeleton_node.hpp"
#include "packages/resource/resitem.hpp"

namespace worldmap {

app::ResItem skeletonItem(const std::string& path);
// Loads the item, then calls made with a new node of it (null when the
// files are not there; the reason is logged). hold is kept until then.
void loadSkeleton(const std::string& path, core::Ref<core::Object> hold,
                  std::function<void(core::Ref<engine::skeleton::SkeletonNode>)> made);
// A node of a skeleton, read now through the skeleton cache; null (logged)
// when its files are not there.
core::Ref<engine::skeleton::SkeletonNode> makeSkeleton(const std::string& path);
void unloadSkeleton(const std::string& path);

}  // namespace worldmap
