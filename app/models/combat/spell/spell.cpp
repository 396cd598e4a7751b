/*
 * Casts a spell from its template: Use checks the target and the cool-down, writes the cast into
 * the battle's record, takes the mana, works out the stacks reached, puts the template's effects
 * on them and starts the cool-down. The order matters, since a cast stopped by the cool-down
 * leaves no record, while one stopped by mana does. The functions of SpellTargetSelect only read
 * the map and give back stacks and tiles, of which Use takes the stacks.
 */
#include "app/models/combat/spell/spell.hpp"

#include <deque>
#include <set>

#include "app/controls/message/messagedelegate.hpp"
#include "app/models/combat/buff/buffowner.hpp"
#include "app/models/combat/buff/recordutil.hpp"
#include "app/models/combat/diagnostics.hpp"
#include "app/models/combat/field/combatfield.hpp"
#include "app/models/combat/field/combatsoldier.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "native/msgtag.hpp"

namespace combat {
namespace {

using record::field;

// Null for an empty tile and also for an occupant that is not a CombatSoldier.
CombatSoldier* soldierOn(const HexTile& tile) { return dynamic_cast<CombatSoldier*>(tile.m_tSoldier); }

core::Value hexValue(const Hex& h) {
  return core::Table::map({{core::Value("q"), core::Value(h.q)},
                           {core::Value("r"), core::Value(h.r)},
                           {core::Value("s"), core::Value(h.s)}});
}

}  // namespace

std::shared_ptr<CombatSpell> CombatSpell::Create(const core::Value& tmpl, BuffOwner* owner, double level) {
  if (!owner || !tmpl.isTable()) return nullptr;
  printInfo("create combat spell id:%s tOwnerType:%d nLevel:%s",
            core::formatNumber(record::numberOr(tmpl, "id", 0)).c_str(), owner->m_nType,
            core::formatNumber(level).c_str());
  auto spell = std::make_shared<CombatSpell>(tmpl, *owner, level);
  printInfo("create combatspell success");
  return spell;
}

// The caster is kept by reference, so it must outlive the spell.
CombatSpell::CombatSpell(core::Value tmpl, BuffOwner& caster, double lv)
    : m_tTmpl(std::move(tmpl)),
      owner(caster),
      level(lv),
      send([](int number, core::Args values) { app::MessageDelegate::SendSimpleMsg(number, values); }) {}

void CombatSpell::Reset() { m_tmCold.reset(); }

double CombatSpell::TmplId() const { return record::numberOr(m_tTmpl, "id", 0); }
// A template without a target type reads as 0, which is SINGLE_TILE.
int CombatSpell::TargetKind() const { return core::wholeOr(record::numberOr(field(m_tTmpl, "target"), "type", 0), 0); }

void CombatSpell::Use(const SpellTarget& target) {
  CombatSoldier* const* soldier = std::get_if<CombatSoldier*>(&target);
  HexTile* const* tile = std::get_if<HexTile*>(&target);
  // get_if gives a pointer to the held pointer, so both levels are tested. From here on exactly
  // one of soldier and tile is set, and what it points to is not null.
  if ((soldier && !*soldier) || (tile && !*tile)) return;
  if (m_tmCold && m_tmCold->IsValid()) {
    printInfo("spell still in cold");
    return;
  }
  const int kind = TargetKind();
  printInfo("spell %s hit! targetType:%d", core::formatNumber(TmplId()).c_str(), kind);

  CombatField* battle = dynamic_cast<CombatField*>(owner.field);
  if (battle && battle->m_bRecord) {
    // A soldier may stand on no tile; a ROUND cast then goes without its hex.
    const HexTile* at = soldier ? (*soldier)->tile : *tile;
    const CombatSoldier* aimed = soldier ? *soldier : soldierOn(**tile);
    auto cast = core::Table::make();
    cast->set("spellindex", core::Value(index));
    auto aim = core::Table::map({{core::Value("type"), core::Value(kind)}});
    if (kind == static_cast<int>(SPELL_TARGET_TYPE::SINGLE_TILE)) {
      if (aimed) aim->set("id", core::Value(aimed->id));
    } else if (at) {
      aim->set("hex", hexValue(at->m_tCoord));
    }
    cast->set("target", core::Value(aim));
    if (!battle->m_tRecord.isTable()) battle->m_tRecord = core::Value(core::Table::make());
    battle->m_tRecord.asTable().set(core::Value(battle->m_nCurFrame), core::Value(cast));
    if (battle->m_bSyncRecord) {
      battle->m_nSyncFrame = 0;
      const core::Value head[] = {core::Value(battle->m_nCurFrame), core::Value(index), core::Value(kind)};
      std::vector<core::Value> fields(std::begin(head), std::end(head));
      if (kind == static_cast<int>(SPELL_TARGET_TYPE::SINGLE_TILE)) {
        // The sender stops at the first nil, so a cast at an empty tile goes out as frame, index
        // and kind alone.
        fields.push_back(aimed ? core::Value(aimed->id) : core::Value());
      } else if (at) {
        fields.push_back(core::Value(at->m_tCoord.q));
        fields.push_back(core::Value(at->m_tCoord.r));
      }
      send(native::MSG_TAG::Combat_Record, core::Args(fields.data(), fields.size()));
    }
  }

  // A cast the caster cannot pay for stays recorded, and does nothing.
  SpellCaster* caster = dynamic_cast<SpellCaster*>(&owner);
  // A missing cost counts as 0, yet an owner that is no SpellCaster still stops here.
  const double mana = record::numberOr(m_tTmpl, "mana", 0);
  if (!caster || caster->Mana() < mana) return;
  caster->ChangeMana(-mana);

  std::vector<CombatSoldier*> reached;
  // A soldier target is reached alone, whatever the template's kind; only a tile target is spread
  // by kind.
  if (soldier) {
    reached.push_back(*soldier);
  } else if (kind == static_cast<int>(SPELL_TARGET_TYPE::SINGLE_TILE)) {
    reached = SpellTargetSelect::SingleTile(*this, **tile).first;
  } else if (kind == static_cast<int>(SPELL_TARGET_TYPE::ROUND)) {
    reached = SpellTargetSelect::Round(*this, **tile).first;
  } else {
    return;
  }
  const core::Value buffs = field(m_tTmpl, "bufflist");
  if (buffs.isTable())
    for (CombatSoldier* s : reached)
      for (const core::Value& id : buffs.asTable().arrayPart())
        if (id.isNumber()) s->CreateBuff(&owner, id.asNumber(), level);
  // The timer starts with one call left, so it is valid at once, even with a cold of 0. A cold of
  // 5000 gives a delay of 5.
  m_tmCold = CombatTimer::CreateTimer({}, record::numberOr(m_tTmpl, "cold", 0) / 1000, 0, 1);
}

namespace SpellTargetSelect {

SpellReach SingleTile(const CombatSpell& spell, HexTile& tile) {
  if (spell.owner.m_nType == CombatEnum::GRID) return {};
  SpellReach reach;
  if (CombatSoldier* s = soldierOn(tile)) reach.first.push_back(s);
  reach.second.push_back(&tile);
  return reach;
}

// Walks outward from the tile, which must belong to a map. With range 1 the start tile queues its
// neighbours; their own outer neighbours lie at distance 2 and are dropped.
SpellReach Round(const CombatSpell& spell, HexTile& tile) {
  if (spell.owner.m_nType == CombatEnum::GRID) return {};
  const double range = record::numberOr(field(field(spell.m_tTmpl, "target"), "params"), "range", 1);
  SpellReach reach;
  if (CombatSoldier* s = soldierOn(tile))
    reach.first.push_back(s);
  else
    printInfo("target tile(%.1f, %.1f, %.1f) have no soldier", tile.m_tCoord.q, tile.m_tCoord.r, tile.m_tCoord.s);
  std::deque<HexTile*> queue{&tile};
  std::set<std::int32_t> closed{tile.m_hashVal};
  while (!queue.empty()) {
    HexTile* current = queue.front();
    queue.pop_front();
    for (HexTile* n : tile.m_map->neighbors(*current)) {
      // Marked before the range test, so a tile out of range is measured only once. Tiles are told
      // apart by hash alone.
      if (!closed.insert(n->m_hashVal).second) continue;
      // Measured from the start tile, not along the path. Tiles out of range are not queued, which
      // ends the walk.
      if (HexLib::hex_distance(tile.m_tCoord, n->m_tCoord) > range) continue;
      queue.push_back(n);
      reach.second.push_back(n);
      if (CombatSoldier* s = soldierOn(*n); s && s->Alive()) reach.first.push_back(s);
    }
  }
  return reach;
}

}  // namespace SpellTargetSelect

}  // namespace combat
