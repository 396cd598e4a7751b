#pragma once
// What a war-map marker asks of the map that owns it: the open marker and
// its object's template id, and the camera's touch flags (a drag that moved
// the camera is no tap; a marker's tap ends the touch so that the map does
// not count it as a tap on the empty map). The war-map view implements it;
// marker tests give their own.

namespace app {
class ViewBase;
}

namespace campaignmap {

class MarkerHost {
 public:
  virtual ~MarkerHost() = default;
  // The open marker, or null.
  virtual app::ViewBase* openMarker() const = 0;
  virtual void setOpenMarker(app::ViewBase* marker) = 0;
  // The open object's template id, 0 for none.
  virtual double openCityId() const = 0;
  virtual void setOpenCityId(double tmplId) = 0;
  // The touch in progress has moved the camera more than 10 map units.
  virtual bool touchMoved() const = 0;
  // The touch in progress is a marker's tap, not one on the empty map.
  virtual void takeTouch() = 0;
};

}  // namespace campaignmap
