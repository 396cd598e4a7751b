#pragma once
// The pieces every editor view is built from: labels and text buttons in the
// system font, a modal layer that takes every touch, and the editor's
// popups' base (a view with no module name, shown on the running scene).

#include <functional>
#include <string>

#include "engine/render/draw_node.hpp"
#include "engine/text/label.hpp"
#include "engine/ui/button.hpp"
#include "packages/mvc/viewbase.hpp"

namespace editor {

core::Ref<engine::text::Label> label(const std::string& text, float size = 20);
// A button that is only its title, named by its text (so --press finds it);
// box gives the touch area (the title's size when empty), with the title
// left-aligned in it when left is set.
core::Ref<engine::ui::Button> textButton(const std::string& text, std::function<void()> onTap, float size = 20,
                                         engine::Size box = {}, bool left = false);
void setButtonText(engine::ui::Button& button, const std::string& text);

// A filled rectangle from origin to destination (colour components 0..1),
// optionally outlined.
core::Ref<engine::render::DrawNode> rectangle(engine::Vec2 origin, engine::Vec2 destination,
                                              engine::render::Colour4F fill, float border = 0,
                                              engine::render::Colour4F borderColour = {});

// A modal view: added to the running scene at the popups' z-order over a
// full-screen layer that claims every touch. A touch that no control above
// the layer takes calls onOutside at its end; inside(p) tells which touch
// points belong to the popup itself (not outside).
class Modal : public app::ViewBase {
 public:
  Modal();
  std::string_view typeName() const override { return "EditorModal"; }
  // Shown through the app object (PopUpView: running scene, z-order 9999).
  void show();
  void close();

 protected:
  void setLayer(engine::render::Colour4F colour);
  std::function<void()> onOutside;
  std::function<bool(engine::Vec2)> inside;
};

}  // namespace editor
