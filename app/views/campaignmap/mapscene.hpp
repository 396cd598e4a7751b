#pragma once
// The war-map scene "campaignmap.mapscene": the war-map view under the
// three HUD bars in their war-map mode, the season panel whose season line
// takes turns with three notice lines, the season and minimap buttons, the
// team bar with its speech bubbles, the assemble button, the pointer to the
// country's marked city and two ways out (home city, world map). It picks
// the music by whether a team marches, opens the season-over popup, and
// once on screen lets the tutorial triggers and a pending quest step go on.
//
// Arguments: exitFunc (called instead of entering the target scene when a
// leave button is used) and mapInfo (a table whose viewPort the map view
// reads and keeps), both optional.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/controls/component/timeutil.hpp"
#include "app/models/campaignmap/warteams.hpp"
#include "app/models/worldmap/navmesh/shapelib.hpp"
#include "core/bound.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace campaignmap {

class CampaignMap;

class MapScene final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "campaignmap.mapscene";
  static constexpr const char* kMapView = "campaignmap.campaignmap";
  static constexpr const char* kBottomBar = "worldmap.ui.uimain";
  static constexpr const char* kUpperBar = "city.uicitymainui";
  static constexpr const char* kCurrencyBar = "city.uicitymainuicurrency";
  static constexpr const char* kMiniMap = "war.uiwarminimap";
  static constexpr const char* kSeasonOver = "war.uiwarseasonover";
  static constexpr const char* kCityScene = "city.uicity";
  static constexpr const char* kWorldScene = "worldmap.mapscene";
  static constexpr const char* kPauseTag = "campaignmapscene";
  static constexpr const char* kTaskCircle = "ui/worldmap/anima_taskcircle";
  static constexpr const char* kNeedKingQuest = "请先完成【国王任务】";
  static constexpr const char* kInSeasonText = "第{1}赛季  剩余{2}";
  static constexpr const char* kSeasonOverText = "第{1}赛季已结束  {2}后开启新赛季";
  static constexpr const char* kSeasonLeftFormat = "ddhhmmss";  // the season line's time, two units
  static constexpr const char* kMusicIdle = "audio/music/world.mp3";
  static constexpr const char* kMusicBusy = "audio/music/worldmove.mp3";
  static constexpr int kBottomBarWarMode = 3;
  static constexpr int FuncDef_City = 1;
  static constexpr double kAfterEnterSeconds = 0.3;
  static constexpr double kPointerSeconds = 0.3;
  static constexpr float kPanelFadeOut = 0.25f, kPanelWait = 0.5f, kPanelFadeIn = 0.3f;
  static constexpr double kBubbleTick = 0.1;
  static constexpr float kBubbleFade = 0.5f;
  static constexpr double kBubbleTapPause = 60;
  static inline const app::ViewClass<MapScene> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/map_main", .AUTO_LAYOUT = true}};
  // The four sheets, loaded once before the first build and kept.
  static void loadSheets();

  // The one-shot function the next build runs with the scene.
  using InitFunc = std::function<void(MapScene&)>;
  static inline InitFunc initFunc;

  MapScene(app::MyApp& app, std::string name, core::Args args);
  ~MapScene() override;
  std::string_view typeName() const override { return "MapScene"; }
  CORE_BOUND_MEMBERS(MapScene, ViewBase)

  CampaignMap* mapView = nullptr;
  core::Ref<app::ViewBase> miniMapView;
  bool haveTeamBusy = false;
  bool triggerGuide = false;
  double triggerGuideTime = 0;
  // season panel
  bool playAnima = false, haveChange = false, showTime = false;
  std::optional<int> showStatus;
  core::Value exitFunc, mapInfo;

  std::string BGM() const { return haveTeamBusy ? kMusicBusy : kMusicIdle; }
  core::Value bgmFunction;  // what the scene's BGM member hands out, made on the first ask

  // leaving
  void _leaveWar(const std::string& scene);
  void onOutCity();
  void _updateButtonShow();
  void _opencloseMiniMap();
  void openSeason();
  void _updateSeasonDot();
  void _updateSeasonInfo();
  // The season line's text for that many seconds left, written when what
  // it shows differs from what the line has.
  void showSeasonLeft(std::int64_t left);
  // Whether the notice line's condition holds now (1 to 3).
  bool noticeShown(int line);
  void updateSignCityPoint();
  void refreshAssembleButtonVisible();
  void checkSeasonOver();
  std::vector<engine::Node*> hudList() const;

  // team bar
  using TeamInfo = WarTeam;
  void _updateWarArmy();
  const std::optional<TeamInfo>& slotTeam(std::size_t slot) const { return slots_[slot - 1]; }
  std::size_t slotCount() const { return slots_.size(); }
  void tapSlot(std::size_t slot);
  void tapBubble(std::size_t slot);
  void bubbleTick();

  // quest targets
  void gotoCity(double type, std::optional<double> buttonIndex, const core::Value& failMessageObj);
  void openSeasonUI(std::optional<double> tabIndex);

 protected:
  void onCreate(core::Args args) override;

 private:
  void createHud();
  void startNoticeSwitch();
  void afterEnter(double dt);
  void pointerCheck();
  void onCleanup();

  struct Bubble {
    std::optional<double> curTipsKey, showTime, hideTime;
    double delayTime = 0;
    bool overAnima = false;
    std::optional<engine::Size> initSpace;
    core::Ref<core::Table> entry;  // the tips scripts' argument, kept while its fields stand
  };
  std::vector<std::optional<TeamInfo>> slots_;
  std::vector<Bubble> bubbles_;
  std::vector<core::Ref<app::ViewBase>> hud_;
  worldmap::Polygon route_;
  std::optional<double> pointerLast_;
  // What the season line was made of and its text as written.
  struct SeasonLine {
    const char* key = nullptr;
    double number = 0;
    std::optional<app::TimeUtil::DescShown> shown;
    std::string text;
  };
  SeasonLine seasonLine_;
  bool pointerRunning_ = false;
  core::Ref<core::Table> pointerCity_;  // the pointer check's filter, kept while it holds
  double bubbleAcc_ = kBubbleTick;
  bool bubbleStarted_ = false;
  bool pauseHeld_ = false;
  bool cleaned_ = false;
  core::Ref<core::HostObject> dsInfo_, player_, country_;
};

void registerMapScene();

}  // namespace campaignmap
