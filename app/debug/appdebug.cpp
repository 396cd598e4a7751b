/*
 * Opens and closes the debug overlay, by call or by touch gesture, around one static state that
 * holds the view, the gesture's count and the touch listener. Touches go from the listener through
 * FourFingerSwitch, whose true answer leads to toggle. A held view means open: Open stores it,
 * Close empties it, and a view cleaned up with its scene while still held is opened again.
 */
#include "app/debug/appdebug.hpp"

#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/staticresets.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/debug/appdebugview.hpp"
#include "engine/director.hpp"
#include "packages/mvc/myapp.hpp"

namespace appdebug {
namespace {

struct SwitchState {
  core::Ref<engine::Node> view;
  FourFingerSwitch gesture;
  core::Ref<engine::TouchListener> listener;
};

SwitchState& state() {
  static SwitchState s;
  return s;
}

void toggle() {
  if (AppDebug::IsOpen())
    AppDebug::Close();
  else
    AppDebug::Open();
}

core::Ref<engine::TouchListener> makeListener() {
  core::Ref<engine::TouchListener> l = engine::TouchListener::create();
  // Claims every touch to hear its end, and never swallows it.
  l->onBegan = [](const engine::Touch& t) {
    if (state().gesture.down(t.id)) toggle();
    return true;
  };
  l->onEnded = [](const engine::Touch& t) {
    if (state().gesture.ended(t.id)) toggle();
  };
  l->onCancelled = [](const engine::Touch& t) { state().gesture.cancelled(t.id); };
  return l;
}

class OverlayService final : public app::DebugOverlay {
 public:
  bool isOpen() const override { return AppDebug::IsOpen(); }
  void open() override { AppDebug::Open(); }
};

OverlayService& overlayService() {
  static OverlayService s;
  return s;
}

[[maybe_unused]] const bool kResetListed = app::addStaticReset("AppDebug", &AppDebug::Reset);

}  // namespace

// A sequence runs from the first finger down to the last one up, and peak_ keeps the most fingers
// it held at once.
bool FourFingerSwitch::down(int id) {
  // The engine lost this finger's end: end it first.
  const bool toggled = down_.count(id) ? ended(id) : false;
  down_.insert(id);
  peak_ = std::max(peak_, fingersDown());
  return toggled;
}

bool FourFingerSwitch::ended(int id) {
  if (!down_.erase(id) || !down_.empty()) return false;
  bool toggled = false;
  // Exactly four: a fifth finger makes the peak 5, and that sequence starts the row over.
  if (peak_ == kFingers) {
    if (++sequences_ == kSequences) {
      toggled = true;
      sequences_ = 0;
    }
  } else {
    sequences_ = 0;
  }
  peak_ = 0;
  return toggled;
}

// Cancelling the last finger voids the row; an earlier cancel just drops that finger, and the
// sequence can still count.
void FourFingerSwitch::cancelled(int id) {
  if (!down_.erase(id) || !down_.empty()) return;
  sequences_ = 0;
  peak_ = 0;
}

void AppDebug::install() {
  AppDebugPrint::install();
  SwitchState& s = state();
  // One listener object is reused, so a repeated install does not count each touch twice.
  if (!s.listener) s.listener = makeListener();
  // False when it is there already.
  engine::Director::instance().eventDispatcher().addListener(s.listener, kGesturePriority);
}

bool AppDebug::IsOpen() { return state().view != nullptr; }

void AppDebug::Open() {
  SwitchState& s = state();
  if (s.view || !app::AppStatic) return;
  engine::Director& director = engine::Director::instance();
  engine::Node* scene = director.getRunningScene();
  if (!scene) return;
  director.setDisplayStats(true);
  core::Ref<app::ViewBase> view = app::AppStatic->createView(AppDebugView::kViewName);
  scene->addChild(view, kViewZOrder);
  s.view = view;
  // A plain pointer, used only for comparing: a Ref held by the view's own handler would keep the
  // view alive.
  engine::Node* held = view.get();
  // Gone with its scene while still held: back in the next one.
  view->addHandler(engine::Node::Event::Cleanup, [held] {
    if (state().view.get() != held) return;
    state().view = nullptr;
    app::ViewUtil::CallLater([] { AppDebug::Open(); });
  });
}

void AppDebug::Close() {
  // Emptied before the view is removed; otherwise the Cleanup handler would still find it held and
  // open the overlay again.
  core::Ref<engine::Node> view = std::move(state().view);
  state().view = nullptr;
  if (view) view->removeFromParent();
}

engine::Node* AppDebug::view() { return state().view.get(); }

const FourFingerSwitch& AppDebug::gesture() { return state().gesture; }

// The listener object stays in the state, ready for the next install.
void AppDebug::Reset() {
  SwitchState& s = state();
  if (s.listener) engine::Director::instance().eventDispatcher().removeListener(s.listener.get());
  s.view = nullptr;
  s.gesture = FourFingerSwitch();
}

void installDebugOverlayService() { app::installService<app::DebugOverlay>(overlayService()); }

}  // namespace appdebug
