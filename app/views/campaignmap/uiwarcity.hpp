#pragma once
// The war-city marker "campaignmap.uiwarcity" (layout
// "ui/campaign_battle/nation/holycity_city"): one war city of the season
// map with its icon, name and level, the player's base mark, the owner's
// flag, a big city's durable and its recovery, the city lord's name, the
// battle and blessing effects, the time plate (blessing, monster siege or
// protection), the siege sign, the country's command and assembly sign and
// the player's treasure bubble. A tap opens the war-city popup
// "war.uihintcitywar" beside the marker; the marker itself never becomes
// the map's open marker.

#include <optional>

#include "app/views/campaignmap/uicampaigncity.hpp"
#include "core/host.hpp"

namespace campaignmap {

class UIWarCity final : public UICampaignCity {
 public:
  static constexpr const char* kViewName = "campaignmap.uiwarcity";
  static constexpr const char* kHintView = "war.uihintcitywar";
  static constexpr const char* kFlagLayout = "ui/campaign_battle/nation/holycity_city_flag";
  static constexpr const char* kCapitalLayout = "ui/campaign_battle/nation/holycity_city_capital";
  static constexpr const char* kTreasureLayout = "ui/campaign_battle/nation/holycity_city_respoint_house";
  static constexpr const char* kSignSkeleton = "skeleton/war/warordersign";
  static constexpr const char* kCombatSkeleton = "skeleton/ui/holycity_combating";
  static constexpr const char* kBlessSkeleton = "skeleton/ui/holycity_blessed";
  static constexpr const char* kSignSwitch = "AssembleSignSwitch";
  static constexpr const char* kFontPrefix = "campaign/fnt";
  static constexpr const char* kTaskLight = "guowangrenwu";
  static inline const app::ViewClass<UIWarCity> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/holycity_city"}};
  using UICampaignCity::UICampaignCity;
  std::string_view typeName() const override { return "UIWarCity"; }

  core::Value onTouch() override;
  void onUpdate(const core::Value& cityConfig) override;
  void beforeSetVisible(bool visible) override;

  // Parts of the update the sign's and the bubble's listeners redo.
  void drawSign();
  void drawTreasure();
  void onTreasureTap();

  double cityId = 0;
  core::Ref<core::HostObject> warJoiner;
  core::Ref<engine::Node> flagView, collectView;
  bool guildCityChangeListening = false, signCityChangeListening = false, treasureChangeListening = false;
  // The sign animation shown now ("" for none) and the alternation's clock.
  std::string signAnimation;
  double signClock = 0;
  std::optional<bool> signShowsAssembly;

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Ref<core::HostObject> record() const;
  core::Ref<core::HostObject> flagRecord() const;
  bool tutorialCapital() const;
  void drawName(const core::Value& tmpl);
  void drawFlag();
  void drawDurable(const core::Value& tmpl);
  void drawDurableValue(double value, double max);
  void drawLord();
  void drawCombat();
  void drawBlessing();
  void drawTimePlate();
  void drawSiege();
  void drawOpenPanel();
  void playSign(const std::string& animation);
  void redrawWhileShown();
  void onCleanupCity();

  std::optional<float> castellanY_, castellanNameX_;
  bool lordLabelMoved_ = false;
  core::Ref<engine::Node> lordLabel_;
};

void registerUIWarCity();

}  // namespace campaignmap
