/*
 * Runs modal popups from two process-wide containers: a registry that maps each view to its shared
 * state, and a list of parent and view pairs in opening order. Opening puts a shield, a dim layer
 * and the view under one parent, then plays the pop-in. Closing only starts the reverse animation
 * and takes the list entry out. The registry entry goes in the view's cleanup handler, which also
 * runs when the view leaves the tree without a close. The callbacks reach the state through weak
 * pointers, so a late one finds nothing and returns.
 */
#include "app/views/base/secondaryview.hpp"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "app/controls/common/staticresets.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "core/error.hpp"
#include "core/log.hpp"
#include "engine/action.hpp"
#include "engine/director.hpp"
#include "engine/event_dispatcher.hpp"
#include "engine/ui/layout.hpp"

namespace app {

namespace {

// The registry owns this through a shared pointer. The parent and view references last as long as
// the state does, while the hold is a second pair that is taken and released around the
// animations.
struct PopupState {
  core::Ref<engine::Node> parent;
  core::Ref<engine::Node> view;  // lets the registry's key stay valid
  // The shield and the dim layer, as long as they have not been cleaned up. Each takes itself out
  // on its own cleanup, so what remains is what the popup still has to remove.
  std::vector<core::Ref<engine::Node>> shieldNodes;
  core::Ref<engine::Node> dim;
  // The hold: taken while an animation still refers to parent and view.
  core::Ref<engine::Node> holdParent;
  core::Ref<engine::Node> holdView;
  bool held = false;
  // Set by the first close and not reset; a view that is opened again later gets a new state.
  bool closing = false;
  SecondaryView::TouchCallback touchCallback;
  bool touchAll = false;
  // Written when a touch begins and read when it ends, so that a drag from the view to the outside
  // does not count as a tap outside.
  bool beganOutside = false;

  // Does nothing while the hold is taken, so a close during the pop-in can call it again without
  // harm.
  void take() {
    if (held) return;
    held = true;
    holdParent = parent;
    holdView = view;
  }
  // The references move out so the caller decides when they drop: never
  // inside the view's own cleanup.
  std::pair<core::Ref<engine::Node>, core::Ref<engine::Node>> release() {
    // Without a hold the pair is two null references, which is why the pop-in callback tests
    // refs.second before it defers anything.
    if (!held) return {};
    held = false;
    return {std::move(holdParent), std::move(holdView)};
  }
};

std::map<const engine::Node*, std::shared_ptr<PopupState>>& popups() {
  static std::map<const engine::Node*, std::shared_ptr<PopupState>> m;
  return m;
}

// The pointer is good only until the entry is erased; code that may outlive the entry locks a weak
// pointer instead.
PopupState* findPopup(const engine::Node* view) {
  auto it = popups().find(view);
  return it == popups().end() ? nullptr : it->second.get();
}

engine::Director& director() { return engine::Director::instance(); }

core::Ref<engine::ui::Layout> blackPanel(std::uint8_t opacity) {
  auto panel = engine::ui::Layout::create();
  panel->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::Solid);
  panel->setBackGroundColor(engine::Color3B{0, 0, 0});
  panel->setContentSize(director().getVisibleSize());
  panel->setOpacity(opacity);
  return panel;
}

void callListeners(engine::Node* view) {
  // A copy: a listener may append another.
  auto listeners = SecondaryView::openListener();
  for (auto& fn : listeners)
    if (fn) core::guarded([&] { fn(view); });
}

}  // namespace

core::Ref<engine::FiniteTimeAction> SecondaryView::PopIn(std::function<void()> done) {
  using namespace engine;
  // ScaleBy multiplies the scale the node has, so the node must stand at kStartScale first: 0.4
  // times 2.75 gives 1.1, and that divided by 1.1 gives 1. Started at scale 1 it would end at 2.5.
  auto scale = Sequence::create(
      {ScaleBy::create(SecondaryView::kGrowTime, SecondaryView::kPeakScale / SecondaryView::kStartScale),
       ScaleBy::create(SecondaryView::kSettleTime, 1.0f / SecondaryView::kPeakScale)});
  auto body = Spawn::create({scale, FadeTo::create(SecondaryView::kGrowTime, 255)});
  return Sequence::create({body, CallFunc::create(std::move(done))});
}

core::Ref<engine::FiniteTimeAction> SecondaryView::PopOut(std::function<void()> done) {
  using namespace engine;
  auto scale = Sequence::create(
      {ScaleBy::create(SecondaryView::kSettleTime, SecondaryView::kPeakScale),
       ScaleBy::create(SecondaryView::kGrowTime, SecondaryView::kStartScale / SecondaryView::kPeakScale)});
  // The wait lines the fade up with the shrinking half: 4/60 s plus 6/60 s, the same length as the
  // two scalings, so done runs when both have ended.
  auto fade =
      Sequence::create({DelayTime::create(SecondaryView::kSettleTime), FadeTo::create(SecondaryView::kGrowTime, 0)});
  auto body = Spawn::create({scale, fade});
  return Sequence::create({body, CallFunc::create(std::move(done))});
}

