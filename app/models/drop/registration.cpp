/*
 * Hands the feature's single registration call on to the drop manager's own registration.
 */
#include "app/models/drop/registration.hpp"

#include "app/models/drop/dropmanager.hpp"

namespace drop {

void registerDropModels() { registerDropManager(); }

}  // namespace drop
