/*
 * Forwards the feature's model registration to the reward manager's own function.
 */
#include "app/models/channel/registration.hpp"

#include "app/models/channel/facebookmgr.hpp"

namespace channel {

void registerChannelModels() { registerFacebookManager(); }

}  // namespace channel
