#pragma once
// Fields a battle view cannot draw: each case takes away what drawing and
// deploying read.

#include "app/models/combat/field/combatfield.hpp"

namespace combatviewtest {

struct UnshowableField {
  const char* what;
  void (*spoil)(combat::CombatField&);
};

inline constexpr UnshowableField kUnshowableFields[] = {
    {"no map", [](combat::CombatField& f) { f.m_tMap = nullptr; }},
    {"no attacking army", [](combat::CombatField& f) { f.m_tAtkArmy = nullptr; }},
    {"no defending army", [](combat::CombatField& f) { f.m_tDefArmy = nullptr; }},
};

}  // namespace combatviewtest
