#pragma once
// The world map manager ("worldmap.mapmanager"): which map the player is on
// and where, the map descriptions and small world-map tables, the queue of
// blinks the avatar plays, the queue of newly occupied buildings that the
// guide chain turns into the occupation popup or the building's hint, the
// buildings newly opened, and the bits of the older area fog.
//
// Each blink remembers the map it was pushed on; a change of the "map"
// record drops only the blinks of another map, so a blink pushed for the
// map the player is on survives until the avatar plays it. A description
// or table that is missing or malformed is reported naming the file and
// gives none (read again on the next call).

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/controls/common/recordfamily.hpp"
#include "app/models/worldmap/mapdesc/mapdescription.hpp"
#include "core/bound.hpp"
#include "core/table.hpp"
#include "core/value.hpp"
#include "packages/mvc/managerbase.hpp"

namespace engine {
class Node;
}

namespace worldmap {

class MapManager : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "worldmap.mapmanager";
  static constexpr const char* kTreasureDescFile = "config/worldmap/treasuredesc";
  static constexpr const char* kExplorePointFile = "config/worldmap/explorepoint";
  static constexpr const char* kExploreBoxFile = "config/worldmap/explorebox";
  static constexpr const char* kTransferFile = "config/worldmap/transfer";
  static constexpr const char* kExploreDir = "config/worldmap/explore/";
  static constexpr const char* kOccupyView = "worldmap.ui.uioccupybuilding";
  static constexpr int kOccupyViewZOrder = 100;
  static constexpr double kInCityDistance = 64;
  static constexpr double PIXEL_PER_FOOD = 1;

  struct Blink {
    std::optional<double> x, y;  // both present: move there
    core::Value callback;
    int mapId = 0;  // the map it was pushed on
  };
  struct DiscoveryInfo {
    core::Value list;                   // the exploration list
    std::vector<core::Value> occupied;  // its rows whose building is held
    int count = 0;
  };

  MapManager(app::MyApp& app, std::string key);
  void init() override;

  int GetMapID();
  std::optional<MapPoint> GetPlayerPos();
  bool IsInCity();
  std::shared_ptr<const MapDescription> GetMapConfig(int mapId = 0);
  // Whether the world map can show the player's map: its description
  // reads (else the reading's error line names the file).
  bool canShowMap() { return GetMapConfig(GetMapID()) != nullptr; }
  std::string GetMapResSheet(int mapId);

  core::Value GetTransferTmpl();
  core::Value getTransferMap(double mapId);
  core::Value getExplorePos(double buildId);
  core::Value getBoxExplorePos(double buildId);
  core::Value GetMapExploreCfg(int mapId);
  core::Value GetMapExploreBuilding(int mapId, double buildId);
  std::optional<DiscoveryInfo> GetDiscoveryInfo(int mapId);

  // Virtual: a battle test records the moves a result queues.
  virtual void PushBlinkPosition(std::optional<double> x, std::optional<double> y, core::Value callback = {});
  std::optional<Blink> PopBlinkPosition();
  std::size_t blinkCount() const { return blinkPosAry.size(); }

  bool PopBuildingOpen(double buildId);
  // The occupation view made for the queue's head, or null.
  core::Ref<core::HostObject> TriggerOccupyBuilding();
  bool TriggerOccupyBuildingComplete(double recordId);
  // How the world-map scene opens a newly held building's hint and goes on
  // into its panel: the scene hands it in when made, and the queue gives it
  // the scene it found.
  using HintOpener = std::function<void(engine::Node& scene, double buildId)>;
  void setHintOpener(HintOpener open) { hintOpener_ = std::move(open); }
  const std::deque<double>& newOccupations() const { return newBuildingData; }

  void OpenFog(int mapId, int index);
  bool IsFogOpen(int mapId, int index);
  double GetFoodConsume() const { return 1 * PIXEL_PER_FOOD; }

  core::Value tTreasureDesc;

  std::string_view typeName() const override { return "MapManager"; }
  CORE_BOUND_MEMBERS(MapManager, ManagerBase)

 private:
  void onBuildingDataChange();
  void onMapDataChange();
  void onPlayerReset();
  void loadTables();
  core::Value loadReported(const std::string& file);
  double fogRecordValue(int mapId);
  void openHint(engine::Node& scene, double buildId);

  std::map<int, std::shared_ptr<const MapDescription>> m_tMapConfigs;
  std::optional<ResSheet> resSheet;
  std::map<double, core::Value> tExplorePos;
  std::map<double, core::Value> tBoxExplorePos;
  core::Value m_tTransferTmpl;
  std::map<double, core::Value> mapTmpllist;
  app::RecordFamily m_exploreTmpl{kExploreDir, app::RecordFamily::translated()};
  std::deque<Blink> blinkPosAry;
  std::optional<std::set<double>> buildingData;
  std::deque<double> newBuildingData;
  std::map<double, bool> openBuildingData;
  // "building" records left out for want of their template, each named once.
  std::set<double> skippedRecords_;
  std::map<int, double> m_tMapFog;
  HintOpener hintOpener_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

void registerMapManager();

}  // namespace worldmap
