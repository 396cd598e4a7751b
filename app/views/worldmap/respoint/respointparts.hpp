#pragma once
// What the resource point panels share: the templates of a point, each one
// missing reported; and the point's picture as the world map draws it: the image of its map entry (mirrored when the
// entry says so) and, when a skeleton folder of the image's name exists, its looping animation placed by the entry's
// anchor. The resources load at once under a group named after the building; the gather panel and the replacement popup
// share that name, so each owner releases only the items it loaded itself when it is cleaned up, never the group.

#include <optional>
#include <string>

#include "app/models/worldmap/mapdesc/mapdescription.hpp"
#include "core/value.hpp"
#include "engine/node.hpp"

namespace app {
class MyApp;
}

namespace worldmap {

// The building template of a resource point and its resource point
// template; none after "can't find building template %d", "building
// template %d not respoint" or "can't find respoint template %d".
struct ResPointTemplates {
  core::Value building, point;
};
std::optional<ResPointTemplates> resPointTemplates(app::MyApp& app, double buildId);

inline constexpr const char* kPictureGroupPrefix = "uiheroselect_building_";

// How a panel draws the picture: its resource group's name before the
// building id, and whether the skeleton follows the entry's anchor (else it
// stands at the sprite's lower left corner, (-w/2, -h/2)).
struct PictureStyle {
  const char* groupPrefix = kPictureGroupPrefix;
  bool anchored = true;
};

// Fills holder from the entry; nothing without an image or a holder.
void showBuildingPicture(engine::Node& owner, engine::Node* holder, const BuildingEntry& entry, double buildId,
                         const PictureStyle& style = {});

// The map scene's entry of a loaded building, or null ("building %d not in
// sight" is logged by the ground layer); *found says whether a map scene
// runs at all, "can't find map scene" logged when none does.
const BuildingEntry* loadedEntry(double buildId, bool* found);

}  // namespace worldmap
