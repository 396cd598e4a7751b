#include "app/models/guide/registration.hpp"

#include "app/models/guide/guidemgr.hpp"
#include "app/models/guide/guidewarmgr.hpp"

namespace guide {

void registerGuideModels() {
  registerGuideMgr();
  registerGuideWarMgr();
}

}  // namespace guide
