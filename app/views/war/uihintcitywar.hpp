#pragma once
// The war-city popup "war.uihintcitywar" (layout
// "ui/campaign_battle/nation/hint_citywar"), a tooltip beside a tapped war
// city: its name and force, a big city's durable and the recovery of
// durable and defence troops, whether it is cut off, its defence troops and
// their level, the player teams inside, its castellan, and the buttons of
// the operations that fit the city. Every button first closes the popup.
// Argument: the city id (a tutorial city's while the war tutorial runs).

#include <optional>
#include <vector>

#include "app/models/campaignmap/warcityrules.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "core/bound.hpp"

namespace war {

class UIHintCityWar final : public app::HintBase {
 public:
  static constexpr const char* kViewName = "war.uihintcitywar";
  static constexpr int kButtons = 7;
  static inline const app::ViewClass<UIHintCityWar> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/hint_citywar"}};
  using HintBase::HintBase;
  std::string_view typeName() const override { return "UIHintCityWar"; }

  // Lights a visible button of that index (1 to 7); a hidden one stays.
  void lightButton(double index);
  void lightChallengeButton();

  double cityId = 0;
  std::optional<double> powerAmt;
  // The draw states the last drawing left (none before the first).
  std::optional<bool> recoverShown, cutShown;
  std::optional<int> buttonRows;
  std::vector<int> shownButtons;

  // cityId, powerAmt; lightButton, lightChallengeButton.
  CORE_BOUND_MEMBERS(UIHintCityWar, HintBase)

 protected:
  void onHintCreate(core::Args args) override;

 private:
  engine::Node* button(int index);
  bool big() const;
  bool ownCity() const;
  void drawCity();
  int placeButtons(bool attacked);
  void drawMoveFace();
  void drawCastellan();
  void onButton(int index);
  void onChallenge();
  void requestPublicBuild();

  campaignmap::ButtonSlots slots_;
  bool tutorialCapital_ = false, hasOffice_ = false, hasFief_ = false, big_ = false;
};

void registerUIHintCityWar();

}  // namespace war
