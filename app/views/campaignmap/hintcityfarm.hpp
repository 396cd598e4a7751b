#pragma once
// The fief hint "campaignmap.hintcityfarm" (layout
// "ui/campaign_battle/nation/hint_holycity_leader"): what one fief building
// does at the level given (its openers give the highest), its effect lines
// up to the first empty one, each cut before its next-level part, in the
// rich text lbDesc. Creation arguments: the building template, the level.

#include "app/views/base/hint/hintbase.hpp"

namespace campaignmap {

class HintCityFarm final : public app::HintBase {
 public:
  static constexpr const char* kViewName = "campaignmap.hintcityfarm";
  static inline const app::ViewClass<HintCityFarm> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/hint_holycity_leader"}};
  using HintBase::HintBase;
  std::string_view typeName() const override { return "HintCityFarm"; }

  // The text shown.
  std::string text;

 protected:
  void onHintCreate(core::Args args) override;
};

// The hint's text: the lines joined by newlines.
std::string fiefHintText(const core::Value& buildingTmpl, double level);

void registerHintCityFarm();

}  // namespace campaignmap
