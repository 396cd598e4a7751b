#pragma once
// The attribute school's hint ("worldmap.ui.hintattrschool"): the
// attributes the school trains, one line each for those above 0, stacked
// from the top; a held school also shows whether the player has trained
// there and offers the training ("特训") until then.

#include "app/views/worldmap/hint/hintcommonbuilding.hpp"

namespace worldmap {

class HintAttrSchool final : public HintBuilding<HintAttrSchool> {
 public:
  static constexpr const char* kViewName = "worldmap.ui.hintattrschool";
  static constexpr const char* kTrainText = "特训";
  static constexpr float kLineStep = 29;
  static inline const OwnHintSettings<HintAttrSchool> kHintSettings{{
      .DESC_FILENAME = "ui/worldmap/hint_attrschool",
      .DESCNOTOCCUPY_FILENAME = "ui/worldmap/hint_attrschool",
      .ENTER_VIEWNAME = "worldmap.ui.uiattrschool",
  }};

  using HintBuilding::HintBuilding;
  std::string_view typeName() const override { return "HintAttrSchool"; }

 protected:
  void ShowDesc(app::ViewBase* desc) override;
  void ShowDescNotOccupy(app::ViewBase* desc) override;
};

}  // namespace worldmap
