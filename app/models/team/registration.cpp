/*
 * Gathers the team feature's manager registration behind one call.
 */
#include "app/models/team/registration.hpp"

#include "app/models/team/teammgr.hpp"

namespace team {

void registerTeamModels() { registerTeamMgr(); }

}  // namespace team
