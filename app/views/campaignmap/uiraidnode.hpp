#pragma once
// The raid castle marker "campaignmap.uiraidnode" (layout
// "ui/campaign_battle/raid_node"): the own castle or a castle the player may
// raid, its owner's name and level coloured by the raid state (own blue,
// spied yellow until the spy result expires, red once raided), and the
// protection effect while the castle's wall protection holds. A tap opens
// the spy report "raid.uiinvestigate" of the site; the marker keeps it, so
// a second tap opens no second one. The marker gives no option ring.

#include <memory>
#include <optional>

#include "app/views/campaignmap/uicampaigncity.hpp"
#include "engine/geometry.hpp"

namespace campaignmap {

class UIRaidNode final : public UICampaignCity {
 public:
  static constexpr const char* kViewName = "campaignmap.uiraidnode";
  static constexpr const char* kReportView = "raid.uiinvestigate";
  static constexpr const char* kProtectSkeleton = "skeleton/war/protect";
  static constexpr const char* kProtectAnimation = "Effect";
  static constexpr engine::Color3B kOwnColour{0x1E, 0x90, 0xFF};
  static constexpr engine::Color3B kSpiedColour{0xFF, 0xFF, 0x00};
  static constexpr engine::Color3B kRaidedColour{0xEA, 0x0C, 0x0C};
  static inline const app::ViewClass<UIRaidNode> kViewClass{{.RESOURCE_FILENAME = "ui/campaign_battle/raid_node"}};
  using UICampaignCity::UICampaignCity;
  ~UIRaidNode() override;
  std::string_view typeName() const override { return "UIRaidNode"; }

  void onUpdate(const core::Value& cityConfig) override;

  // The spy report this marker opened, until that report is cleaned up.
  core::Ref<app::ViewBase> uiinvView;
  bool targetListening = false;

 protected:
  void onCreate(core::Args args) override;

 private:
  void onClick();
  void drawOwn();
  void drawTarget();
  void drawProtect(double until);
  void setNameColour(engine::Color3B colour);
  void redrawWhileBound();

  std::optional<engine::Color3B> layoutColour_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

void registerUIRaidNode();

}  // namespace campaignmap
