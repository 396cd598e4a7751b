#pragma once
// Clouds over the map in 32-pixel cells ("worldmap.cloudlayer"): a cloud
// sprite for each still clouded cell of the shown areas; the avatar clears
// for good every cell whose corner comes within 450 pixels of it. The
// cleared cells live as long as the layer; nothing is saved or sent.

#include <deque>
#include <map>

#include "app/views/worldmap/scene/arealayerhost.hpp"
#include "engine/node.hpp"

namespace worldmap {

class CloudLayer final : public engine::Node {
 public:
  static constexpr const char* kViewName = "worldmap.cloudlayer";
  static constexpr const char* kImage = "cloud.png";
  static constexpr double kCell = 32;
  static constexpr double cloudEraseLen = 450;
  static constexpr double kStartDelay = 0.3;
  static constexpr float kFadeSeconds = 0.5f;

  CloudLayer() { setName(kViewName); }
  std::string_view typeName() const override { return "CloudLayer"; }

  void initByMap(AreaLayerHost host);
  void UpdateArea(int ax, int ay, bool visible);
  // The clearing pass; scheduled every frame by initByMap.
  void clearAround(double dt);

  struct CloudCell {
    bool show = true;
    core::Ref<engine::Node> spr;
  };
  int cloudWidth() const { return cloudWidth_; }
  int cloudHeight() const { return cloudHeight_; }
  // Inspection: the record of a cell, if it was ever touched.
  const CloudCell* cell(int x, int y) const;
  std::size_t cellRecords() const { return cloudData_.size(); }
  std::size_t pooled() const { return cloudSprCache_.size(); }

 private:
  CloudCell& at(int x, int y);
  void toPool(core::Ref<engine::Node> spr);
  int clampX(double v) const;
  int clampY(double v) const;

  AreaLayerHost host_;
  int cloudWidth_ = 0, cloudHeight_ = 0;
  std::map<int, CloudCell> cloudData_;
  std::deque<core::Ref<engine::Node>> cloudSprCache_;
  double lastTime_ = 0;
};

}  // namespace worldmap
