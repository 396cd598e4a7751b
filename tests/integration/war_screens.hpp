#pragma once
// The models and views the war screens' loopback tests run on: the war map
// and its tutorial over the city, combat and economy models, the heroes,
// the war and season views with the flag they draw.

#include "app/models/campaignmap/registration.hpp"
#include "app/models/city/registration.hpp"
#include "app/models/combat/control/registration.hpp"
#include "app/models/guide/registration.hpp"
#include "app/models/hero/registration.hpp"
#include "app/views/alliance/uiflag.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/war/registration.hpp"
#include "app/views/war/season/registration.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "tests/support/economy_models.hpp"

namespace loopback {

inline void registerWarScreens() {
  testsupport::registerEconomyModels();
  city::registerCityModels();
  combat::registerCombatControlModels();
  guide::registerGuideModels();
  campaignmap::registerCampaignMapModels();
  hero::registerHeroModels();
  app::registerUIEmptyView();
  war::registerWarViews();
  warseason::registerSeasonViews();
  app::registerView<alliance::UIFlag>(alliance::UIFlag::kViewName);
}

}  // namespace loopback
