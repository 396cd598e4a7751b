#pragma once
// The smithy's models, registered in one call: the forge manager
// "item.forgemanager".

namespace forge {

void registerForgeModels();

}  // namespace forge
