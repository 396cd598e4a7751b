#pragma once
// Tab 5 of the nation panel, "war.country.uicountrycar" (layout
// "ui/campaign_battle/nation/nation_main_war_chariot"): the crossbow and
// siege chariots, each with its level against the title's cap, the level's
// description lines, the cost in red or green and an upgrade button greyed
// unless affordable and below the cap. A tap sends War_UpgradeChariot only
// when the chariot could be raised at the last drawing. Redrawn on
// "warjoiner" only; the title's cap is read once.

#include <array>

#include "app/models/nation/nationrules.hpp"
#include "packages/mvc/viewbase.hpp"

namespace war::country {

class UICountryCar final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.country.uicountrycar";
  static constexpr engine::Color3B kShort{0xFF, 0x00, 0x00};
  static constexpr engine::Color3B kEnough{0x28, 0xEE, 0x28};
  static inline const app::ViewClass<UICountryCar> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/nation_main_war_chariot"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UICountryCar"; }

  static bool IsDot();
  void onUpdate();
  void tapUpgrade(int type);
  const nation::Chariot& drawn(int type) const { return drawn_[static_cast<std::size_t>(type - 1)]; }

 protected:
  void onCreate(core::Args args) override;

 private:
  void drawPanel(int type);
  double cap_ = 0;
  std::array<nation::Chariot, 2> drawn_{};
};

void registerUICountryCar();

}  // namespace war::country
