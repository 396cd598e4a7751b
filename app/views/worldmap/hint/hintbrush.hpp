#pragma once
// The training ground's hint ("worldmap.ui.hintbrush", layout
// "ui/worldmap/hint_brush"): its stages and guards through the layout's
// update rules ("bTmpl" the building template with the guards' level and
// team count, "tmpl" the stage list, "data" the player's record or none),
// and occupy, visit ("worldmap.ui.uibrush") or go. Arguments: (building
// template id, go action or none).
//
// "bTmpl" gets a copy of the cached template with the two guard fields
// added; the cached template stays as filed.

#include "app/views/base/hint/hintbase.hpp"
#include "core/bound.hpp"
#include "core/value.hpp"

namespace worldmap {

class HintBrush final : public app::HintBase {
 public:
  static constexpr const char* kViewName = "worldmap.ui.hintbrush";
  static constexpr const char* kEnterView = "worldmap.ui.uibrush";
  static constexpr const char* kUnknownText = "尚未发现";
  static constexpr const char* kFoundText = "已发现，尚未占领";
  static constexpr const char* kHeldText = "已占领";
  static inline const app::ViewClass<HintBrush> kViewClass{{.RESOURCE_FILENAME = "ui/worldmap/hint_brush"}};

  using HintBase::HintBase;
  std::string_view typeName() const override { return "HintBrush"; }

  // With any record of the training ground: closes and opens the stages
  // view with (running scene, building id); without one nothing.
  void EnterBuilding();

  double buildId = 0;
  // What "bTmpl" was given (the copy).
  core::Value shownTmpl;

  CORE_BOUND_MEMBERS(HintBrush, HintBase)

 protected:
  void onHintCreate(core::Args args) override;
};

}  // namespace worldmap
