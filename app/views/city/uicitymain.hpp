#pragma once
// The older city menu ("city.uicitymain", layout "ui/city/city_main"): quick
// buttons, one per building function (button i for function i), with red
// dots; a button out to the world map; the first team's portrait. It hosts
// the upper bar and the currency bar. Nothing opens it today.

#include "packages/mvc/viewbase.hpp"

namespace city {

class UICityMain final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "city.uicitymain";
  static inline const app::ViewClass<UICityMain> kViewClass{{.RESOURCE_FILENAME = "ui/city/city_main"}};
  static constexpr const char* kNotBuilt = "{1}尚未建造";
  static constexpr const char* kFuncChangeTag = "openfuncEx";
  static constexpr int FuncDef_City = 1;

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UICityMain"; }

  void onUpdate();
  bool IsDotOn(int func);
  void onQuick(int func);
  void onOutCity();

 protected:
  void onCreate(core::Args args) override;

 private:
  void refreshDots();
  float sum_ = 1;  // the first frame refreshes already
};

void registerCityMain();

}  // namespace city
