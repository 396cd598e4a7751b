#include "app/views/war/ranktiers.hpp"

#include "core/log.hpp"

namespace war {

namespace {
const core::LogDomain kLog("warbattle");
}

// The war-map manager does not serve its rank tables in this build: the
// dialogs take the "no tier table" case (no tier merged, no row rewards)
// and say so in the log.
citybattle::Tiers cityBattleTiers(app::MyApp&, double cityLevel) {
  kLog.info("no city battle tiers for level %.0f: the war-map manager serves no rank tables", cityLevel);
  return {};
}

citybattle::Tiers totalDevoteTiers(app::MyApp&) {
  kLog.info("no total contribution tiers: the war-map manager serves no rank tables");
  return {};
}

}  // namespace war
