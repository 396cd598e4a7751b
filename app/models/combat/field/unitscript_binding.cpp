// What formulas may read of a battle unit.
#include <cmath>

#include "app/models/combat/field/combathero.hpp"
#include "app/models/combat/field/combatsoldier.hpp"
#include "app/models/combat/field/fieldrecords.hpp"
#include "app/models/combat/field/unitscript.hpp"
#include "core/error.hpp"
#include "core/whole.hpp"

namespace combat {
namespace {

using US = UnitScript;

// Null here means a unit of another kind and never a departed one, since unit() raises an error
// for that before the cast runs.
CombatSoldier* stackOf(US& s) { return dynamic_cast<CombatSoldier*>(s.unit()); }
CombatHero* heroOf(US& s) { return dynamic_cast<CombatHero*>(s.unit()); }
// Stacks are tried first, then casting units; a unit that is neither gives an empty value, and the
// level and star fields are looked up in whatever this returns.
core::Value infoOf(US& s) {
  if (CombatSoldier* stack = stackOf(s)) return stack->info;
  if (auto* caster = dynamic_cast<CastingUnit*>(s.unit())) return caster->info;
  return {};
}

const core::MemberTable<US>& members() {
  // Built once, at the first call, and shared by every unit. That works because the lambdas
  // capture nothing and get their unit as an argument.
  static const auto table = [] {
    core::MemberTable<US> t;
    t.field("id", [](US& s) { return core::Value(s.unit()->id); })
        .field("isDefend", [](US& s) { return core::Value(s.unit()->isDefend); })
        .field("count", [](US& s) { return core::Value(s.unit()->Count()); })
        .field("initCount", [](US& s) { return core::Value(s.unit()->InitCount()); })
        .field("hp", [](US& s) { return stackOf(s) ? core::Value(stackOf(s)->hp) : core::Value(); })
        // Nothing until the stack has dealt damage.
        .field("damageDealt",
               [](US& s) {
                 CombatSoldier* stack = stackOf(s);
                 return stack && stack->damageDealt ? core::Value(*stack->damageDealt) : core::Value();
               })
        .field("attributes",
               [](US& s) {
                 if (CombatSoldier* stack = stackOf(s)) return stack->attributes;
                 // A unit that is neither stack nor hero reads as nothing here, even where infoOf
                 // still finds an info record for it.
                 return heroOf(s) ? heroOf(s)->attributes : core::Value();
               })
        .field("finalAttributes",
               [](US& s) {
                 if (CombatSoldier* stack = stackOf(s)) return stack->finalAttributes;
                 return heroOf(s) ? heroOf(s)->finalAttributes : core::Value();
               })
        .field("template",
               [](US& s) {
                 if (CombatSoldier* stack = stackOf(s)) return stack->tmpl;
                 return heroOf(s) ? heroOf(s)->tmpl : core::Value();
               })
        .field("info", [](US& s) { return infoOf(s); })
        .field("level", [](US& s) { return records::field(infoOf(s), "level"); })
        .field("star", [](US& s) { return records::field(infoOf(s), "star"); })
        // Stacks around a stack (team bits, range); a hero stands on no tile.
        .method("GetSurroundSoldierAmount", [](US& s, core::Args a) {
          // A null stack is not refused at once; it is tested together with the bits below, and
          // both cases answer the number 0 rather than nothing, so a formula can go on
          // calculating.
          CombatSoldier* stack = stackOf(s);
          // Bits past an int's range (or not a number) name no side.
          const std::optional<int> bits = core::wholeIn<int>(core::arg(a, 0).numberOr(0));
          if (!stack || !bits) return core::Value(0);
          // The bits have passed the int check by now: 3 arrives as 3, while 1e12 has already
          // ended in 0. A range that holds no number counts as 0.
          return core::Value(stack->GetSurroundSoldierAmount(*bits, core::arg(a, 1).numberOr(0)));
        });
    return t;
  }();
  return table;
}

}  // namespace

// Raises instead of returning null, which lets the field readers above dereference the result
// unchecked. This holds only if Detach is called before the unit is destroyed, as the pointer
// itself cannot tell.
BuffOwner* UnitScript::unit() const {
  if (!m_unit) core::raise("a battle unit read by a formula after it left the battle");
  return m_unit;
}

const core::MemberTable<UnitScript>& UnitScript::memberTable() { return members(); }

// Refuses every name, known or unknown, and ignores the value.
void UnitScript::setMember(std::string_view name, const core::Value&) { core::raiseReadOnlyField(typeName(), name); }

}  // namespace combat
