#pragma once
// The fief-site marker "campaignmap.uiwarcityfarm" (layout
// "ui/campaign_battle/city_farm"): one fief site around a big war city with
// the viewer's level of the private building there, a sign when it can be
// upgraded and, for a resource field, a shaking bubble from which its
// income is taken. Grey while the viewer holds no fief there. A tap opens
// the private-building panel of the site, one at a time.

#include <functional>
#include <optional>

#include "app/views/campaignmap/uicampaigncity.hpp"
#include "core/host.hpp"

namespace campaignmap {

class UIWarCityFarm final : public UICampaignCity {
 public:
  static constexpr const char* kViewName = "campaignmap.uiwarcityfarm";
  static constexpr const char* kBubbleLayout = "ui/campaign_battle/nation/holycity_city_respoint";
  static constexpr const char* kPanelView = "campaignmap.uiwarcitypersonalbuilding";
  static constexpr const char* kBarView = "city.uicitymainuicurrency";
  static constexpr const char* kLockTag = "UIWarCity";
  static constexpr double kLockSeconds = 0xffffff;
  static constexpr double kRedrawSeconds = 30;
  static inline const app::ViewClass<UIWarCityFarm> kViewClass{{.RESOURCE_FILENAME = "ui/campaign_battle/city_farm"}};
  using UICampaignCity::UICampaignCity;
  std::string_view typeName() const override { return "UIWarCityFarm"; }

  void onUpdate(const core::Value& cityConfig) override;

  // The bubble's state for the site shown now, read afresh.
  bool incomeReady() const;
  bool storageFull() const;
  void onBubbleTap();

  std::function<void()> upgradeCheck;
  core::Ref<engine::Node> bubble;
  core::Ref<app::ViewBase> panel;
  bool farmListening = false;

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Ref<core::HostObject> build() const;
  core::Value levelRow(double level) const;
  double currency() const;
  void runUpgradeCheck();
  void drawBubble();
  // Starts the bubble's period again: its end redraws the marker.
  void armBubble();
  void tickBubble();
  // What a redraw is made of: the site's settings, the viewer's record of
  // it and its level, whether the viewer has joined the war, and whether
  // the map has this site open. The same make the same marker, so the
  // periodic redraw waits for one of them to change.
  struct Drawn {
    core::Value config;
    core::Ref<core::HostObject> record;
    double level = 0;
    bool joined = false;
    bool open = false;
    bool operator==(const Drawn& o) const {
      return config.identity() == o.config.identity() && record == o.record && level == o.level && joined == o.joined &&
             open == o.open;
    }
  };
  Drawn drawnNow(const core::Value& config);
  std::optional<Drawn> drawn_;
  void openPanel();
};

void registerUIWarCityFarm();

}  // namespace campaignmap
