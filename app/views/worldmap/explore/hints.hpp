#pragma once
// Two older tooltips nothing in the game opens: the exploration hint
// ("worldmap.uiexplorehint", layout
// "ui/campaign_battle/nation/hint_holycity_minimap"), a column of a
// building's rewards under "nodeDrop" (argument: building template id);
// and the treasure hint ("worldmap.ui.hinttreasure", layout
// "ui/worldmap/hint_treasure"), a single currency's look or the box's, with
// a go button in go-to mode (arguments: reward items {droptype, dropparam,
// dropamount}, go-to function or none).

#include <vector>

#include "app/views/base/hint/hintbase.hpp"

namespace worldmap {

class UIExploreHint final : public app::HintBase {
 public:
  static constexpr const char* kViewName = "worldmap.uiexplorehint";
  static inline const app::ViewClass<UIExploreHint> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/hint_holycity_minimap"}};
  static constexpr float kEntryX = 42;
  static constexpr float kEntryTop = 21;
  static constexpr float kEntryStep = 42;

  using HintBase::HintBase;
  std::string_view typeName() const override { return "UIExploreHint"; }

  double buildId = 0;
  core::Value buildingTmpl;
  const std::vector<core::Ref<engine::Node>>& entries() const { return entries_; }

 protected:
  void onHintCreate(core::Args args) override;

 private:
  std::vector<core::Ref<engine::Node>> entries_;
};

class HintTreasure final : public app::HintBase {
 public:
  static constexpr const char* kViewName = "worldmap.ui.hinttreasure";
  static inline const app::ViewClass<HintTreasure> kViewClass{{.RESOURCE_FILENAME = "ui/worldmap/hint_treasure"}};

  using HintBase::HintBase;
  std::string_view typeName() const override { return "HintTreasure"; }

 protected:
  void onHintCreate(core::Args args) override;
};

}  // namespace worldmap
