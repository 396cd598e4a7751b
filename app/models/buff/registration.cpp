/*
 * Passes the buff registration on to the buff manager's own function.
 */
#include "app/models/buff/registration.hpp"

#include "app/models/buff/buffmanager.hpp"

namespace buff {

void registerBuffModels() { registerBuffManager(); }

}  // namespace buff
