#pragma once
// The raid option ring "campaignmap.uiraidnodeopt" (layout
// "ui/campaign_battle/raid_opt"): spy and attack for the raid site it was
// made for, on the other side of the player's pairing there. Both buttons
// look grey outside raid time, attack also without an idle team; a grey
// button still takes taps and its handler refuses with a toast. The last
// spy result is kept in the player-data manager's tRaidRes; attack spies
// first while none was ever kept. The host closes the ring with doClose.
//
// Creation argument: the site id.

#include <functional>
#include <memory>
#include <optional>

#include "app/models/raid/raidrecords.hpp"
#include "app/views/campaignmap/ringanimation.hpp"

namespace campaignmap {

class UIRaidNodeOpt final : public OptionRing {
 public:
  static constexpr const char* kViewName = "campaignmap.uiraidnodeopt";
  static constexpr const char* kReportView = "raid.uiinvestigate";
  static constexpr const char* kDispatchView = "raid.uidispatch";
  static inline const app::ViewClass<UIRaidNodeOpt> kViewClass{{.RESOURCE_FILENAME = "ui/campaign_battle/raid_opt"}};
  using OptionRing::OptionRing;
  ~UIRaidNodeOpt() override;
  std::string_view typeName() const override { return "UIRaidNodeOpt"; }

  double siteId = 0;
  std::optional<raid::Pairing> pairing;

 protected:
  void onCreate(core::Args args) override;

 private:
  bool raidTime();
  void greyButtons();
  void onSpy();
  void onAttack();
  void spyThen(std::function<void()> next);
  void openDispatch();

  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

void registerUIRaidNodeOpt();

}  // namespace campaignmap
