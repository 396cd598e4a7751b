#pragma once
// The officers' orders on a war city, "war.country.uicountryofficeorder"
// (layout "ui/campaign_battle/nation/nation_main_office_order"), a popup
// made with (parent, city id): the mark of the country's target city (any
// city; replacing another mark asks first) and the quick assembly at an
// own city (grey while one runs anywhere in the country, with its
// count-down, its price or "free"). It never closes itself after an order;
// it redraws on "warcountry", "warCountryServant" and "warcity". Only an
// office holder's taps send, and only what the city allows at the tap.

#include "app/models/nation/officerules.hpp"
#include "packages/mvc/viewbase.hpp"

namespace war::country {

class UICountryOfficeOrder final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.country.uicountryofficeorder";
  static inline const app::ViewClass<UICountryOfficeOrder> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/nation_main_office_order"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UICountryOfficeOrder"; }

  double cityId() const { return cityId_; }
  const nation::CityOrders& drawn() const { return drawn_; }
  void onUpdate();
  void tapSign();
  void tapAssemble();

 protected:
  void onCreate(core::Args args) override;

 private:
  void sendSign(double from, double to);
  double cityId_ = 0;
  nation::CityOrders drawn_;
};

void registerUICountryOfficeOrder();

}  // namespace war::country
