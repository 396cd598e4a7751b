#pragma once
// The buff owner: the base of every battle unit (stack, hero, weapon). It
// holds the unit's effects by template id, its triggers by timing and id,
// and its special conditions, and it is the one entry through which skills,
// triggers and effect kinds put effects and triggers on the unit and through
// which the battle raises a timing on it.
//
// Walks are in fixed orders: effects by template id, triggers by timing then
// id. A timing's raise walks the live id list, not a copy, so triggers added
// or removed during the walk are seen as the list then stands (see
// CheckTrigger).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/models/combat/battlelog.hpp"
#include "app/models/combat/combatenum.hpp"
#include "app/models/combat/hexlib.hpp"
#include "core/value.hpp"

namespace combat {

class BuffEffect;
class BuffField;
class StackUnit;
class BuffTrigger;
class CombatSkill;

// The immunity an effect kind leaves on its owner: a count per buff group
// and the chance of resisting.
struct BuffImmuneState {
  std::map<double, double> immuneList;
  double prob = 0;
};

// A unit's special conditions, written by effect kinds, read by battle code.
struct SPConditionTable {
  // SP_PARAMS: running sums by parameter name.
  std::map<std::string, double, std::less<>> params;
  // SP_PARAMS_REF: reference counts by key.
  std::map<std::string, double, std::less<>> refs;
  // BUFF_IMMUNE, once an immunity was given.
  std::optional<BuffImmuneState> immune;
  // Counters (CONFUSED, DECAY, REFUSE_ACTION, DISABLE, DAZE, STOP, ...).
  std::map<CombatEnum::SP_CONDITION, double> counts;
  // Records (STREAK, CRITICAL, PURSUIT, MARKED, COUNTER, ...), as tables.
  std::map<CombatEnum::SP_CONDITION, core::Value> records;

  // 0 when the counter was never written.
  double Count(CombatEnum::SP_CONDITION key) const;
  void AddCount(CombatEnum::SP_CONDITION key, double delta);
  void clear();
};

class BuffOwner {
 public:
  // ownerType is one CombatEnum::BUFF_OWNER bit; without a battle log the
  // lines go to the battle's info log.
  BuffOwner(int ownerType, BattleLog* logFunc);
  virtual ~BuffOwner();
  BuffOwner(const BuffOwner&) = delete;
  BuffOwner& operator=(const BuffOwner&) = delete;

  // ---- What a unit tells its buffs and skills (defaults: a unit without
  // attributes, race, count or position).
  virtual bool HasAttributes() const { return false; }
  // Nothing when the attribute is unset.
  virtual std::optional<double> GetAttribute(std::string_view /*name*/) const { return std::nullopt; }
  // Nothing unsets it.
  virtual void SetAttribute(std::string_view /*name*/, std::optional<double> /*value*/) {}
  // A stack's template race (1 human ... 5 rare); 0 for other units.
  virtual int TemplateRace() const { return 0; }
  // A stack's living soldiers and its count at the start.
  virtual double Count() const { return 0; }
  virtual double InitCount() const { return 0; }
  // The level of its battle info (stacks, heroes, weapons); 0 when absent.
  virtual double InfoLevel() const { return 0; }
  // The current pixel position, interpolated along a move; nothing for
  // units without a place on the map.
  virtual std::optional<Point> GetPosition() const { return std::nullopt; }
  // Where a hit's missile of this unit starts: a stack at its position, a
  // hero or weapon at its HUD slot when a scene is attached.
  virtual std::optional<Point> SkillMissileStart(const CombatSkill& /*skill*/) const { return GetPosition(); }
  // The unit as formulas see it (their owner and source arguments).
  virtual core::Value AsScriptValue() { return {}; }
  // Effect animations; nothing without a sprite.
  virtual void PlayEffect(int /*anima*/, int /*anchor*/) {}
  virtual void PlayLoopEffect(int /*anima*/, int /*anchor*/, double /*tmplid*/) {}
  virtual void StopLoopEffect(int /*anima*/, double /*tmplid*/) {}
  // Called after AddBuff and RemoveBuff; stacks defer their reaction.
  virtual void OnBuffChange() {}

  // ---- Operations.
  int PopTriggerId();
  // Drops every effect and trigger (timers off the queues, no EXIT), the
  // special conditions and the trigger id sequence.
  void ResetBuff();
  // EXIT on every effect by ascending template id, then ResetBuff.
  void ClearBuffs();

  // False for a non-text key or a count not above 0.
  bool IsSPParamRef(const core::Value& key) const;
  bool IsSPParamRef(std::string_view key) const;
  bool IsSPParamRef(const std::string& key) const { return IsSPParamRef(std::string_view(key)); }
  bool IsSPParamRef(const char* key) const { return IsSPParamRef(std::string_view(key)); }
  // 0 for a non-text key or an absent entry.
  double GetSPParam(const core::Value& key) const;
  double GetSPParam(std::string_view key) const;
  double GetSPParam(const std::string& key) const { return GetSPParam(std::string_view(key)); }
  double GetSPParam(const char* key) const { return GetSPParam(std::string_view(key)); }

  BuffEffect* GetBuff(double tmplid) const;
  // Stores under the record's tmplid, replacing an entry of that id.
  void AddBuff(std::shared_ptr<BuffEffect> effect);
  // Removes without ending: callers Trig EXIT first.
  void RemoveBuff(double tmplid);
  void AddTrigger(std::shared_ptr<BuffTrigger> trigger);
  void RemoveTrigger(const BuffTrigger& trigger);
  // Raises timing on this owner's triggers.
  void CheckTrigger(int timing);
  void CreateBuff(BuffOwner* source, double tmplid, double level);
  void ApplyBuff();
  std::shared_ptr<BuffTrigger> CreateBuffTrigger(BuffOwner* source, double tmplid, double level);

  // One battle log line at site, printf-style. Sites whose arguments cost
  // something ask Logging() first.
  bool Logging() const;
  void Log(LogSite site, const char* fmt, ...) const __attribute__((format(printf, 3, 4)));

  // ---- Fields.
  const int m_nType;
  // The stack this owner is, when the stack says so (asStack goes by it
  // and asks the type system only for owners that never did).
  StackUnit* m_stackSelf = nullptr;
  // Stacks 1 upward in team order (negated on the defending side), weapons
  // after them, the hero 0.
  double id = 0;
  BuffField* field = nullptr;
  bool isDefend = false;
  // The other party of the damage being computed.
  BuffOwner* enemy = nullptr;
  // The skill in use, or nothing.
  CombatSkill* m_curSkill = nullptr;

  std::map<double, std::shared_ptr<BuffEffect>> m_tBuffs;
  struct PendingBuff {
    BuffOwner* source;
    double tmplid;
    double level;
  };
  std::vector<PendingBuff> m_tBuffsToApply;
  std::map<int, std::map<int, std::shared_ptr<BuffTrigger>>> m_tTriggers;
  std::map<int, std::vector<int>> m_tTriggerCheckList;
  SPConditionTable m_tSPCondition;
  BattleLog* m_logFunc;
  int m_triggerIdSeq = 0;
};

}  // namespace combat
