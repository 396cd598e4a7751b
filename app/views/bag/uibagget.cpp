/*
 * Builds the modal reward popup and the closing logic it inherits from RewardPopup. onCreate reads
 * the arguments, fills entries_ and hands over to armClose, which wires the taps and the optional
 * timer to CloseView and then opens the popup. closing_ lets only the first of these triggers
 * through.
 */
#include "app/views/bag/uibagget.hpp"

#include "app/controls/common/globalsettings.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/views/bag/rewardentries.hpp"
#include "app/views/base/secondaryview.hpp"
#include "core/error.hpp"
#include "engine/director.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace bag {
// Zero and negative settings count as absent too.
std::optional<double> bagGetCloseTime() {
  const core::Value v = app::globalSettings().get(core::Value(UIBagGet::kCloseTimeSetting));
  // Absent, the popup would close on the next frame: it waits for a tap.
  if (!v.isNumber() || v.asNumber() <= 0) return std::nullopt;
  return v.asNumber();
}

void UIBagGet::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  parent_ = nodeArg(core::arg(args, 0));
  if (!parent_) core::raise("UIBagGet: the parent is not a node");
  const core::Value& rewards = core::arg(args, 1);
  setTitle(*this, core::arg(args, 2));
  flyIn_ = core::arg(args, 3).truthy();
  EntryOptions options;
  // Only an argument that is given and false turns quality off; a missing one leaves it on.
  options.quality = core::arg(args, 4).isNil() || core::arg(args, 4).truthy();
  if (core::arg(args, 5).isCallable()) options.tap = core::arg(args, 5).callableRef();
  engine::Node* container = app::ViewUtil::BoundNode(*this, "ndItem");
  if (!container) core::raise("UIBagGet: the layout has no ndItem");
  entries_ = buildEntries(*container, markerSpacing(container, app::ViewUtil::BoundNode(*this, "ndItemSpace")), rewards,
                          options);

  closeTime_ = bagGetCloseTime();
  // Comes last, as it opens the popup: parent_ and entries_ must be set by then.
  armClose(app::ViewUtil::BoundNode(*this, "lyTouch"), app::ViewUtil::BoundNode(*this, "btClose"), closeTime_);
}

void RewardPopup::armClose(engine::Node* touch, engine::Node* button, std::optional<double> seconds) {
  auto close = [this](engine::ui::Widget*) { CloseView(); };
  if (auto* b = dynamic_cast<engine::ui::Widget*>(button)) b->addClickEventListener(close);
  coverScreen(touch);
  if (auto* t = dynamic_cast<engine::ui::Widget*>(touch)) t->addClickEventListener(close);
  // A tap may close the popup before the time is up, so the delayed call is wrapped in SafeAckFunc
  // with the popup as its owner.
  if (seconds)
    app::ViewUtil::CallLater(app::ViewUtil::SafeAckFunc(this, std::function<void()>([this] { CloseView(); })),
                             static_cast<float>(*seconds));
  app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

void RewardPopup::CloseView() {
  if (closing_) return;
  // Set before any closing work, so a call arriving during the flight returns at once.
  closing_ = true;
  // Flies before the close, while the entries still have their place on screen for the start
  // points.
  if (flyIn_) flyRewards(entries_);
  app::SecondaryView::CloseSecondaryView(parent_, this);
}

void registerUIBagGet() { app::registerView<UIBagGet>(UIBagGet::kViewName); }

}  // namespace bag
