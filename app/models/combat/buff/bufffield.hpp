#pragma once
// What a battle field offers the buffs and skills of its units: the two
// clocks and their timer queues, the generator, the record source, the
// teams, the tables of effect kinds, target selections and usage kinds, and
// the optional scene. CombatField implements it; tests use small fakes.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/models/combat/buff/ownerlist.hpp"
#include "app/models/combat/hexlib.hpp"
#include "app/models/combat/random.hpp"
#include "app/models/combat/tinytimer.hpp"
#include "app/models/skill/skilltmpl.hpp"
#include "core/value.hpp"

namespace buff {
class BuffManager;
}

namespace combat {

class BattleLog;
class BuffOwner;
class BuffHandleTable;
class CombatSkill;
class SkillKindTables;
class CombatMap;
class HexTile;
struct EffectRecord;
struct TriggerRecord;

// Where effect and trigger records come from; by default the buff manager.
struct BuffTmplGetter {
  std::function<core::Value(double id)> GetEffectTmpl;
  std::function<core::Value(double id)> GetTriggerTmpl;
};

// The records of the buff manager ("buff.buffmanager"); the manager must
// outlive the getter.
BuffTmplGetter buffTmplGetterOf(buff::BuffManager& manager);

class BuffField {
 public:
  // Trigger checks or effect creations nested deeper than this, or more
  // than kMaxWalkChecks checks and walk steps (or creations) in one
  // outermost raise, raise a core::ScriptError: a record loop must not hang
  // the battle.
  static constexpr int kMaxTriggerDepth = 200;
  static constexpr std::int64_t kMaxWalkChecks = 65536;

  virtual ~BuffField() = default;

  // Frame clock (skills, hits, projectiles) and logic clock (effect lives,
  // trigger timers), in milliseconds.
  virtual double CombatTime() const = 0;
  virtual double CombatLogicTime() const = 0;
  // 1/30 s.
  virtual double UpdateDt() const { return 1.0 / 30.0; }

  virtual TimerRef AddTimer(double startTime, TimerCall callBack, double callAmt = 1, double interval = 1) = 0;
  virtual void RemoveTimer(const TimerRef& timer) = 0;
  virtual void UpdateTimer(const TimerRef& timer) = 0;
  virtual TimerRef AddLogicTimer(double startTime, TimerCall callBack, double callAmt = 1, double interval = 1) = 0;
  virtual void RemoveLogicTimer(const TimerRef& timer) = 0;
  virtual void UpdateLogicTimer(const TimerRef& timer) = 0;

  virtual Random& GetRandom() = 0;

  // The team of a side: its hero (every placed team has one) and its stacks
  // in team order, dead ones included.
  virtual BuffOwner* TeamHero(bool isDefend) = 0;
  virtual OwnerList TeamSoldiers(bool isDefend) = 0;

  // Drawing; a field without a scene draws nothing.
  virtual bool HasScene() const { return false; }
  virtual void PlayFieldEffect(int /*effectId*/, const Point& /*position*/, int /*zOrderMode*/) {}
  // A missile from start to target, calling arrive at now + floor(d * 1000)
  // ms on the frame-clock queue; d is fixDuration, or 0.1 * distance / 150.
  virtual void LaunchProjectile(const Point& start, const Point& target, const skill::ProjectileTmpl& projectileTmpl,
                                bool flip, TimerCall arrive, std::optional<double> fixDuration) = 0;

  // The tables behind effect kinds, and behind target selections and
  // usage kinds; nothing means the built-in ones.
  virtual const BuffHandleTable* BuffHandlers() const { return nullptr; }
  virtual const SkillKindTables* SkillKinds() const { return nullptr; }
  // Every stack chooses its move target anew.
  virtual void ShapeChange() {}
  // The map and the records and summons the moving, striking and summoning
  // effect kinds need; a field without a map (the buff fakes) has no
  // stacks to move, strike or summon, and those kinds fail.
  virtual CombatMap* Map() { return nullptr; }
  // A soldier info of a template, star and level, as summons are made of.
  virtual core::Value GetSoldierInfo(double /*tmplId*/, double /*star*/, double /*level*/) { return {}; }
  // A new stack for a side on a tile; nothing when none could be made.
  virtual BuffOwner* SummonStack(double /*tmplId*/, double /*star*/, double /*level*/, bool /*isDefend*/,
                                 double /*count*/, HexTile* /*tile*/) {
    return nullptr;
  }
  // The summon tag of a side's current team.
  virtual double TeamSummonTag(bool /*isDefend*/) { return 0; }
  // A projectile record read anew; nil when absent.
  virtual core::Value GetProjectileTmpl(double /*id*/) { return {}; }

  BuffTmplGetter m_BuffGetter;

  // The reading of an effect record, made at its first use on this field
  // and shared by the effects made of it; a value that is no table is read
  // anew each time.
  std::shared_ptr<const EffectRecord> EffectRecordOf(const core::Value& tmpl);
  // The same for trigger records.
  std::shared_ptr<const TriggerRecord> TriggerRecordOf(const core::Value& tmpl);

 private:
  // By the record's identity; each entry holds its record, so no other
  // record takes its address while the field lives. Looked up, never walked.
  std::map<const void*, std::shared_ptr<const EffectRecord>> m_effectRecords;
  std::map<const void*, std::shared_ptr<const TriggerRecord>> m_triggerRecords;
};

}  // namespace combat
