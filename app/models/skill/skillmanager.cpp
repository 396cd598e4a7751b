/*
 * Serves skill templates and answers the academy's questions by joining three sources: the tables
 * loaded by init, the player's records and the templates. Record questions go through records,
 * which fixes the order by record id that the later stable sorts fall back on. The two academy
 * lists share academySkills, which selects by exp and merges each record with its template. init
 * must run before the yield and research lookups, which otherwise find no rows.
 */
#include "app/models/skill/skillmanager.hpp"

#include <algorithm>

#include "app/controls/common/services/hub.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/skill/schoolnames.hpp"
#include "app/models/skill/skilllog.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace skill {
namespace {

constexpr double kResearched = 100;

// A field that is absent or no number sorts as 0.
double numberField(app::MergedRecord& r, std::string_view name) { return r.get(name).numberOr(0); }

}  // namespace

core::Value templateValue(const core::Ref<const SkillTmpl>& tmpl) {
  // Data reaches the template only through its read-only members.
  return tmpl ? core::Value(core::Ref<core::HostObject>(const_cast<SkillTmpl*>(tmpl.get()))) : core::Value();
}

SkillManager::SkillManager(app::MyApp& app, std::string key) : SkillManager(app, std::move(key), Options{}) {}

// m_tSkillTemplate is declared before reader_, so it gets options.reader before the move empties
// it.
SkillManager::SkillManager(app::MyApp& app, std::string key, Options options)
    : ManagerBase(app, std::move(key)),
      m_tSkillTemplate({options.reader, options.editor}),
      reader_(app::readerOr(std::move(options.reader))) {}

// Errors do not discard a table: the rows that did read are kept and used.
void SkillManager::init() {
  AcademyTable exp = readHeroToSkillExp(reader_);
  AcademyTable research = readHeroToSkillResearch(reader_);
  for (const AcademyTable* t : {&exp, &research})
    for (const std::string& e : t->errors) kLog.printError("%s", e.c_str());
  m_tHeroToSkillExp = std::move(exp.rows);
  m_tHeroToSkillResearch = std::move(research.rows);
}

core::Value SkillManager::GetHeroSkillExpTmpl(double quality, double star) const {
  auto it = m_tHeroToSkillExp.find(academyKey(quality, star));
  return it == m_tHeroToSkillExp.end() ? core::Value() : it->second;
}

// Each missing link ends in 0: the hero templates, the hero's numeric quality, the skill template,
// the row.
double SkillManager::GetHeroSkillResearch(int skillId, double heroTmplId) {
  app::HeroTemplates* heroes = app::heroTemplates();
  if (!heroes) return 0;
  const core::Value hero = heroes->heroTemplate(heroTmplId);
  const core::Value heroQuality = app::recordField(hero, "quality");
  if (!heroQuality.isNumber()) return 0;
  core::Ref<const SkillTmpl> tmpl = GetSkillTmpl(skillId);
  if (!tmpl) return 0;
  // The key order is that of readHeroToSkillResearch, skill quality before hero quality. Swapped,
  // "3_4" would be looked up as "4_3" and give another row or none.
  auto it = m_tHeroToSkillResearch.find(academyKey(tmpl->quality, heroQuality.asNumber()));
  if (it == m_tHeroToSkillResearch.end()) return 0;
  // The row needs no table check because readAcademyTable keeps only rows that are tables.
  return it->second.asTable().get("researchVal").numberOr(0);
}

std::vector<std::pair<double, core::Value>> SkillManager::records(std::string_view tag, const char* field,
                                                                  double value) const {
  core::Ref<core::Table> filter;
  // Without a field the filter stays null and the whole tag is asked for.
  if (field) filter = core::Table::map({{core::Value(field), core::Value(value)}});
  core::Ref<core::Table> rows = getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataAll(tag, filter.get());
  std::vector<std::pair<double, core::Value>> out;
  rows->forEach([&](const core::Value& id, const core::Value& row) { out.emplace_back(id.numberOr(0), row); });
  // The sort makes the order independent of how the table is walked; an id that is no number
  // counts as 0.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return out;
}

