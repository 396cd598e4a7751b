#pragma once
// What a map object does to sound nearer or farther from the avatar, and
// the camera jump the ground layer asks of its scene.

#include "engine/geometry.hpp"

namespace worldmap {

class EnvSoundSource {
 public:
  virtual ~EnvSoundSource() = default;
  // at: the avatar in the object's own space. Full volume within minDistance,
  // silent past maxDistance; true while the volume is above 0.
  virtual bool UpdateEnvSound(engine::Vec2 at, double minDistance, double maxDistance) = 0;
};

// A view port centre and scale, set at once and clamped to the map.
struct ViewPortJump {
  double x = 0, y = 0, scale = 0;
};

}  // namespace worldmap
