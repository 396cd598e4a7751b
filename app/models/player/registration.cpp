#include "app/models/player/registration.hpp"

#include "app/models/login/afterlogin.hpp"
#include "app/models/player/playermgr.hpp"
#include "packages/mvc/myapp.hpp"

void player::registerPlayerModels() {
  registerPlayerMgr();
  // The level watch must see every change of the player's record from the
  // login on, before any screen asks for the level table.
  login::addAfterLoginStep([](app::MyApp& app) { (void)app.manager<PlayerMgr>(); });
}
