#pragma once
// The tile objects of a map's ground, road and shadow object groups
// ("worldmap.roadlayer"), drawn area by area: an object's nodes exist while
// at least one shown area holds it. Objects are indexed once per area their
// turned bounds touch, sharing one record.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/views/worldmap/scene/arealayerhost.hpp"
#include "engine/node.hpp"

namespace worldmap {

class RoadLayer final : public engine::Node {
 public:
  static constexpr const char* kViewName = "worldmap.roadlayer";

  RoadLayer() { setName(kViewName); }
  std::string_view typeName() const override { return "RoadLayer"; }

  // Whether an object group of that name is drawn.
  static bool drawsGroup(const std::string& name);

  void initByMap(AreaLayerHost host);
  void UpdateArea(int ax, int ay, bool visible);

  struct RoadObject {
    const engine::tilemap::MapObject* object = nullptr;
    engine::tilemap::Properties property;
    std::string groupName;
    core::Ref<engine::Node> nodeObject;
    int visibleRef = 0;
  };
  using Area = std::pair<int, int>;
  const std::map<Area, std::vector<std::shared_ptr<RoadObject>>>& objectsByArea() const { return m_tObjectByArea; }
  engine::Node* groupNode(const std::string& name) const;
  int totalVisible() const { return m_nTotalVisible; }

 private:
  core::Ref<engine::Node> build(const RoadObject& o);

  AreaLayerHost host_;
  // Keyed by column and row: a packed integer would mix rows past 65535.
  std::map<Area, std::vector<std::shared_ptr<RoadObject>>> m_tObjectByArea;
  std::map<std::string, core::Ref<engine::Node>> m_tObjectLayer;
  int m_nTotalVisible = 0;
};

}  // namespace worldmap
