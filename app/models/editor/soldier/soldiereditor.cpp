/*
 * Supplies the soldier side of the shared one-kind editor: the page's field list, the pattern of a
 * new record and the registration. Unlike a fixed pattern, a new soldier depends on the editor's
 * state, because it takes the next free id from the records. The field list in turn depends on the
 * skill editor, which it asks for ids when they are wanted.
 */
#include "app/models/editor/soldier/soldiereditor.hpp"

#include "app/controls/common/notifydefine.hpp"
#include "app/models/editor/fielddefine.hpp"
#include "app/models/editor/skill/skilleditor.hpp"
#include "core/callable.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace editor::soldier {

using core::Table;
using core::Value;

const Value& SoldierEditor::TemplateDefine() {
  // Getting the skill editor loads its master on first use.
  static const Value define = [] {
    // The ids are offered through a function, so each call reads the skill records as they stand
    // then, although the field list itself is built once.
    const Value skillIds = Value(
        core::function([](core::Args) { return idList(app::AppStatic->manager<skill::SkillEditor>()->records); }));
    return fieldList(
        {fieldDescriptor("tmplid", "number"), fieldDescriptor("name", "string"), fieldDescriptor("desc", "string"),
         fieldDescriptor("type", "number"), fieldDescriptor("resid", "number"), fieldDescriptor("rank", "number"),
         fieldDescriptor("isfly", "boolean"), fieldDescriptor("attack", "number"), fieldDescriptor("defence", "number"),
         fieldDescriptor("speed", "number"), fieldDescriptor("hp", "number"),
         fieldDescriptor("skills", "array", {{"elementtype", "number"}, {"listfunc", skillIds}})});
  }();
  return define;
}

// The lambda captures this during construction and must not be called before the base is built,
// since fresh reads the base's records.
SoldierEditor::SoldierEditor(app::MyApp& app, std::string key)
    : OneKindEditor(
          app, std::move(key),
          {"soldier", "tmplid", "soldier/", "res/config/soldiers/", app::NOTIFY_TAG::EDITOR_SOLDIER_LIST_CHANGE,
           app::NOTIFY_TAG::EDITOR_SOLDIER_SELECT_CHANGE, [this] { return fresh(); }},
          {"m_tSoldiers", "m_tSoldierByID", "m_nSelSoldierID", "soldierConfigFile", "Soldier"}) {}

void SoldierEditor::init() {
  OneKindEditor::init();
  // Comes after the base init because it works on the records held by then.
  fillFromKey(records, "resid");
}

// With nextId at 7 the new record gets resid 7; the other values are constants.
Value SoldierEditor::fresh() const {
  auto t = Table::map({{"type", 1},
                       {"resid", records.nextId},
                       {"rank", 1},
                       {"isfly", false},
                       {"attack", 10},
                       {"defence", 5},
                       {"speed", 5},
                       {"hp", 10}});
  t->set("name", "刀盾骷髅");
  t->set("desc", "拿刀和盾的骷髅");
  t->set("skills", Value(Table::make()));
  return Value(t);
}

void registerSoldierModels() { app::registerManager<SoldierEditor>(SoldierEditor::kKey); }

}  // namespace editor::soldier
