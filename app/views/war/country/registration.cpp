/*
 * Gathers the registration of the nation panel, its tab pages and their popups into one call.
 */
#include "app/views/war/country/registration.hpp"

#include "app/views/war/country/uicountry.hpp"
#include "app/views/war/country/uicountrycar.hpp"
#include "app/views/war/country/uicountrycommunicate.hpp"
#include "app/views/war/country/uicountrymine.hpp"
#include "app/views/war/country/uicountryoffice.hpp"
#include "app/views/war/country/uicountryofficeappoint.hpp"
#include "app/views/war/country/uicountryofficeorder.hpp"
#include "app/views/war/country/uicountryrank.hpp"
#include "app/views/war/country/uicountryshop.hpp"
#include "app/views/war/country/uicountrywarshop.hpp"
#include "app/views/war/country/uicountrywarshopspecialty.hpp"
#include "app/views/war/country/uicountrywork.hpp"
#include "app/views/war/country/uiwarcountryinfo.hpp"
#include "app/views/war/country/uiwarcountrypopups.hpp"
#include "app/views/war/country/uiwarcountryreward.hpp"
#include "app/views/war/country/uiwarcountryupgrade.hpp"

// Has to run before the panel is opened or its dot is asked for. Besides the view,
// registerUICountry and registerUICountryCar give the tab kit a dot test and the tables it depends
// on; UICountry::pageDot answers false for a page whose class was never set. A new page needs its
// own call here.
void war::country::registerCountryViews() {
  registerUICountry();
  registerUICountryMine();
  registerUICountryCommunicate();
  registerUICountryCar();
  registerUICountryOffice();
  registerUICountryOfficeAppoint();
  registerUICountryOfficeOrder();
  registerUICountryWork();
  registerUICountryRank();
  registerUICountryShop();
  registerUICountryWarshop();
  registerUICountryWarshopSpecialty();
  registerUIWarCountryUpgrade();
  registerUIWarCountryInfo();
  registerUIWarCountryReward();
  registerUIWarCountryPopups();
}
