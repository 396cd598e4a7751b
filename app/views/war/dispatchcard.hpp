#pragma once
// The team card of the war dispatch dialogs that send one team (layout
// "ui/campaign_battle/campaign_expedition_node"): the team's hero, fight
// power and soldier stacks, its fatigue kept current by a count-down on the
// fatigue button, and that button's item dialog. The roadblock attack's
// card also shows, when chosen, where the team stands and the march time,
// and slides its chosen part up; the assassination's card marks the
// fatigue cap and sets its chosen part in place.
//
// An entry is a table: `data` (the "team" record), `warArmy` (its
// "wararmy" record) and `isGray`, always false here.

#include <optional>

#include "core/host.hpp"
#include "packages/mvc/viewbase.hpp"

namespace war {

class DispatchCard : public app::ViewBase {
 public:
  static constexpr const char* kHeadMask = "clipping/herohead";
  static constexpr float kSlideTime = 0.3f;
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "DispatchCard"; }

  // The fatigue points left now (0 without a team).
  double fatigueNow() const;
  // The fatigue button's tap: the item dialog, when the item removes points.
  void onTiredHint();

  core::Value entry;
  core::Ref<core::HostObject> team, warArmy;
  float selY = 0;

 protected:
  void onCreate(core::Args args) override;
  // Everything but the chosen look; the full mark shows at or above cap
  // (never without one).
  void drawTeam(const core::Value& teamInfo, std::optional<double> tiredCap);
  // The march time in lbTime ("hhmmss", two units), its box re-aligned to
  // the text's width.
  void showTravelTime(double seconds);

 private:
  std::optional<float> timeBgX_, timeBgWidth_;
  void drawHero();
  void drawFatigue(std::optional<double> tiredCap);
  void drawSoldiers();
};

// The roadblock attack's card "war.uiwardispatchteamnodepathbreak".
class UIWarDispatchTeamNodePathBreak final : public DispatchCard {
 public:
  static constexpr const char* kViewName = "war.uiwardispatchteamnodepathbreak";
  static inline const app::ViewClass<UIWarDispatchTeamNodePathBreak> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/campaign_expedition_node"}};
  using DispatchCard::DispatchCard;
  std::string_view typeName() const override { return "UIWarDispatchTeamNodePathBreak"; }

  void onUpdate(const core::Value& teamInfo, bool isSelect);

 private:
  void drawChosen();
};

// The assassination's card "war.uiwardispatchteambeforenode".
class UIWarDispatchTeambeForeNode final : public DispatchCard {
 public:
  static constexpr const char* kViewName = "war.uiwardispatchteambeforenode";
  static inline const app::ViewClass<UIWarDispatchTeambeForeNode> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/campaign_expedition_node"}};
  using DispatchCard::DispatchCard;
  std::string_view typeName() const override { return "UIWarDispatchTeambeForeNode"; }

  void onUpdate(const core::Value& teamInfo, double cityId, double countryId, std::optional<double> selTeamId);

  double cityId = 0, countryId = 0;
  std::optional<double> selTeamId;
};

// The tutorial's simplified card "war.uiwardispatchteamnodeguide", which
// no dialog creates: every check gone, never grey, chosen by default.
class UIWarDispatchTeamNodeGuide final : public DispatchCard {
 public:
  static constexpr const char* kViewName = "war.uiwardispatchteamnodeguide";
  static constexpr const char* kStationed = "驻扎于{1}";
  static constexpr const char* kMarching = "正在前往{1}";
  static inline const app::ViewClass<UIWarDispatchTeamNodeGuide> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/campaign_expedition_node"}};
  using DispatchCard::DispatchCard;
  std::string_view typeName() const override { return "UIWarDispatchTeamNodeGuide"; }

  // teamInfo: the dialog's entry {sel, data, isGray}.
  void onUpdate(const core::Value& teamInfo, double cityId);
  void onTouch();

 private:
  void drawPlace();
};

void registerDispatchCards();

}  // namespace war
