/*
 * Builds the hero page's field list and the default record, and hands the shared one-kind model
 * the hero's names, folders and notifications. The page takes its rows from TemplateDefine; the
 * talent row carries callbacks, so skills are read from the skill editor when the choices are
 * asked for, not when the field list is built. Loading, editing and saving stay with the base
 * class, which calls back into this code for a new record.
 */
#include "app/models/editor/hero/heroeditor.hpp"

#include "app/controls/common/notifydefine.hpp"
#include "app/models/editor/fielddefine.hpp"
#include "app/models/editor/propvalue.hpp"
#include "app/models/editor/skill/skilleditor.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace editor::hero {

using core::Table;
using core::Value;

Value TalentSkillRows() {
  // Getting the skill editor loads its master on first use.
  const RecordSet& skills = app::AppStatic->manager<skill::SkillEditor>()->records;
  // Each row is a new table with five of the skill's fields, so setting a field on a row leaves
  // the skill record alone.
  auto rows = Table::make();
  for (const Value& id : skills.idsAscending()) {
    const Table& s = skills.byId->get(id).asTable();
    auto row = Table::make();
    for (const char* k : {"id", "name", "type", "quality", "desc"}) row->set(k, s.get(k));
    rows->push(Value(row));
  }
  return Value(rows);
}

namespace {

Value talentDescriptor() {
  // Passed as a function because the field list is built once and kept: a list stored here would
  // miss skills added later.
  const Value skillRows = Value(core::function([](core::Args) { return TalentSkillRows(); }));
  const Value skillDesc = Value(core::function([](core::Args a) {
    const Value e = a.size() ? a[0] : Value();
    if (!e.isTable()) return Value();
    // Id 12 named "Fire" gives "Fire(12)". A nil name leaves the front empty, "(12)", where
    // valueText would write "nil".
    const Value name = e.asTable().get("name");
    return Value((name.isNil() ? std::string() : valueText(name)) + "(" + valueText(e.asTable().get("id")) + ")");
  }));
  auto stars = Table::make();
  for (int s = 0; s <= 5; ++s) stars->push(Value(Table::map({{"star", s}})));
  // Star 3 reads "3星激活"; a missing or non-table entry gives nil.
  const Value starDesc = Value(core::function([](core::Args a) {
    const Value e = a.size() ? a[0] : Value();
    return e.isTable() ? Value(valueText(e.asTable().get("star")) + "星激活") : Value();
  }));
  const Value columns = fieldList(
      {fieldDescriptor("skill", "customSel", {{"data", "id"}, {"showList", skillRows}, {"desc", skillDesc}}),
       fieldDescriptor("star", "customSel", {{"data", "star"}, {"showList", Value(stars)}, {"desc", starDesc}})});
  return fieldDescriptor("talent", "customAry", {{"minAmt", 0}, {"maxAmt", 3}, {"column", columns}});
}

}  // namespace

const Value& HeroEditor::TemplateDefine() {
  // Built on the first call and then shared, so a change a caller makes to these tables shows in
  // later calls too.
  static const Value define = [] {
    // The two lists pair by position: 2 is stored, "2:绿" is shown.
    auto quality = fieldDescriptor("quality", "number",
                                   {{"issel", true},
                                    {"list", Value(Table::list({1, 2, 3}))},
                                    {"showList", Value(Table::list({"1:白", "2:绿", "3:蓝"}))}});
    return fieldList({fieldDescriptor("tmplid", "number"),       fieldDescriptor("name", "string"),
                      fieldDescriptor("resid", "number"),        quality,
                      fieldDescriptor("initlv", "number"),       fieldDescriptor("charisma", "number"),
                      fieldDescriptor("mana", "number"),         fieldDescriptor("command", "number"),
                      fieldDescriptor("race", "number"),         fieldDescriptor("type", "number"),
                      fieldDescriptor("icon", "number"),         fieldDescriptor("strength", "number"),
                      fieldDescriptor("constitution", "number"), fieldDescriptor("intelligence", "number"),
                      fieldDescriptor("leadership", "number"),   fieldDescriptor("attack", "number"),
                      fieldDescriptor("defence", "number"),      fieldDescriptor("magic", "number"),
                      fieldDescriptor("soldiers", "number"),     talentDescriptor()});
  }();
  return define;
}

// The callback captures this and fresh reads records.nextId, so it may run only once the base's
// records exist.
HeroEditor::HeroEditor(app::MyApp& app, std::string key)
    : OneKindEditor(app, std::move(key),
                    {"hero", "tmplid", "hero/", "res/config/heros/", app::NOTIFY_TAG::EDITOR_HERO_LIST_CHANGE,
                     app::NOTIFY_TAG::EDITOR_HERO_SELECT_CHANGE, [this] { return fresh(); }},
                    {"m_tHeros", "m_tHeroByID", "m_nSelHeroID", "heroConfigFile", "Hero"}) {}

void HeroEditor::init() {
  OneKindEditor::init();
  // Has to follow the base init, which loads the records this fills.
  fillFromKey(records, "resid");
}

// Reads nextId as it stands at the call: with nextId 7, "resid" is 7. The key "tmplid" is not set
// here, so it is left to the record set.
Value HeroEditor::fresh() const {
  auto t = Table::map({{"resid", records.nextId},
                       {"quality", 1},
                       {"initlv", 1},
                       {"strength", 1},
                       {"intelligence", 1},
                       {"charisma", 1},
                       {"attack", 0},
                       {"defence", 0},
                       {"magic", 1},
                       {"mana", 10},
                       {"command", 0}});
  t->set("name", "英雄");
  return Value(t);
}

void registerHeroModels() { app::registerManager<HeroEditor>(HeroEditor::kKey); }

}  // namespace editor::hero
