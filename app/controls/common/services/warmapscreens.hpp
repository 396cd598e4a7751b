#pragma once
// What the war-map manager asks of the war-map screens, which sit above the
// models: the camera of the running war-map scene, the one-shot function
// the scene's next build runs, and the way into the war map through the
// war gate. Each side is filled by the views that give it, as they come; a
// build without them leaves the slot empty and the manager does without.

#include <functional>

namespace app {

// The war-map scene: filled by the scene's views.
class WarMapScene {
 public:
  static constexpr const char* kServiceName = "war-map scene";
  virtual ~WarMapScene() = default;

  // Moves the camera of the war-map scene on the running scene to the city,
  // animated; false when no war-map scene is on the running scene.
  virtual bool moveCameraToCity(double cityId) = 0;
  // The next build of the war-map scene runs fn once, after the build.
  virtual void setInitFunc(std::function<void()> fn) = 0;
};

// The war gate: filled by the main bar's views.
class WarGate {
 public:
  static constexpr const char* kServiceName = "war gate";
  virtual ~WarGate() = default;

  // From the running scene: the gate's checks, then the war map is entered.
  // Dropped when the running scene goes before the gate lets through.
  virtual void enterWarMap() = 0;
};

}  // namespace app
