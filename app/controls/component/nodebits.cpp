/*
 * Looks up the nodes a layout bound to a view and changes them with little ceremony. Lookups go
 * through ViewUtil::BoundNode and a dynamic_cast, so a missing node and one of the wrong kind both
 * come out as null. The setters and click helpers test for null or cast again themselves, which
 * lets a caller pass a lookup's result straight on.
 */
#include "app/controls/component/nodebits.hpp"

#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget.hpp"

namespace app::nodebits {

engine::Node* bound(engine::Node& view, std::string_view name) { return ViewUtil::BoundNode(view, name); }
engine::Node* bound(engine::Node& view, std::string_view name, double index) {
  return ViewUtil::BoundNode(view, name, index);
}
engine::ui::Button* boundButton(engine::Node& view, std::string_view name) {
  return dynamic_cast<engine::ui::Button*>(bound(view, name));
}
engine::ui::Button* boundButton(engine::Node& view, std::string_view name, double index) {
  return dynamic_cast<engine::ui::Button*>(bound(view, name, index));
}
engine::ui::Text* boundText(engine::Node& view, std::string_view name) {
  return dynamic_cast<engine::ui::Text*>(bound(view, name));
}

std::vector<engine::Node*> boundList(engine::Node& view, std::string_view name) {
  std::vector<engine::Node*> out;
  // Slots count from 1 and the first gap ends the list: with slots 1, 2 and 4 filled, two nodes
  // come back.
  for (double i = 1;; ++i) {
    engine::Node* n = bound(view, name, i);
    if (!n) return out;
    out.push_back(n);
  }
}

std::vector<engine::Node*> numbered(engine::Node& view, std::string_view prefix, int count) {
  std::vector<engine::Node*> out;
  // Gaps stay in as null, so the node numbered i is at index i - 1 and the result has count
  // entries. Prefix "star" with count 3 asks for star1, star2 and star3.
  for (int i = 1; i <= count; ++i) out.push_back(bound(view, std::string(prefix) + std::to_string(i)));
  return out;
}

void show(engine::Node* n, bool on) {
  if (n) n->setVisible(on);
}
void show(engine::Node& view, std::string_view name, bool on) { show(bound(view, name), on); }
void setText(engine::Node* n, const std::string& text) {
  if (auto* t = dynamic_cast<engine::ui::Text*>(n))
    t->setString(text);
  else if (auto* r = dynamic_cast<RichText*>(n))
    r->setString(text);
}
void setFormat(engine::Node* n, core::Args args) {
  // Only a plain text is filled; a RichText, which setText does accept, is left alone here.
  if (dynamic_cast<engine::ui::Text*>(n)) ViewUtil::SetLocalString(n, args);
}
void setColour(engine::Node* n, unsigned char r, unsigned char g, unsigned char b) {
  if (auto* t = dynamic_cast<engine::ui::Text*>(n)) t->setTextColor({r, g, b, 255});
}
void grey(engine::Node* n, bool on) {
  if (n) ColorUtil::GrayNode(*n, on);
}
void setGrey(engine::ui::Button* bt, bool grey) {
  if (bt) bt->setBright(!grey);
}

RichText* richOn(engine::Node* place, float fontSize) {
  constexpr int kRichTag = 0x7e01;
  if (!place) return nullptr;
  // The tag finds the text made by an earlier call, so repeated calls do not stack labels.
  // fontSize therefore counts only on the call that creates it.
  if (auto* r = dynamic_cast<RichText*>(place->getChildByTag(kRichTag))) return r;
  core::Ref<RichText> r = RichText::create("", 0, engine::Color3B{255, 255, 255}, {}, {}, fontSize);
  r->setAnchorPoint({0, 0.5f});
  r->setTag(kRichTag);
  place->addChild(r);
  // The raw pointer stays good after the local reference goes, because the parent now holds the
  // child.
  return r.get();
}
void setRich(engine::Node* place, const std::string& markup) {
  if (RichText* r = richOn(place)) r->setString(markup);
}

void onClick(engine::Node* n, std::function<void()> fn) {
  if (auto* w = dynamic_cast<engine::ui::Widget*>(n))
    w->addClickEventListener([fn = std::move(fn)](engine::ui::Widget*) { fn(); });
}
void onTap(engine::Node* n, std::function<void()> fn) {
  if (auto* w = dynamic_cast<engine::ui::Widget*>(n)) w->setTouchEnabled(true);
  onClick(n, std::move(fn));
}
void onTapSwallowed(engine::Node* n, std::function<void()> fn) {
  auto* w = dynamic_cast<engine::ui::Widget*>(n);
  if (!w) return;
  w->setTouchEnabled(true);
  w->setSwallowTouches(true);
  w->addTouchEventListener([fn = std::move(fn)](engine::ui::Widget*, engine::ui::TouchEventType type) {
    // The listener hears the other touch phases too; without this test fn would also run on the
    // press and on moves.
    if (type == engine::ui::TouchEventType::Ended) fn();
  });
}

}  // namespace app::nodebits
