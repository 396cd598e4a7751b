#pragma once
// The channel feature's models beside the login manager: the social-network
// rewards "sdk.facebookmgr".

namespace channel {

void registerChannelModels();

}  // namespace channel
