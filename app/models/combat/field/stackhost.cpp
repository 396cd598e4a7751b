// The field's answers to the effect kinds that strike, move, summon and
// revive its stacks.
#include "app/models/combat/buff/stackhost.hpp"

#include "app/models/combat/field/combatfield.hpp"
#include "app/models/combat/field/combathero.hpp"
#include "app/models/combat/field/combatsoldier.hpp"
#include "app/models/combat/field/combatteam.hpp"
#include "app/models/combat/field/fieldrecords.hpp"

namespace combat {
namespace {

// The static_cast rests on the m_nType tag alone, so an owner tagged SOLDIER must really be a
// CombatSoldier. Another kind of unit gives null, which the methods below turn into a no-op or an
// empty answer.
CombatSoldier* stackOf(BuffOwner& owner) {
  return owner.m_nType == CombatEnum::SOLDIER ? static_cast<CombatSoldier*>(&owner) : nullptr;
}
const CombatSoldier* stackOf(const BuffOwner& owner) {
  return owner.m_nType == CombatEnum::SOLDIER ? static_cast<const CombatSoldier*>(&owner) : nullptr;
}

// Borrows the field by reference, so it must not be used once the field is gone.
class FieldStackHost final : public StackHost {
 public:
  explicit FieldStackHost(CombatField& field) : m_field(field) {}

  CombatMap* Map() override { return m_field.m_tMap.get(); }
  MapSoldier* AsStack(BuffOwner& owner) override { return stackOf(owner); }
  // A runtime cast, because a MapSoldier need not be a CombatSoldier; one that is not gives null.
  BuffOwner* OwnerOf(MapSoldier& stack) override { return dynamic_cast<CombatSoldier*>(&stack); }

  void Damage(BuffOwner& stack, double amount) override {
    if (CombatSoldier* s = stackOf(stack)) s->Damage(amount);
  }
  void SetInitCount(BuffOwner& stack, double initCount) override {
    // Written straight to the field, with no range check here and no matching change to hp or the
    // present count. Damage, by contrast, goes through the stack's own method.
    if (CombatSoldier* s = stackOf(stack)) s->initCount = initCount;
  }
  void SetHp(BuffOwner& stack, double hp) override {
    if (CombatSoldier* s = stackOf(stack)) s->hp = hp;
  }
  std::optional<double> DamageTaken(const BuffOwner& stack) override {
    const CombatSoldier* s = stackOf(stack);
    // Empty has two sources: the unit is no stack, or the stack has no figure recorded. A recorded
    // 0 stays distinct from both.
    return s ? s->damageTaken : std::nullopt;
  }
  std::optional<double> DamageDealt(const BuffOwner& stack) override {
    const CombatSoldier* s = stackOf(stack);
    return s ? s->damageDealt : std::nullopt;
  }
  int Status(const BuffOwner& stack) override {
    const CombatSoldier* s = stackOf(stack);
    return s ? s->m_eCurStatus : UNIT_STATUS_NONE;
  }
  void AddRevive(BuffOwner& stack, double amount) override {
    // Adds to what is already there, so two calls with 3 and 4 raise revive by 7.
    if (CombatSoldier* s = stackOf(stack)) s->revive += amount;
  }

  double InfoLevel(const BuffOwner& unit) override {
    if (const CombatSoldier* s = stackOf(unit)) return records::number(s->info, "level");
    // The tag check must come before the cast to CastingUnit; a unit of a further kind falls
    // through to level 0.
    if (unit.m_nType == CombatEnum::HERO || unit.m_nType == CombatEnum::WEAPON)
      return records::number(static_cast<const CastingUnit&>(unit).info, "level");
    return 0;
  }
  double TemplateId(const BuffOwner& stack) override {
    const CombatSoldier* s = stackOf(stack);
    return s ? s->templateId() : 0;
  }

  SummonMarks Summoned(const BuffOwner& stack) override {
    const CombatSoldier* s = stackOf(stack);
    if (!s) return {};
    // The tag is passed on only while isSummon is set, so a summon with tag 0 differs from a stack
    // that was never summoned. MarkSummon writes the effect id and the tag but leaves isSummon
    // alone.
    return {s->isSummon, s->summoneffectId, s->isSummon ? std::optional<double>(s->summonTag) : std::nullopt};
  }
  void MarkSummon(BuffOwner& stack, double effectId, double tag) override {
    if (CombatSoldier* s = stackOf(stack)) {
      s->summoneffectId = effectId;
      s->summonTag = tag;
    }
  }
  double TeamSummonTag(bool isDefend) override {
    const CombatTeam* team = m_field.GetTeam(isDefend);
    return team ? team->summonTag : 0;
  }
  core::Value GetSoldierInfo(double tmplId, double star, double level) override {
    return m_field.GetSoldierInfo(tmplId, star, level);
  }
  BuffOwner* CreateSummonCreature(double tmplId, double star, double level, bool isDefend, double count,
                                  HexTile* tile) override {
    // Hands out a bare pointer, so the caller gets no share in the creature's lifetime.
    return m_field.CreateSummonCreature(tmplId, star, level, isDefend, count, tile).get();
  }

  bool MoveOnto(BuffOwner& stack, HexTile& tile) override {
    CombatSoldier* s = stackOf(stack);
    // The tile has to accept the stack first: a refusal returns false before the field is told of
    // a new shape or the stack's position is set.
    if (!s || !tile.SetSoldier(s)) return false;
    m_field.ShapeChange();
    s->SetPosition(HexLib::hex_to_pixel(m_field.m_tMap->m_Layout, tile.m_tCoord), false);
    return true;
  }
  void Wait(BuffOwner& stack) override {
    if (CombatSoldier* s = stackOf(stack)) s->SwitchStatus(UNIT_STATUS_WAIT);
  }
  BuffOwner* FindMoveTarget(BuffOwner& stack) override {
    CombatSoldier* s = stackOf(stack);
    return s ? s->FindMoveTarget() : nullptr;
  }

  core::Value GetProjectileTmpl(double id) override { return m_field.GetProjectileTmpl(id); }

 private:
  CombatField& m_field;
};

}  // namespace

StackHost* CombatField::Stacks() {
  // Made at the first call and kept, so later calls return the same host.
  if (!m_stackHost) m_stackHost = std::make_shared<FieldStackHost>(*this);
  return m_stackHost.get();
}

}  // namespace combat
