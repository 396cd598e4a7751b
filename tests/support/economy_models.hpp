#pragma once
// The economy's real models, registered as the game registers them: player
// data, currencies, costs, items and drops. A test of a feature that spends,
// rewards or lists items registers these and its own feature's models; one
// that stands in for part of the economy registers its stand-ins after.

#include "app/models/cost/registration.hpp"
#include "app/models/currency/registration.hpp"
#include "app/models/drop/registration.hpp"
#include "app/models/item/registration.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"

namespace testsupport {

inline void registerEconomyModels() {
  playerdata::registerPlayerDataMgr();
  currency::registerCurrencyModels();
  cost::registerCostModels();
  item::registerItemModels();
  drop::registerDropModels();
}

}  // namespace testsupport
