#include "app/controls/common/scripthosts.hpp"

#include "core/script/script.hpp"

namespace app {
namespace {

// Bound by the app (AppStatic at creation) or left nil until something binds
// them; the settings tables are assigned by the review-build overrides.
constexpr const char* kHostNames[] = {
    "AppStatic",
    "LogicGlobalDef",
    "QelNetMsg",
    "display",
    "PLATFORM_LOGINURL",
    "PLATFORM_LOGINPARAM",
    "PLATFORM_PAYURL",
    "PLATFORM_PAYURLPARAM",
    "PLATFORM_PAYCANCELURL",
    "PLATFORM_PAYCANCELURLPARAM",
    "PLATFORM_PAYCOMMITURL",
    "PLATFORM_CHECKGAMEDATA",
    "PLATFORM_GAMEDATA",
};

// The modules require() may give.
constexpr const char* kModulePaths[] = {
    "app.views.worldmap.ui.uimain",
    "app.views.liveness.uilivenessbonus",
    "app.models.combat.combatenum",
    "app.models.guide.guidefilters",
};

}  // namespace

void registerScriptHosts() {
  for (const char* name : kHostNames) script::registerHostName(name);
  for (const char* path : kModulePaths) script::registerModulePath(path);
}

}  // namespace app
