#include "app/views/war/country/registration.hpp"

#include "app/views/war/country/uicountry.hpp"
#include "app/views/war/country/uicountrycar.hpp"
#include "app/views/war/country/uicountrycommunicate.hpp"
#include "app/views/war/country/uicountrymine.hpp"

void war::country::registerCountryViews() {
  registerUICountry();
  registerUICountryMine();
  registerUICountryCommunicate();
  registerUICountryCar();
}
