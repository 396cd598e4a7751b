/*
 * Drives a widget's scale, colour and overlay from its touch events. ButtonPressAction::create
 * hooks one object onto the widget; onTouch then turns events into isHighLight and starts holdDown
 * or springBack when that flag and m_action disagree. The resting scale read by resetZoomScale is
 * the one that release and cleanup go back to. registerBtPressAction offers the object to data and
 * installs it for bound buttons.
 */
#include "app/controls/component/btpressaction.hpp"

#include "app/controls/common/servicemodule.hpp"
#include "app/controls/component/bindstate.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/musicutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "core/callable.hpp"
#include "core/host_convert.hpp"
#include "engine/action.hpp"
#include "engine/ui/button.hpp"

namespace app {
namespace {

using engine::ActionRef;
using engine::ui::TouchEventType;

ActionRef scaleTo(float d, float sx, float sy) { return engine::ScaleTo::create(d, sx, sy); }
ActionRef tintTo(float d, engine::Color3B c) { return engine::TintTo::create(d, c); }
ActionRef delay(float d) { return engine::DelayTime::create(d); }

// Built once, on first use. Names it does not hold fall through to HostObject in member and call.
const core::MemberTable<ButtonPressAction>& members() {
  static const auto table = [] {
    core::MemberTable<ButtonPressAction> t;
    t.field("isHighLight", &ButtonPressAction::isHighLight)
        .field("m_zoomScale", &ButtonPressAction::m_zoomScale)
        .method("resetZoomScale", [](ButtonPressAction& b, core::Args a) {
          b.resetZoomScale(core::argAs<std::optional<double>>(a, 0, "resetZoomScale").value_or(0));
          return core::Value();
        });
    return t;
  }();
  return table;
}

}  // namespace

// The handlers capture self, so the widget keeps the object alive even if the caller drops the
// result; m_bt is a plain pointer back, which avoids an ownership cycle. m_bt must be set before
// resetZoomScale, which otherwise returns before reading the scale.
core::Ref<ButtonPressAction> ButtonPressAction::create(engine::ui::Widget& widget, double zoomScale) {
  auto self = core::make<ButtonPressAction>();
  self->m_bt = &widget;
  self->resetZoomScale(zoomScale);
  if (auto* button = dynamic_cast<engine::ui::Button*>(&widget)) button->setPressedActionEnabled(false);
  widget.addHandler(engine::Node::Event::Cleanup, [self] { self->onCleanup(); });
  // Data may keep the object longer than the widget lives.
  ViewUtil::whenNodeDestroyed(widget, [self] { self->m_bt = nullptr; });
  widget.setSwallowTouches(false);
  widget.addTouchEventListener([self](engine::ui::Widget*, TouchEventType type) { self->onTouch(type); });
  return self;
}

// Call it while the widget is at rest, since whatever scale it has now becomes the resting one. At
// scale 2 a zoomScale of 0.1 gives a held scale of 2.2. Once the widget is gone, only m_zoomScale
// is updated.
void ButtonPressAction::resetZoomScale(double zoomScale) {
  m_zoomScale = zoomScale;
  if (!m_bt) return;
  m_bt->stopAllActions();
  m_action = nullptr;
  m_zoomFromX = m_bt->getScaleX();
  m_zoomFromY = m_bt->getScaleY();
  const auto grow = static_cast<float>(1 + zoomScale);
  m_zoomToX = m_zoomFromX * grow;
  m_zoomToY = m_zoomFromY * grow;
}

void ButtonPressAction::onTouch(TouchEventType type) {
  if (!m_bt) return;
  switch (type) {
    case TouchEventType::Began: isHighLight = true; break;
    case TouchEventType::Moved: break;
    case TouchEventType::Ended:
      isHighLight = false;
      MusicUtil::PlayEffect(kClickSound);
      break;
    case TouchEventType::Canceled: isHighLight = false; break;
  }
  // Checked after every event, moves included. A running hold is not restarted, because m_action
  // is set; one dropped by resetZoomScale during a touch starts again with the next move.
  if (isHighLight && !m_action)
    holdDown();
  else if (!isHighLight && m_action)
    springBack();
}

void ButtonPressAction::holdDown() {
  engine::ui::Widget* bt = m_bt;
  bt->setScale(m_zoomFromX, m_zoomFromY);
  bt->setColor(kPressedColor);
  ColorUtil::SetNodeOverlay(*bt, true);
  // The overlay stays on while the touch lasts; only the tint goes back.
  auto seq = engine::Sequence::create(
      {scaleTo(kPressTime, m_zoomToX, m_zoomToY), engine::CallFunc::create([bt] { bt->setColor(kNeutralColor); })});
  // Stays set after the 0.05 s sequence has ended: a non-null m_action tells onTouch that there is
  // a hold to spring back from.
  m_action = core::Ref<engine::Action>(bt->runAction(seq));
}

// Runs for ten frames: one to flash and grow to 13/12, one of waiting, one to tint, two of waiting
// and five to settle. m_action is cleared at the start, so a new touch can begin a hold before the
// spring has ended.
void ButtonPressAction::springBack() {
  engine::ui::Widget* bt = m_bt;
  bt->stopAllActions();
  m_action = nullptr;
  auto settle = engine::EaseAction::create(
      engine::Spawn::create({tintTo(5 * kFrame, kFinalColor), scaleTo(5 * kFrame, m_zoomFromX, m_zoomFromY)}),
      engine::Ease::CubicOut);
  // Comes last in the sequence, so the overlay covers the whole spring. The settling tint ends on
  // kFinalColor, so the neutral colour has to be put back here.
  auto done = engine::CallFunc::create([bt] {
    ColorUtil::SetNodeOverlay(*bt, false);
    bt->setColor(kNeutralColor);
  });
  bt->runAction(engine::Sequence::create(
      {engine::Spawn::create(
           {tintTo(kFrame, kFlashColor), scaleTo(kFrame, m_zoomFromX * kSpringScale, m_zoomFromY * kSpringScale)}),
       delay(kFrame), tintTo(kFrame, kPressedColor), delay(2 * kFrame), settle, done}));
}

// Stopping the actions also drops the callback that ends a spring, so the scale, overlay and
// colour are reset by hand. m_bt stays set: a cleanup is not yet the widget's end.
void ButtonPressAction::onCleanup() {
  if (!m_bt) return;
  m_bt->stopAllActions();
  m_action = nullptr;
  m_bt->setScale(m_zoomFromX, m_zoomFromY);
  ColorUtil::SetNodeOverlay(*m_bt, false);
  m_bt->setColor(kNeutralColor);
}

core::Value ButtonPressAction::member(std::string_view name) {
  return members().getOr(*this, name, [&] { return HostObject::member(name); });
}

core::Value ButtonPressAction::call(std::string_view method, core::Args args) {
  return members().callOr(*this, method, args, [&] { return HostObject::call(method, args); });
}

void registerBtPressAction() {
  ServiceCatalog::instance().provide("component", "btPressAction", [] {
    // One module is made on the first request and shared by later ones.
    static core::Ref<ServiceModule> m = [] {
      auto mod = ServiceModule::create("ButtonPressAction");
      mod->method("create", core::function([](core::Args a) {
                    auto& widget = core::argAs<engine::ui::Widget>(a, 0, "create");
                    // A zoom left out counts as 0, which keeps the size while held.
                    const double zoom = core::argAs<std::optional<double>>(a, 1, "create").value_or(0);
                    return core::Value(core::Ref<core::HostObject>(ButtonPressAction::create(widget, zoom)));
                  }));
      return mod;
    }();
    return core::Value(m);
  });
  ViewUtil::SetButtonPressSetup([](engine::ui::Button& b) { ButtonPressAction::create(b); });
}

}  // namespace app
