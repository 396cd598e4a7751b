#pragma once
// Effect kinds that steer a unit rather than hurt it: they write counters,
// marks and small records into its special conditions, which skills,
// target choices and movement read, or they delay skills.
//   25 AddStreak, 39 Shackles, 42 Pursuit      (controlstrikes.cpp)
//   26 Mark                                   (controlmark.cpp)
//   29 Confuse, 38 Decay, 40 RefuseAction      (controlcounters.cpp)
//   37 ChangeSkillCold, 41 PlagueDiffuse       (controlskills.cpp)

#include "app/models/combat/buff/buffeffect.hpp"
#include "app/models/combat/buff/buffhandle.hpp"

namespace combat::BuffHandle {

bool AddStreak(BuffEffect& effect, TRIG_TYPE kind);
bool Mark(BuffEffect& effect, TRIG_TYPE kind);
bool Confuse(BuffEffect& effect, TRIG_TYPE kind);
bool ChangeSkillCold(BuffEffect& effect, TRIG_TYPE kind);
bool Decay(BuffEffect& effect, TRIG_TYPE kind);
bool Shackles(BuffEffect& effect, TRIG_TYPE kind);
bool RefuseAction(BuffEffect& effect, TRIG_TYPE kind);
bool PlagueDiffuse(BuffEffect& effect, TRIG_TYPE kind);
bool Pursuit(BuffEffect& effect, TRIG_TYPE kind);

void RegisterControlKinds(BuffHandleTable& table);

}  // namespace combat::BuffHandle
