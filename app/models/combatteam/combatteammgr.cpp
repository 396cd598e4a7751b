/*
 * Turns the player's unordered records into lists with a fixed order, and answers lookups of enemy
 * team and monster templates. Template lookups go through two record families built from the same
 * options. A team record also passes through attachTemplates, which writes the hero and soldier
 * templates into it. GetTeamData walks the player's records afresh on each call and keeps nothing,
 * while init empties both families.
 */
#include "app/models/combatteam/combatteammgr.hpp"

#include <algorithm>
#include <optional>

#include "app/models/combat/diagnostics.hpp"
#include "app/models/combatteam/combatteam_detail.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/skill/skillmanager.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/whole.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace combatteam {

namespace detail {

std::vector<std::pair<double, core::Value>> records(app::MyApp& app, std::string_view tag, const char* field,
                                                    double value) {
  auto data = app.manager<playerdata::PlayerDataMgr>();
  core::Ref<core::Table> filter;
  // Without a field the filter stays null and the whole tag is asked for.
  if (field) filter = core::Table::map({{core::Value(field), core::Value(value)}});
  core::Ref<core::Table> rows = data->GetPlayerDataAll(tag, filter.get());
  std::vector<std::pair<double, core::Value>> out;
  // A key that is no number is listed as 0; several such keys tie and keep the order of the walk.
  rows->forEach([&](const core::Value& id, const core::Value& row) { out.emplace_back(id.numberOr(0), row); });
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return out;
}

core::Value record(app::MyApp& app, std::string_view tag, double id) {
  auto data = app.manager<playerdata::PlayerDataMgr>();
  core::Ref<core::HostObject> r = data->GetPlayerData(tag, id);
  return r ? core::Value(r) : core::Value();
}

core::Value skillTemplate(app::MyApp& app, double id) {
  auto skills = app.manager<skill::SkillManager>();
  // Without a skill manager the answer is nil, the same as for a missing template, so callers need
  // one test.
  if (!skills) return {};
  return skill::templateValue(skills->skillTmplOf(id));
}

core::Value soldierTemplate(app::MyApp& app, double tmplId) {
  core::Value out;
  // The lookup raises for a missing template. The assignment then never happens and out stays nil,
  // as it does without a soldier model.
  if (core::Ref<soldier::SoldierManager> soldiers = app.managerIfAny<soldier::SoldierManager>())
    core::guarded([&] { out = soldiers->GetSoldierTemplate(tmplId); });
  return out;
}

core::Ref<core::Table> heroSkills(app::MyApp& app, std::vector<SkillEntry> entries) {
  // Entries (7, 0x200), (5, 0x401), (5, 0x101) come out as (5, 0x101), (5, 0x401), (7, 0x200).
  std::stable_sort(entries.begin(), entries.end(), [](const SkillEntry& a, const SkillEntry& b) {
    return a.tmplId != b.tmplId ? a.tmplId < b.tmplId : a.pos < b.pos;
  });
  std::vector<core::Value> out;
  for (const SkillEntry& e : entries) {
    core::Value tmpl = skillTemplate(app, e.tmplId);
    // The skill lookup has reported the missing template; leaving the skill
    // out is information.
    if (tmpl.isNil()) {
      combat::printInfo("hero skill %s (pos 0x%x) has no template, left out", core::formatNumber(e.tmplId).c_str(),
                        core::clampWhole(e.pos, 0u));
      continue;
    }
    // Entries are not merged: one skill granted by two sources gives two SkillInfos, told apart by
    // pos.
    out.push_back(core::Value(core::Table::map({{core::Value("template"), tmpl},
                                                {core::Value("level"), core::Value(e.level)},
                                                {core::Value("pos"), core::Value(e.pos)}})));
  }
  return listValue(out);
}

std::vector<std::pair<core::Value, core::Value>> sortedEntries(const core::Value& map) {
  std::vector<std::pair<core::Value, core::Value>> out;
  if (!map.isTable()) return out;
  map.asTable().forEach([&](const core::Value& k, const core::Value& v) { out.emplace_back(k, v); });
  // Number keys go before the rest, so 10, "a", 2 becomes 2, 10, "a". The kinds are compared first
  // because asNumber and asText each fit one kind.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    if (a.first.isNumber() != b.first.isNumber()) return a.first.isNumber();
    if (a.first.isNumber()) return a.first.asNumber() < b.first.asNumber();
    return a.first.isText() && b.first.isText() && a.first.asText() < b.first.asText();
  });
  return out;
}

}  // namespace detail

