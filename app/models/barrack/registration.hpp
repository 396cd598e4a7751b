#pragma once
// Everything the soldier academy's models register.

namespace barrack {

void registerBarrackModels();

}  // namespace barrack
