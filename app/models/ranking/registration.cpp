/*
 * Passes the ranking models' registration on to the ranking manager's.
 */
#include "app/models/ranking/registration.hpp"

#include "app/models/ranking/rankmanager.hpp"

void ranking::registerRankingModels() { registerRankManager(); }
