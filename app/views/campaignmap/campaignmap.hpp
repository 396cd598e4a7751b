#pragma once
// The war-map view "campaignmap.campaignmap": the season map's tile ground
// with its roads and decorations drawn by 512-pixel area, the clouds over
// regions the player cannot reach yet, the site markers streamed in nearest
// first within a budget of processor time, the player's raid lines, and the
// opening of roadblocks that broke. The camera (`mapView`) pans and zooms
// the map node; the view tells the server the rectangle it shows.
//
// Arguments: the army side bar (or none), the city-tap function and the
// scene's map info record (its `viewPort` is restored and kept).

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/controls/component/mapviewutil.hpp"
#include "app/views/campaignmap/markerhost.hpp"
#include "app/views/campaignmap/warmapcamera.hpp"
#include "core/bound.hpp"
#include "core/table.hpp"
#include "core/value.hpp"
#include "engine/node.hpp"
#include "packages/mvc/viewbase.hpp"

namespace campaignmap {

class CampaignMapMgr;
class UILine;

class CampaignMap final : public app::ViewBase, public MarkerHost, public WarMapCamera {
 public:
  static constexpr const char* kViewName = "campaignmap.campaignmap";
  static constexpr const char* kSceneName = "campaignmap.mapscene";
  static constexpr const char* kWarCity = "campaignmap.uiwarcity";
  static constexpr const char* kRaidNode = "campaignmap.uiraidnode";
  static constexpr const char* kPathBreak = "campaignmap.uiwarpathbreak";
  static constexpr const char* kCityFarm = "campaignmap.uiwarcityfarm";
  static constexpr const char* kGuideTag = "campaignmap";
  static constexpr const char* kOpeningTag = "pathbreak";
  static constexpr const char* kSheets[] = {"spritesheets/campaign.plist", "spritesheets/campaignobs01.plist",
                                            "spritesheets/campaignobs02.plist", "spritesheets/campaignobs03.plist"};
  static constexpr double MAP_SCALE = 1;
  static constexpr double MIN_SCALE = 0.2 * MAP_SCALE;
  static constexpr double MAX_SCALE = 1.0 * MAP_SCALE;
  static constexpr double BG_CROP_SIZE = 512;
  static constexpr double kEnterDelay = 0.3;
  static constexpr double kBudgetPeriod = 0.05;
  static constexpr double kBudgetGrant = 0.02;
  static constexpr double kOpeningPeriod = 0.3;
  static constexpr float kBlink = 8.0f / 24;
  using ViewPort = app::mapcamera::ViewPort;
  using Clock = std::function<double()>;
  // The process's processor clock, seconds; tests set their own.
  static Clock processClock;

  CampaignMap(app::MyApp& app, std::string name, core::Args args);
  ~CampaignMap() override;
  std::string_view typeName() const override { return "CampaignMap"; }
  // The members data may use: campaignmap_binding.cpp.
  CORE_BOUND_WRITABLE_MEMBERS(CampaignMap, ViewBase)

  // ---- what its markers ask ----
  app::ViewBase* openMarker() const override;
  void setOpenMarker(app::ViewBase* marker) override;
  double openCityId() const override { return curOpenCityId.numberOr(0); }
  void setOpenCityId(double tmplId) override { curOpenCityId = core::Value(tmplId); }
  bool touchMoved() const override { return mapView && mapView->m_bTouchMoved; }
  void takeTouch() override {
    if (mapView) mapView->m_bTouch = false;
  }

  // ---- camera ----
  void UpdateViewPort(const std::optional<ViewPort>& oldViewPort, const ViewPort& newViewPort);
  using CityArrived = std::function<void(app::ViewBase* nodeCity, core::Value hintView)>;
  void MoveCameraToCity(double cityTmplId, bool openHint, bool bAnimate, CityArrived callBack = {},
                        bool waitIfNoCity = false, bool inBound = false);
  void MoveCameraToCitySub(double tmplId, bool openHint, bool bAnimate, std::function<void()> callBack = {});
  void MoveCameraToPathBreak(double tmplId, bool openHint, bool bAnimate, std::function<void()> callBack = {});
  void MoveCamera(double posX, double posY, bool bAnimate) override;
  std::optional<ViewPort> cameraViewPort() const override;
  // Opens or closes the army's marker, or moves the camera to its city.
  void SelectArmy(double warArmyId, std::optional<double> teamId = std::nullopt);

  using ReadyCallback = std::function<void(app::ViewBase& nodeCity)>;
  void setNodeCityReadyCallback(const std::string& key, ReadyCallback callback);
  void triggerNodeCityReadyCallback(const std::string& key, app::ViewBase& nodeCity);
  void clearNodeCityReadyCallback() { nodeCityReadyCallbackMap.clear(); }

  // ---- markers ----
  static std::string markerKey(const core::Value& cityConfig);
  void _pushWaitUpdateCity(const core::Value& cityConfig);
  void _popWaitUpdateCity(const core::Value& cityConfig);
  // One streaming step; true when it did work.
  bool _updateCity();
  void _updateRaidCity();
  void _showPathBreakOpen();
  void frameUpdate(double dt);
  // Once the leave is sent the server takes the player out of the map: no
  // view report may follow it.
  void stopViewReports() { viewReportsStopped_ = true; }
  void onUpdateRaid();
  // The marching armies near the view, grouped by road; the player's idle
  // armies (a list of {army = record}) standing on their cities.
  void onUpdateArmy();
  void onUpdateMyArmy(const core::Value& list);

  // ---- what lies out of sight ----
  // The map layers' pieces wholly off screen are out of sight (not walked,
  // their updates held); those back in sight are brought up to date. Runs
  // at the end of a step that moved the map node or changed the view port,
  // and every kSightPeriod at rest, when armies march into view.
  void updateSight();
  static constexpr double kSightPeriod = 0.1;
  static constexpr float kSightMargin = 16;

