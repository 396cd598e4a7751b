#pragma once
// A treasure box on the ground layer: tapped, the avatar walks to the
// middle of its lower edge (25 up); arriving within 64 map pixels opens it
// by its record's style: a pick of one reward, a confirmation, or at once.
// Taking sends Map_CollectTreasureBox and sets the box's bit in the map's
// "mapOpen" record, which the scene's next pass follows by dropping it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/models/worldmap/mapdesc/mapdescription.hpp"
#include "core/object.hpp"
#include "engine/event_dispatcher.hpp"
#include "engine/node.hpp"

namespace app {
class MyApp;
}

namespace worldmap {

class GroundLayer;

// Box n of a map is bit (n - 1) mod 31 of "treasure" k, k = (n - 1) / 31 + 1.
struct TreasureBit {
  int word = 1;
  std::int64_t mask = 1;
};
TreasureBit treasureBit(std::int64_t n);

// The word of a "mapOpen" record, none when the record or the field is absent.
std::optional<std::int64_t> treasureWord(const core::Ref<core::HostObject>& mapOpen, int word);

struct TreasureState {
  int dataIdx = 1;
  std::int64_t dataMask = 1;
  core::Ref<core::HostObject> mapOpen;
};

struct MapTreasureItem {
  double droptype = 0, dropparam = 0, dropamount = 0;
};
// The entries of a treasure record, up to the first absent or 0 droptype.
std::vector<MapTreasureItem> treasureItems(const core::Value& record);

class Treasure final : public engine::Node {
 public:
  static constexpr const char* kRecordFolder = "config/worldmap/maptreasureconst/";
  static constexpr const char* kChooseView = "worldmap.ui.uitreasurechoose";
  static constexpr const char* kConfirmView = "worldmap.ui.uitreasureconfirm";
  // The node's name is this and the box's id ("worldmap.treasure.1002"):
  // a box is found by it among the map's nodes.
  static constexpr const char* kNodeName = "worldmap.treasure.";
  static constexpr double kOpenDistance = 64;
  static constexpr double kTargetRise = 25;
  static constexpr float kTapSlop = 10;

  Treasure(app::MyApp& app, std::string id, const TreasureEntry& entry, TreasureState state, GroundLayer& layer);
  ~Treasure() override;
  std::string_view typeName() const override { return "Treasure"; }

  // Sends the take and marks the box; without the map's record or the
  // box's word nothing is sent or marked.
  static bool TakeTreasure(app::MyApp& app, std::int64_t id, int index);

  // The reward fly-in of one entry from origin (a whole scene: the screen
  // centre): currency, player experience, item, team hero experience;
  // other kinds show nothing. creditFlag reaches the currency pieces only.
  static void AnimaTreasure(const MapTreasureItem& entry, engine::Node* origin,
                            std::optional<core::Value> creditFlag = std::nullopt);

  engine::Node* sprite() const { return sprite_.get(); }
  // The point the avatar walks to, in map pixels.
  engine::Vec2 walkTarget() const;
  // What arriving at `target` does (the ground layer's walk callback).
  static void arrive(app::MyApp& app, GroundLayer& layer, std::int64_t id, engine::Vec2 target);

 private:
  app::MyApp& app_;
  std::string id_;
  GroundLayer& layer_;
  core::Ref<engine::Node> sprite_;
  core::Ref<engine::TouchListener> listener_;
  std::optional<engine::Vec2> tapStart_;
  bool tapValid_ = false;
};

}  // namespace worldmap
