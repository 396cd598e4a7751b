#pragma once
// Whether the tutorial ("guide.guidemgr") has opened a function: the one
// question the screens that hide or grey locked functions ask. Closed in a
// build (a tool, a test) without the tutorial manager.

#include "app/controls/common/services/unbuilt.hpp"
#include "core/value.hpp"
#include "packages/mvc/myapp.hpp"

namespace app {

inline bool funcOpen(MyApp& app, int func) {
  core::Ref<core::HostObject> guide = app.optionalManager(unbuilt::kGuide);
  return guide && guide->invoke("IsFuncOpen", core::Value(func)).truthy();
}

}  // namespace app
