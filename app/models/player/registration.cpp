#include "app/models/player/registration.hpp"

#include "app/models/player/playermgr.hpp"

void player::registerPlayerModels() { registerPlayerMgr(); }
