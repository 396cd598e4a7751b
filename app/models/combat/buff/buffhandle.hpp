#pragma once
// The table of effect kinds: one handler slot per kind 0 to 45. The kinds'
// handlers register into it; a kind without a registered handler, and any
// type outside 0 to 45, finds none, and the effect then lives out its life
// without behaviour.

#include <array>
#include <functional>
#include <optional>

#include "app/models/combat/buff/buffeffect.hpp"
#include "core/value.hpp"

namespace combat {

// Effect kinds, as records write them under type.
enum class BUFFDEFINES : int {
  NORMAL_DAMAGE = 0,
  MODIFY_ATTR = 1,
  TRIGGER = 2,
  DAZE = 3,
  STREAK = 4,
  CRITICAL = 5,
  COUNTER = 6,
  JUMP = 7,
  DMG_CORRECT = 8,
  DMG_BY_RANGE = 9,
  DMG_BY_BUFF = 10,
  DISPEL = 11,
  DOT = 12,
  HOT = 13,
  KILL = 14,
  BUFF_IMMUNE = 15,
  MAGIC_DAMAGE = 16,
  MAGIC_HEAL = 17,
  STOP = 18,
  BLESS = 19,
  DISABLE = 20,
  DMG_BY_BUFFED_SOLDIER = 21,
  SP_PARAMS = 22,
  RAISE_DEAD = 23,
  DMG_BY_TARGET_TEMPLATE = 24,
  ADD_STREAK = 25,
  MARK = 26,
  DMG_REFLECTION = 27,
  DMG_TO_HEAL = 28,
  CONFUSE = 29,
  SUMMON = 30,
  SP_PARAMS_REF = 31,
  COLLIDE = 32,
  MODIFY_BUFF_TIME = 33,
  BUFF_GROUP_TIME = 34,
  TRANS = 35,
  REVIVE = 36,
  CHANGECOLD = 37,
  DECAY = 38,
  SHACKLES = 39,
  REFUSE_ACTION = 40,
  PLAGUE_DIFFUSE = 41,
  PURSUIT = 42,
  DEFENCESHIELD = 43,
  INITCOUNTDMG = 44,
  SOLDIERCOUNT = 45,
};

inline constexpr int kBuffKindCount = 46;

// A handler: true when the call took hold.
using BuffHandler = std::function<bool(BuffEffect& effect, TRIG_TYPE kind)>;

class BuffHandleTable {
 public:
  // Fills a kind's slot; a kind outside 0 to 45 raises core::ScriptError.
  void Register(BUFFDEFINES kind, BuffHandler handler);
  // The handler of a record's type: nothing for a non-number, a number that
  // is not a whole kind 0 to 45, or a kind with no handler yet.
  const BuffHandler* Find(const core::Value& type) const;
  const BuffHandler* Find(std::optional<double> type) const;

 private:
  std::array<BuffHandler, kBuffKindCount> m_handlers;
};

namespace BuffHandle {
// Side numbers of record team keys.
enum class TEAM_TYPE : int { SAME = 1, DIFFERENT = 2 };

// The built-in table, built once with every handler the build has.
const BuffHandleTable& Default();
}  // namespace BuffHandle

}  // namespace combat
