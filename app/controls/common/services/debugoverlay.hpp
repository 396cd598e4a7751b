#pragma once
// The developer overlay over the running scene (log console, player-data
// browser, file version check), for models and views, which may not reach
// the overlay's own folder. The overlay's switch gives it.

namespace app {

class DebugOverlay {
 public:
  static constexpr const char* kServiceName = "debug overlay";
  virtual ~DebugOverlay() = default;

  // True while the overlay view is held.
  virtual bool isOpen() const = 0;
  // Shows the overlay over the running scene; nothing when it is open.
  virtual void open() = 0;
};

}  // namespace app
