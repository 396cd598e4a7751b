#pragma once
// A ranged hit that lands when its flight is over: a one-shot timer of the
// field's frame queue that runs the caller's hit. A shown battle also gets
// a missile drawn along a curve of the same duration; the drawing draws no
// number and changes no battle state.

#include <functional>
#include <optional>

#include "app/models/combat/hexlib.hpp"
#include "app/models/combat/tinytimer.hpp"
#include "core/value.hpp"

namespace combat {

class CombatField;

// Flight time in seconds: the fixed duration, else 1500 px a second.
double flightTime(const Point& start, const Point& target, std::optional<double> fixedDuration);

class Projectile {
 public:
  // record: the projectile record (resid, offsets, angles); flip: the
  // shooter is the defender (it fires leftwards). Start may be absent for a
  // hero's missile in a battle that is not shown.
  Projectile(std::optional<Point> start, const Point& target, const core::Value& record, CombatField& field, bool flip,
             TimerCall hit, std::optional<double> fixedDuration = std::nullopt);

  double m_fFlight = 0;
  TimerRef m_tTimer;
};

}  // namespace combat