  // ---- ground, roads and clouds ----
  void setUpGround(double mapId);
  void updateGroundAreas(const std::optional<ViewPort>& oldViewPort, const ViewPort& newViewPort);
  // Draws one waiting area; true when areas still wait.
  bool drawGroundStep();
  void _addWaitShowObs(const std::string& areaKey, int x, int y);
  void _removeWaitShowObs(const std::string& areaKey) { _waitShowObsMap.erase(areaKey); }
  void showRoadByArea(const std::string& areaKey);
  void showObsByArea(const std::string& areaKey);
  void cloudViewCount(const std::string& markerAreaKey, int change);
  void _updateCloud(const core::Value& cloudTmpl);
  void onUpdatePathBreak();
  // One node of copies of the clouds of areas open now and closed in
  // before; null when none opened.
  core::Ref<engine::Node> copyOpenedClouds(const std::map<std::int64_t, bool>& before);

  struct Rect {
    double x = 0, y = 0, width = 0, height = 0, scale = 1;
  };
  Rect ViewPortToRect(const ViewPort& v) const;
  struct AreaRange {
    std::int64_t left = 0, bottom = 0, right = 0, top = 0;
    bool contains(std::int64_t c, std::int64_t r) const { return c >= left && c <= right && r >= bottom && r <= top; }
  };
  AreaRange ViewPortToAreaRect(const ViewPort& v) const;
  AreaRange ViewPortToBGRect(const ViewPort& v) const;

  // ---- state read by other screens and tests ----
  std::unique_ptr<app::MapViewUtil> mapView;
  core::Ref<engine::Node> touchNode, nodeMap, nodeBG, nodeCity, nodeBg, nodeUi, nodeTxt, nodeLine, nodeArmy, nodeCityUi,
      nodeCloud, nodeWarning;
  core::Value armySideBar, mapInfo;
  std::function<void(const core::Value&, engine::Vec2)> cityTouchFunc;
  core::Value m_tMapConfig;
  double mapWidth = 0, mapHeight = 0;

  struct KindCache {
    std::deque<core::Ref<app::ViewBase>> freeView;
    core::Ref<core::Table> cityData = core::Table::make();
  };
  std::map<std::string, KindCache> m_tCityCache;
  std::map<std::string, core::Ref<app::ViewBase>> m_tUsedCity;
  std::map<std::string, core::Value> _waitUpdateMap;
  std::vector<core::Value> dataStamped_;  // records given a "_showCityData"
  std::map<std::string, ReadyCallback> nodeCityReadyCallbackMap;
  Rect curViewRect;
  bool curViewRectDirty = false;
  engine::Vec2 cityViewCenter;
  double tickCount = 0, updateCityCount = 0, updateCityTime = 0, pathBreakTick = 0, sightTick = 0;
  core::Value _openingPathBreak;
  bool pauseGuide = false;
  core::Value curOpenCity, curOpenCityId;
  std::map<double, core::Value> privateBuilds;  // warPrivateBuild rows by id
  core::Value myArmyList;
  // markers by head record id; the marker of every army shown; idle figures
  std::map<double, core::Ref<app::ViewBase>> m_warArmy, m_warArmyMap, m_myWarArmy;

  // ground state
  core::Value obsArea, obsTmpl, roadArea, roadMap;
  core::Ref<engine::Node> obsLayer, roadLayer;
  std::map<std::string, bool> areaShowMap;
  std::map<std::string, core::Ref<engine::Node>> roadDoneMap, obsDoneMap;
  struct ObsSprites {
    int ref = 0;
    std::vector<core::Ref<engine::Node>> imgList;
  };
  std::map<const core::Table*, ObsSprites> obsSprMap;
  std::map<std::string, std::pair<int, int>> _waitShowObsMap;
  std::set<std::string> _doneShowObsMap;
  engine::Vec2 rectCenter;
  std::optional<AreaRange> bgRange_;

  // clouds
  std::map<std::string, core::Ref<engine::Node>> m_tUsedCloud;
  std::deque<core::Ref<engine::Node>> m_tFreeCloud;
  std::map<std::int64_t, bool> m_cloudAreaOpenMap;

  // raid lines
  std::map<std::string, std::unique_ptr<UILine>> m_tLine;

 protected:
  void onCreate(core::Args args) override;

 private:
  CampaignMapMgr& war();
  void buildLayers();
  void loadTileMap(double mapId);
  void chooseFirstViewPort();
  void registerListeners();
  void onWarCity(const core::Value& changes);
  void onWarGuide();
  void onPrivateBuild(const core::Value& changes);
  void queueShownWarCities();
  void queueChangedPathBreaks(const core::Value& changes);
  core::Value capitalConfig();
  bool markerKindRegistered(const std::string& kind);
  core::Ref<app::ViewBase> makeMarker(const std::string& kind);
  void moveTo(double x, double y, bool animate, std::function<void()> arrived);
  app::ViewBase* usedMarker(const std::string& key);
  void forSitesOfArea(const std::string& areaKey, const std::function<void(const core::Value&)>& each);
  void finishOpening(const ViewPort& back);
  void cleanup();
  std::optional<double> debugMask();
  void sightAtStepEnd();
  std::set<std::string> missingKinds_;
  int sightHook_ = 0;
  std::vector<core::Ref<engine::Node>> sightBack_;
  bool sightDue_ = true;
  engine::Vec2 sightAt_;
  float sightScale_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool cleaned_ = false;
  bool viewReportsStopped_ = false;
};

}  // namespace campaignmap
