#pragma once
// The overlay's switch: opens and closes the overlay view over the running
// scene, brings it back in the next scene after a scene change, and
// watches every touch for the hidden gesture, three touch sequences in a
// row that each held exactly four fingers at once, which toggles it.
//
// install() puts in the log capture and the gesture; the client does it as
// it starts, before the app object exists.

#include <set>

#include "app/debug/appdebugprint.hpp"
#include "core/host.hpp"
#include "engine/event_dispatcher.hpp"
#include "engine/node.hpp"

namespace appdebug {

// The gesture's rules, over finger ids as the dispatcher reports them.
class FourFingerSwitch {
 public:
  static constexpr int kFingers = 4;
  static constexpr int kSequences = 3;

  // Each answers true when the overlay is to be toggled.
  bool down(int id);
  bool ended(int id);
  void cancelled(int id);

  int fingersDown() const { return static_cast<int>(down_.size()); }
  int peak() const { return peak_; }
  int sequences() const { return sequences_; }

 private:
  std::set<int> down_;
  int peak_ = 0;
  int sequences_ = 0;
};

class AppDebug {
 public:
  static constexpr int kGesturePriority = -1;
  static constexpr int kViewZOrder = 100;

  // The capture and the gesture on the director's event dispatcher; again
  // after the dispatcher lost its listeners.
  static void install();

  static void SetDefaultPrintColor(std::optional<PrintColor> color) { AppDebugPrint::SetDefaultPrintColor(color); }
  static bool IsOpen();
  // Frame statistics on, "AppDebugView" on the running scene; nothing when
  // open, without an app object or without a running scene.
  static void Open();
  static void Close();
  // The view held, or null.
  static engine::Node* view();
  static const FourFingerSwitch& gesture();

  // Tests: closed, the gesture forgotten and its listener removed.
  static void Reset();
};

// Puts the overlay into the services hub (app::debugOverlay()).
void installDebugOverlayService();

}  // namespace appdebug
