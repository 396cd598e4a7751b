#include "app/models/combat/spell/spellmanager.hpp"

#include "app/controls/common/serialize.hpp"
#include "core/format.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace spell {

std::string spellFileName(double id) { return "config/spells/" + core::formatNumber(id); }

SpellManager::SpellManager(app::MyApp& app, std::string key, skill::FileReader reader)
    : ManagerBase(app, std::move(key)), reader_(reader ? std::move(reader) : skill::gameFileReader()) {}

void SpellManager::init() { m_tSpellTemplate.clear(); }

core::Value SpellManager::GetSpellTmpl(double id) {
  if (const auto it = m_tSpellTemplate.find(id); it != m_tSpellTemplate.end()) return it->second;
  const auto text = reader_(spellFileName(id));
  core::Value record = app::Serialize::unserialize(text.value_or(""));
  if (!record.isTable()) return {};
  m_tSpellTemplate.emplace(id, record);
  return record;
}

core::Value SpellManager::call(std::string_view method, core::Args args) {
  if (method == "GetSpellTmpl") return GetSpellTmpl(core::arg(args, 0).numberOr(0));
  return ManagerBase::call(method, args);
}

void registerSpellManager() { app::registerManager<SpellManager>(SpellManager::kKey); }

}  // namespace spell
