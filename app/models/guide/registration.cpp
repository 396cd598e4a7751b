/*
 * Registers both guide managers, then installs the tutorial service, which looks up GuideMgr
 * whenever it is called.
 */
#include "app/models/guide/registration.hpp"

#include "app/models/guide/guidemgr.hpp"
#include "app/models/guide/guidewarmgr.hpp"
#include "app/models/guide/tutorialservice.hpp"

namespace guide {

void registerGuideModels() {
  registerGuideMgr();
  registerGuideWarMgr();
  installTutorialService();
}

}  // namespace guide
