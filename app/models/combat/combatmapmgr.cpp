/*
 * Serves battle map records by id through a record family over "config/combatmap/", whose check
 * hook lets a record through only when CombatMap finds no fault in it.
 */
#include "app/models/combat/combatmapmgr.hpp"

#include "app/models/combat/combatmap.hpp"
#include "app/models/combat/diagnostics.hpp"
#include "core/format.hpp"

namespace combat {

namespace {

// A record no map can be made of is reported and refused.
core::Value checkMap(double id, core::Value record) {
  // An empty fault text means the record is usable; it is then handed back unchanged.
  if (const std::string fault = CombatMap::RecordFault(id, record); !fault.empty()) {
    printError("%s", fault.c_str());
    return {};
  }
  return record;
}

app::RecordFamily::Options mapOptions(app::FileReader reader) {
  app::RecordFamily::Options options = app::RecordFamily::over(std::move(reader));
  options.check = checkMap;
  return options;
}

}  // namespace

CombatMapMgr::CombatMapMgr(app::FileReader reader)
    : m_tMapTemplate("config/combatmap/", mapOptions(std::move(reader))) {}

core::Value CombatMapMgr::GetMapTemplate(double id) { return m_tMapTemplate.get(id); }

}  // namespace combat
