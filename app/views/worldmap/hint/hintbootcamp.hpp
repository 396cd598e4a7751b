#pragma once
// The recruiting camp's hint ("worldmap.ui.hintbootcamp"): for a held
// camp, the soldier on sale, how many are left and the soldier's level
// tag; when none are left, the count-down to the restock, at which the
// line is drawn again.

#include "app/views/worldmap/hint/hintcommonbuilding.hpp"

namespace worldmap {

class HintBootcamp final : public HintBuilding<HintBootcamp> {
 public:
  static constexpr const char* kViewName = "worldmap.ui.hintbootcamp";
  static inline const OwnHintSettings<HintBootcamp> kHintSettings{{
      .DESC_FILENAME = "ui/worldmap/hint_bootcamp",
      .ENTER_VIEWNAME = "worldmap.ui.uibootcamp",
  }};

  using HintBuilding::HintBuilding;
  std::string_view typeName() const override { return "HintBootcamp"; }

 protected:
  void ShowDesc(app::ViewBase* desc) override;

 private:
  core::Ref<app::ViewBase> desc_;
};

}  // namespace worldmap
