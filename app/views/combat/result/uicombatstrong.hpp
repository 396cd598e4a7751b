#pragma once
// The become-stronger advice "combat.uicombatstrong" (layout
// "ui/combat/single_strong"): the entries of "config/combat/strong" for the
// soldiers or the hero, those where the enemy leads first and marked, each
// tab leading to the screen that helps (a locked one greyed, with its
// reason as a toast).
//
// Arguments: the parent node, 1 (soldiers) or 2 (hero), and the own and
// enemy values of the six comparison items by order.
//
// The after-defeat dialog "combat.uicontraststrong" (layout
// "ui/combat/combat_contrast_strong"): weighs the last battle's cached
// teams, shows one of two advice texts or the attacked building's own, and
// leads on to the comparison or to the building's way onwards.

#include <string>
#include <vector>

#include "app/models/combat/result/strongrules.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace combatresult {

class UICombatStrong final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "combat.uicombatstrong";
  static inline const app::ViewClass<UICombatStrong> kViewClass{{.RESOURCE_FILENAME = "ui/combat/single_strong"}};
  static constexpr const char* kTable = "config/combat/strong";

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UICombatStrong"; }

  struct Tab {
    int index = 0;
    bool recommended = false;
    std::string lock;  // empty: usable
    core::Value entry;
  };
  const std::vector<Tab>& tabs() const { return tabs_; }
  void pressTab(int index);

 protected:
  void onCreate(core::Args args) override;

 private:
  std::vector<Tab> tabs_;
};

class UIContrastStrong final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "combat.uicontraststrong";
  static inline const app::ViewClass<UIContrastStrong> kViewClass{
      {.RESOURCE_FILENAME = "ui/combat/combat_contrast_strong"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIContrastStrong"; }

  void pressContrast();
  void pressGoto();
  int shownText() const { return text_; }  // 1, 2 or 3 (the building's)

 protected:
  void onCreate(core::Args args) override;

 private:
  void close();
  int text_ = 0;
  core::Value goto_;
};

void registerStrongViews();

}  // namespace combatresult
