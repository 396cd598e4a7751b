#include "app/controls/component/nodebits.hpp"

#include "app/controls/component/colorutil.hpp"
#include "engine/ui/text.hpp"

namespace app::nodebits {

void show(engine::Node* n, bool on) {
  if (n) n->setVisible(on);
}
void setText(engine::Node* n, const std::string& text) {
  if (auto* t = dynamic_cast<engine::ui::Text*>(n)) t->setString(text);
}
void setColour(engine::Node* n, unsigned char r, unsigned char g, unsigned char b) {
  if (auto* t = dynamic_cast<engine::ui::Text*>(n)) t->setTextColor({r, g, b, 255});
}
void grey(engine::Node* n, bool on) {
  if (n) ColorUtil::GrayNode(*n, on);
}

}  // namespace app::nodebits
