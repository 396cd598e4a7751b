/*
 * Times a skill's use and cooldown on the field's combat clock: StartUse adds the timer that ends
 * the use, and StopUse removes it with the skill's other timers.
 */
#include "app/models/combat/field/ownerstandin.hpp"

#include <algorithm>

#include "app/models/combat/field/combatfield.hpp"

namespace combat {

bool CombatSkill::IsAvailable() const {
  CombatField* field = m_tOwner->field;
  if (m_coldEnd > field->m_nCombatTime) return false;
  return !m_timer;
}

void CombatSkill::AddColdTimer(double ms) {
  // Cooldowns add up: at time 1000 with an end of 1500, adding 2000 gives 3500, not 3000.
  m_coldEnd = std::max(m_coldEnd, m_tOwner->field->m_nCombatTime) + ms;
}

void CombatSkill::StartUse(std::function<void()> done) {
  CombatField* field = m_tOwner->field;
  m_timer = field->AddTimer(field->m_nCombatTime + m_tTmpl->anilength, [this, done] {
    // Cleared first, so that StopUse does not try to remove the timer that is firing.
    m_timer.reset();
    StopUse();
    if (done) done();
  });
}

void CombatSkill::StopUse() {
  if (m_timer) m_tOwner->field->RemoveTimer(m_timer);
  m_timer.reset();
  for (const TimerRef& t : m_tOtherTimer) m_tOwner->field->RemoveTimer(t);
  m_tOtherTimer.clear();
}

}  // namespace combat
