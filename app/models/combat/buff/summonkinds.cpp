// Kinds that bring a stack onto the map for the source's side (30) and give
// a dying stack hit points to come back with (36).
#include <cmath>
#include <set>
#include <vector>

#include "app/models/combat/buff/kindparams.hpp"
#include "app/models/combat/buff/kindutil.hpp"
#include "app/models/combat/buff/recordutil.hpp"
#include "app/models/combat/magicnumber.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"

namespace combat::kinds {

// The count, star and level functions are kept as raw values, because their results depend on the
// units at the time Summon runs.
SummonParams::SummonParams(const BuffEffect& e)
    : sumTimes(e.Param("sumTimes")),
      list(e.Param("templatelist")),
      initPos(e.Param("initPos").numberOr(0)),
      countFunc(e.Param("countFunc")),
      starFunc(e.Param("starFunc")),
      levelFunc(e.Param("levelFunc")) {
  // An entry that is no number is kept as 0 rather than dropped, so it still takes part in the
  // draw. Summon replaces a drawn 0 with the template of the owner's stack.
  if (list.isTable())
    for (const core::Value& id : list.asTable().arrayPart()) templateIds.push_back(id.numberOr(0));
  const core::Value attrs = e.Param("addattrlist");
  if (!attrs.isTable()) return;
  for (const core::Value& entry : attrs.asTable().arrayPart()) {
    const core::Value type = record::field(entry, "attrtype");
    // An entry without an attribute name is skipped. Any "operate" other than "absolute", even a
    // missing one, makes the entry a share of the current attribute.
    if (!type.isText()) continue;
    overrides.push_back({std::string(type.asText()), record::field(entry, "value"),
                         record::field(entry, "operate") == core::Value("absolute")});
  }
}

namespace {

// Counts for a whole side, whichever effects brought the stacks.
constexpr int kMaxLivingSummons = 5;

// A tile held by a dead stack passes here, which is why Summon looks at the tile's holder once
// more before it creates anything.
bool standsFree(const HexTile& tile, bool flying) {
  return CombatMap::cost(tile, flying) > 0 && (!tile.m_tSoldier || !tile.m_tSoldier->Alive());
}

// The first neighbour of start a summoned unit may stand on.
HexTile* freeNeighbour(CombatMap& map, const HexTile* start, bool flying) {
  // The start is null when farthestEnemyTile finds no living enemy; that ends like a start with no
  // free neighbour.
  if (start)
    for (HexTile* n : map.neighbors(*start))
      if (standsFree(*n, flying)) return n;
  printInfo("can't find empty tile for summon");
  return nullptr;
}

// Takes the first free start position of the side. Slots count from 1 and the array from 0, so
// slot 1 reads entry 0; that entry feeds only the log, while the tile comes from GetStartPosCoord.
// Any holder blocks a slot here, even a dead one, unlike in standsFree.
HexTile* deploySlot(BuffOwner& owner, CombatMap& map, bool side, bool flying) {
  for (int slot = 1; slot <= static_cast<int>(MAP_INIT_POS.size()); ++slot) {
    const OffsetCoord& cell = MAP_INIT_POS[static_cast<std::size_t>(slot - 1)];
    owner.Log(LogSite::KindSummonCheckPos, "check pos:%d, coord(%d, %d)", slot, cell.col, cell.row);
    HexTile* tile = map.tileAt(map.GetStartPosCoord(side, slot));
    if (tile && !tile->m_tSoldier && CombatMap::cost(*tile, flying) > 0) return tile;
  }
  return nullptr;
}

// The living enemy stack farthest from the owner's tile; the first of equals.
const HexTile* farthestEnemyTile(BuffOwner& owner, const HexTile& from, bool side) {
  const HexTile* best = nullptr;
  // Starting below 0 lets an enemy at distance 0 still be chosen. With distances 3, 5 and 5 the
  // second stack wins, since an equal distance does not replace the best.
  double bestDistance = -1;
  for (BuffOwner* enemy : owner.field->TeamSoldiers(!side)) {
    const StackUnit* stack = asStack(enemy);
    if (!stack || !stack->Alive() || !stack->tile) continue;
    const double d = HexLib::hex_distance(from.m_tCoord, stack->tile->m_tCoord);
    if (d > bestDistance) {
      bestDistance = d;
      best = stack->tile;
    }
  }
  return best;
}

// Two limits apply: living summons of the side from any effect, and distinct summon tags left by
// this effect. Stacks of this effect with tags 4, 4 and 5 count as two, so a "sumTimes" of 2 is
// reached. The tags of dead stacks count too while the team still lists them. Without a numeric
// "sumTimes" only the first limit holds.
bool summonLimitReached(BuffEffect& effect, const SummonParams& params, bool side) {
  int living = 0;
  std::set<double> tags;
  for (BuffOwner* s : effect.m_tOwner.field->TeamSoldiers(side)) {
    const StackUnit* stack = asStack(s);
    // An owner that is no stack gets empty marks, so the pointer is used below only when there is
    // a stack.
    const StackUnit::SummonMarks marks = stack ? stack->Summoned() : StackUnit::SummonMarks{};
    if (marks.isSummon && stack->Alive()) ++living;
    if (marks.summoneffectId == effect.TmplId() && marks.summonTag) tags.insert(*marks.summonTag);
  }
  const core::Value& sumTimes = params.sumTimes;
  return living >= kMaxLivingSummons ||
         (sumTimes.isNumber() && static_cast<double>(tags.size()) >= sumTimes.asNumber());
}

// Each entry replaces one attribute of the new stack, taken down to a
// whole number; "hp" also sets its current hit points.
void overrideAttributes(BuffEffect& effect, const SummonParams& params, BuffOwner& stack) {
  for (const SummonParams::Override& entry : params.overrides) {
    const double v =
        formula(effect, entry.value, effect.m_nLevel, unitValue(effect.m_tSource), effect.m_tOwner.AsScriptValue())
            .value_or(0);
    // An absolute entry sets the value itself; otherwise the value is a share in COMBAT_CALC_UNIT.
    // An attribute of 200 with a value of half that unit becomes 100.
    const double value =
        std::floor(entry.absolute ? v : stack.GetAttribute(entry.type).value_or(0) * v / CombatEnum::COMBAT_CALC_UNIT);
    stack.SetAttribute(entry.type, value);
    if (entry.type == CombatEnum::ATTR_TYPE::HP)
      if (StackUnit* s = asStack(&stack)) s->SetFrontHp(value);
  }
}

// Runs from cheap refusals to the costly steps: limits, draw, formulas, tile search, creation. The
// order is fixed by what each step needs: the drawn template, star and level give the flying flag,
// and that flag decides which tiles are allowed.
bool Summon(BuffEffect& effect, TRIG_TYPE kind) {
  BuffOwner& owner = effect.m_tOwner;
  if (isGrid(owner)) return false;
  if (kind != TRIG_TYPE::EFFECT) return true;
  CombatMap* map = owner.field ? owner.field->Map() : nullptr;
  if (!map || !effect.m_tSource) return false;
  BuffField& field = *owner.field;
  // The side is the source's and not the owner's, so a summon that sits on an enemy still fights
  // for its source.
  const bool side = effect.m_tSource->isDefend;
  const SummonParams& params = effect.KindParams<SummonParams>();
  if (summonLimitReached(effect, params, side)) return false;

  // Refused before the draw: nothing to draw from, no tile to search from.
  const core::Value& list = params.list;
  if (params.templateIds.empty()) return false;
  const double initPos = params.initPos;
  const StackUnit* ownerStack = asStack(&owner);
  // The tile searches for positions 2 and 3 read the owner's tile without testing it again, so
  // they depend on this check.
  if ((initPos == 2 || initPos == 3) && (!ownerStack || !ownerStack->tile)) return false;

  if (owner.m_logFunc)
    owner.m_logFunc->CombatDump(list, core::Value("summon template list"), core::Value(), "combat/buffhandle:Summon");
  const std::vector<double>& ids = params.templateIds;
  const double draw = owner.field->GetRandom().RandomNum(static_cast<double>(ids.size()));
  double tmplId = ids[static_cast<std::size_t>(draw)];
  // Stays 0 when the owner is no stack.
  if (tmplId == 0) tmplId = ownerStack ? ownerStack->TemplateId() : 0;

  const double sourceLevel = effect.m_tSource->InfoLevel();
  // The formula gets the owner and the source, each with the number for its level. "magicgrow" is
  // passed in thousandths, so 250 arrives as 0.25. A formula without a result counts as 0 and is
  // refused below.
  const double count =
      formula(effect, params.countFunc, effect.m_nLevel, owner.AsScriptValue(), MagicNumber::GetNum(owner.InfoLevel()),
              effect.m_tSource->AsScriptValue(), MagicNumber::GetNum(sourceLevel), sourceLevel,
              effect.m_tSource->GetAttribute("magicgrow").value_or(0) / 1000)
          .value_or(0);
  // Written as a negation so that a result that is not a number is refused as well.
  if (!(count > 0)) {
    printError("summon count <= 0, effect template id:%d", core::clampWhole(effect.TmplId(), 0));
    return false;
  }
  const double star = formula(effect, params.starFunc, effect.m_nLevel, owner.AsScriptValue()).value_or(0);
  const double level = formula(effect, params.levelFunc, effect.m_nLevel, owner.AsScriptValue()).value_or(0);
  const core::Value info = field.GetSoldierInfo(tmplId, star, level);
  const bool flying = record::field(record::field(info, "template"), "isfly").truthy();

  HexTile* tile = nullptr;
  if (initPos == 1) {
    tile = deploySlot(owner, *map, side, flying);
  } else if (initPos == 2) {
    // Position 2 searches around the enemy farthest from the owner, position 3 around the owner
    // itself.
    tile = freeNeighbour(*map, farthestEnemyTile(owner, *ownerStack->tile, side), flying);
  } else if (initPos == 3) {
    tile = freeNeighbour(*map, ownerStack->tile, flying);
  } else {
    printInfo("undefined initPos:%d", core::clampWhole(initPos, 0));
  }
  if (!tile) return false;
  // The searches count a tile of a stack waiting to revive as free, but it
  // cannot take a second stack: no summon rather than one without a tile.
  if (tile->m_tSoldier) {
    printError("create summon creature on occupied tile");
    return false;
  }
  BuffOwner* stack = field.SummonStack(tmplId, star, level, side, count, tile);
  if (!stack) return false;
  // These marks are what summonLimitReached counts at the next summon; without them neither limit
  // would see this stack.
  if (StackUnit* s = asStack(stack)) s->MarkSummon(effect.TmplId(), field.TeamSummonTag(side));
  overrideAttributes(effect, params, *stack);
  return true;
}

// Works only on a stack that is dying at this moment, and that test comes first for every trigger
// kind. With a DECAY count the call succeeds but adds nothing.
bool Revive(BuffEffect& effect, TRIG_TYPE kind) {
  BuffOwner& owner = effect.m_tOwner;
  StackUnit* stack = stackOnField(owner);
  if (!stack || stack->Status() != static_cast<int>(CombatEnum::UNIT_STATUS::DYING)) return false;
  if (kind != TRIG_TYPE::EFFECT || owner.m_tSPCondition.Count(CombatEnum::SP_CONDITION::DECAY) > 0) return true;
  const auto c =
      formula(effect, effect.KindParams<FormulaParams>().value, effect.m_nLevel, owner.Count(), owner.InitCount());
  if (!c) return true;
  // The formula yields a number of soldiers, turned into hit points: 2.5 at 30 hit points each
  // gives 75. A product below 1 is floored to 0 and adds nothing.
  const double amount = std::floor(*c * hpOf(owner));
  if (amount > 0) stack->AddRevive(amount);
  return true;
}

}  // namespace

void registerSummonKinds(BuffHandleTable& table) {
  table.Register(BUFFDEFINES::SUMMON, Summon);
  table.Register(BUFFDEFINES::REVIVE, Revive);
}

}  // namespace combat::kinds
