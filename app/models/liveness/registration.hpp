#pragma once

namespace liveness {

// The liveness manager.
void registerLivenessModels();

}  // namespace liveness
