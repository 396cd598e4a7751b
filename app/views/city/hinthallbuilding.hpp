#pragma once
// The building hint ("city.hinthallbuilding", layout "ui/city/hint_building"):
// a tooltip with what a building's next (or top) level brings and why it
// cannot rise now, or a Go button that takes the player to the building.
// Arguments: the building record, the action that closes the view the hint
// came from. The content is worked out once, at creation.

#include <functional>

#include "app/views/base/hint/hintbase.hpp"
#include "core/value.hpp"

namespace city {

class HintHallBuilding final : public app::HintBase {
 public:
  static constexpr const char* kViewName = "city.hinthallbuilding";
  static inline const app::ViewClass<HintHallBuilding> kViewClass{{.RESOURCE_FILENAME = "ui/city/hint_building"}};
  static constexpr const char* kNeedBuilding = "需要{1}{2}级";
  static constexpr const char* kNeedLord = "需要领主达到{1}级";

  using HintBase::HintBase;
  std::string_view typeName() const override { return "HintHallBuilding"; }

  void onGo();

 protected:
  void onHintCreate(core::Args args) override;

 private:
  double id_ = 0;
  core::Value closeParent_;
};

void registerHintHallBuilding();

}  // namespace city
