#include "app/views/hero/heroviewutil.hpp"

#include "app/controls/common/services/unbuilt.hpp"
#include "app/models/hero/heromanager.hpp"

namespace heroview {

bool funcOpen(app::MyApp& app, int func) {
  core::Ref<core::HostObject> guide = app.optionalManager(app::unbuilt::kGuide);
  return guide && guide->invoke("IsFuncOpen", func).truthy();
}

}  // namespace heroview