// Entries hold strong references, so a pair that stays listed keeps its parent and view alive.
std::vector<SecondaryView::Entry>& SecondaryView::opening() {
  static std::vector<Entry> list;
  return list;
}

std::vector<SecondaryView::Listener>& SecondaryView::openListener() {
  static std::vector<Listener> list;
  return list;
}

void SecondaryView::StackAdd(engine::Node* parent, engine::Node* view) {
  opening().push_back(Entry{core::Ref<engine::Node>(parent), core::Ref<engine::Node>(view)});
}

void SecondaryView::StackRemove(engine::Node* parent, engine::Node* view) {
  auto& list = opening();
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const Entry& e) { return e.parent.get() == parent && e.view.get() == view; });
  if (it == list.end()) return;
  list.erase(it);
}

void SecondaryView::OpenSecondaryView(engine::Node* parent, const core::Ref<engine::Node>& view, int opacity,
                                      int zOrder, TouchCallback touchCallback, bool touchAll) {
  if (!parent || !view) {
    core::printError("OpenSecondaryView: %s is missing", parent ? "the view" : "the parent");
    return;
  }
  // A closing popup is still registered until its cleanup, so it cannot be opened again before
  // that. The parent test also refuses nodes that were placed by other means.
  if (findPopup(view.get()) || view->getParent()) {
    core::printError("OpenSecondaryView: the view is open or placed already");
    return;
  }
  // Clamped before the narrowing cast, which would otherwise wrap: 300 becomes 255 here and not
  // 44.
  const auto dimOpacity = static_cast<std::uint8_t>(std::clamp(opacity, 0, 255));
  auto state = std::make_shared<PopupState>();
  state->parent = core::Ref<engine::Node>(parent);
  state->view = view;
  state->touchCallback = std::move(touchCallback);
  state->touchAll = touchAll;
  // The handlers below are stored on nodes that the state itself refers to. A shared pointer in
  // them would close a reference cycle and keep both alive.
  std::weak_ptr<PopupState> weak = state;

  // The screen's origin in the parent's coordinates, so shield and dim start at the screen corner
  // even when the parent is moved.
  const engine::Vec2 origin = parent->convertToNodeSpace(engine::Vec2(0, 0));
  const engine::Size screen = director().getVisibleSize();

  // The touch shield: claims and swallows every touch that reaches it.
  auto shield = engine::Node::create();
  shield->setPosition(origin);
  parent->addChild(shield, zOrder);
  auto listener = engine::TouchListener::create();
  listener->swallow = true;
  // The start point matters only for the outside-tap case; the touch is claimed whether or not a
  // callback is set.
  listener->onBegan = [weak](const engine::Touch& t) {
    if (auto s = weak.lock(); s && s->touchCallback && !s->touchAll)
      s->beganOutside = !s->view->getCascadeBoundingBox().contains(t.location);
    return true;
  };
  listener->onEnded = [weak](const engine::Touch& t) {
    auto s = weak.lock();
    if (!s || !s->touchCallback) return;
    if (s->touchAll || (s->beganOutside && !s->view->getCascadeBoundingBox().contains(t.location))) {
      TouchCallback fn = s->touchCallback;  // the callback may close the popup
      fn();
    }
  };
  director().eventDispatcher().addListener(listener, shield.get());

  auto dim = blackPanel(0);
  dim->setPosition(origin);
  parent->addChild(dim, zOrder);
  auto fadeIn = engine::FadeTo::create(kDimTime, dimOpacity);
  fadeIn->setTag(kDimActionTag);
  dim->runAction(fadeIn);
  state->dim = dim;
  ViewUtil::SetBoundField(*view, "grayNode_", core::Value(core::Ref<engine::Node>(dim)));

  // The raw pointer in the handler is only compared, not followed. Erasing the entry drops the
  // state's reference to the node.
  for (engine::Node* n : {shield.get(), static_cast<engine::Node*>(dim.get())}) {
    state->shieldNodes.emplace_back(n);
    n->addHandler(engine::Node::Event::Cleanup, [weak, n] {
      if (auto s = weak.lock()) {
        auto& set = s->shieldNodes;
        set.erase(
            std::remove_if(set.begin(), set.end(), [n](const core::Ref<engine::Node>& r) { return r.get() == n; }),
            set.end());
      }
    });
  }

  view->setPosition(parent->convertToNodeSpace(engine::Vec2(screen.width / 2, screen.height / 2)));
  parent->addChild(view, zOrder);
  // Replaces whatever scale the view had, because the factors in PopIn count from this one. The
  // opacity starts at 51 of 255.
  view->setScale(kStartScale);
  view->setOpacity(static_cast<std::uint8_t>(0.2 * 255));
  engine::Node* viewNode = view.get();
  // Releases the hold before the listeners run, so isHeld is already false for them, while refs
  // keeps parent and view alive until they are done.
  auto pop = PopIn([weak, viewNode] {
    core::printInfo("open view complete");
    auto s = weak.lock();
    if (!s) return;
    auto refs = s->release();
    callListeners(viewNode);
    // Dropped after this frame's actions, never inside the view's own step.
    if (refs.second) ViewUtil::CallLater([refs] {});
  });
  pop->setTag(kPopActionTag);
  view->runAction(pop);

  // A node keeps this handler after its popup is gone. If the node is opened again, the old
  // handler's weak pointer no longer matches the registered state, and it must not tear down the
  // new popup.
  view->addHandler(engine::Node::Event::Cleanup, [weak, viewNode] {
    auto it = popups().find(viewNode);
    if (it == popups().end() || it->second != weak.lock()) return;
    // The entry leaves the registry before the listeners run, so grayNode and liveCount no longer
    // see the popup when they are called.
    std::shared_ptr<PopupState> s = std::move(it->second);
    popups().erase(it);
    auto refs = s->release();
    // Shield and dim stay until the deferred call, and a tap in between must not reach the
    // callback.
    s->touchCallback = nullptr;
    // Removing nodes now would change the tree the engine is cleaning up.
    ViewUtil::CallLater([s, refs] {
      auto nodes = s->shieldNodes;  // removal shrinks the set
      for (auto& n : nodes)
        if (n->getParent()) n->removeFromParent();
    });
    callListeners(viewNode);
    StackRemove(s->parent.get(), viewNode);
  });

  popups()[viewNode] = state;
  state->take();
  StackAdd(parent, viewNode);
}

