#pragma once
// Everything the soldier academy's views register.

namespace barrack {

void registerBarrackViews();

}  // namespace barrack
