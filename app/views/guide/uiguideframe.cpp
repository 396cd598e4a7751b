/*
 * Lays a frame and a hand round a rectangle given by its centre, then removes itself at the first
 * touch. All the work is in onCreate, which leaves one touch listener behind.
 */
#include "app/views/guide/uiguideframe.hpp"

#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/views/guide/guideplacement.hpp"
#include "engine/director.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace guide {

void UIGuideFrame::onCreate(core::Args args) {
  using app::nodebits::bound;
  app::ViewUtil::BindComponent(*this);
  // The bare rectangle is wrapped in a one-field table so that requireBox can check it and name
  // "rect" in its error.
  const Box r = requireBox(core::Value(core::Table::map({{"rect", core::arg(args, 0)}})), "rect", kViewName);
  if (engine::Node* frame = bound(*this, "imgTarget")) {
    frame->setPosition(r.x, r.y);
    frame->setContentSize(engine::Size(r.w, r.h));
  }
  if (engine::Node* hand = bound(*this, "imgHand")) {
    // The frame's box from its centre, to share the hand's table.
    const Box box{r.x - r.w / 2, r.y - r.h / 2, r.w, r.h};
    engine::Vec2 bob;
    // Without a direction the hand keeps its layout position and bob its default.
    if (const std::optional<HandPose> pose = handPose(directionOf(core::arg(args, 1)), box)) {
      hand->setPosition(pose->position);
      hand->setRotation(pose->rotation);
      bob = pose->bob;
    }
    startBob(*hand, bob);
  }
  listener_ = engine::TouchListener::create();
  listener_->swallow = false;
  listener_->onBegan = [this](const engine::Touch&) {
    // Removal may drop the last other reference to the view, and with it listener_, while this
    // callback still runs.
    core::Ref<engine::Node> keep(this);
    if (getParent()) removeFromParent();
    return false;
  };
  engine::Director::instance().eventDispatcher().addListener(listener_, this);
}

void registerUIGuideFrame() { app::registerView<UIGuideFrame>(UIGuideFrame::kViewName); }

}  // namespace guide
