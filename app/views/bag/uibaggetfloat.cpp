/*
 * Shows rewards in a popup that fades and removes itself without a close button or a fly-in. It
 * reuses the entries of the list popups but joins the running scene directly instead of opening
 * over a parent, and can block touches for a short time.
 */
#include "app/views/bag/uibaggetfloat.hpp"

#include <functional>

#include "app/controls/component/viewutil_binding.hpp"
#include "app/views/bag/rewardentries.hpp"
#include "core/error.hpp"
#include "engine/action_composite.hpp"
#include "engine/action_instant.hpp"
#include "engine/action_interval.hpp"
#include "engine/director.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace bag {
namespace {

// The fade reaches every part of the popup.
void cascadeOpacity(engine::Node& node) {
  // A node's opacity reaches its children only when cascading is on, so one node left out would
  // keep its whole subtree opaque.
  node.setCascadeOpacityEnabled(true);
  for (const auto& child : node.getChildren()) cascadeOpacity(*child);
}

}  // namespace

void UIBagGetFloat::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  setTitle(*this, core::arg(args, 1));
  engine::Node* container = app::ViewUtil::BoundNode(*this, "ndItem");
  if (!container) core::raise("UIBagGetFloat: the layout has no ndItem");
  EntryOptions options;
  options.skipAmount = true;
  entries_ = buildEntries(*container, markerSpacing(container, app::ViewUtil::BoundNode(*this, "ndItemSpace")),
                          core::arg(args, 0), options);
  if (engine::Node* touch = app::ViewUtil::BoundNode(*this, "lyTouch")) {
    // The lock is in seconds: 0.5 blocks the whole screen for half a second, then Hide lets
    // touches through. A missing value gives 0 and no lock.
    const double lock = core::arg(args, 2).numberOr(0);
    if (lock > 0) {
      coverScreen(touch);
      touch->runAction(
          engine::Sequence::create({engine::DelayTime::create(static_cast<float>(lock)), engine::Hide::create()}));
    } else {
      touch->setVisible(false);
    }
  }
  // Has to follow buildEntries, or the reward entries would miss the fade.
  cascadeOpacity(*this);
  // The popup's lifetime is kShowTime plus kFadeTime; a longer touch lock ends with it, as the
  // panel is its child.
  runAction(engine::Sequence::create(
      {engine::DelayTime::create(kShowTime), engine::FadeOut::create(kFadeTime), engine::RemoveSelf::create()}));
  engine::Node* scene = engine::Director::instance().getRunningScene();
  if (!scene) core::raise("UIBagGetFloat: no running scene");
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  // coverScreen offsets its panel by half a screen, so it relies on this centred position.
  setPosition(screen.width / 2, screen.height / 2);
  scene->addChild(core::Ref<engine::Node>(this), kZOrder);
}

void registerUIBagGetFloat() { app::registerView<UIBagGetFloat>(UIBagGetFloat::kViewName); }

}  // namespace bag
