#pragma once
// The older battle preparation panel ("worldmap.uipreparecombat", layout
// "ui/uipreparecombat"): the player's battle team against a building's
// guards, five soldier slots a side with portrait and count, and the
// building's picture. Arguments: (building template, image path, parent or
// none); with a parent it shows itself over it, else its creator places
// it. The battle button asks to occupy the building and the panel stays;
// filled once, it listens to nothing.

#include <map>
#include <string>

#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace worldmap {

class UIPrepareCombat final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "worldmap.uipreparecombat";
  static constexpr int kSlots = 5;
  static inline const app::ViewResourceGroup kSheets{.items = {{.name = "spritesheets/common",
                                                                .type = "spritesheet",
                                                                .url = "spritesheets/common.plist",
                                                                .textures = "spritesheets/common.png"},
                                                               {.name = "spritesheets/uipreparecombat",
                                                                .type = "spritesheet",
                                                                .url = "spritesheets/uipreparecombat.plist",
                                                                .textures = "spritesheets/uipreparecombat.png"}},
                                                     .loadDirect = true};
  static inline const app::ViewClass<UIPrepareCombat> kViewClass{
      {.RESOURCE_FILENAME = "ui/uipreparecombat",
       .RESOURCE_GROUP = kSheets,
       .RESOURCE_BINDING =
           std::map<std::string, app::ViewBinding>{{"button_combat", {.varname = "m_btnCombat"}},
                                                   {"button_close", {.varname = "m_btnClose"}},
                                                   {"head_left", {.varname = "m_imageHeadLeft"}},
                                                   {"head_right", {.varname = "m_imageHeadRight"}},
                                                   {"label_left_fightpower", {.varname = "m_labelLeftFP"}},
                                                   {"label_right_fightpower", {.varname = "m_labelRightFP"}},
                                                   {"label_left_hero", {.varname = "m_labelLeftHero"}},
                                                   {"label_right_hero", {.varname = "m_labelRightHero"}},
                                                   {"panel_building_image", {.varname = "m_panelBuildingImage"}}}}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIPrepareCombat"; }
  void onCreate(core::Args args) override;

  void initWithBuildingTmpl(const core::Value& tmpl, const std::string& image);
  void UpdatePlayerTeamInfo();
  void UpdateMonsterTeamInfo();
  // Slot k (1 to 5) of the side: the count in short form (hidden at 0 or
  // less) and the portrait of the soldier template (hidden without one).
  void UpdateSoldierInfo(engine::Node* side, int k, const core::Value& soldierTmpl, double count);

  core::Value m_buildingTmpl;
  std::string m_image;
};

void registerUIPrepareCombat();

}  // namespace worldmap
