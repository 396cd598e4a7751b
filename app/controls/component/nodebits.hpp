#pragma once
// The view kit: bound nodes of a layout, and shows, texts, colours, grey,
// taps and clicks for nodes that may be missing. Each takes null and leaves
// it be; a node of another kind than the call wants (a text, a button, a
// widget) is left as it is too.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/callable.hpp"
#include "engine/node.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"

namespace app {
class RichText;
}

namespace app::nodebits {

// The node bound under name on the view (or the target an array element
// was bound to), or in slot index of an array field; null when absent.
engine::Node* bound(engine::Node& view, std::string_view name);
engine::Node* bound(engine::Node& view, std::string_view name, double index);
engine::ui::Button* boundButton(engine::Node& view, std::string_view name);
engine::ui::Button* boundButton(engine::Node& view, std::string_view name, double index);
engine::ui::Text* boundText(engine::Node& view, std::string_view name);
template <class T>
T* boundAs(engine::Node& view, std::string_view name) {
  return dynamic_cast<T*>(bound(view, name));
}
// The nodes of an array field from slot 1 while present.
std::vector<engine::Node*> boundList(engine::Node& view, std::string_view name);
// The nodes bound as prefix1 .. prefixCount, null where one is missing.
std::vector<engine::Node*> numbered(engine::Node& view, std::string_view prefix, int count);

// The node as a value handed to data: nil for a missing node.
inline core::Value nodeValue(engine::Node* n) { return n ? core::Value(core::Ref<engine::Node>(n)) : core::Value(); }

void show(engine::Node* n, bool on);
// The bound node of that name shown or hidden.
void show(engine::Node& view, std::string_view name, bool on);
// A label's or a rich text's string.
void setText(engine::Node* n, const std::string& text);
// The text's layout string as a format ({1}, {2} ...) filled with args.
void setFormat(engine::Node* n, core::Args args);
void setColour(engine::Node* n, unsigned char r, unsigned char g, unsigned char b);
// The grey look of a node and its children.
void grey(engine::Node* n, bool on);
// A button drawn dim that still takes taps: the view decides what a tap does.
void setGrey(engine::ui::Button* bt, bool grey);

// The rich text made once on the placeholder node (left-middle anchored),
// showing markup; null without a place.
app::RichText* richOn(engine::Node* place, float fontSize = 22);
void setRich(engine::Node* place, const std::string& markup);

// fn on a widget's click, its touch as the layout left it.
void onClick(engine::Node* n, std::function<void()> fn);
// fn on a widget's click, its touch switched on first.
void onTap(engine::Node* n, std::function<void()> fn);
// A bar's tap: the widget takes its touch and swallows it, so a tap never
// reaches what lies beneath, and fn runs when the touch ends on it.
void onTapSwallowed(engine::Node* n, std::function<void()> fn);

}  // namespace app::nodebits
