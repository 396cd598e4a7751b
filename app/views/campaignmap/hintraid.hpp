#pragma once
// The raid site hint "campaignmap.hintraid" (layout
// "ui/campaign_battle/hint_battle"): a tooltip of a raid site naming the
// castle owner on the other side of the player's pairing there, with level,
// alliance and raid record, and the spy and march buttons. The war-map
// manager's touch of a raid site opens it. It never tests the truce: the
// server's answer says.
// Argument: the site id.

#include <optional>

#include "app/models/raid/raidrecords.hpp"
#include "app/views/base/hint/hintbase.hpp"

namespace campaignmap {

class HintRaid final : public app::HintBase {
 public:
  static constexpr const char* kViewName = "campaignmap.hintraid";
  static constexpr const char* kReportView = "raid.uiinvestigate";
  static constexpr const char* kDispatchView = "raid.uidispatch";
  static inline const app::ViewClass<HintRaid> kViewClass{{.RESOURCE_FILENAME = "ui/campaign_battle/hint_battle"}};
  using HintBase::HintBase;
  ~HintRaid() override;
  std::string_view typeName() const override { return "HintRaid"; }

  double siteId = 0;
  std::optional<raid::Pairing> pairing;

 protected:
  void onHintCreate(core::Args args) override;

 private:
  void onInvestigate();
  void onDispatch();
  bool gone() const;

  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

void registerHintRaid();

}  // namespace campaignmap
