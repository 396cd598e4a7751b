#pragma once
// The notice of a change of the country's level, "war.uiwarcountryupgrade"
// (layout "ui/campaign_battle/nation/nation_main_upgrade"): page 1 for a
// fall, page 2 for a rise with the war titles the rise opens. It stands in
// the tutorial's place: the tutorial leaves it to the player (ForceClose
// false) and hears of it however it goes.
//
// Arguments: parent (the running scene when absent), level before, level
// after.

#include <string>
#include <vector>

#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class MyApp;
}

namespace war::country {

class UIWarCountryUpgrade final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.uiwarcountryupgrade";
  static inline const app::ViewClass<UIWarCountryUpgrade> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/nation_main_upgrade"}};
  static constexpr bool ForceClose = false;
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarCountryUpgrade"; }
  core::Value member(std::string_view name) override;

  // The names of the war titles whose countrylevel lies in (before,
  // after], by title level.
  static std::vector<std::string> openedTitles(app::MyApp& app, double before, double after);

 protected:
  void onCreate(core::Args args) override;
};

void registerUIWarCountryUpgrade();

}  // namespace war::country
