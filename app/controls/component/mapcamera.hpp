#pragma once
// What the map cameras share: the view port (the map point at the screen
// centre and the node's scale), the node placement on whole units, the
// clamp that keeps the map over the screen, the edge test, the soft pinch
// limits and the give of a drag past an edge. Both the world map's and the
// war map's camera build on it; each keeps its own constants and moves.

namespace app::mapcamera {

struct ViewPort {
  double x = 0;
  double y = 0;
  double scale = 1;
  bool operator==(const ViewPort&) const = default;
};

struct ScreenPoint {
  double x = 0;
  double y = 0;
};

namespace BOUNDARY {
inline constexpr int NONE = 0x0, TOP = 0x1, BOTTOM = 0x2, LEFT = 0x4, RIGHT = 0x8, TOP_BOTTOM = 0x3, LEFT_RIGHT = 0xC,
                     ANY = 0xf;
}

struct CameraSpace {
  double screenW = 0, screenH = 0;
  double mapW = 0, mapH = 0;
};

// The map node's position for a view port, on whole units.
ScreenPoint NodePosition(const CameraSpace& s, const ViewPort& v);
// The node's real view port from its position and scale.
ViewPort ViewPortOfNode(const CameraSpace& s, const ScreenPoint& nodePos, double nodeScale);
// The centre clamped so that the map covers the screen; where the map is
// smaller than the screen its left (bottom) edge sits on the screen's.
ViewPort& FixPos(const CameraSpace& s, ViewPort& v);

struct OutOfBoundary {
  bool out = false;
  ScreenPoint correction;  // map units with a view port, else screen units
};
// Against a view port, or the node's actual position and scale. With
// amounts every edge is tested and a later one on the same axis wins.
OutOfBoundary isOutOfBoundary(const CameraSpace& s, int mask, bool amount, const ScreenPoint& nodePos,
                              double nodeScale);
OutOfBoundary isOutOfBoundary(const CameraSpace& s, int mask, bool amount, const ViewPort& v);

// A pinch's raw scale softened past the limits: it gives less the further
// it goes and stops halfway to the bounce reference.
struct PinchLimits {
  double minScale, maxScale, bounceMin, bounceMax;
};
double PinchScale(double raw, const PinchLimits& l);

// How much of an edge correction a drag takes back: factor × min(1, the
// overshoot on screen / the screen's extent on that axis).
double EdgeGive(double correction, double factor, double scale, double extent);

}  // namespace app::mapcamera
