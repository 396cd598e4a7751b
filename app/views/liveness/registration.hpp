#pragma once

namespace liveness {

// The liveness pages.
void registerLivenessViews();

}  // namespace liveness
