// The channel side: the SDK bridge, the login progress notices and the
// role-event reports. This build has no channel SDK, so every channel step
// does nothing.

#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/login/loginmanager.hpp"

namespace login {

bool LoginManager::IsUsePlatform() {
  if (!usePlatform) usePlatform = false;
  return *usePlatform;
}

void LoginManager::DoPlatformOpt(int, const core::Ref<core::Table>&) {}

void LoginManager::gatherGameData(int) {
  // The reports go through the channel SDK; this build has none.
}

void LoginManager::GatherGameData(int smTp, core::Args) { gatherGameData(smTp); }

void LoginManager::RaisePlatformInfo() { app::ViewUtil::DispatchPlayerDataChange("platformInfo"); }

void LoginManager::RaiseLoginDesc(const std::string& text) {
  app::ViewUtil::DispatchPlayerDataChange("loginDesc", core::Value(text));
}

}  // namespace login
