/*
 * Works out how much a mine holds from the time passed, and empties it on collection. Both the
 * query and the collection go through reckon, which joins the building's template with the
 * player's "ore" record and changes neither. Collecting then updates that record locally and tells
 * the server.
 */
#include "app/models/worldmap/minemanager.hpp"

#include <cmath>

#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/worldmap/tables.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace worldmap {

core::Value MineManager::GetMineTmpl(double buildId) { return m_tMineTemplate.get(buildId); }

std::optional<MineManager::Stock> MineManager::reckon(double buildId) {
  const core::Value list = GetMineTmpl(buildId);
  // Only the first mine record of the building's list is used.
  const core::Value mine = list.isTable() ? list.asTable().get(1) : core::Value();
  if (!mine.isTable()) return std::nullopt;
  core::Ref<core::HostObject> record = recordWhere(getApp(), "ore", "tmplId", numberField(mine, "id"));
  if (!record) return std::nullopt;
  Stock s{mine, record};
  const double step = numberField(mine, "recoverTime");
  // A step that is not positive regrows nothing.
  if (step > 0) {
    const double now = static_cast<double>(app::SyncTimer::GetServerTime().first);
    // Only completed steps count. With freshTime 1000, recoverTime 100 and a server time of 1250,
    // steps is 2; an amount of 10 and a recoverAmount of 5 then give a stock of 20.
    s.steps = std::floor((now - numberField(record, "freshTime")) / step);
  }
  s.stock = numberField(record, "amount") + s.steps * numberField(mine, "recoverAmount");
  return s;
}

std::optional<MineManager::Collectable> MineManager::IsMineCollectable(double buildId) {
  const std::optional<Stock> s = reckon(buildId);
  if (!s || !(s->stock > 0)) return std::nullopt;
  return Collectable{std::string(currency::CURRENCY_NAME(currency::currencyCode(numberField(s->mine, "type")))),
                     s->stock};
}

void MineManager::OreCollect(double buildId) {
  const std::optional<Stock> s = reckon(buildId);
  if (!s || !(s->stock > 0)) return;
  // The time moves on by whole steps, not to the present, so a step already under way is not lost:
  // 1000 becomes 1200, and the 50 left over count toward the next one.
  s->record->setMember(
      "freshTime", core::Value(numberField(s->record, "freshTime") + s->steps * numberField(s->mine, "recoverTime")));
  s->record->setMember("amount", core::Value(0));
  // The stock was worked out before the record was zeroed, so the message still carries the full
  // amount.
  const core::Value fields[] = {core::Value(numberField(s->mine, "id")), core::Value(s->stock)};
  app::MessageDelegate::SendSimpleMsg(native::MSG_TAG::Building_OreCollect, fields);
}

core::Value MonsterLair::GetLairTemplate(double id) { return m_tLairTemplate.get(id); }

void registerMineManagers() {
  app::registerManager<MineManager>(MineManager::kKey);
  app::registerManager<MonsterLair>(MonsterLair::kKey);
}

}  // namespace worldmap
