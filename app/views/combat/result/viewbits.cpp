#include "app/views/combat/result/viewbits.hpp"

#include <functional>

#include "app/controls/component/viewutil_binding.hpp"
#include "engine/ui/widget.hpp"

namespace combatresult::viewbits {

engine::Node* at(engine::Node& view, std::string_view name) { return app::ViewUtil::BoundNode(view, name); }
engine::Node* at(engine::Node& view, std::string_view name, double index) {
  return app::ViewUtil::BoundNode(view, name, index);
}
void green(engine::Node* n, bool on) {
  if (on) {
    setColour(n, 0x28, 0xEE, 0x28);
  } else {
    setColour(n, 0xFF, 0x00, 0x00);
  }
}
void onClick(engine::Node* n, std::function<void()> fn) {
  if (auto* w = dynamic_cast<engine::ui::Widget*>(n))
    w->addClickEventListener([fn = std::move(fn)](engine::ui::Widget*) { fn(); });
}

}  // namespace combatresult::viewbits
