/*
 * Supplies what the shared one-kind editor needs for spells: the pattern of a new record, its
 * folders and notification tags, and the registration.
 */
#include "app/models/editor/spell/spelleditor.hpp"

#include "app/controls/common/notifydefine.hpp"
#include "app/models/editor/propvalue.hpp"
#include "app/models/editor/spell/targettemplate.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace editor::spell {

using core::Table;
using core::Value;

// Each call builds its own tables, so new spells share no buff list or parameters.
Value SpellDefault() {
  auto t = Table::map({{"initlevel", 1}, {"quality", 1}, {"cold", 3}, {"mana", 1}, {"fieldeffect", 0}});
  t->set("name", "伤害魔法");
  t->set("bufflist", Value(Table::list({1002})));
  // Kind 0 is the single tile, which takes no parameters, so the empty params table is complete. A
  // change to kind 1 needs a range in it.
  t->set("target", Value(Table::map({{"type", 0}, {"params", deepCopy(TargetDefault())}})));
  t->set("aistrategy", Value(Table::map({{"type", 1}, {"params", Value(Table::make())}})));
  return Value(t);
}

SpellEditor::SpellEditor(app::MyApp& app, std::string key)
    : OneKindEditor(app, std::move(key),
                    {"spell", "id", "spell/", "res/config/spells/", app::NOTIFY_TAG::EDITOR_SPELL_LIST_CHANGE,
                     app::NOTIFY_TAG::EDITOR_SPELL_SELECT_CHANGE, SpellDefault},
                    {"m_tSpells", "m_tSpellByID", "m_nSelSpellID", "spellConfigFile", "Spell"}) {}

void registerSpellModels() { app::registerManager<SpellEditor>(SpellEditor::kKey); }

}  // namespace editor::spell
