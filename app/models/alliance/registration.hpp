#pragma once

namespace alliance {

// The alliance model.
void registerAllianceModels();

}  // namespace alliance
