#pragma once
// What the nation panel's screens are made of beyond the war map and the
// economy: the alliance models and views (the flag), the cost tooltips, the
// page and list-status views and the nation views. Header-only.

#include "app/models/alliance/registration.hpp"
#include "app/views/alliance/registration.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/base/uihugeliststatus.hpp"
#include "app/views/hint/registration.hpp"
#include "app/views/war/country/registration.hpp"

namespace testsupport {

inline void registerNationScreens() {
  alliance::registerAllianceModels();
  alliance::registerAllianceViews();
  hint::registerHintViews();
  app::registerUIEmptyView();
  app::registerUIHugeListStatus();
  war::country::registerCountryViews();
}

}  // namespace testsupport
