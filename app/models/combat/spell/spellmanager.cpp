/*
 * Serves spell templates by id from a family of records, and registers the manager under its key.
 */
#include "app/models/combat/spell/spellmanager.hpp"

#include "packages/mvc/modulecatalog.hpp"

namespace spell {

SpellManager::SpellManager(app::MyApp& app, std::string key, app::FileReader reader)
    : ManagerBase(app, std::move(key)), spells_("config/spells/", std::move(reader)) {}

// Emptying the family makes later lookups read their files again.
void SpellManager::init() { spells_.clear(); }

core::Value SpellManager::GetSpellTmpl(double id) { return spells_.get(id); }

void registerSpellManager() { app::registerManager<SpellManager>(SpellManager::kKey); }

}  // namespace spell
