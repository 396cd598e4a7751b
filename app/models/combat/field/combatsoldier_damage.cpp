// Hit points, dying, death and revival of a stack.
#include <cmath>

#include "app/models/combat/buff/triggerhandle.hpp"
#include "app/models/combat/field/combatfield.hpp"
#include "app/models/combat/field/combatsoldier.hpp"
#include "app/models/combat/field/fieldrecords.hpp"

namespace combat {
namespace {

// In milliseconds, like the 0.5 of the damage timer. Final death and revival both wait this long.
constexpr double kDyingTime = 2000;

double floorMod(double x, double y) { return x - std::floor(x / y) * y; }

}  // namespace

void CombatSoldier::Damage(double amount, bool, bool kill) {
  // Only a gain is amplified and rounded down; a loss goes into the sum as given, and kill turns
  // the amplification off.
  if (amount > 0 && !kill)
    amount =
        std::floor(amount + amount * records::attr(attributes, CombatEnum::ATTR_TYPE::HEAL_AMP) / COMBAT_CALC_UNIT);
  damageToApply += amount;
  if (!damageTimer) damageTimer = field->AddTimer(now() + 0.5, [this] { ApplyDamage(); });
}

bool CombatSoldier::CanBeKill(double amount) const {
  return count * records::attr(attributes, CombatEnum::ATTR_TYPE::HP) + hp <= amount;
}

// A stack without soldiers needs a recorded death tile with nobody on it, since another stack may
// have stepped there after EnterDying freed it.
bool CombatSoldier::Revivable() const { return Alive() || (deadTile && !deadTile->m_tSoldier); }

void CombatSoldier::ApplyDamage() {
  // Damage starts a timer only when none is held, so without this reset later changes would be
  // summed but not applied.
  damageTimer.reset();
  // Losses and gains of one pass can cancel out: -50 and +50 leave 0, and then nothing changes and
  // no log line is written.
  if (damageToApply == 0 || !Alive()) return;
  const double oldCount = count, oldHp = hp;
  const double maximum = records::attr(attributes, CombatEnum::ATTR_TYPE::HP);
  const double d = damageToApply;
  if (!(maximum > 0)) {
    // Soldiers without hit points: a loss takes them all, a gain gives
    // nothing (no division by the maximum, so no number that is not one).
    if (d < 0) {
      count = 0;
      hp = maximum;
    }
  } else if (d < 0) {
    const double loss = -d;
    if (hp > loss) {
      // The front soldier keeps the loss itself, as the server has it.
      hp = loss;
    } else {
      // With 5 soldiers, hp 30, maximum 100 and a loss of 250, 220 remains after the front
      // soldier: k is 3, rest is 80, so 2 soldiers stay. A loss equal to hp gives k 1 and a full
      // next soldier.
      const double k = std::floor((loss - hp) / maximum) + 1;
      const double rest = maximum - floorMod(loss - hp, maximum);
      if (count > k) {
        count -= k;
        hp = rest;
      } else {
        count = 0;
        hp = maximum;
      }
    }
  } else {
    const double need = maximum - hp;
    if (d > need) {
      const double a = std::floor((d - need) / maximum);
      const double rest = floorMod(d - need, maximum);
      // A heal that reaches initCount stops there with a full front soldier, so the stack cannot
      // grow past its size at the start of the round.
      if (count + a < initCount) {
        count += a;
        hp = rest;
      } else {
        count = initCount;
        hp = maximum;
      }
    } else {
      hp += d;
    }
  }
  Log(LogSite::SoldierChangeCount, "soldier:%.1f change count from %.1f(hp %.1f) to %.1f(hp %.1f):", id, oldCount,
      oldHp, count, hp);
  if (m_sprSoldier && m_sprSoldier->m_sprCost && count != oldCount)
    m_sprSoldier->m_sprCost->AddCost(false, true, count - oldCount);
  if (count <= 0) SwitchStatus(UNIT_STATUS_DYING);
  damageToApply = 0;
}

void CombatSoldier::EnterDying() {
  revive = 0;
  // The maximum before the dying checks: revival must reach that one.
  const double maximum = records::attr(attributes, CombatEnum::ATTR_TYPE::HP);
  // Runs before the decision below, because effects that answer it can still raise revive through
  // AddRevive.
  CheckTrigger(TriggerHandle::DYING);
  if (m_sprSoldier) m_sprSoldier->PlayAnimation("dead", false, 1);
  // With a maximum of 100, a revive of 99 still means death and 100 brings the stack back. Only a
  // stack that really dies gives up its tile; a reviving one keeps it through the wait.
  if (maximum > revive) {
    deadTile = tile;
    if (tile) tile->SetSoldier(nullptr);
    combatField().ShapeChange();
    combatField().CheckTriggerAll(TriggerHandle::UNIT_DYING);
    m_statusTimer = field->AddTimer(now() + kDyingTime, [this] { SwitchStatus(UNIT_STATUS_DEAD); });
    return;
  }
  m_statusTimer = field->AddTimer(now() + kDyingTime, [this] {
    const double healed = revive;
    SwitchStatus(UNIT_STATUS_WAIT);
    // The count must be above zero before the heal is applied, because ApplyDamage ignores a stack
    // that is not alive. With hp at 0 the whole amount counts from nothing.
    count = 1;
    hp = 0;
    Damage(healed);
  });
}

}  // namespace combat
