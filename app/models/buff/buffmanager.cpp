#include "app/models/buff/buffmanager.hpp"

#include <optional>

#include "app/controls/common/serialize.hpp"
#include "app/models/combat/templates.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace buff {

std::string effectFileName(double id) { return "config/buff/effects/" + core::formatNumber(id); }
std::string triggerFileName(double id) { return "config/buff/triggers/" + core::formatNumber(id); }

BuffManager::BuffManager(app::MyApp& app, std::string key) : BuffManager(app, std::move(key), Options{}) {}

BuffManager::BuffManager(app::MyApp& app, std::string key, Options options)
    : ManagerBase(app, std::move(key)),
      reader_(options.reader ? std::move(options.reader) : skill::gameFileReader()),
      editor_(options.editor) {}

void BuffManager::init() {
  m_tEffectTemplate.clear();
  m_tTriggerTemplate.clear();
}

core::Value readBuffRecord(const skill::FileReader& reader, RecordKind kind, double id) {
  const std::string file = kind == RecordKind::Effect ? effectFileName(id) : triggerFileName(id);
  const std::optional<std::string> text = reader(file);
  core::Value record = app::Serialize::unserialize(text.value_or(""));
  if (!record.isTable()) return {};
  if (kind == RecordKind::Trigger) {
    record.asTable().set("tag", core::Value("trigger"));
    record.asTable().set("id", core::Value(id));
  }
  try {
    combat::InitTemplate(record);
  } catch (const core::ScriptError& e) {
    core::raise(file + ": " + e.what());
  }
  return record;
}

core::Value BuffManager::load(RecordKind kind, double id) {
  auto& cache = kind == RecordKind::Effect ? m_tEffectTemplate : m_tTriggerTemplate;
  if (auto it = cache.find(id); it != cache.end()) return it->second;
  core::Value record = readBuffRecord(reader_, kind, id);
  if (!record.isNil() && !editor_) cache.emplace(id, record);
  return record;
}

core::Value BuffManager::GetBuffEffectTmpl(double id) { return load(RecordKind::Effect, id); }
core::Value BuffManager::GetBuffTriggerTmpl(double id) { return load(RecordKind::Trigger, id); }

core::Value BuffManager::call(std::string_view method, core::Args args) {
  if (method == "GetBuffEffectTmpl") return GetBuffEffectTmpl(core::arg(args, 0).numberOr(0));
  if (method == "GetBuffTriggerTmpl") return GetBuffTriggerTmpl(core::arg(args, 0).numberOr(0));
  return ManagerBase::call(method, args);
}

void registerBuffManager() { app::registerManager<BuffManager>(BuffManager::kKey); }

}  // namespace buff
