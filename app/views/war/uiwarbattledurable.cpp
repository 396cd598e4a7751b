/*
 * Shows one wall hit as two floating numbers. Creation binds the layout and attaches its timeline,
 * and each Show then writes both texts before it plays the animation.
 */
#include "app/views/war/uiwarbattledurable.hpp"

#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "core/format.hpp"
#include "engine/layout/layout.hpp"
#include "packages/mvc/myapp.hpp"

namespace war {

using namespace app::nodebits;

void UIWarbattleDurable::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  timeline_ = engine::layout::Layout::createTimeline(kLayout);
  // The timeline advances only while it runs as an action on this node, so it is attached once and
  // Show merely selects what to play.
  if (timeline_) runAction(timeline_);
}

void UIWarbattleDurable::Show(double loss, double contribution) {
  setText(bound(*this, "lbdurtext"), "-" + core::formatNumber(loss));
  setText(bound(*this, "lbdevotetext"), "+" + core::formatNumber(contribution));
  if (timeline_) timeline_->play("keepWin", false);
}

void registerUIWarbattleDurable() { app::registerView<UIWarbattleDurable>(UIWarbattleDurable::kViewName); }

}  // namespace war