std::optional<double> SkillManager::GetHeroNewSkill(double heroDataId) const {
  for (const auto& [id, learnt] : records("heroskill", "heroId", heroDataId)) {
    const core::Value tmplId = app::recordField(learnt, "tmplId");
    if (!tmplId.isNumber()) continue;
    // If the hero has learnt 110 and 120 and the academy has a record of 110, the answer is 120.
    // Any record counts, whatever its exp.
    if (records("skill", "tmplId", tmplId.asNumber()).empty()) return tmplId.asNumber();
  }
  return std::nullopt;
}

std::string SkillManager::GetSchoolName(int school) const { return schoolName(school); }

std::vector<core::Ref<app::MergedRecord>> SkillManager::academySkills(bool finished) {
  std::vector<core::Ref<app::MergedRecord>> out;
  for (const auto& [id, row] : records("skill")) {
    const core::Value exp = app::recordField(row, "exp");
    // An exp above 100 falls in neither list, and a record without a numeric exp is left out of
    // both.
    if (!exp.isNumber() || (finished ? exp.asNumber() != kResearched : !(exp.asNumber() < kResearched))) continue;
    // A record whose tmplId is not a whole number or has no template stays in the list, merged
    // with nil.
    core::Value tmpl;
    if (std::optional<int> tmplId = core::wholeIn<int>(app::recordField(row, "tmplId")))
      if (core::Ref<const SkillTmpl> t = GetSkillTmpl(*tmplId)) tmpl = templateValue(t);
    out.push_back(app::MergeInfo(row, tmpl));
  }
  return out;
}

// The order must be strict, giving false for equal skills, as std::stable_sort requires. An empty
// order leaves the list by record id.
std::vector<core::Ref<app::MergedRecord>> SkillManager::GetAvailableHeroSkill(const Order& order) {
  std::vector<core::Ref<app::MergedRecord>> out = academySkills(true);
  // Already by record id: a stable sort ends the given order's ties there.
  if (order) std::stable_sort(out.begin(), out.end(), [&](const auto& a, const auto& b) { return order(*a, *b); });
  return out;
}

std::vector<core::Ref<app::MergedRecord>> SkillManager::GetResearchHeroSkill() {
  std::vector<core::Ref<app::MergedRecord>> out = academySkills(false);
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    const double ea = numberField(*a, "exp"), eb = numberField(*b, "exp");
    // Skills nearest completion come first: exp 80 before 40, and at equal exp tmplId 120 before
    // 110.
    if (ea != eb) return ea > eb;
    return numberField(*a, "tmplId") > numberField(*b, "tmplId");
  });
  return out;
}

// Equal quality and tmplId give false both ways, which keeps the order strict and leaves the tie
// to the stable sort.
bool SkillManager::academyOrder(app::MergedRecord& a, app::MergedRecord& b) {
  const double qa = numberField(a, "quality"), qb = numberField(b, "quality");
  if (qa != qb) return qa > qb;
  return numberField(a, "tmplId") > numberField(b, "tmplId");
}

bool SkillManager::IsHeroLearnSkill(double heroDataId, int skillId) {
  core::Ref<const SkillTmpl> asked = GetSkillTmpl(skillId);
  // Without a template for the asked skill the answer is false, even if the hero has a record of
  // that very id.
  if (!asked) return false;
  for (const auto& [id, learnt] : records("heroskill", "heroId", heroDataId)) {
    const std::optional<int> tmplId = core::wholeIn<int>(app::recordField(learnt, "tmplId"));
    if (!tmplId) continue;
    // The same id matches whether or not the skill has a group. Otherwise the groups decide: if
    // 110 and 111 share a groupid, a hero holding 111 counts as having learnt 110.
    if (*tmplId == skillId) return true;
    // Two skills without a group are not of one group.
    if (!asked->groupid) continue;
    core::Ref<const SkillTmpl> held = GetSkillTmpl(*tmplId);
    if (held && held->groupid == asked->groupid) return true;
  }
  return false;
}

void registerSkillManager() { app::registerManager<SkillManager>(SkillManager::kKey); }

}  // namespace skill