// The popup is found by its view alone; parent serves only to match the list entry.
void SecondaryView::CloseSecondaryView(engine::Node* parent, engine::Node* view) {
  if (!view) return;
  PopupState* s = findPopup(view);
  if (!s) {
    // Not a popup (or gone already): only the list entry, if any.
    StackRemove(parent, view);
    return;
  }
  if (s->closing) return;
  s->closing = true;
  // After a finished pop-in this takes the hold anew; during one it is still there. The cleanup
  // handler releases it.
  s->take();

  // An invisible panel above the view's content that takes touches while the view shrinks. Its
  // offset of half a screen counts from the view, which was placed at the screen centre.
  auto block = blackPanel(0);
  const engine::Size screen = director().getVisibleSize();
  block->setPosition(-screen.width / 2, -screen.height / 2);
  block->setTouchEnabled(true);
  view->addChild(block, kCloseBlockZOrder);

  if (s->dim) {
    s->dim->stopActionByTag(kDimActionTag);
    auto fade = engine::FadeTo::create(kDimTime, 0);
    fade->setTag(kDimActionTag);
    s->dim->runAction(fade);
  }

  // Stopping the pop-in also drops its final callback, so for a view closed that early the
  // listeners are called only at cleanup.
  view->stopActionByTag(kPopActionTag);
  // The raw pointer stays valid through the hold taken above. Removal then leads to the cleanup
  // handler set at opening.
  auto pop = PopOut([view] { view->removeFromParent(); });
  pop->setTag(kPopActionTag);
  view->runAction(pop);
  StackRemove(parent, view);
}

void SecondaryView::CloseAll() {
  // Each close takes its entry out at once; one that does not (a stale
  // entry) must not loop forever.
  while (!opening().empty()) {
    const std::size_t before = opening().size();
    // A copy, because the close erases the element it came from. A stale entry is, for example,
    // one added through StackAdd for a view that is already closing.
    Entry first = opening().front();
    CloseSecondaryView(first.parent.get(), first.view.get());
    if (opening().size() == before) opening().erase(opening().begin());
  }
}

engine::Node* SecondaryView::grayNode(const engine::Node* view) {
  PopupState* s = findPopup(view);
  return s ? s->dim.get() : nullptr;
}

// True during the pop-in, false while the popup rests open, and true again from the close until
// cleanup.
bool SecondaryView::isHeld(const engine::Node* view) {
  PopupState* s = findPopup(view);
  return s && s->held;
}

bool SecondaryView::isClosing(const engine::Node* view) {
  PopupState* s = findPopup(view);
  return s && s->closing;
}

// Counts closing popups too, so it can exceed the size of openingView.
std::size_t SecondaryView::liveCount() { return popups().size(); }

void SecondaryView::Reset() {
  // The registry is emptied first, so a cleanup handler that fires while the references drop finds
  // no entry and returns.
  auto states = std::move(popups());
  popups().clear();
  for (auto& [key, s] : states) {
    s->release();
    s->touchCallback = nullptr;
  }
  states.clear();
  opening().clear();
  openListener().clear();
}

[[maybe_unused]] const bool kResetListed = addStaticReset("SecondaryView", &SecondaryView::Reset);

}  // namespace app
