// Handlers that no effect kind selects. Aura, ModifyAttrByHP, Break,
// DamageByHP and Trap would need services the battle does not have
// (managers by tag, unit ids and team numbers, formula texts with named
// parameters, a generator outside the field's, grid owners with units on
// them): they report failure and change nothing.
#include <vector>

#include "app/models/combat/buff/kindparams.hpp"
#include "app/models/combat/buff/kindutil.hpp"
#include "app/models/combat/buff/otherkinds.hpp"
#include "core/table.hpp"

namespace combat::kinds {

ShieldParams::ShieldParams(const BuffEffect& e)
    : limit(e.Param("limit").numberOr(0)), type(e.Param("type")), subtype(e.Param("subtype")) {}

}  // namespace combat::kinds

namespace combat::BuffHandle {
namespace {

core::Value shieldRecord(BuffEffect& effect) {
  const kinds::ShieldParams& params = effect.KindParams<kinds::ShieldParams>();
  const double limit = params.limit;
  return core::Table::map({{core::Value("m_nType"), params.type},
                           {core::Value("m_nSubType"), params.subtype},
                           {core::Value("m_nLimit"), core::Value(limit)},
                           {core::Value("m_nMaxLimit"), core::Value(limit)},
                           {core::Value("m_nTmplID"), core::Value(effect.TmplId())}});
}

// Removes the first shield the template made; false when there is none.
bool removeShield(std::vector<core::Value>& shields, double tmplid) {
  for (auto it = shields.begin(); it != shields.end(); ++it)
    if (it->asTable().get("m_nTmplID") == core::Value(tmplid)) {
      shields.erase(it);
      return true;
    }
  return false;
}

}  // namespace

bool KnockBack(BuffEffect&, TRIG_TYPE) { return false; }

bool Shield(BuffEffect& effect, TRIG_TYPE kind) {
  BuffOwner& owner = effect.m_tOwner;
  if (!effect.m_tSource || effect.m_tSource->isDefend != owner.isDefend || kinds::isGrid(owner)) return false;
  core::Value& entry = owner.m_tSPCondition.records[CombatEnum::SP_CONDITION::SHIELD];
  if (!entry.isTable()) entry = core::Value(core::Table::make());
  std::vector<core::Value> shields = entry.asTable().arrayPart();
  switch (kind) {
    case TRIG_TYPE::EFFECT: shields.push_back(shieldRecord(effect)); break;
    case TRIG_TYPE::STACK:
      if (removeShield(shields, effect.TmplId())) shields.push_back(shieldRecord(effect));
      break;
    case TRIG_TYPE::EXIT: removeShield(shields, effect.TmplId()); break;
  }
  auto list = core::Table::make();
  for (const core::Value& s : shields) list->push(s);
  entry = core::Value(list);
  return true;
}

bool Aura(BuffEffect&, TRIG_TYPE) { return false; }
bool ModifyAttrByHP(BuffEffect&, TRIG_TYPE) { return false; }
bool Break(BuffEffect&, TRIG_TYPE) { return false; }
bool DamageByHP(BuffEffect&, TRIG_TYPE) { return false; }
bool Trap(BuffEffect&, TRIG_TYPE) { return false; }

}  // namespace combat::BuffHandle
