/*
 * Passes the feature's single start-up call on to the currency manager's own registration.
 */
#include "app/models/currency/registration.hpp"

#include "app/models/currency/currencymanager.hpp"

namespace currency {

void registerCurrencyModels() { registerCurrencyManager(); }

}  // namespace currency
