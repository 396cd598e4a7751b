#pragma once
// The home city ("city.uicity"): one large background the player drags and
// pinches, a building node on every building that stands, the ornaments of
// the buildings' levels, one carriage per currency the held resource
// points yield, and the three persistent HUD bars. The camera lives on the
// city model, so a later visit starts where the player left.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/views/city/citylayout.hpp"
#include "engine/event_dispatcher.hpp"
#include "packages/mvc/viewbase.hpp"

namespace city {

class CityMgr;
class UICityMainBuilding;

class CityScene final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "city.uicity";
  static constexpr const char* kBuildingView = "city.uicitymainbuilding";
  static constexpr const char* kResPointView = "city.uicityrespoint";
  static constexpr const char* kBottomBar = "worldmap.ui.uimain";
  static constexpr const char* kUpperBar = "city.uicitymainui";
  static constexpr const char* kCurrencyBar = "city.uicitymainuicurrency";
  static constexpr const char* kMiniBg = "icon/city/minibg.jpg";
  static constexpr const char* kBgm = "audio/music/city.mp3";
  static constexpr int kCurrencyBarOrder = 3;
  // The bottom bar's city mode.
  static constexpr int kBottomBarCityMode = 2;
  static inline const app::ViewClass<CityScene> kViewClass{{
      .RESOURCE_GROUP = app::ViewResourceGroup{.items = {{.name = "spritesheets/citybldg",
                                                          .type = "spritesheet",
                                                          .url = "spritesheets/citybldg.plist",
                                                          .textures = "spritesheets/citybldg.png"},
                                                         {.name = "spritesheets/mainmenu",
                                                          .type = "spritesheet",
                                                          .url = "spritesheets/mainmenu.plist",
                                                          .textures = "spritesheets/mainmenu.png"}},
                                               .loadDirect = true},
      // Loaded by the door transition before the scene is built: the ground,
      // both sheets and the three bars' own lists and layout textures.
      .RES_REQUIRE =
          std::vector<app::ResRequire>{kMiniBg, "spritesheets/citybldg.spritesheet",
                                       "spritesheets/mainmenu.spritesheet", "app.views.worldmap.ui.uimain#view",
                                       "app.views.city.uicitymainui#view", "app.views.city.uicitymainuicurrency#view"},
  }};
  // Taken, cleared and called by the next city scene at the end of its creation.
  static inline std::function<void(CityScene&)> initFunc;

  CityScene(app::MyApp& app, std::string name, core::Args args);
  ~CityScene() override;
  std::string_view typeName() const override { return "CityScene"; }

  // Camera.
  void ScaleTo(engine::Vec2 pos, float zoom, std::function<void()> callback = {});
  void SetScaleTo(engine::Vec2 pos, float zoom);
  void FocusToBuilding(double buildingId, bool openOpt, std::function<void()> callback = {}, bool skipAnima = false);
  bool IsFocusToBuilding(double buildingId, bool autoFocus = true);
  void onScaleUpdate(std::optional<int> fingers = std::nullopt);
  // The layout pass.
  void onUpdate();

  bool isGliding() const { return gliding_; }
  bool isEntryGlide() const { return entryGlide_; }
  engine::Node* bgRoot() const { return nodeBg_.get(); }
  engine::Node* nodeUi() const { return nodeUi_.get(); }
  engine::Node* nodeUiBg() const { return nodeUiBg_.get(); }
  const std::vector<layout::Entry>& buildingTmplAry() const { return layout_; }
  UICityMainBuilding* buildingView(double id) const;
  engine::Node* buildingImageHolder(double id) const;
  std::size_t shownOrnaments() const;
  // The carriage holders by currency.
  engine::Node* resPointHolder(int type) const;
  // How many times the overlays were re-placed (idle frames add none).
  int placements() const { return placements_; }

  core::Value member(std::string_view name) override;
  core::Value call(std::string_view method, core::Args args) override;

 protected:
  void onCreate(core::Args args) override;

 private:
  struct BuildUi {
    core::Ref<app::ViewBase> view;
    core::Ref<engine::Node> node, nodeOpt, nodeBg, nodeIcon;
    core::Value tmpl;
  };
  struct ResPointUi {
    core::Ref<app::ViewBase> view;
    core::Ref<engine::Node> node;
    engine::Vec2 pos;
  };
  struct Ornament {
    core::Ref<engine::Node> holder;
    engine::Vec2 pos;
  };
  CityMgr& cityMgr();
  void buildBackground();
  void startCamera();
  void createHud();
  void listenTouches();
  engine::Vec2 optionPoint(double buildingId);
  std::vector<int> yieldedTypes();
  void placeEntries();
  void endGlide();

  core::Ref<engine::Node> nodeBg_, nodeUiBg_, nodeUiIcon_, nodeUi_, nodeUiOpt_, warningAnchor_;
  std::map<double, BuildUi> buildUi_;
  std::vector<Ornament> buildOrnament_;
  std::map<int, ResPointUi> resPointUi_;
  std::vector<layout::Entry> layout_;
  core::Ref<engine::TouchListener> touchListener_;
  bool gliding_ = false;
  bool entryGlide_ = false;
  int placements_ = 0;
  std::optional<engine::Vec2> dragStart_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

void registerCityScene();

}  // namespace city
