#pragma once
// The app layer's program-wide registries, the services hub and the
// singletons back at their start, so each test begins from a fresh app:
// the catalogs, then every static state on the shared reset list
// (app/controls/common/staticresets.hpp), then the director. Header-only:
// tests/support itself links only core.

#include "app/controls/common/eventhandler.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "app/controls/common/servicemodule.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/staticresets.hpp"
#include "app/controls/common/viewstack.hpp"
#include "engine/director.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace testsupport {

inline void resetAppSingletons() {
  app::ModuleCatalog::instance().clear();
  app::ServiceCatalog::instance().clear();
  app::resetServices();
  app::resetStatics();
  engine::Director::instance().reset();
}

}  // namespace testsupport
