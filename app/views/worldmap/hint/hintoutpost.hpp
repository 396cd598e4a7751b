#pragma once
// The outpost's hint ("worldmap.ui.hintoutpost"): the common building hint
// whose visit opens the opening popup; and that popup ("worldmap.ui.uioutpost",
// layout "ui/worldmap/map_outpost_open"): the opening text, the price in a
// row centred with its label, and the open button, which pays and asks the
// server to open the outpost. Arguments of the popup: (parent, building
// template id). A building that is missing, of another kind or without an
// outpost template opens nothing.

#include "app/views/worldmap/hint/hintcommonbuilding.hpp"
#include "packages/mvc/viewbase.hpp"

namespace worldmap {

class HintOutpost final : public HintBuilding<HintOutpost> {
 public:
  static constexpr const char* kViewName = "worldmap.ui.hintoutpost";
  static inline const OwnHintSettings<HintOutpost> kHintSettings{{.ENTER_VIEWNAME = "worldmap.ui.uioutpost"}};
  using HintBuilding::HintBuilding;
  std::string_view typeName() const override { return "HintOutpost"; }
};

class UIOutpost final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "worldmap.ui.uioutpost";
  static constexpr float kCostGap = 20;
  static inline const app::ViewResourceGroup kSheets{.items = {{.name = "spritesheets/common",
                                                                .type = "spritesheet",
                                                                .url = "spritesheets/common.plist",
                                                                .textures = "spritesheets/common.png"},
                                                               {.name = "spritesheets/mainmenu",
                                                                .type = "spritesheet",
                                                                .url = "spritesheets/mainmenu.plist",
                                                                .textures = "spritesheets/mainmenu.png"}},
                                                     .loadDirect = true};
  static inline const app::ViewClass<UIOutpost> kViewClass{
      {.RESOURCE_FILENAME = "ui/worldmap/map_outpost_open", .RESOURCE_GROUP = kSheets}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIOutpost"; }
  void onCreate(core::Args args) override;

  // Pays nothing itself: the first cost the player cannot pay is reported
  // and nothing goes; else the request goes, waiting, and its reply closes.
  void Open();
  bool opened() const { return opened_; }
  bool waiting() const { return waiting_; }

  double buildId = 0;

 private:
  bool fill();
  engine::Node* parent_ = nullptr;
  core::Value costs_;
  bool opened_ = false;
  bool waiting_ = false;
};

void registerOutpostViews();

}  // namespace worldmap
