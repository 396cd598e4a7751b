#pragma once
// The older queue panel ("city.uicitywork", layout "ui/city/city_work"):
// the build and training queues with their nodes inside each row holder,
// only the selected tab drawn, the permanent queues alone counted and no
// country help. Arguments: parent, the tab (2: training). Nothing opens it.

#include <optional>
#include <vector>

#include "core/object.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace city {

class UICityWork final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "city.uicitywork";
  static inline const app::ViewClass<UICityWork> kViewClass{{.RESOURCE_FILENAME = "ui/city/city_work"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UICityWork"; }

  void onUpdate();
  void selectTab(int tab);
  void onOpt(int kind, int index);
  void onEmpty(int kind, int index);
  void close();

  int tab() const { return tab_; }
  bool trainingTabShown();
  // The price a row shows, none when hidden.
  std::optional<double> shownPrice(int kind, int index);

 protected:
  void onCreate(core::Args args) override;

 private:
  void drawBuild(engine::Node& row, int index);
  void drawTrain(engine::Node& row, int index);
  core::Ref<core::HostObject> at(int kind, int index) const;

  engine::Node* parent_ = nullptr;
  int tab_ = 1;
  std::vector<core::Ref<core::HostObject>> homeWorkAry, soldierWorkAry;
  std::vector<std::optional<double>> buildPrices_, trainPrices_;
  bool closed_ = false;
};

void registerCityWork();

}  // namespace city
