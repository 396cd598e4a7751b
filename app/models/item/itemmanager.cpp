/*
 * Loads item and equipment templates through one file reader and answers lookups, source go-tos
 * and skill-book checks from them. The source table is read in init, so source lookups find
 * nothing before that; the reroll rows are read on their first request. Code that knows only the
 * ItemTemplates service reaches the same lookups through a small stateless adapter, which asks the
 * running app for the manager on each call.
 */
#include "app/models/item/itemmanager.hpp"

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/models/item/itemlog.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/task/taskmgr.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace item {

namespace {

// The templates the effects below this model read: the running app's item
// manager, made on first use as any manager is.
class AppItemTemplates final : public app::ItemTemplates {
 public:
  core::Value itemOrEquipTemplate(double id) override {
    // Without a running app there is no manager to ask, so the caller gets nothing.
    if (!app::AppStatic) return {};
    return app::AppStatic->manager<ItemManager>()->itemOrEquipTemplate(id);
  }
};

AppItemTemplates appItemTemplates;

}  // namespace

ItemManager::ItemManager(app::MyApp& app, std::string key) : ItemManager(app, std::move(key), Options{}) {}

// The families are built from reader_, so it has to stay declared before them in the class:
// members are initialised in declaration order.
ItemManager::ItemManager(app::MyApp& app, std::string key, Options options)
    : ManagerBase(app, std::move(key)),
      reader_(app::readerOr(std::move(options.reader))),
      magicNumber_(std::move(options.magicNumber)),
      items_("config/item/", wholeIds(reader_)),
      equips_("config/equips/", wholeIds(reader_)),
      symps_("config/equipsymp/", wholeIds(reader_)),
      exAttrs_("config/equipexattr/", wholeIds(reader_)),
      charts_("config/equipchart/", wholeIds(reader_)) {
  app::installService<app::ItemTemplates>(appItemTemplates);
}

void ItemManager::init() { readSources(); }

void ItemManager::readSources() {
  // Emptied before the read, so a repeated init keeps no old rows, even when the table turns out
  // to be missing.
  sources_.clear();
  const core::Value table = app::readRecord(reader_, kSourceFile);
  if (!table.isTable() || table.asTable().empty()) {
    kLog.error("the item-source table %s is missing or empty: no item shows a source", kSourceFile);
    return;
  }
  table.asTable().forEach([&](const core::Value&, const core::Value& row) {
    const core::Value id = app::recordField(row, "id");
    if (!id.isNumber()) {
      kLog.error("%s: a row without a numeric id is left out", kSourceFile);
      return;
    }
    // When two rows share an id, the later one replaces the earlier.
    sources_[id.asNumber()] = row;
  });
}

core::Value ItemManager::GetEquipRandExAttrTemplate(double grade) {
  if (!randExAttr_) {
    // Created before the read, so a missing file leaves an empty map and is not read again on the
    // next request.
    randExAttr_.emplace();
    const core::Value rows = app::readRecord(reader_, kRandExAttrFile);
    if (rows.isTable())
      rows.asTable().forEach([&](const core::Value&, const core::Value& row) {
        const core::Value g = app::recordField(row, "grade");
        if (g.isNumber()) (*randExAttr_)[g.asNumber()] = row;
      });
  }
  auto it = randExAttr_->find(grade);
  return it == randExAttr_->end() ? core::Value() : it->second;
}

core::Value ItemManager::GetSourceGotoTemplate(double id) const {
  auto it = sources_.find(id);
  return it == sources_.end() ? core::Value() : it->second;
}

core::Value ItemManager::itemOrEquipTemplate(double id) {
  core::Value tmpl = GetItemTemplate(id);
  // An id present in both families resolves to the item; equipment is asked only after the item
  // lookup gives no table.
  return tmpl.isTable() ? tmpl : GetEquipTemplate(id);
}

bool ItemManager::gotoSource(double sourceId) {
  const core::Value row = GetSourceGotoTemplate(sourceId);
  const core::Value actions = app::recordField(row, "goto");
  // Tested before the check is called, so a row without a goto list returns false and shows no
  // toast.
  if (!actions.isTable()) return false;
  const core::Value check = app::recordField(row, "check");
  if (check.isCallable()) {
    const core::Value refusal = check.asCallable().call({});
    // Only nil lets the go-to proceed. Any other result, even false, is shown as text and stops
    // it.
    if (!refusal.isNil()) {
      app::toasts().show(core::toDisplayText(refusal), false);
      return false;
    }
  }
  getApp().manager<task::TaskMgr>()->DoTaskTmplGoTo(actions);
  return true;
}

bool ItemManager::HaveSkillBook() {
  auto data = getApp().manager<playerdata::PlayerDataMgr>();
  bool found = false;
  data->GetPlayerDataAll("item")->forEach([&](const core::Value&, const core::Value& record) {
    // Returning here skips the records after the first hit; without it the next record would
    // overwrite found.
    if (found) return;
    const core::Value tmplId = app::recordField(record, "tmplId");
    if (!tmplId.isNumber()) return;
    found = app::recordField(GetItemTemplate(tmplId.asNumber()), "type") == core::Value(Tp_Skill);
  });
  return found;
}

void registerItemManager() {
  app::registerManager<ItemManager>(ItemManager::kKey);
  // Installed here as well as in the constructor, so the service answers before any manager
  // exists; its first lookup then makes one.
  app::installService<app::ItemTemplates>(appItemTemplates);
}

}  // namespace item
