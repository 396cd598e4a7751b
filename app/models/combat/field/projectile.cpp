/*
 * Schedules a ranged hit and, in a shown battle, describes its missile to the scene. The hit's
 * timer is added before the check for a scene, so a hidden battle lands its hits at the same
 * combat time as an animated one. What follows that check is geometry for the view alone.
 */
#include "app/models/combat/field/projectile.hpp"

#include <cmath>
#include <numbers>

#include "app/models/combat/field/combatfield.hpp"
#include "app/models/combat/field/fieldrecords.hpp"

namespace combat {
namespace {

Point offsetOf(const core::Value& record, const char* name) {
  const core::Value p = records::field(record, name);
  return {records::number(p, "x"), records::number(p, "y")};
}

Point plus(const Point& a, const Point& b) { return {a.x + b.x, a.y + b.y}; }

Point turned(const Point& v, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

double flightTime(const Point& start, const Point& target, std::optional<double> fixedDuration) {
  if (fixedDuration) return *fixedDuration;
  // A distance of 300 px gives 0.1 * 300 / 150 = 0.2 s.
  return (0.1 * HexLib::point_distance(start, target)) / 150;
}

Projectile::Projectile(std::optional<Point> start, const Point& target, const core::Value& record, CombatField& field,
                       bool flip, TimerCall hit, std::optional<double> fixedDuration) {
  // A missile without a start point has a fixed flight: the hero's, 0.4 s.
  m_fFlight = start ? flightTime(*start, target, fixedDuration) : fixedDuration.value_or(0);
  // Seconds become whole milliseconds, rounded down: a flight of 0.2345 s lands 234 ms from now.
  m_tTimer = field.AddTimer(field.m_nCombatTime + std::floor(m_fFlight * 1000), std::move(hit));
  if (!field.m_bAnimate || !field.m_sceneCombat || !start) return;
  ProjectileDraw draw;
  const double startAngle = records::number(record, "startangle");
  const double endAngle = records::number(record, "endangle");
  // A defender's shot swaps the two offsets, so the recorded start offset is applied at the
  // target.
  draw.p0 = plus(*start, offsetOf(record, flip ? "endoffset" : "startoffset"));
  draw.p1 = plus(target, offsetOf(record, flip ? "startoffset" : "endoffset"));
  draw.startAngle = flip ? -startAngle : startAngle;
  draw.endAngle = flip ? -endAngle : endAngle;
  // The level direction of fire for this side. A flight exactly along it gives a theta of 0 and
  // keeps the recorded curve; a rightward flight of (100, 100) gives atan2(-100, 100), or -45
  // degrees.
  const Point normal{flip ? -1.0 : 1.0, 0};
  const Point v = HexLib::point_sub(draw.p1, draw.p0);
  // From the flight vector to the normal, counter-clockwise positive.
  const double theta = std::atan2(v.x * normal.y - v.y * normal.x, v.x * normal.x + v.y * normal.y);
  draw.c1 = plus(draw.p0, turned(offsetOf(record, "controloffset1"), theta));
  draw.c2 = plus(draw.p1, turned(offsetOf(record, "controloffset2"), theta));
  // Converted to degrees to match the record's angles, and added after the flip has changed their
  // sign so that the turn itself is not negated.
  draw.startAngle += theta * 180 / std::numbers::pi;
  draw.endAngle += theta * 180 / std::numbers::pi;
  draw.resid = records::number(record, "resid");
  draw.duration = m_fFlight;
  draw.flip = flip;
  field.m_sceneCombat->CreateProjectile(draw);
}

}  // namespace combat
