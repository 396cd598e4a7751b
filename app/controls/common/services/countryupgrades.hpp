#pragma once
// The country's queued level changes, as the tutorial's chain asks for them
// (the war-map manager gives it; the chain's model cannot include it).

#include "core/host.hpp"

namespace app {

class CountryUpgrades {
 public:
  static constexpr const char* kServiceName = "country upgrades";
  virtual ~CountryUpgrades() = default;

  // The level-change view of the oldest queued change, on the running
  // scene, or null.
  virtual core::Ref<core::HostObject> popWarCountryUpgrade() = 0;
};

}  // namespace app