namespace {

// Both families get their reader and editor flag here, so they cannot differ in how they read or
// keep files; the check is what sets them apart.
app::RecordFamily::Options familyOptions(const CombatTeamMgr::Options& options, app::RecordFamily::Check check) {
  app::RecordFamily::Options family = app::RecordFamily::over(options.reader);
  family.fresh = options.editor;
  family.check = std::move(check);
  return family;
}

}  // namespace

CombatTeamMgr::CombatTeamMgr(app::MyApp& app, std::string key) : CombatTeamMgr(app, std::move(key), Options{}) {}

// The check captures this, which holds because teams_ is a member and goes away with the manager.
// Monster records get an empty check.
CombatTeamMgr::CombatTeamMgr(app::MyApp& app, std::string key, Options options)
    : ManagerBase(app, std::move(key)),
      teams_("config/combatteam/",
             familyOptions(options, [this](double, core::Value record) { return attachTemplates(std::move(record)); })),
      monsters_("config/worldmap/monster/", familyOptions(options, {})) {}

void CombatTeamMgr::init() {
  teams_.clear();
  monsters_.clear();
}

core::Value CombatTeamMgr::GetTeamTemplate(double id) {
  // The cache is looked at before get, which may fill it; the other way round a first load would
  // go unlogged. An id that is not kept is logged again on the next call.
  if (!teams_.cached().count(id)) combat::printInfo("load team template %d", core::clampWhole(id, 0));
  return teams_.get(id);
}

core::Value CombatTeamMgr::attachTemplates(core::Value record) {
  if (!record.isTable()) return {};
  const core::Value hero = detail::field(record, "hero");
  if (hero.isTable()) {
    core::Ref<hero::HeroManager> heroes = getApp().managerIfAny<hero::HeroManager>();
    // The table is changed in place, so the record itself carries the template. A missing one is
    // set to nil, which missingTemplate later takes as proof that there is none.
    hero.asTable().set("template", heroes ? heroes->GetHeroTemplate(detail::number(hero, "tmplId")) : core::Value());
  }
  for (const core::Value& stack : detail::listOf(detail::field(record, "soldiers")))
    if (stack.isTable())
      stack.asTable().set("template", detail::soldierTemplate(getApp(), detail::number(stack, "tmplId")));
  return record;
}

core::Value CombatTeamMgr::GetMonsterTemplate(double id) { return monsters_.get(id); }

std::optional<TeamData> CombatTeamMgr::GetTeamData() {
  std::optional<std::pair<double, double>> best;  // (pos, record id)
  for (const auto& [id, team] : detail::records(getApp(), "team")) {
    // Pairs compare by pos first, then id: of (2, 5), (1, 9) and (1, 7) the last wins. A team
    // without a pos counts as 0.
    const std::pair<double, double> key{detail::number(team, "pos"), id};
    if (!best || key < *best) best = key;
  }
  if (!best) return std::nullopt;
  std::vector<std::pair<double, TeamData::Stack>> stacks;  // (position, stack)
  // Stacks with amount 0 are kept here, unlike in GetTeamInfoByData.
  for (const auto& [id, s] : detail::records(getApp(), "teamsoldier", "teamId", best->second))
    stacks.push_back({detail::number(s, "pos"), {detail::number(s, "tmplId"), detail::number(s, "amount")}});
  std::stable_sort(stacks.begin(), stacks.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  TeamData out;
  out.teamId = best->second;
  for (const auto& [pos, stack] : stacks) {
    out.soldier.push_back(stack);
    // Stacks of the same kind share one lookup once it has succeeded. A missing template is not
    // stored, so a further stack of that kind asks again.
    if (out.soldierTemplates.count(stack.tmplId)) continue;
    if (core::Value t = detail::soldierTemplate(getApp(), stack.tmplId); !t.isNil())
      out.soldierTemplates[stack.tmplId] = t;
  }
  return out;
}

void registerCombatTeamMgr() { app::registerManager<CombatTeamMgr>(CombatTeamMgr::kKey); }

}  // namespace combatteam
