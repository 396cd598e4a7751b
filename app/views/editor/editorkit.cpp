/*
 * Builds the small widgets the editor views share and the modal layer under their popups. The
 * widget functions return reference-counted nodes that the caller adds to a parent. Modal installs
 * its touch listener on construction, but show() is what builds the view and puts it on the
 * running scene, and close() takes it off again.
 */
#include "app/views/editor/editorkit.hpp"

#include "app/views/editor/viewconfig.hpp"
#include "engine/director.hpp"
#include "engine/event_dispatcher.hpp"
#include "packages/mvc/myapp.hpp"

namespace editor {

core::Ref<engine::text::Label> label(const std::string& text, float size) {
  return engine::text::Label::createWithSystemFont(text, ViewConfig::Font, size);
}

core::Ref<engine::ui::Button> textButton(const std::string& text, std::function<void()> onTap, float size,
                                         engine::Size box, bool left) {
  auto b = engine::ui::Button::create();
  b->setPressedActionEnabled(false);
  b->setTitleFontName(ViewConfig::Font);
  b->setTitleFontSize(size);
  b->setTitleText(text);
  b->setName(text);
  b->ignoreContentAdaptWithSize(false);
  // Measured only now because the title's size depends on the font, size and text set above. A box
  // with just one side given counts as empty too.
  if (box.width <= 0 || box.height <= 0) box = b->getTitleRenderer()->getContentSize();
  b->setContentSize(box);
  if (left) {
    b->setTitleAlignment(engine::text::HAlign::Left);
    engine::text::Label* t = b->getTitleRenderer();
    t->setAnchorPoint({0, 0.5f});
    t->setPosition(0, box.height / 2);
  }
  if (onTap) b->addClickEventListener([fn = std::move(onTap)](engine::ui::Widget*) { fn(); });
  return b;
}

void setButtonText(engine::ui::Button& button, const std::string& text) {
  button.setTitleText(text);
  button.setName(text);
  // A left-aligned title keeps its place: the anchor and position above.
}

// The corners run around the edge: (0, 0) to (10, 5) gives (0,0), (10,0), (10,5), (0,5).
core::Ref<engine::render::DrawNode> rectangle(engine::Vec2 origin, engine::Vec2 destination,
                                              engine::render::Colour4F fill, float border,
                                              engine::render::Colour4F borderColour) {
  auto d = engine::render::DrawNode::create();
  d->drawPolygon({origin, {destination.x, origin.y}, destination, {origin.x, destination.y}}, fill, border,
                 borderColour);
  return d;
}

Modal::Modal() : ViewBase(*app::AppStatic, "", {}) {
  auto touches = engine::TouchListener::create();
  touches->swallow = true;
  touches->onBegan = [](const engine::Touch&) { return true; };
  // Both callbacks are read when the touch ends, so a derived class may set them after this
  // constructor. With no inside set, each touch that ends here counts as outside.
  touches->onEnded = [this](const engine::Touch& t) {
    if (inside && inside(t.location)) return;
    if (onOutside) onOutside();
  };
  engine::Director::instance().eventDispatcher().addListener(touches, this);
}

// Order -1 keeps the colour behind the popup's own children. It is only paint, as the listener
// above claims the touches.
void Modal::setLayer(engine::render::Colour4F colour) {
  const engine::Size s = engine::Director::instance().getVisibleSize();
  addChild(rectangle({0, 0}, {s.width, s.height}, colour), -1);
}

void Modal::show() {
  // Built once a reference holds it: the build drops the reference it
  // takes for itself, which would free a view nothing else holds yet.
  core::Ref<app::ViewBase> self(this);
  create(nullptr);
  app::AppStatic->PopUpView(self);
}

// Does nothing when already off the scene. The parent may hold the last reference, so the view may
// be gone when this returns.
void Modal::close() {
  if (getParent()) removeFromParent();
}

}  // namespace editor
