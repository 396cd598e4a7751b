#pragma once
// The holy-city minimap "war.uiwarminimap" (layout
// "ui/campaign_battle/nation/holycity_minimap"): every war city as a dot in
// its country's colour on the season map's background, the player's fiefs,
// the holy and monster cities, the attackers' signs taking turns, and the
// frame of what the war map's camera shows. One followed touch moves the
// frame; about every 0.1 s the camera follows it, kept on the map. Every
// touch on the screen is taken and swallowed. Arguments: the war-map view
// (a WarMapCamera, or nothing: the frame is hidden and touches move
// nothing) and the close function.

#include <map>
#include <optional>
#include <string>

#include "app/models/campaignmap/minimaprules.hpp"
#include "app/models/campaignmap/warcityrules.hpp"
#include "engine/event_dispatcher.hpp"
#include "packages/mvc/viewbase.hpp"

namespace campaignmap {

class WarMapCamera;

class UIWarMiniMap final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.uiwarminimap";
  static constexpr const char* kSheet = "spritesheets/campaignmini.plist";
  static constexpr const char* kBackground = "nation/minimapbg";
  static constexpr double kStepTime = 0.1;
  static constexpr float kSignPeriod = 1.2f;
  static inline const app::ViewClass<UIWarMiniMap> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/holycity_minimap"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarMiniMap"; }

  // The country colours (the war-city flags use them too).
  static Rgb CountryColor(double countryId) { return campaignmap::CountryColor(countryId); }
  // The city's minimap icon on node: the country's marked city, a big
  // city's icon by level, or the small city's. Loads the icons' sheet.
  static void SetMiniCityIcon(app::MyApp& app, engine::Node* node, double cityId);

  void onUpdate();
  void registerTouch();
  // The camera step: the frame's place as a map point, clamped, asked of
  // the war map.
  void stepCamera();

  double kx = 0, ky = 0, tick = 0;
  std::optional<int> followed;
  std::map<double, core::Ref<engine::Node>> cityNodes;
  // The mask each city's sign shows, and its cycle's index.
  struct Sign {
    std::optional<double> mask;
    AttackCycle cycle;
    int index = 0;
  };
  std::map<double, Sign> signs;
  int activity = 0;

 protected:
  void onCreate(core::Args args) override;

 private:
  void moveFrame(const engine::Touch& t);
  void sizeFrame();
  engine::Node* cityNode(double cityId, const core::Value& tmpl);
  void drawSign(double cityId, engine::Node& city, double mask);
  void switchSign(double cityId);
  double mapWidth() const;
  double mapHeight() const;

  WarMapCamera* camera_ = nullptr;
  core::Ref<engine::Node> cameraNode_;
  core::Ref<engine::TouchListener> touches_;
  std::string background_;
};

void registerUIWarMiniMap();

}  // namespace campaignmap
