#pragma once
// The nation panel "war.country.uicountry" (layout
// "ui/campaign_battle/nation/nation_main"): eight tabs, each a view made in
// the content area, with their locks, toasts and red dots; two currency
// bars (the exchange bar only with tab 8) with their top-up buttons; close
// returns to the root scene. A tab whose view is not in this build leaves
// the area empty.
//
// Its class dot (the HUD's country button) is UICountry::IsDot, given to
// the tab kit under the panel's name; data reaches btTab, selectTab,
// selectTitleAndLightUp and GetResDestPos by name.

#include <array>
#include <map>
#include <optional>
#include <string>

#include "core/bound.hpp"
#include "core/value.hpp"
#include "engine/geometry.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class Tab;
}
namespace engine::ui {
class Button;
}

namespace war::country {

class UICountry final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.country.uicountry";
  static constexpr const char* kPurchaseView = "activity.uipurchase";
  static constexpr const char* kTitleSkeleton = "skeleton/ui/countrytitle";
  static constexpr std::array<const char*, 8> kTabViews = {
      "war.country.uicountrymine",   "war.country.uicountrywork",   "war.country.uicountrycommunication",
      "war.country.uicountryshop",   "war.country.uicountrycar",    "war.country.uicountryrank",
      "war.country.uicountryoffice", "war.country.uicountrywarshop"};
  // The tables whose changes redraw the tab dots.
  static constexpr std::array<const char*, 10> kDotTags = {"warjoiner",
                                                           "countryRed",
                                                           "countryRedTaken",
                                                           "countryBuildingHelp",
                                                           "countryBuildingHelpmember",
                                                           "shop",
                                                           "warCountryServant",
                                                           "warCountryServantApply",
                                                           "warshop",
                                                           "warshopitem"};
  static inline const app::ViewClass<UICountry> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/nation_main", .AUTO_LAYOUT = true}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UICountry"; }

  // The HUD's dot: the feed, title, chariot, shop, office and exchange
  // dots, without the function locks.
  static bool IsDot();
  // A tab page's class dot by view name; false for a page not in the build.
  static bool pageDot(const char* viewName);

  void selectTab(const core::Value& idx);
  void selectTitleAndLightUp();
  void onUpdateDot();
  // The world position of the exchange bar's slot of that currency.
  std::optional<engine::Vec2> GetResDestPos(double type);

  bool locked(int tab) const;
  int tabIndex() const { return tabIndex_; }
  engine::Node* tabView() const { return tabView_.get(); }
  bool dotShown(int tab);
  engine::Node* tabGroup(int tab);

  CORE_BOUND_MEMBERS(UICountry, ViewBase)

  bool haveEmbassy = false, haveCar = false, haveShop = false, haveCountryWarShop = false;

 protected:
  void onCreate(core::Args args) override;

 private:
  void checkEmbassy();
  void checkCar();
  void checkFuncs();
  void lookLocked(int tab);
  bool accept(int tab);
  void showTab(int tab);
  std::string lockToast(int tab);
  bool tabDot(int tab);

  core::Ref<app::Tab> m_tab;
  core::Ref<engine::Node> tabView_;
  int tabIndex_ = 0;
  std::map<int, engine::Node*> CurrencyArray;
  bool currencyMapped_ = false;
};

void registerUICountry();

}  // namespace war::country
