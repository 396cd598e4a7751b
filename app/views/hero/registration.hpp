#pragma once
// The hero screens' views, registered in one call.

namespace heroview {

void registerHeroViews();

}  // namespace heroview
