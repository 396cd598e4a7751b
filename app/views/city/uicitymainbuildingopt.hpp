#pragma once
// The option ring of one city building ("city.uicitymainbuildingopt",
// layout "ui/city/city_main_buildingopt"): in its open state the building's
// name and level, the running upgrade's count-down and up to three buttons
// on an arc (Info, Function, Speed-up); closed, all of it hidden.
// Arguments: the building record, the map layer, the UI layer (their
// horizontal scales place the ring). No screen selects a building today.

#include <optional>
#include <vector>

#include "core/value.hpp"
#include "engine/geometry.hpp"
#include "packages/mvc/viewbase.hpp"

namespace city {

class UICityMainBuildingOpt final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "city.uicitymainbuildingopt";
  static inline const app::ViewClass<UICityMainBuildingOpt> kViewClass{
      {.RESOURCE_FILENAME = "ui/city/city_main_buildingopt"}};
  static constexpr const char* kAttention = "skeleton/ui/citybuildbtn";

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UICityMainBuildingOpt"; }

  void onUpdate(int style);
  void refresh();
  void onSpeedUp();
  void onInfo();
  void onFunc();

  int style() const { return style_; }
  int level() const { return level_; }
  // The buttons of the last opening, in opening order.
  const std::vector<engine::Node*>& openButtons() const { return open_; }
  std::optional<double> barEndTime() const { return barEnd_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  void playStyleAnimation();
  std::vector<std::pair<engine::Node*, engine::Vec2>> buttonSet();

  core::Value tmpl_;
  engine::Node* map_ = nullptr;
  engine::Node* ui_ = nullptr;
  int style_ = 0;
  int level_ = 0;
  core::Ref<core::HostObject> record_;
  std::optional<double> barEnd_;
  std::vector<engine::Node*> open_;
  float sum_ = 0;
  bool timer_ = false;
};

void registerCityMainBuildingOpt();

}  // namespace city
