#pragma once
// The currency feature's models, registered in one call: the currency
// manager "currency.currencymanager".

namespace currency {

// Makes getManager find every manager of the feature. Call once at start-up
// (and in each test that builds a fresh app).
void registerCurrencyModels();

}  // namespace currency
