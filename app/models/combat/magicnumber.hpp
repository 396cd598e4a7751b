#pragma once
// The battle's magic numbers: the base magic number of a unit level, the
// magicnum argument that the magic damage, heal and summon formulas
// receive. The battle has no level table of its own yet, so every level
// reads the one base value; every battle digest depends on it.

namespace combat::MagicNumber {

inline constexpr double kBase = 0;

inline constexpr double GetNum(double /*level*/) { return kBase; }

}  // namespace combat::MagicNumber
