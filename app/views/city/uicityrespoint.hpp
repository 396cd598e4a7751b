#pragma once
// A resource carriage point ("city.uicityrespoint"): for one currency the
// held world-map resource points yield, a carriage drives into the city
// once per app start while something waits to be collected, and a collect
// bubble over it gathers everything the city and the field hold.

#include <string>

#include "core/bound.hpp"
#include "packages/mvc/viewbase.hpp"

namespace engine::ui {
class Widget;
}

namespace city {

class UICityResPoint final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "city.uicityrespoint";
  static inline const app::ViewClass<UICityResPoint> kViewClass{{.RESOURCE_FILENAME = "ui/city/city_main_respoint"}};
  static constexpr int kDriveTag = 111;
  static constexpr float kDriveSeconds = 7;
  static constexpr float kFadeSeconds = 0.3f;
  static constexpr float kRecountSeconds = 5;
  static inline const engine::Vec2 kDriveFrom{-1233, -663};

  UICityResPoint(app::MyApp& app, std::string name, core::Args args);
  std::string_view typeName() const override { return "UICityResPoint"; }

  void onUpdate();
  void collect();
  // What the held points of this currency have gathered so far.
  double pending();

  int type() const { return type_; }
  bool ready() const { return overCollect_; }
  bool driving() const;
  engine::Node* carriage() const { return horse_.get(); }
  engine::Node* collectContainer() const { return bubble_.get(); }
  // The bubble's tap area, or null when the layout has none.
  engine::ui::Widget* collectTap() const { return tap_; }

  CORE_BOUND_MEMBERS(UICityResPoint, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  bool storageFull();
  void showBubble();

  int type_ = 0;
  bool overCollect_ = false;
  float seconds_ = 0;
  core::Ref<engine::Node> horse_, bubble_;
  core::Ref<engine::Node> bubbleBg_;
  engine::ui::Widget* tap_ = nullptr;
};

void registerCityResPoint();

}  // namespace city
