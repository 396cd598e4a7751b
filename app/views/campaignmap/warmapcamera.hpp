#pragma once
// What the minimap asks of the war-map view: where its camera stands and a
// move of it. The war-map view implements it; minimap tests give their own.

#include <optional>

#include "app/controls/component/mapcamera.hpp"

namespace campaignmap {

class WarMapCamera {
 public:
  virtual ~WarMapCamera() = default;
  // The camera's view port now (the map point at the screen's centre and the
  // screen units per map unit), or none before the map has one.
  virtual std::optional<app::mapcamera::ViewPort> cameraViewPort() const = 0;
  virtual void MoveCamera(double posX, double posY, bool bAnimate) = 0;
};

}  // namespace campaignmap
