#include "app/models/guide/registration.hpp"

#include "app/models/guide/guidewarmgr.hpp"

namespace guide {

void registerGuideModels() { registerGuideWarMgr(); }

}  // namespace guide
