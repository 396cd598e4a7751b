#include "app/models/combat/combatmapmgr.hpp"

#include "app/controls/common/serialize.hpp"
#include "app/models/combat/combatmap.hpp"
#include "app/models/combat/diagnostics.hpp"
#include "core/format.hpp"
#include "engine/file_utils.hpp"

namespace combat {

CombatMapMgr::CombatMapMgr(FileReader reader) : m_reader(std::move(reader)) {
  if (!m_reader) m_reader = [](std::string_view name) { return engine::FileUtils::instance().getStringFromFile(name); };
}

core::Value CombatMapMgr::GetMapTemplate(double id) {
  auto it = m_tMapTemplate.find(id);
  if (it != m_tMapTemplate.end()) return it->second;
  const std::optional<std::string> text = m_reader("config/combatmap/" + core::formatNumber(id));
  core::Value record = app::Serialize::unserialize(text.value_or(""));
  if (record.isNil()) return record;
  if (const std::string fault = CombatMap::RecordFault(id, record); !fault.empty()) {
    printError("%s", fault.c_str());
    return {};
  }
  m_tMapTemplate.emplace(id, record);
  return record;
}

}  // namespace combat
