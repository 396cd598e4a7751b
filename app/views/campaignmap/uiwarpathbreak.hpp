#pragma once
// The roadblock marker "campaignmap.uiwarpathbreak" (layout
// "ui/campaign_battle/nation/pathbreak"): one standing roadblock of the
// season map, its skeleton "skeleton/war/" + the template's `icon` playing
// "idle" with the marker's origin at the picture's origin, and a tap box of
// the template's `iconWidth` x `iconHeight` around it. A tap on a roadblock
// that still stands opens the roadblock hint "war.uihintwarpathbreak" on the
// emptier side of the screen.
//
// Of the marker base it keeps only the map's calls: its own creation
// installs no clean-up (the map clears `cityConfig` when it pools the
// marker), and it keeps no listeners or timers.

#include "app/views/campaignmap/uicampaigncity.hpp"

namespace campaignmap {

class UIWarPathBreak final : public UICampaignCity {
 public:
  static constexpr const char* kViewName = "campaignmap.uiwarpathbreak";
  static constexpr const char* kHintView = "war.uihintwarpathbreak";
  static constexpr const char* kSkeletonFolder = "skeleton/war/";
  static constexpr const char* kAnimation = "idle";
  static inline const app::ViewClass<UIWarPathBreak> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/pathbreak"}};
  using UICampaignCity::UICampaignCity;
  std::string_view typeName() const override { return "UIWarPathBreak"; }

  // Gives the hint it opened, or nothing.
  core::Value onTouch() override;
  void onUpdate(const core::Value& cityConfig) override;
  void UpdateScale(double scale) override;

  // The roadblock of the template has its "warpathbreak" record: it is
  // cleared, its opening perhaps not played yet.
  bool cleared() const;

 protected:
  void onCreate(core::Args args) override;
};

void registerUIWarPathBreak();

}  // namespace campaignmap
