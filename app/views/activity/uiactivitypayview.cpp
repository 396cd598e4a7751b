/*
 * Puts one of two offer panels over a parent node, with SecondaryView opening and closing the
 * popup. onCreate fixes the parent and the offer type first, because close needs that parent and
 * goTo picks its page from that type. The close button, the go-to button and the node's cleanup
 * all hang on handlers set there.
 */
#include "app/views/activity/uiactivitypayview.hpp"

#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/views/base/secondaryview.hpp"
#include "core/error.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace activity {

namespace nb = app::nodebits;

namespace {

constexpr const char* kWindowView = "activity.uiactivitymain";
constexpr double kMonthCard = 1;

}  // namespace

void UIActivityPayView::onCreate(core::Args args) {
  const core::Value& p = core::arg(args, 0);
  parent_ = dynamic_cast<engine::Node*>(p.isHost() ? &p.asHost() : nullptr);
  // Raises before anything is bound or opened, since both SecondaryView calls take this parent.
  if (!parent_) core::raise("UIActivityPayView: the parent is not a node");
  type_ = core::arg(args, 1).numberOr(0);
  app::ViewUtil::BindComponent(*this);
  // However the popup goes, the tutorial's chain may go on.
  addHandler(engine::Node::Event::Cleanup, [this] {
    if (app::Tutorial* tutorial = app::tutorial()) tutorial->onGuideViewClose(this);
  });
  nb::onClick(nb::bound(*this, "btnClose"), [this] { close(); });
  nb::show(*this, "panelMonthCard", false);
  nb::show(*this, "panelGrowUp", false);
  // Both panels are hidden first, so the layout's own visibility doesn't matter. A missing type
  // reads as 0 and shows panelGrowUp.
  nb::show(*this, type_ == kMonthCard ? "panelMonthCard" : "panelGrowUp", true);
  nb::onClick(nb::bound(*this, "btnGoto"), [this] { goTo(); });
  app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

void UIActivityPayView::close() { app::SecondaryView::CloseSecondaryView(parent_, this); }

void UIActivityPayView::goTo() {
  const core::Value page(type_ == kMonthCard ? "card" : "growup");
  app::sceneViews().open(kWindowView, core::Args(&page, 1));
  close();
}

void registerUIActivityPayView() { app::registerView<UIActivityPayView>(UIActivityPayView::kViewName); }

}  // namespace activity
