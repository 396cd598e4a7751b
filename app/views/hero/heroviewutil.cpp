#include "app/views/hero/heroviewutil.hpp"

#include "app/controls/common/services/unbuilt.hpp"
#include "app/models/hero/heromanager.hpp"
#include "engine/ui/widget.hpp"

namespace heroview {

bool funcOpen(app::MyApp& app, int func) {
  core::Ref<core::HostObject> guide = app.optionalManager(app::unbuilt::kGuide);
  return guide && guide->invoke("IsFuncOpen", func).truthy();
}

void onTap(engine::Node* node, std::function<void()> fn) {
  if (auto* w = dynamic_cast<engine::ui::Widget*>(node)) {
    w->setTouchEnabled(true);
    w->addClickEventListener([fn = std::move(fn)](engine::ui::Widget*) { fn(); });
  }
}

}  // namespace heroview
