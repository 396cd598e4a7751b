#include "app/models/combat/spell/spellmanager.hpp"

#include "core/format.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace spell {

std::string spellFileName(double id) { return "config/spells/" + core::formatNumber(id); }

SpellManager::SpellManager(app::MyApp& app, std::string key, app::FileReader reader)
    : ManagerBase(app, std::move(key)), spells_("config/spells/", std::move(reader)) {}

void SpellManager::init() { spells_.clear(); }

core::Value SpellManager::GetSpellTmpl(double id) { return spells_.get(id); }

void registerSpellManager() { app::registerManager<SpellManager>(SpellManager::kKey); }

}  // namespace spell
