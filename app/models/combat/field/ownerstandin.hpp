/*
 * Gives units a small buff owner and skill model to run on. Triggers, buff creation and skill hits
 * do nothing here and special parameters read as 0, so what takes effect is the timing of skills
 * and the stored condition counts. A skill is made by Create, tested with IsAvailable, started
 * with StartUse, and ended by its timer or by StopUse. It reaches the clock through its owner's
 * field, which must therefore be set before the skill is tested or started.
 */
#pragma once
// Until the buff owner and combat skill land: the least the units use.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/models/combat/battlelog.hpp"
#include "app/models/combat/tinytimer.hpp"
#include "app/models/skill/skilltmpl.hpp"
#include "core/value.hpp"

namespace combat {

class CombatField;

inline constexpr double COMBAT_CALC_UNIT = 10000;
inline constexpr const char* SP_DISABLE = "DISABLE";
inline constexpr const char* SP_DAZE = "DAZE";
inline constexpr const char* SP_STOP = "STOP";
inline constexpr const char* SP_REFUSE_ACTION = "REFUSE_ACTION";
inline constexpr const char* SP_SKILL_PROB = "skillprob";
inline constexpr const char* SP_BASE_SKILL_COLDTIME = "baseskillcoldtime";
inline constexpr const char* SP_SKILL_COLDTIME = "skillcoldtime";
inline constexpr const char* REF_NO_SKILL = "noskill";
inline constexpr const char* REF_NO_BASE_SKILL = "nobaseskill";
// fieldenum.hpp defines enums of the same names in this namespace, so one source file cannot
// include both headers.
enum UNIT_STATUS_VALUES { UNIT_STATUS_NONE = -1, UNIT_STATUS_WAIT = 1, UNIT_STATUS_MOVE = 2, UNIT_STATUS_USESKILL = 3,
                          UNIT_STATUS_USEENTERSKILL = 4, UNIT_STATUS_DYING = 5, UNIT_STATUS_DEAD = 6 };
enum TRIG_TIMING_VALUES { TRIG_TIMING_COMBAT_START = 3, TRIG_TIMING_COMBAT_END = 4, TRIG_TIMING_DEAD = 15,
                          TRIG_TIMING_UNIT_DYING = 21, TRIG_TIMING_DYING = 22, TRIG_TIMING_COMBAT_ACTION = 24 };
inline constexpr const char* ATTR_HP = "hp";
inline constexpr const char* ATTR_ATK = "attack";
inline constexpr const char* ATTR_DEF = "defence";
inline constexpr const char* ATTR_SPEED = "speed";
inline constexpr const char* ATTR_ACCURACY = "accuracy";
inline constexpr const char* ATTR_DODGE = "dodge";
inline constexpr const char* ATTR_DMGTIMES = "dmgtimes";
inline constexpr const char* ATTR_DRAIN = "drain";
inline constexpr const char* ATTR_COUNTER_RISIST = "counterrisist";
inline constexpr const char* ATTR_REGEN = "regen";
inline constexpr const char* ATTR_CRITICAL_RISIST = "criticalrisist";
inline constexpr const char* ATTR_HEAL_AMP = "healamplify";
enum BUFF_OWNER_VALUES { BUFF_OWNER_SOLDIER = 1, BUFF_OWNER_HERO = 2, BUFF_OWNER_WEAPON = 4 };
enum RESULT_VALUES { RESULT_WIN = 1, RESULT_LOSE = 2, RESULT_GIVEUP = 3 };
enum RULES_VALUES { RULES_BO3 = 1, RULES_ELIMINATION = 2 };

struct BuffEffect {
  double m_nLevel = 1;
};

// Base of the soldier stack, polymorphic so that a search returning an owner can be cast back to
// the stack.
class BuffOwner {
 public:
  BuffOwner(int type, BattleLog* log) : m_nType(type), m_logFunc(log) {}
  virtual ~BuffOwner() = default;
  virtual void OnBuffChange() {}
  void CheckTrigger(int) {}
  // Drops the condition counts along with the buffs, because they are stored separately and would
  // otherwise outlive them.
  void ResetBuff() { m_tBuffs.clear(); m_tSPCondition.clear(); }
  void ClearBuffs() { ResetBuff(); }
  void CreateBuff(BuffOwner*, double, double) {}
  double GetSPParam(const std::string&) const { return 0; }
  bool IsSPParamRef(const std::string&) const { return false; }
  // Looks up with find, so asking for an absent condition gives 0 without adding an entry.
  double spCount(const std::string& key) const {
    auto it = m_tSPCondition.find(key);
    return it == m_tSPCondition.end() ? 0 : it->second;
  }
  int m_nType;
  BattleLog* m_logFunc;
  std::map<int, std::shared_ptr<BuffEffect>> m_tBuffs;
  std::map<std::string, double> m_tSPCondition;
  // Not owned, and null until assigned; skills dereference it without a test.
  CombatField* field = nullptr;
};

class CombatSkill {
 public:
  // Gives null for a missing template and for types 1, 2 and 3, so callers must test the result.
  // The skill keeps a bare pointer to its owner, which has to outlive it.
  static std::shared_ptr<CombatSkill> Create(core::Ref<const skill::SkillTmpl> tmpl, BuffOwner& owner, double level,
                                             BattleLog*) {
    if (!tmpl || tmpl->type == 1 || tmpl->type == 2 || tmpl->type == 3) return nullptr;
    auto s = std::make_shared<CombatSkill>();
    s->m_tTmpl = tmpl;
    s->m_nLevel = level;
    s->m_tOwner = &owner;
    // A template without a usage counts as not normal.
    s->isNormal = tmpl->usage && tmpl->usage->type == 1;
    return s;
  }
  // Puts the higher priority first and breaks ties by the lower id, so skills with distinct ids
  // sort the same way in every run.
  static bool Compare(const CombatSkill& a, const CombatSkill& b) {
    if (a.m_tTmpl->priority != b.m_tTmpl->priority) return a.m_tTmpl->priority > b.m_tTmpl->priority;
    return a.m_tTmpl->id < b.m_tTmpl->id;
  }
  bool IsAvailable() const;
  std::pair<bool, bool> CheckPreReq() { return {true, false}; }
  void AddColdTimer(double ms);
  void StartUse(std::function<void()> done);
  void StopUse();
  void Hit() {}

  core::Ref<const skill::SkillTmpl> m_tTmpl;
  double m_nLevel = 1;
  BuffOwner* m_tOwner = nullptr;
  bool isNormal = false;
  // Combat time at which the cooldown ends. The skill is ready at that very moment, since
  // IsAvailable refuses only an end later than now.
  double m_coldEnd = 0;
  // Set while a use is running, which makes it the in-use flag that IsAvailable tests.
  TimerRef m_timer;
  // Timers left here are removed at the end of a use, whether it ran out or was stopped.
  std::vector<TimerRef> m_tOtherTimer;
};

}  // namespace combat
