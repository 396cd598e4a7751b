#pragma once
// The option ring "campaignmap.uiwarcityopt" (layout
// "ui/campaign_battle/nation/holycity_opt"): up to four buttons in a fan
// under a war-map marker, each a city operation of the war-map manager. A
// button's tap runs the operation for the city and tells the host
// (closeFunc); the host closes the ring with doClose. A grey button only
// looks dim and still runs its operation, whose own checks answer.
//
// Creation arguments: the button list (entries {type = an operation record
// of CITY_OPT_TYPE, isGray}), the city id and the optional close function.

#include <functional>
#include <vector>

#include "app/views/campaignmap/ringanimation.hpp"
#include "core/bound.hpp"
#include "core/value.hpp"

namespace campaignmap {

class UIWarCityOpt final : public OptionRing {
 public:
  static constexpr const char* kViewName = "campaignmap.uiwarcityopt";
  static inline const app::ViewClass<UIWarCityOpt> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/holycity_opt"}};
  using OptionRing::OptionRing;
  std::string_view typeName() const override { return "UIWarCityOpt"; }

  core::Value optBtInfo;
  double cityId = 0;

  // optBtInfo, style, btOpt; doClose.
  CORE_BOUND_MEMBERS(UIWarCityOpt, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  std::function<void()> closeFunc_;
};

void registerUIWarCityOpt();

}  // namespace campaignmap
