// Named special parameters, and raising a dead stack for the source's side.
#include <string>

#include "app/models/combat/buff/buffhandle.hpp"
#include "app/models/combat/buff/effectkinds.hpp"
#include "app/models/combat/buff/kindparams.hpp"
#include "app/models/combat/buff/recordutil.hpp"
#include "app/models/combat/buff/stackunit.hpp"
#include "app/models/combat/combatmap.hpp"
#include "app/models/combat/diagnostics.hpp"

namespace combat {

namespace kinds {

SPParamsParams::SPParamsParams(const BuffEffect& e)
    : name(core::toDisplayText(e.Param("name"))), value(e, "value", 0) {}

RaiseDeadParams::RaiseDeadParams(const BuffEffect& e) : percent(e.Param("percent").numberOr(0)) {}

}  // namespace kinds

namespace {

bool SPParams(BuffEffect& e, TRIG_TYPE kind) {
  if (kinds::isGrid(&e.m_tOwner)) return false;
  const kinds::SPParamsParams& params = e.KindParams<kinds::SPParamsParams>();
  const double v = params.value.at(e.m_nLevel);
  double& slot = e.m_tOwner.m_tSPCondition.params[params.name];
  slot += kind == TRIG_TYPE::EXIT ? -v : v;
  return true;
}

bool flying(const core::Value& tmpl) {
  const core::Value fly = record::field(tmpl, "isfly");
  return fly.isNumber() ? fly.asNumber() != 0 : fly.truthy();
}

bool usable(const HexTile& tile, bool fly) {
  const MapSoldier* held = tile.m_tSoldier;
  return CombatMap::cost(tile, fly) > 0 && !(held && held->Alive());
}

// The first neighbour, in direction order, that the kind may stand on and
// no living stack holds; tiles further away are not looked at.
HexTile* findSurroundTile(const HexTile& start, bool fly) {
  if (!start.m_map) return nullptr;
  for (HexTile* n : start.m_map->neighbors(start))
    if (n && usable(*n, fly)) return n;
  return nullptr;
}

bool RaiseDead(BuffEffect& e, TRIG_TYPE kind) {
  StackUnit* dead = asStack(&e.m_tOwner);
  if (!dead) return false;
  if (kind != TRIG_TYPE::EFFECT) return true;
  const double count = e.m_tOwner.InitCount() * e.KindParams<kinds::RaiseDeadParams>().percent / kinds::U;
  if (!(count > 0) || !e.m_tSource) return false;
  // A stack that never died has no place to rise on.
  HexTile* tile = dead->DeathTile();
  if (!tile) return false;
  if (tile->m_tSoldier) {
    tile = findSurroundTile(*tile, flying(dead->TemplateRecord()));
    if (!tile) {
      printInfo("can't find empty tile for summon");
      return false;
    }
  }
  dead->SummonCopy(count, e.m_tSource->isDefend, tile);
  return true;
}

}  // namespace

void registerSpecialKinds(BuffHandleTable& table) {
  table.Register(BUFFDEFINES::SP_PARAMS, SPParams);
  table.Register(BUFFDEFINES::RAISE_DEAD, RaiseDead);
}

}  // namespace combat
