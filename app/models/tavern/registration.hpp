#pragma once
// The tavern feature's models, registered with the module catalog.

namespace tavern {

void registerTavernModels();

}  // namespace tavern
