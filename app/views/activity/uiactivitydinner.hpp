#pragma once
// The dinner page ("activity.uiactivitydinner", layout
// "ui/activity/activity_dinner"): the timed action-point drop of the open
// window and the day's food takes, each taken by a request; the server
// grants and pushes the records, a refusal's text floats.

#include <optional>

#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace activity {

class UIActivityDinner final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "activity.uiactivitydinner";
  static inline const app::ViewClass<UIActivityDinner> kViewClass{{.RESOURCE_FILENAME = "ui/activity/activity_dinner"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIActivityDinner"; }

  void onUpdateText();
  void takeActionPoints();
  void takeFood();

  // The food of one take at the player's level; 0 without a level or a
  // food function.
  double foodAmount() const;
  std::optional<double> rememberedPoints() const { return points_; }

 protected:
  void onCreate(core::Args) override;

 private:
  std::optional<double> points_;
  double takesToday_ = 0;
};

void registerUIActivityDinner();

}  // namespace activity
