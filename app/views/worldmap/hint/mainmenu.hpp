#pragma once
// The world map's early test menu ("worldmap.mainmenu", layout
// "ui/mainmenu"): buttons that leave the map for the game's main screens
// (each pushes the way back to the map first), one that tries the treasure
// hint, and the map record's food stock as a radial bar full at 10000.
// Nothing in the client opens it; it sends nothing.

#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace engine::ui {
class RadialProgress;
}

namespace worldmap {

class MainMenu final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "worldmap.mainmenu";
  static constexpr const char* kTreasureHint = "worldmap.ui.hinttreasure";
  static constexpr double kFullFood = 10000;
  static inline const app::ViewClass<MainMenu> kViewClass{{
      .RESOURCE_FILENAME = "ui/mainmenu",
      .RESOURCE_BINDING = std::map<std::string, app::ViewBinding>{{"btn_home", {.varname = "m_btnHome", .events = {}}},
                                                                  {"Button_1", {.varname = "m_btnHero", .events = {}}}},
      .AUTO_LAYOUT = true,
  }};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "MainMenu"; }

  // The food bar from the "map" record: food x 100 / 10000 percent in 0..100
  // (empty without a record).
  void UpdateData();
  engine::ui::RadialProgress* foodBar() const { return m_progressFood.get(); }

 protected:
  void onCreate(core::Args args) override;

 private:
  // Pushes the way back to the map, then enters the scene.
  void leaveFor(const char* scene);
  core::Ref<engine::ui::RadialProgress> m_progressFood;
};

void registerMainMenu();

}  // namespace worldmap
