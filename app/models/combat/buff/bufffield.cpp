/*
 * Connects a battle field to its effect and trigger records: it wraps the buff manager as the
 * record source and keeps one shared reading per record table, so effects made from the same table
 * do not parse it again.
 */
#include "app/models/combat/buff/bufffield.hpp"

#include "app/models/buff/buffmanager.hpp"
#include "app/models/combat/buff/buffeffect.hpp"
#include "app/models/combat/buff/bufftrigger.hpp"

namespace combat {

BuffTmplGetter buffTmplGetterOf(buff::BuffManager& manager) {
  return {[&manager](double id) { return manager.GetBuffEffectTmpl(id); },
          [&manager](double id) { return manager.GetBuffTriggerTmpl(id); }};
}

namespace {

template <class R>
std::shared_ptr<const R> recordOf(std::map<const void*, std::shared_ptr<const R>>& held, const core::Value& tmpl) {
  const void* id = tmpl.isTable() ? tmpl.identity() : nullptr;
  if (!id) return std::make_shared<const R>(tmpl);
  // Indexing inserts an empty slot for a new identity, and the reference lets the next line fill
  // it without a second lookup.
  std::shared_ptr<const R>& entry = held[id];
  if (!entry) entry = std::make_shared<const R>(tmpl);
  return entry;
}

}  // namespace

std::shared_ptr<const EffectRecord> BuffField::EffectRecordOf(const core::Value& tmpl) {
  return recordOf(m_effectRecords, tmpl);
}

std::shared_ptr<const TriggerRecord> BuffField::TriggerRecordOf(const core::Value& tmpl) {
  return recordOf(m_triggerRecords, tmpl);
}

}  // namespace combat
