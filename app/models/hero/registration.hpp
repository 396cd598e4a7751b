#pragma once
// The hero feature's models, registered with the module catalog.

namespace hero {

void registerHeroModels();

}  // namespace hero
