#pragma once
// What the less frequent effect kinds read of their records' params, read
// once a record (BuffEffect::KindParams) instead of by key on every call.
// Each entry keeps the default and conversion its by-key read had: a
// missing or odd entry reads as it always did. Constructors live with the
// kinds that use them.

#include <optional>
#include <string>
#include <vector>

#include "app/models/combat/buff/buffeffect.hpp"
#include "app/models/combat/buff/buffowner.hpp"
#include "core/callable.hpp"
#include "core/value.hpp"

namespace combat::kinds {

// A number, or a formula of (level, owner) under another key that stands
// in for it when present.
struct OwnerAmount {
  OwnerAmount(const BuffEffect& e, const char* formulaKey, const char* numberKey);
  double at(const BuffEffect& e) const {
    if (formula.isCallable()) return formula.asCallable().invoke(e.m_nLevel, e.m_tOwner.AsScriptValue()).numberOr(0);
    return number;
  }
  core::Value formula;
  double number;  // 0 unless a number
};

// A number or a formula of the level under one key; fallback when the key
// is neither or the formula gives no number.
struct LevelAmount {
  LevelAmount(const BuffEffect& e, const char* key, double fallback);
  double at(double level) const {
    if (formula.isCallable()) return formula.asCallable().invoke(level).numberOr(fallback);
    return number;
  }
  core::Value formula;
  double number, fallback;
};

// An animation played on a unit: whole ids, else 0.
struct Anima {
  explicit Anima(const BuffEffect& e);
  int id, anchor;
};

// 1 attribute changes: the entries of addattrlist (each with its place in
// the list, counting the entries that are no table), or the record's own
// entry.
struct ModifyParams {
  explicit ModifyParams(const BuffEffect& e);
  struct Entry {
    std::string name;  // attrtype's text, else ""
    bool share;        // operate is not "absolute"
    core::Value value, extravalue;
    std::vector<double> races;  // the numbers of racelist
    double index;
  };
  std::vector<Entry> entries;
  // spparams split at commas when it is a text; nothing otherwise.
  std::vector<std::string> spNames;
  core::Value stackMax;
};

// 5 critical and 6 counter: a chance and a number of times.
struct ChanceParams {
  explicit ChanceParams(const BuffEffect& e);
  OwnerAmount prob, times;  // probFunc or prob; times as either
};

// 4 streak.
struct StreakParams {
  explicit StreakParams(const BuffEffect& e);
  double streakKey;  // 1 unless a number
  LevelAmount prob;
  double times;
};

// 7 jump.
struct JumpParams {
  explicit JumpParams(const BuffEffect& e);
  double distance, number, triggerid;  // 0, 1, 0 unless numbers
};

// 11 dispel.
struct DispelParams {
  explicit DispelParams(const BuffEffect& e);
  std::vector<double> groups;  // the numbers of grouplist
  double buffnum;
};

// 12 and 13, over time.
struct OverTimeParams {
  explicit OverTimeParams(const BuffEffect& e);
  core::Value value;  // a formula, else no amount
  double type;
};

// 14 kill, 36 revive, 44 and 45 strikes: one formula under "value".
struct FormulaParams {
  explicit FormulaParams(const BuffEffect& e);
  core::Value value;
};

// 15 immunity.
struct ImmuneParams {
  explicit ImmuneParams(const BuffEffect& e);
  double prob;
  std::vector<double> groups;
};

// 22 special parameters.
struct SPParamsParams {
  explicit SPParamsParams(const BuffEffect& e);
  std::string name;  // the display text of "name", whatever it holds
  LevelAmount value;
};

// 23 raising the dead.
struct RaiseDeadParams {
  explicit RaiseDeadParams(const BuffEffect& e);
  double percent;
};

// 25 streak additions.
struct AddStreakParams {
  explicit AddStreakParams(const BuffEffect& e);
  OwnerAmount value;  // probFunc or value
};

// 26 marks.
struct MarkParams {
  explicit MarkParams(const BuffEffect& e);
  // False when soldierType is no table or markRange no number (or NaN).
  bool usable;
  core::Value range;
  // The numbers of soldierType but NaN, in list order.
  std::vector<core::Value> types;
};

// 27 damage reflection.
struct ReflectParams {
  explicit ReflectParams(const BuffEffect& e);
  core::Value percent;  // a number or a formula; the whole share otherwise
  core::Value range;
  double reflectType, number;
  Anima anima;
};

// 28 damage to heal.
struct DmgToHealParams {
  explicit DmgToHealParams(const BuffEffect& e);
  double percent;  // the whole share unless a number
  Anima anima;
};

// 30 summons.
struct SummonParams {
  explicit SummonParams(const BuffEffect& e);
  core::Value sumTimes;
  // templatelist as read, and its entries as numbers (0 for a non-number).
  core::Value list;
  std::vector<double> templateIds;
  double initPos;
  core::Value countFunc, starFunc, levelFunc;
  // The entries of addattrlist with a text attrtype, in list order.
  struct Override {
    std::string type;
    core::Value value;
    bool absolute;
  };
  std::vector<Override> overrides;
};

// 31 reference flags.
struct RefParams {
  explicit RefParams(const BuffEffect& e);
  std::optional<std::string> key;  // refKey when it is a text
};

// 32 collide.
struct CollideParams {
  explicit CollideParams(const BuffEffect& e);
  double power, powermax;
};

// 33 buff lives moved.
struct BuffTimeParams {
  explicit BuffTimeParams(const BuffEffect& e);
  int teamBits;  // the whole team number, else 0
  std::vector<double> groups;
  core::Value time;  // a number or a formula of the level, else 0
};

// 34 group time parameters.
struct GroupTimeParams {
  explicit GroupTimeParams(const BuffEffect& e);
  core::Value time;
  bool absolute;
  // The parameter names of the numbers of grouplist, in list order.
  std::vector<std::string> names;
};

// 35 moved next to the target.
struct TransParams {
  explicit TransParams(const BuffEffect& e);
  double effect;
  int effectId;  // its whole value, else 0
};

// 37 skill delays.
struct SkillColdParams {
  explicit SkillColdParams(const BuffEffect& e);
  double type, coldtime, skilltmplid;
  int typeText;  // the type cut to a whole number, 0 when no int holds it
};

// 42 pursuit.
struct PursuitParams {
  explicit PursuitParams(const BuffEffect& e);
  OwnerAmount prob;  // probFunc or prob
  double skillId;
};

// 43 defence shield.
struct ShieldMissileParams {
  explicit ShieldMissileParams(const BuffEffect& e);
  double projectile;
  core::Value damageBuff;
};

// The spare shield handler.
struct ShieldParams {
  explicit ShieldParams(const BuffEffect& e);
  double limit;
  core::Value type, subtype;
};

}  // namespace combat::kinds
