#include "app/models/skill/skilltmpl.hpp"

#include <cmath>
#include <limits>

#include "core/table.hpp"

namespace skill {
namespace {

int intOr(const core::Value& v, int fallback) { return intValue(v).value_or(fallback); }

std::string textOf(const core::Value& v) { return std::string(v.textOr("")); }

core::Ref<core::Callable> callableOf(const core::Value& v) { return v.isCallable() ? v.callableRef() : nullptr; }

// Entries 1 up to the first hole; entries that are not ids are left out.
std::vector<int> idList(const core::Value& v) {
  std::vector<int> out;
  if (!v.isTable()) return out;
  for (const core::Value& e : v.asTable().arrayPart()) {
    if (e.isNil()) break;
    if (auto id = intValue(e)) out.push_back(*id);
  }
  return out;
}

std::optional<SkillRule> ruleOf(const core::Value& v) {
  if (!v.isTable()) return std::nullopt;
  const core::Table& t = v.asTable();
  return SkillRule{intOr(t.get("type"), 0), t.get("params")};
}

std::optional<ProjectileTmpl> projectileOf(const core::Value& v) {
  if (!v.isTable()) return std::nullopt;
  const core::Table& t = v.asTable();
  return ProjectileTmpl{intOr(t.get("tmplid"), 0), intOr(t.get("resid"), 0), v};
}

}  // namespace

std::optional<int> intValue(const core::Value& v) {
  if (!v.isNumber()) return std::nullopt;
  const double d = v.asNumber();
  if (d != std::floor(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(d);
}

core::Value copyValue(const core::Value& v) {
  if (!v.isTable()) return v;
  auto out = core::Table::make();
  v.asTable().forEach([&](const core::Value& k, const core::Value& e) { out->set(k, copyValue(e)); });
  return core::Value(out);
}

core::Ref<SkillTmpl> SkillTmpl::fromRecord(int fileId, core::Value record) {
  SkillFields f;
  static const core::Table kNoFields;
  const core::Table& t = record.isTable() ? record.asTable() : kNoFields;
  f.id = intOr(t.get("id"), fileId);
  f.type = intOr(t.get("type"), 0);
  f.param = t.get("param");
  f.school = intOr(t.get("school"), 0);
  f.name = textOf(t.get("name"));
  f.desc = textOf(t.get("desc"));
  f.icon = intOr(t.get("icon"), 0);
  f.quality = intOr(t.get("quality"), 0);
  f.learnAmt = intValue(t.get("learnAmt"));
  f.priority = intOr(t.get("priority"), 0);
  f.useprob = intOr(t.get("useprob"), 0);
  f.probFunc = callableOf(t.get("probFunc"));
  f.hitdelay = intOr(t.get("hitdelay"), 0);
  f.hitanimate = textOf(t.get("hitanimate"));
  f.anilength = intOr(t.get("anilength"), 0);
  f.atkcold = intValue(t.get("atkcold"));
  f.useeffect = intOr(t.get("useeffect"), 0);
  f.useeffanchor = intOr(t.get("useeffanchor"), 1);
  f.fieldeffect = intOr(t.get("fieldeffect"), 0);
  f.fieldefftype = intOr(t.get("fieldefftype"), 0);
  f.fielduseeffect = intValue(t.get("fielduseeffect"));
  f.fielduseeffectname = textOf(t.get("fielduseeffectname"));
  f.soundid = intOr(t.get("soundid"), 0);
  f.range = intOr(t.get("range"), 0);
  f.prereq = ruleOf(t.get("prereq"));
  f.usage = ruleOf(t.get("usage"));
  f.target = ruleOf(t.get("target"));
  f.projectile = projectileOf(t.get("projectile"));
  f.bufflist = idList(t.get("bufflist"));
  f.spebufflist = idList(t.get("spebufflist"));
  f.userbufflist = idList(t.get("userbufflist"));
  f.groupid = intValue(t.get("groupid"));
  f.talentSkillId = intValue(t.get("talentSkillId"));
  f.book = intValue(t.get("book"));
  f.soldierMatch = callableOf(t.get("soldierMatch"));
  f.soldierMatchMax = t.get("soldierMatchMax");
  f.record = std::move(record);
  return core::Ref<SkillTmpl>(new SkillTmpl(std::move(f)));
}

core::Ref<const SkillTmpl> SkillTmpl::baseSkillCopy() const {
  SkillFields copy(*this);
  copy.type = kBaseSkill;
  // A record of its own, so that data reading "type" sees 256 too.
  if (record.isTable()) {
    auto own = core::Table::make();
    record.asTable().forEach([&](const core::Value& k, const core::Value& v) { own->set(k, v); });
    own->set("type", core::Value(kBaseSkill));
    copy.record = core::Value(own);
  }
  return core::Ref<const SkillTmpl>(new SkillTmpl(std::move(copy)));
}

core::Value SkillTmpl::member(std::string_view name) {
  if (!record.isTable()) return {};
  return copyValue(record.asTable().get(name));
}

void SkillTmpl::setMember(std::string_view name, const core::Value&) { core::raiseReadOnlyField(kTypeName, name); }

}  // namespace skill
