/*
 * Ties the player view classes to their names, so that code elsewhere can create a view from its
 * name alone, as the information window does for its tabs.
 */
#include "app/views/player/registration.hpp"

#include "app/views/player/uiotherplayerprofile.hpp"
#include "app/views/player/uiplayerinfo.hpp"
#include "app/views/player/uiplayerprofile.hpp"
#include "app/views/player/uiplayersetting.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace player {

void registerPlayerViews() {
  app::registerView<UIPlayerInfo>(UIPlayerInfo::kViewName);
  app::registerView<UIPlayerProfile>(UIPlayerProfile::kViewName);
  app::registerView<UIPlayerSetting>(UIPlayerSetting::kViewName);
  app::registerView<UIOtherPlayerProfile>(UIOtherPlayerProfile::kViewName);
}

}  // namespace player
