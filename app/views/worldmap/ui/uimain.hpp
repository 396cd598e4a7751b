#pragma once
// The bottom bar ("worldmap.ui.uimain"), kept alive by the app object and
// shared by the home city, the world map and the war map: the quick bar of
// the city's functions, the switches between the maps, the action points
// and the player block.

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/models/worldmap/navmesh/shapelib.hpp"
#include "core/bound.hpp"
#include "packages/mvc/viewbase.hpp"

namespace engine::ui {
class LoadingBar;
class RadialProgress;
class Text;
}  // namespace engine::ui

namespace worldmap {

// The action-point figures: the fill in percent, never NaN; a full ring
// of 1 % at 0 so that an empty ring still shows.
double ActPointPercent(double current, double maxPoint);
// The player's experience ring; 1 % at 0 and a missing limit.
double ExpRingPercent(double exp, double limit);

class UIMain final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "worldmap.ui.uimain";
  static constexpr const char* kExploreView = "worldmap.uiexplore";
  // The sheet loads directly and stays (the bar is never torn down): the
  // currency bar draws its glyphs from it too, on maps whose preload has
  // been given back.
  static inline const app::ViewClass<UIMain> kViewClass{
      {.RESOURCE_FILENAME = "ui/worldmap/map_main",
       .RESOURCE_GROUP = app::ViewResourceGroup{.items = {{.name = "spritesheets/mainmenu",
                                                           .type = "spritesheet",
                                                           .url = "spritesheets/mainmenu.plist",
                                                           .textures = "spritesheets/mainmenu.png"}},
                                                .loadDirect = true},
       .AUTO_LAYOUT = true}};
  enum UI_TYPE { MAP = 1, CITY = 2, CAMPAIGN = 3 };
  static constexpr int Func_Country = 0;
  static constexpr int kQuickBarFunc[] = {Func_Country, 2, 3, 4, 6, 24, 7, 8};
  static constexpr const char* kCountryScene = "war.country.uicountry";

  UIMain(app::MyApp& app, std::string name, core::Args args);
  std::string_view typeName() const override { return "UIMain"; }

  void init(int uiType, const core::Value& scene);
  void onUpdate();
  // Which switches the map kind shows.
  struct Switches {
    bool toWar, toCity, outCity;
  };
  static Switches SwitchesFor(int uiType);

  int typeUI() const { return typeUI_; }
  std::string actPointText() const;
  std::optional<double> actPointPercent() const { return actPercent_; }
  // The red-dot rule of one quick-bar function; the building functions
  // without a city template never show one.
  bool IsDotOn(int func);
  // The one-second tick: every dot, then the action points unless locked.
  void tick();
  bool quickGrey(int func) const;
  bool quickDot(int func) const;
  void tapQuick(int func);
  // Through the war-map gate into the war map.
  void onWarButton();
  void onOutCity();

  // The assemble button: shown while the player's country calls its armies.
  void refreshAssemble();
  bool assembleShown() const;
  // The exploration box: shakes while every entry is held and every small
  // box claimed, until the big one is (bonus -1).
  void onUpdateBoxShake();
  static bool BoxShakes(double bonus, const std::vector<bool>& occupied);
  bool boxShaking() const { return boxShaking_; }
  engine::Node* namingDialog() const { return onNamePlayer_.get(); }

  // Fly-in targets and the action-point display lock (tags expire at whole
  // server seconds; a tag holds while its expiry is later than now).
  void LockActionPoint(const std::string& tag, double lockTime);
  void UnlockActionPoint(const std::string& tag);
  bool IsLockActionPoint();
  void AddActionPoint(double value);
  std::optional<engine::Vec2> GetXPDestPos() const;
  std::optional<engine::Vec2> GetHeroXPDestPos() const;
  std::optional<engine::Vec2> GetItemDestPos() const;
  std::optional<double> curActPt() const { return curActPt_; }
  static constexpr int kGrowTag = 1, kShrinkTag = 2;

  // Notice ticker: refills the queue and moves the ticker one step.
  void UpdateNotice();
  bool noticeOpen() const { return noticeOpen_; }
  int noticeAnima() const { return noticeAnima_; }
  const std::vector<core::Ref<engine::Node>>& noticeLines() const { return lines_; }
  // Off-screen pointer: one update once 0.3 s have gathered, and the tap.
  void updatePointer(float dt);
  void onPointerTap();
  // Shown for channels that offer it; a tap sends the channel operation.
  void facebookButton();
  const worldmap::Polygon& pointerOutline() const { return route_; }

  CORE_BOUND_MEMBERS(UIMain, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  struct Quick {
    int func = 0;
    core::Ref<engine::Node> button;
    core::Ref<engine::Node> dot;
    bool grey = false;
  };
  engine::Node* bound(std::string_view name) const;
  bool funcOpen(int func);
  void setDots(bool buildingFunctionsOnly);
  bool buildingBuilt(int func);
  void drawActPoint(std::optional<double> forced = std::nullopt);
  void pulseActIcon();
  std::optional<engine::Vec2> worldPosOf(const engine::Node* n) const;
  // The parts of onCreate, in order.
  void buildQuickBar();
  void bindHud();
  void wireHudButtons();
  void listenPlayerData();
  void onAssembleTap();
  void openExplore();
  void prepareNoticeLines();
  void startTicking();
  void refreshDiscovery();
  void openNaming();
  void preparePointer();
  std::optional<worldmap::Vector2f> pointerTarget();

  int typeUI_ = 0;
  core::Value initScene_;
  std::vector<Quick> quick_;
  core::Ref<engine::Node> toWar_, toCity_, outCity_;
  core::Ref<engine::ui::Text> playerName_;
  core::Ref<engine::Node> actPt_, playerLevel_;
  core::Ref<engine::ui::LoadingBar> actBar_;
  core::Ref<engine::ui::RadialProgress> expRing_;
  std::string actText_;
  std::optional<double> curActPt_;
  std::optional<std::map<std::string, double>> actLock_;
  double lockPoint_ = 0;
  float iconActPtOrigScale_ = 1;
  std::optional<double> actPercent_;
  float elapsed_ = 0;

  std::vector<core::Ref<engine::Node>> lines_;
  std::deque<engine::Node*> noticeEmptyLb_;
  bool linesFreed_ = false;
  bool noticeOpen_ = false;
  int noticeAnima_ = 0;
  float noticeUpdate_ = 0;

  core::Ref<engine::Node> onNamePlayer_;
  double m_nMapId = 0, oldMapId = 0;
  std::optional<std::vector<core::Value>> m_occAry;
  bool boxShaking_ = false;
  bool boxTimelineMade_ = false;

  worldmap::Polygon route_;
  std::optional<float> lastTime_;
};

void registerUIMain();

}  // namespace worldmap
