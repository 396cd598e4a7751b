#include "app/models/campaignmap/registration.hpp"

#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/holyactivitymgr.hpp"
#include "app/models/campaignmap/officemgr.hpp"
#include "app/models/login/afterlogin.hpp"
#include "packages/mvc/myapp.hpp"

namespace campaignmap {

void registerCampaignMapModels() {
  registerCampaignMapMgr();
  registerOfficeMgr();
  registerHolyActiviryMgr();
  // The standing is pushed whenever the server likes, the first one maybe
  // before any screen asks: the manager hears it from the login on.
  login::addAfterLoginStep([](app::MyApp& app) { (void)app.manager<HolyActiviryMgr>(); });
}

}  // namespace campaignmap
