/*
 * Reads buff effect and trigger records and prepares them for use. Both the manager's two record
 * families and the uncached readBuffRecord run a record through completeRecord, so they give the
 * same result. The families hold the only state, and init empties them.
 */
#include "app/models/buff/buffmanager.hpp"

#include <optional>

#include "app/models/combat/templates.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace buff {

std::string effectFileName(double id) { return "config/buff/effects/" + core::formatNumber(id); }
std::string triggerFileName(double id) { return "config/buff/triggers/" + core::formatNumber(id); }

namespace {

// The record with its formulas compiled, a trigger tagged; nothing for a
// value that is no table.
core::Value completeRecord(RecordKind kind, double id, core::Value record) {
  if (!record.isTable()) return {};
  // Tag and id are written before InitTemplate runs, so it already sees them on a trigger.
  if (kind == RecordKind::Trigger) {
    record.asTable().set("tag", core::Value("trigger"));
    record.asTable().set("id", core::Value(id));
  }
  try {
    combat::InitTemplate(record);
  } catch (const core::ScriptError& e) {
    // Puts the file name in front of the message, since the inner error does not know which record
    // was being compiled.
    core::raise((kind == RecordKind::Effect ? effectFileName(id) : triggerFileName(id)) + ": " + e.what());
  }
  return record;
}

app::RecordFamily::Options familyOptions(const BuffManager::Options& options, RecordKind kind) {
  app::RecordFamily::Options family = app::RecordFamily::over(options.reader);
  family.fresh = options.editor;
  // kind is captured by value because the check is kept in the returned options and runs after
  // this function has ended.
  family.check = [kind](double id, core::Value record) { return completeRecord(kind, id, std::move(record)); };
  return family;
}

}  // namespace

BuffManager::BuffManager(app::MyApp& app, std::string key) : BuffManager(app, std::move(key), Options{}) {}

BuffManager::BuffManager(app::MyApp& app, std::string key, Options options)
    : ManagerBase(app, std::move(key)),
      effects_("config/buff/effects/", familyOptions(options, RecordKind::Effect)),
      triggers_("config/buff/triggers/", familyOptions(options, RecordKind::Trigger)) {}

void BuffManager::init() {
  // Dropping both families makes later requests read the files again.
  effects_.clear();
  triggers_.clear();
}

core::Value readBuffRecord(const app::FileReader& reader, RecordKind kind, double id) {
  const std::string file = kind == RecordKind::Effect ? effectFileName(id) : triggerFileName(id);
  return completeRecord(kind, id, app::readTableFile(reader, file));
}

core::Value BuffManager::GetBuffEffectTmpl(double id) { return effects_.get(id); }
core::Value BuffManager::GetBuffTriggerTmpl(double id) { return triggers_.get(id); }

void registerBuffManager() { app::registerManager<BuffManager>(BuffManager::kKey); }

}  // namespace buff
