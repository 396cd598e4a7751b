/*
 * Turns a loaded skill record, its projectile already inlined and its formulas compiled, into
 * typed fields once, so later readers need no lookup by name. Small helpers read each raw value as
 * text, callable, id list, rule or projectile, and answer empty for a value of the wrong kind. The
 * whole record stays beside the typed fields, and data reads from it through member(). The two
 * views therefore have to agree, which is why baseSkillCopy changes the type in both.
 */
#include "app/models/skill/skilltmpl.hpp"

#include "core/table.hpp"
#include "core/whole.hpp"

namespace skill {
namespace {

std::string textOf(const core::Value& v) { return std::string(v.textOr("")); }

core::Ref<core::Callable> callableOf(const core::Value& v) { return v.isCallable() ? v.callableRef() : nullptr; }

// Entries 1 up to the first hole; entries that are not ids are left out.
std::vector<int> idList(const core::Value& v) {
  std::vector<int> out;
  if (!v.isTable()) return out;
  // The list {11, "x", 12} gives 11 and 12, while {11, nil, 12} gives only 11.
  for (const core::Value& e : v.asTable().arrayPart()) {
    if (e.isNil()) break;
    if (auto id = core::wholeIn<int>(e)) out.push_back(*id);
  }
  return out;
}

std::optional<SkillRule> ruleOf(const core::Value& v) {
  if (!v.isTable()) return std::nullopt;
  const core::Table& t = v.asTable();
  // A table without a type still makes a rule, of type 0; only a value that is no table leaves the
  // setting absent.
  return SkillRule{core::wholeOr(t.get("type"), 0), t.get("params")};
}

std::optional<ProjectileTmpl> projectileOf(const core::Value& v) {
  if (!v.isTable()) return std::nullopt;
  const core::Table& t = v.asTable();
  return ProjectileTmpl{core::wholeOr(t.get("tmplid"), 0), core::wholeOr(t.get("resid"), 0), v};
}

}  // namespace

core::Value copyValue(const core::Value& v) {
  if (!v.isTable()) return v;
  auto out = core::Table::make();
  // Keys are passed on as they are; only the values are copied in depth.
  v.asTable().forEach([&](const core::Value& k, const core::Value& e) { out->set(k, copyValue(e)); });
  return core::Value(out);
}

core::Ref<SkillTmpl> SkillTmpl::fromRecord(int fileId, core::Value record) {
  SkillFields f;
  // Stands in for a record that is no table, so every field below takes its default. It is static
  // because t refers to it.
  static const core::Table kNoFields;
  const core::Table& t = record.isTable() ? record.asTable() : kNoFields;
  // The record's own id wins; the file's id serves only when the record gives none.
  f.id = core::wholeOr(t.get("id"), fileId);
  f.type = core::wholeOr(t.get("type"), 0);
  f.param = t.get("param");
  f.school = core::wholeOr(t.get("school"), 0);
  f.name = textOf(t.get("name"));
  f.desc = textOf(t.get("desc"));
  f.icon = core::wholeOr(t.get("icon"), 0);
  f.quality = core::wholeOr(t.get("quality"), 0);
  // Optional fields keep "not given" apart from a filed 0.
  f.learnAmt = core::wholeIn<int>(t.get("learnAmt"));
  f.priority = core::wholeOr(t.get("priority"), 0);
  f.useprob = core::wholeOr(t.get("useprob"), 0);
  f.probFunc = callableOf(t.get("probFunc"));
  f.hitdelay = core::wholeOr(t.get("hitdelay"), 0);
  f.hitanimate = textOf(t.get("hitanimate"));
  f.anilength = core::wholeOr(t.get("anilength"), 0);
  f.atkcold = core::wholeIn<int>(t.get("atkcold"));
  f.useeffect = core::wholeOr(t.get("useeffect"), 0);
  f.useeffanchor = core::wholeOr(t.get("useeffanchor"), 1);
  f.fieldeffect = core::wholeOr(t.get("fieldeffect"), 0);
  f.fieldefftype = core::wholeOr(t.get("fieldefftype"), 0);
  f.fielduseeffect = core::wholeIn<int>(t.get("fielduseeffect"));
  f.fielduseeffectname = textOf(t.get("fielduseeffectname"));
  f.soundid = core::wholeOr(t.get("soundid"), 0);
  f.range = core::wholeOr(t.get("range"), 0);
  f.prereq = ruleOf(t.get("prereq"));
  f.usage = ruleOf(t.get("usage"));
  f.target = ruleOf(t.get("target"));
  f.projectile = projectileOf(t.get("projectile"));
  f.bufflist = idList(t.get("bufflist"));
  f.spebufflist = idList(t.get("spebufflist"));
  f.userbufflist = idList(t.get("userbufflist"));
  f.groupid = core::wholeIn<int>(t.get("groupid"));
  f.talentSkillId = core::wholeIn<int>(t.get("talentSkillId"));
  f.book = core::wholeIn<int>(t.get("book"));
  f.soldierMatch = callableOf(t.get("soldierMatch"));
  f.soldierMatchMax = t.get("soldierMatchMax");
  f.record = std::move(record);
  return core::Ref<SkillTmpl>(new SkillTmpl(std::move(f)));
}

core::Ref<const SkillTmpl> SkillTmpl::baseSkillCopy() const {
  // Takes only the SkillFields part, so the new object starts with a HostObject base of its own.
  SkillFields copy(*this);
  copy.type = kBaseSkill;
  // A record of its own, so that data reading "type" sees 256 too.
  if (record.isTable()) {
    // One level of copying is enough, since only "type" changes here.
    auto own = core::Table::make();
    record.asTable().forEach([&](const core::Value& k, const core::Value& v) { own->set(k, v); });
    own->set("type", core::Value(kBaseSkill));
    copy.record = core::Value(own);
  }
  return core::Ref<const SkillTmpl>(new SkillTmpl(std::move(copy)));
}

core::Value SkillTmpl::member(std::string_view name) {
  if (!record.isTable()) return {};
  // This reads the record, not the typed fields: a missing "useeffanchor" comes back as nil here
  // although the typed field says 1.
  return copyValue(record.asTable().get(name));
}

void SkillTmpl::setMember(std::string_view name, const core::Value&) { core::raiseReadOnlyField(kTypeName, name); }

}  // namespace skill
