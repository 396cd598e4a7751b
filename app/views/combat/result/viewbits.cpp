#include "app/views/combat/result/viewbits.hpp"

#include <functional>

#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget.hpp"

namespace combatresult::viewbits {

engine::Node* at(engine::Node& view, std::string_view name) { return app::ViewUtil::BoundNode(view, name); }
engine::Node* at(engine::Node& view, std::string_view name, double index) {
  return app::ViewUtil::BoundNode(view, name, index);
}
void show(engine::Node* n, bool on) {
  if (n) n->setVisible(on);
}
void setText(engine::Node* n, const std::string& text) {
  if (auto* t = dynamic_cast<engine::ui::Text*>(n)) t->setString(text);
}
void setColour(engine::Node* n, unsigned char r, unsigned char g, unsigned char b) {
  if (auto* t = dynamic_cast<engine::ui::Text*>(n)) t->setTextColor({r, g, b, 255});
}
void green(engine::Node* n, bool on) {
  if (on) {
    setColour(n, 0x28, 0xEE, 0x28);
  } else {
    setColour(n, 0xFF, 0x00, 0x00);
  }
}
void grey(engine::Node* n, bool on) {
  if (n) app::ColorUtil::GrayNode(*n, on);
}
void onClick(engine::Node* n, std::function<void()> fn) {
  if (auto* w = dynamic_cast<engine::ui::Widget*>(n))
    w->addClickEventListener([fn = std::move(fn)](engine::ui::Widget*) { fn(); });
}

}  // namespace combatresult::viewbits
