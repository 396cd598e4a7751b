#pragma once
// One usable skill of a battle unit: its template, level, cooldown and the
// timers of a use in progress. Passive templates only put their buffs on
// the owner when created and make no instance.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/models/combat/tinytimer.hpp"
#include "app/models/skill/skilltmpl.hpp"
#include "core/object.hpp"

namespace combat {

class BattleLog;
class BuffOwner;
class SkillKindTables;
struct TargetPick;

// Usage kinds the skill itself must tell apart.
namespace SkillUsage {
inline constexpr int NORMAL = 1;
}  // namespace SkillUsage

class CombatSkill : public std::enable_shared_from_this<CombatSkill> {
 public:
  // Nothing for a missing template or owner, and for a passive template
  // (types 1, 2, 3), whose bufflist goes on the owner at once.
  static std::shared_ptr<CombatSkill> Create(core::Ref<const skill::SkillTmpl> tmpl, BuffOwner* owner, double level,
                                             BattleLog* logFunc);

  CombatSkill(core::Ref<const skill::SkillTmpl> tmpl, BuffOwner& owner, double level, BattleLog* logFunc);

  // Higher priority first, then the lower template id.
  static bool Compare(const CombatSkill& a, const CombatSkill& b);

  // Idle and the cooldown not after the frame clock.
  bool IsAvailable() const;
  // Cooldown = max(cooldown, frame clock) + betaTime.
  void AddColdTimer(double betaTime);
  // The prerequisite kind's verdict.
  bool CheckPreReq();
  // Raises BEFORE_SKILL_USE on the owner, then runs the usage kind.
  void StartUse(TimerCall completeFunc);
  // Cancels the step timers and the completion timer; missiles fly on.
  void StopUse();
  // The completion timer's callback.
  void Complete();
  // One hit; dmgTimes are multipliers per target position.
  void Hit(const std::optional<std::vector<double>>& dmgTimes = std::nullopt);
  // One target's hit.
  void RealHit(BuffOwner& unit, BuffOwner* mainTarget);

  // The selection of the template's target kind, as a hit makes it; nothing
  // when the kind has no selection or it gives no list.
  std::optional<TargetPick> SelectTargets();
  const SkillKindTables& Kinds() const;

  core::Ref<const skill::SkillTmpl> m_tTmpl;
  double m_nLevel;
  double m_nCold = 0;
  BuffOwner& m_tOwner;
  bool isNormal;
  // The special parameter of the template school's use chance.
  std::string probSchoolKey;
  TimerRef m_timer;
  std::vector<TimerRef> m_tOtherTimer;
  TimerCall m_completeFunc;
  BattleLog* m_logFunc;
};

using CombatSkillRef = std::shared_ptr<CombatSkill>;

}  // namespace combat
