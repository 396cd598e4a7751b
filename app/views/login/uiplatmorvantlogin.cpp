/*
 * Shows two login buttons over the running scene and reports the one pressed. onCreate wires both
 * buttons to choose and the outside tap to touchedOutside, then opens the popup. choose accepts a
 * single press, closes the popup and calls the callback with the style; an outside tap shows a
 * toast and leaves the popup open.
 */
#include "app/views/login/uiplatmorvantlogin.hpp"

#include <functional>

#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/views/base/secondaryview.hpp"
#include "core/error.hpp"
#include "engine/director.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace login {

void UIPlatMorvantLogin::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value& cb = core::arg(args, 1);
  if (cb.isCallable()) callback_ = cb.callableRef();
  const struct {
    const char* name;
    int style;
  } buttons[] = {{"btHv", 1}, {"btRj", 2}};
  for (const auto& b : buttons)
    if (auto* w = dynamic_cast<engine::ui::Widget*>(app::ViewUtil::BoundNode(*this, b.name))) {
      // Copied for the lambda, which runs long after the buttons array has gone.
      const int style = b.style;
      w->addClickEventListener([this, style](engine::ui::Widget*) { choose(style); });
    }
  engine::Node* scene = engine::Director::instance().getRunningScene();
  if (!scene) core::raise("UIPlatMorvantLogin: no running scene");
  app::SecondaryView::OpenSecondaryView(
      scene, core::Ref<engine::Node>(this), app::SecondaryView::kDefaultOpacity, app::SecondaryView::kDefaultZOrder,
      app::ViewUtil::SafeAckFunc(this, std::function<void()>([this] { touchedOutside(); }), true));
}

void UIPlatMorvantLogin::choose(int style) {
  // The first press wins; another press on either button ends here.
  if (chosen_) return;
  chosen_ = true;
  // This local reference keeps the callback alive should closing release the view; after the close
  // no member is touched.
  core::Ref<core::Callable> cb = callback_;
  app::SecondaryView::CloseSecondaryView(getParent(), this);
  if (cb) {
    const core::Value arg(style);
    cb->call(std::span<const core::Value>(&arg, 1));
  }
}

void UIPlatMorvantLogin::touchedOutside() {
  if (app::hasService<app::Toasts>()) app::toasts().show(kTextChoose, true);
}

void registerUIPlatMorvantLogin() { app::registerView<UIPlatMorvantLogin>(UIPlatMorvantLogin::kViewName); }

}  // namespace login
