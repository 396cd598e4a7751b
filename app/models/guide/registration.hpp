#pragma once
// The guide feature's models that this build has: the war tutorial state.

namespace guide {

void registerGuideModels();

}  // namespace guide
