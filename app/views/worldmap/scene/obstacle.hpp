#pragma once
// What the ground layer streams in by area: pooled plain decorations, and
// the factory that picks the maker by kind. A building's node is made by
// the building feature through `makeBuilding`; until that exists, or for a
// kind nobody knows, nothing is shown.

#include <functional>
#include <string>
#include <vector>

#include "app/models/worldmap/mapdesc/mapdescription.hpp"
#include "engine/node.hpp"

namespace worldmap {

class GroundLayer;

// A plain decoration. Its pictures are children of the ground layer, each
// in the layer's own drawing order; its own node stays empty.
class BaseObstacle final : public engine::Node {
 public:
  explicit BaseObstacle(GroundLayer& layer);
  std::string_view typeName() const override { return "BaseObstacle"; }

  // Shows the template at the placement; without them every picture goes.
  void onUpdate(const Placement* entry, const DecorationTemplate* tmpl);
  void onUpdate() { onUpdate(nullptr, nullptr); }

  std::string keyId;
  const std::vector<core::Ref<engine::Node>>& iconAry() const { return iconAry_; }
  // The picture each image node shows ("" for none).
  const std::vector<std::string>& shown() const { return shown_; }

 private:
  GroundLayer& layer_;
  std::vector<core::Ref<engine::Node>> iconAry_;
  std::vector<std::string> shown_;
};

// The pictures' scale: the art is drawn for the normal camera scale.
inline constexpr float kObstaclePictureScale = 1 / 0.7f;

}  // namespace worldmap
