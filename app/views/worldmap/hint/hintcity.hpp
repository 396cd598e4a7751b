#pragma once
// The player's fort on the map ("worldmap.ui.hintcity", layout
// "ui/worldmap/hint_city"): name, description and the way into the home
// city behind the door transition, or the go button in go mode.
// Arguments: (building template id, go action or none).

#include "app/views/base/hint/hintbase.hpp"

namespace worldmap {

class HintCity final : public app::HintBase {
 public:
  static constexpr const char* kViewName = "worldmap.ui.hintcity";
  static constexpr const char* kCityScene = "city.uicity";
  static constexpr const char* kDoorView = "base.trans.transdoor";
  static inline const app::ViewClass<HintCity> kViewClass{{.RESOURCE_FILENAME = "ui/worldmap/hint_city"}};

  using HintBase::HintBase;
  std::string_view typeName() const override { return "HintCity"; }

 protected:
  void onHintCreate(core::Args args) override;
};

}  // namespace worldmap
