/*
 * Decodes pushed battle records, files them by city and team pair, and hands each one out at most
 * once. OnPushWatchCombat reads a message and passes its merged record to Push; the two
 * PopWatchCombat overloads move a record out and erase its slot. The city's entry and battle id
 * stay behind when its last record goes, which is why the lookups test the records as well as the
 * city.
 */
#include "app/models/combat/control/watchcache.hpp"

#include <cmath>
#include <cstdint>

#include "app/models/combat/control/replayrecord.hpp"
#include "core/format.hpp"
#include "native/qelnetmsg.hpp"

namespace combat {

std::string WatchCache::watchKey(double atkTeamId, double defTeamId) {
  // The whole part as text; adding 0 turns -0 into 0.
  auto whole = [](double v) { return core::formatNumber(std::trunc(v) + 0.0); };
  return whole(atkTeamId) + "_" + whole(defTeamId);
}

void WatchCache::Push(double battleId, double cityId, double atkTeamId, double defTeamId,
                      core::Ref<core::Table> record) {
  if (!record) return;
  Entry& e = watchCombatMap[cityId];
  // A new entry starts with battle id 0, so the first push for a city normally takes this reset
  // too.
  if (e.battleId != battleId) e = Entry{battleId, {}};
  e.records[watchKey(atkTeamId, defTeamId)] = std::move(record);
}

core::Ref<core::Table> WatchCache::PopWatchCombat(double cityId, double atkTeamId, double defTeamId) {
  auto city = watchCombatMap.find(cityId);
  if (city == watchCombatMap.end()) return nullptr;
  auto it = city->second.records.find(watchKey(atkTeamId, defTeamId));
  if (it == city->second.records.end()) return nullptr;
  // Moved out before the erase, which destroys the slot.
  core::Ref<core::Table> out = std::move(it->second);
  city->second.records.erase(it);
  return out;
}

core::Ref<core::Table> WatchCache::PopWatchCombat(double cityId) {
  auto city = watchCombatMap.find(cityId);
  if (city == watchCombatMap.end() || city->second.records.empty()) return nullptr;
  auto& records = city->second.records;
  auto best = records.begin();
  // The strict comparison keeps the earlier key on equal times. Keys sort as text, so "10_2" comes
  // before "9_2".
  for (auto it = records.begin(); it != records.end(); ++it)
    if (it->second->get("startTime").numberOr(0) < best->second->get("startTime").numberOr(0)) best = it;
  core::Ref<core::Table> out = std::move(best->second);
  records.erase(best);
  return out;
}

bool WatchCache::OnPushWatchCombat(native::QelNetMsg& m) {
  // The reads must keep this order, as each one moves on through the message.
  const double battleId = m.ReadNumber();
  const double cityId = m.ReadNumber();
  const double atk = m.ReadNumber();
  const double def = m.ReadNumber();
  const double startTime = m.ReadNumber();
  core::Ref<core::Table> record = mergePieces(readPieceList(m));
  if (!record) return false;
  record->set("startTime", core::Value(startTime));
  Push(battleId, cityId, atk, def, std::move(record));
  return true;
}

bool WatchCache::IsWatchCombatExist(double cityId) const {
  auto city = watchCombatMap.find(cityId);
  return city != watchCombatMap.end() && !city->second.records.empty();
}

}  // namespace combat
