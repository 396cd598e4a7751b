#pragma once

namespace player {

// The player manager.
void registerPlayerModels();

}  // namespace player
