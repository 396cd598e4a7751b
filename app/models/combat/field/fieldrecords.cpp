/*
 * Reads team records leniently: numbers fall back to a default, a list that is no table reads as
 * empty, and an entry without a skill template gives a null reference. The display records for
 * heroes and stacks are built on top of these readers, with templateId settling which id they
 * carry.
 */
#include "app/models/combat/field/fieldrecords.hpp"

#include "app/controls/common/mergeinfo.hpp"
#include "core/host.hpp"
#include "core/table.hpp"

namespace combat::records {

core::Value field(const core::Value& record, std::string_view name) { return app::recordField(record, name); }

double number(const core::Value& record, std::string_view name, double fallback) {
  return field(record, name).numberOr(fallback);
}

// Walks slots 1 to length, because script lists count from 1 while the vector counts from 0.
std::vector<core::Value> listOf(const core::Value& list) {
  std::vector<core::Value> out;
  if (!list.isTable()) return out;
  const core::Table& t = list.asTable();
  for (std::size_t i = 1; i <= t.length(); ++i) out.push_back(t.get(static_cast<double>(i)));
  return out;
}

// Overwrites slots 1 to n of the given table itself. Entries past items.size() are left as they
// were, so the length shrinks by no call of this.
void setList(const core::Value& list, const std::vector<core::Value>& items) {
  if (!list.isTable()) return;
  for (std::size_t i = 0; i < items.size(); ++i) list.asTable().set(core::Value(static_cast<double>(i + 1)), items[i]);
}

core::Ref<const skill::SkillTmpl> skillOf(const core::Value& entry) {
  const core::Value t = field(entry, "template");
  if (!t.isHost()) return {};
  // A host object of another class fails the cast, so it gives a null reference just as a non-host
  // value does.
  return core::Ref<const skill::SkillTmpl>(dynamic_cast<const skill::SkillTmpl*>(&t.asHost()));
}

core::Value skillValue(const core::Ref<const skill::SkillTmpl>& tmpl) {
  // Templates are read-only through their member table.
  return tmpl ? core::Value(core::Ref<core::HostObject>(const_cast<skill::SkillTmpl*>(tmpl.get()))) : core::Value();
}

core::Value copy(const core::Value& v) { return skill::copyValue(v); }

double attr(const core::Value& attributes, std::string_view key) {
  return attributes.isTable() ? attributes.asTable().get(key).numberOr(0) : 0;
}

void setAttr(const core::Value& attributes, std::string_view key, double value) {
  if (attributes.isTable()) attributes.asTable().set(key, core::Value(value));
}

double templateId(const core::Value& info) {
  const core::Value tmpl = field(info, "template");
  // The first key that holds a number wins, so a template with tmplid 7 and id 3 gives 7. With no
  // number there, the record's own tmplId is read, and 0 stands for none.
  for (const char* k : {"tmplid", "id", "tmplId"})
    if (const core::Value v = field(tmpl, k); v.isNumber()) return v.asNumber();
  return number(info, "tmplId");
}

core::Value heroRecord(double tmplId, double level, double star) {
  return core::Value(core::Table::map({{core::Value("tmplId"), core::Value(tmplId)},
                                       {core::Value("level"), core::Value(level)},
                                       {core::Value("star"), core::Value(star)}}));
}

core::Value heroDisplay(const core::Value& teamInfo) {
  const core::Value hero = field(teamInfo, "heroInfo");
  if (hero.isNil()) return {};
  return heroRecord(templateId(hero), number(hero, "level"), number(hero, "star"));
}

// Level and star come from the nested info record, but the amount comes from count on the outer
// one.
core::Value stackOf(const core::Value& info) {
  const core::Value s = field(info, "info");
  return core::Value(core::Table::map({{core::Value("tmplId"), core::Value(templateId(s))},
                                       {core::Value("level"), core::Value(number(s, "level"))},
                                       {core::Value("star"), core::Value(number(s, "star"))},
                                       {core::Value("amount"), core::Value(number(info, "count"))}}));
}

}  // namespace combat::records
