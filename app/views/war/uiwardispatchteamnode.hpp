#pragma once
// One team row of the army dispatch dialog "war.uiwardispatchteamnode":
// the team's hero and soldier stacks, whether it may go to the target city
// now (and why not), its default choice, its march time, and a tap that
// flips the choice or repeats the reason. Creation argument: the dialog's
// refresh, run after every tap.
//
// An entry is a table: `data` (the "team" record), `sel` (nil until the
// row's first refresh) and `isGray` (written here at every refresh).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/models/campaignmap/dispatchrules.hpp"
#include "core/host.hpp"
#include "packages/mvc/viewbase.hpp"

namespace soldier {
class UITeamSoldier;
}

namespace war {

class UIWarDispatchTeamNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.uiwardispatchteamnode";
  static constexpr const char* kLayout = "ui/campaign_battle/campaign_expedition_team";
  static constexpr const char* kSoldierHint = "hint.hintsoldier";
  static constexpr float kPlatePadding = 32;
  static inline const app::ViewClass<UIWarDispatchTeamNode> kViewClass{{.RESOURCE_FILENAME = kLayout}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarDispatchTeamNode"; }

  void onUpdate(const core::Value& teamInfo, double cityId, double countryId);
  void onTouch();
  void CheckSoldierAnimation();

  core::Value entry;
  double cityId = 0, countryId = 0;
  campaignmap::dispatch::RowVerdict verdict;

 protected:
  void onCreate(core::Args args) override;

 private:
  campaignmap::dispatch::RowFacts factsOf(const core::Ref<core::HostObject>& team,
                                          const core::Ref<core::HostObject>& army);
  void drawHero(const core::Ref<core::HostObject>& hero);
  void drawSoldiers(const core::Ref<core::HostObject>& team, const core::Ref<core::HostObject>& hero);
  void drawTime(const std::optional<campaignmap::dispatch::Army>& army);

  std::function<void()> updateFunc_;
  core::Ref<app::ViewBase> head_;
  std::vector<soldier::UITeamSoldier*> stacks_;
  bool assemble_ = false;
};

void registerUIWarDispatchTeamNode();

}  // namespace war
