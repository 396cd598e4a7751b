#pragma once
// The war tutorial's step the scene stack takes after entering the home
// city or the world map: confirming the war play. The war tutorial state
// gives it.

namespace app {

class WarTutorial {
 public:
  static constexpr const char* kServiceName = "war tutorial";
  virtual ~WarTutorial() = default;

  // Confirms the war play when its end waits (warGuide 2); else nothing.
  virtual void watchOver() = 0;
};

}  // namespace app
