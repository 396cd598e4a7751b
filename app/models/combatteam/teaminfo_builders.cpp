// TeamInfo records of battle teams: from the player's teams and from enemy
// team records (by id, or in memory as the editor's simulator holds them).
//
// TeamInfo {teamId, playerId, isTmpl, name, fightPower, heroInfo, soldiers,
// weapons}; HeroInfo {template, star, level, attributes, skills};
// SkillInfo {template, level, pos}; TeamSoldierInfo {info, count, sort,
// initpos}; SoldierInfo {template, level, star, isMonster, skills,
// attributes}; WeaponInfo {level, resid, pos, skills}. Template records are
// shared and never changed through a TeamInfo.

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/models/combat/diagnostics.hpp"
#include "app/models/combatteam/combatteam_detail.hpp"
#include "app/models/combatteam/combatteammgr.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "core/format.hpp"
#include "core/host_convert.hpp"
#include "core/whole.hpp"

namespace combatteam {
namespace {

using detail::field;
using detail::listOf;
using detail::number;
using detail::SkillEntry;

// With no entries this gives a new empty table, which the attribute fallbacks below rely on.
core::Value mapOf(std::initializer_list<std::pair<core::Value, core::Value>> entries) {
  return core::Value(core::Table::map(entries));
}

// The neighbours' routines the builders call.
class Routines {
 public:
  explicit Routines(app::MyApp& app) : app_(app) {}

  // Without a hero model this is nil, which the builders treat like a missing template: no hero,
  // no team.
  core::Value heroTemplate(double tmplId) { return heroes() ? heroes()->GetHeroTemplate(tmplId) : core::Value(); }
  // extras: the learned talents, equipment and headquarters of a record.
  core::Value heroAttrs(double recordId, double tmplId, double star, double level, bool extras) {
    core::Value attrs =
        heroes() ? core::Value(heroes()->GetHeroAttrs(recordId, tmplId, star, level, extras)) : core::Value();
    // Callers get a table in any case: recordHero writes into it through asTable, and logLine
    // reads a missing defence as 0.
    return attrs.isTable() ? attrs : mapOf({});
  }
  // The record id as data hands it: nothing, or a number.
  double skillExLevel(double skillId, double heroTmplId, double star, const core::Value& recordId) {
    // The result is added to a skill's own level, so 0 leaves that level as it stands.
    if (!heroes()) return 0;
    // The id is wrapped as a one-entry argument list so that argAs can turn it into an optional.
    // Enemy heroes pass nil, having no record of the player's.
    return heroes()->GetHeroSkillExLevel(
        skillId, heroTmplId, star,
        core::argAs<std::optional<double>>(core::Args(&recordId, 1), 0, "GetHeroSkillExLevel"));
  }
  double talentLevel(const core::Value& heroTmpl, double star) {
    // The talent level depends on the template's quality and the hero's star; without a hero model
    // talents stay at level 1.
    return heroes() ? heroes()->growth.GetTalentLv(number(heroTmpl, "quality"), star) : 1;
  }
  // The soldier model raises for a missing template; here it is a nil.
  core::Value soldierTemplate(double tmplId) { return detail::soldierTemplate(app_, tmplId); }
  // The kind's active skills at this star as {level, template}.
  core::Value soldierSkills(double tmplId, double star, bool skipConditions) {
    // Player stacks pass skipConditions as false, enemy stacks as true. A skill left out leaves no
    // gap, since listValue numbers what remains from 1.
    std::vector<core::Value> out;
    std::vector<core::Ref<core::Table>> list;
    if (soldiers()) list = soldiers()->GetSoldierActiveSkills(tmplId, star, skipConditions);
    for (const core::Ref<core::Table>& entry : list) {
      const core::Value s(entry);
      const double id = number(s, "skId");
      core::Value tmpl = detail::skillTemplate(app_, id);
      if (tmpl.isNil()) {
        combat::printError("soldier %s skill %s has no template, left out", core::formatNumber(tmplId).c_str(),
                           core::formatNumber(id).c_str());
        continue;
      }
      out.push_back(mapOf({{core::Value("level"), field(s, "skLv")}, {core::Value("template"), tmpl}}));
    }
    return core::Value(detail::listValue(out));
  }
  core::Value soldierAttrs(double tmplId, double star, double level, bool extras) {
    core::Value attrs =
        soldiers() ? core::Value(soldiers()->GetSoldierAttrs(tmplId, star, level, extras)) : core::Value();
    return attrs.isTable() ? attrs : mapOf({});
  }
  // The soldier model reads the finished TeamInfo, so call this after heroInfo and soldiers have
  // been set.
  double fightPower(const core::Value& teamInfo) {
    return soldiers() ? soldiers()->GetTeamInfoFightPower(teamInfo) : 0;
  }
  // An equipment template (GetEquipTemplate and its kin), or nothing.
  core::Value item(core::Value (item::ItemManager::*lookup)(double), double id) {
    // Taking the lookup as a member pointer lets one null test serve the equipment, extra
    // attribute and set templates alike.
    return items() ? (items().get()->*lookup)(id) : core::Value();
  }

  // The template talents: entry i of the hero template's talent list that
  // names a skill, at the talent level, pos 0x100 + i.
  void templateTalents(const core::Value& heroTmpl, double talentLv, std::vector<SkillEntry>& out) {
    const std::vector<core::Value> talents = listOf(field(heroTmpl, "talent"));
    // The position counts the skipped entries too: with talents {skill 0}, {skill 40}, skill 40
    // gets pos 0x102, not 0x101. Its pos therefore still names its place in the template.
    for (std::size_t i = 0; i < talents.size(); ++i) {
      const core::Value skill = field(talents[i], "skill");
      if (skill.isNumber() && skill.asNumber() > 0)
        out.push_back({skill.asNumber(), talentLv, detail::kPosTalent + static_cast<double>(i + 1)});
    }
  }

  app::MyApp& app_;

 private:
  // Each neighbour is asked for when first needed, as by key it was.
  template <class M>
  const core::Ref<M>& neighbour(std::optional<core::Ref<M>>& slot) {
    // The outer optional says whether the manager was asked for, the Ref inside whether there is
    // one. A null answer is remembered as well, so each kind is looked up at most once per
    // Routines, which lives for one builder call.
    if (!slot) slot.emplace(app_.managerIfAny<M>());
    return *slot;
  }
  const core::Ref<hero::HeroManager>& heroes() { return neighbour(heroes_); }
  const core::Ref<soldier::SoldierManager>& soldiers() { return neighbour(soldiers_); }
  const core::Ref<item::ItemManager>& items() { return neighbour(items_); }

  std::optional<core::Ref<hero::HeroManager>> heroes_;
  std::optional<core::Ref<soldier::SoldierManager>> soldiers_;
  std::optional<core::Ref<item::ItemManager>> items_;
};

// The attributes a HeroInfo holds; an enemy record's exAttrs may name only
// these.
bool isHeroAttribute(const core::Value& name) {
  // Keys of other kinds are refused before asText is used. The names must match exactly, case
  // included.
  if (!name.isText()) return false;
  for (const char* known : {"attack", "defence", "magic", "magicgrow", "soldiers", "soldierlimit"})
    if (name.asText() == known) return true;
  return false;
}

void logLine(const char* what, double star, double level, const core::Value& attrs) {
  combat::printInfo("%s star %d level %d defence %.1f", what, core::clampWhole(star, 0), core::clampWhole(level, 0),
                    number(attrs, "defence"));
}

// Player and enemy heroes both end here, which keeps their HeroInfo fields the same.
core::Value heroInfo(const core::Value& tmpl, double star, double level, const core::Value& attrs,
                     const core::Ref<core::Table>& skills) {
  return mapOf({{core::Value("template"), tmpl},
                {core::Value("star"), core::Value(star)},
                {core::Value("level"), core::Value(level)},
                {core::Value("attributes"), attrs},
                {core::Value("skills"), core::Value(skills)}});
}

// The equipment skills of a hero record: type-10 grants, 0x200 + n in the
// order they are met (pieces by "heroequip" key, each piece's base
// attributes then its extra attributes by key; then the sets by ascending
// id, thresholds by ascending piece count).
void equipmentSkills(Routines& r, double heroId, std::vector<SkillEntry>& out) {
  constexpr double kSkillGrant = 10;
  double next = detail::kPosEquip;
  // For a skill grant, param is the skill's template id and value its level. The counter moves on
  // a grant alone, so the first skill gets 0x200 and the next 0x201, however many other attributes
  // lie between them.
  auto grant = [&](double type, double param, double value) {
    if (type == kSkillGrant) out.push_back({param, value, next++});
  };
  // An ordered map, because walking the sets by ascending id fixes the pos numbers their skills
  // receive.
  std::map<double, double> sets;  // set id -> pieces worn
  for (const auto& [key, worn] : detail::records(r.app_, "heroequip", "heroId", heroId)) {
    const core::Value equip = detail::record(r.app_, "equip", number(worn, "equipId"));
    // A piece without its record or template grants nothing and does not count towards a set
    // either.
    if (equip.isNil()) continue;
    const core::Value tmpl = r.item(&item::ItemManager::GetEquipTemplate, number(equip, "tmplId"));
    if (!tmpl.isTable()) continue;
    for (const core::Value& a : listOf(field(tmpl, "baseAttr")))
      grant(number(a, "type"), number(a, "param"), number(a, "value"));
    // A symp of 0 or none means the piece belongs to no set. The first piece of a set creates its
    // count at 0 before adding one.
    if (const double symp = number(tmpl, "symp"); symp > 0) ++sets[symp];
    const double equipId = number(worn, "equipId");
    // Type and param come from the shared template, while the value is the one on the player's own
    // record.
    for (const auto& [exKey, ex] : detail::records(r.app_, "equipExAttr", "equipId", equipId)) {
      const core::Value exTmpl = r.item(&item::ItemManager::GetEquipExAttrTemplate, number(ex, "tmplId"));
      if (!exTmpl.isTable()) continue;
      grant(number(exTmpl, "attrType"), number(exTmpl, "attrParam"), number(ex, "value"));
    }
  }
  // Sets wait until the walk over the pieces is over, since the thresholds need the final counts.
  for (const auto& [symp, pieces] : sets) {
    const core::Value tmpl = r.item(&item::ItemManager::GetEquipSympTemplate, symp);
    if (!tmpl.isTable()) continue;
    for (const auto& [needed, grants] : detail::sortedEntries(field(tmpl, "attr"))) {
      // Thresholds add up: with attr keys 2 and 4, three pieces give the grants of 2, and four
      // pieces give those of 2 and of 4.
      if (!needed.isNumber() || needed.asNumber() > pieces) continue;
      for (const core::Value& a : listOf(grants)) grant(number(a, "type"), number(a, "param"), number(a, "value"));
    }
  }
}

// The HeroInfo of a player's hero record, or nothing when its template is
// missing.
std::optional<core::Value> playerHero(Routines& r, const core::Value& hero, double heroId) {
  const double tmplId = number(hero, "tmplId"), star = number(hero, "star"), level = number(hero, "level");
  const core::Value tmpl = r.heroTemplate(tmplId);
  // A record naming a template the tables lack: information, as the
  // template lookup's own line is.
  if (!tmpl.isTable()) {
    combat::printInfo("hero %s: no template %s, the team is left out", core::formatNumber(heroId).c_str(),
                      core::formatNumber(tmplId).c_str());
    return std::nullopt;
  }
  // The record id and the extras flag bring in what this one hero has gained; recordHero passes 0
  // and false instead.
  const core::Value attrs = r.heroAttrs(heroId, tmplId, star, level, true);
  logLine("hero", star, level, attrs);
  const core::Value record(heroId);
  std::vector<SkillEntry> skills;
  // An exclusive skill at exSkillLv 3 with an extra level of 2 enters at level 5. An id of 0 means
  // the hero has none.
  if (const double ex = number(hero, "exSkillTmplId"); ex > 0)
    skills.push_back({ex, number(hero, "exSkillLv") + r.skillExLevel(ex, tmplId, star, record), detail::kPosExclusive});
  for (const auto& [key, learnt] : detail::records(r.app_, "heroskill", "heroId", heroId)) {
    const double id = number(learnt, "tmplId");
    // A learnt skill keeps the pos of its record; the other sources here get theirs from the kPos
    // constants.
    skills.push_back({id, number(learnt, "level") + r.skillExLevel(id, tmplId, star, record), number(learnt, "pos")});
  }
  // One level serves both the template's talents and the learned ones; the level of a single
  // talent is not read from its record.
  const double talentLv = r.talentLevel(tmpl, star);
  r.templateTalents(tmpl, talentLv, skills);
  for (const auto& [key, talent] : detail::records(r.app_, "herotalent", "heroId", heroId)) {
    // The record id is part of the pos: talent record 3 gives 0x403. A second skill of the same
    // record shares that pos, and the sort by template id puts the two in order.
    skills.push_back({number(talent, "tmplId"), talentLv, detail::kPosLearnedTalent + key});
    if (const double second = number(talent, "hTmplId"); second > 0)
      skills.push_back({second, talentLv, detail::kPosLearnedTalent + key});
  }
  equipmentSkills(r, heroId, skills);
  // heroSkills sorts by template id and then pos, so the order of the pushes above matters just
  // for entries equal in both.
  return heroInfo(tmpl, star, level, attrs, detail::heroSkills(r.app_, std::move(skills)));
}

// The hero of an enemy record, or nothing when its template is missing.
std::optional<core::Value> recordHero(Routines& r, const core::Value& record) {
  const core::Value hero = field(record, "hero");
  const double tmplId = number(hero, "tmplId"), star = number(hero, "star"), level = number(hero, "level");
  core::Value tmpl = field(hero, "template");
  // A template already on the record is used first. The lookup serves records in memory, which may
  // come without one.
  if (!tmpl.isTable()) tmpl = r.heroTemplate(tmplId);
  if (!tmpl.isTable()) {
    combat::printError("enemy team hero %s has no template, the team is left out", core::formatNumber(tmplId).c_str());
    return std::nullopt;
  }
  core::Value attrs = r.heroAttrs(0, tmplId, star, level, false);
  core::Table& a = attrs.asTable();
  // The record's own figure replaces the computed one. This has to come before exAttrs, which adds
  // on top: soldiers 100 with an exAttrs of 20 gives 120.
  if (const core::Value command = field(hero, "soldiers"); command.isNumber()) a.set("soldiers", command);
  // The limit is the length of the record's list, counting stacks that recordStacks may leave out.
  a.set("soldierlimit", core::Value(static_cast<double>(listOf(field(record, "soldiers")).size())));
  // Walked in key order so that the error lines come out in the same order each time. A refused
  // entry is skipped and the rest still count.
  for (const auto& [name, add] : detail::sortedEntries(field(record, "exAttrs"))) {
    if (!isHeroAttribute(name) || !add.isNumber()) {
      combat::printError("enemy team exAttrs: %s is no hero attribute, left out",
                         name.isText() ? std::string(name.asText()).c_str() : "a key that is no name");
      continue;
    }
    a.set(name, core::Value(a.get(name).numberOr(0) + add.asNumber()));
  }
  logLine("hero", star, level, attrs);
  std::vector<SkillEntry> skills;
  const std::vector<core::Value> own = listOf(field(hero, "skills"));
  for (std::size_t i = 0; i < own.size(); ++i) {
    const double id = number(own[i], "tmplId");
    // An enemy hero's own skills take their place in the list as pos: the second gets 2, whose
    // class (pos >> 8) is 0. That keeps them apart from talents, which start at 0x101.
    skills.push_back(
        {id, number(own[i], "level") + r.skillExLevel(id, tmplId, star, core::Value()), static_cast<double>(i + 1)});
  }
  // Template talents are the one further source for an enemy hero; learned talents and equipment
  // belong to player records.
  r.templateTalents(tmpl, r.talentLevel(tmpl, star), skills);
  return heroInfo(tmpl, star, level, attrs, detail::heroSkills(r.app_, std::move(skills)));
}

// The stacks of an enemy record in record order; stacks whose soldier
// template is missing are left out.
std::vector<core::Value> recordStacks(Routines& r, const core::Value& record) {
  std::vector<core::Value> out;
  for (const core::Value& s : listOf(field(record, "soldiers"))) {
    const double tmplId = number(s, "tmplId"), star = number(s, "star"), level = number(s, "level");
    core::Value tmpl = field(s, "template");
    // As for the hero, an attached template spares the lookup, which would report an error for a
    // missing one.
    if (!tmpl.isTable()) tmpl = r.soldierTemplate(tmplId);
    if (!tmpl.isTable()) {
      combat::printError("enemy stack soldier %s has no template, left out", core::formatNumber(tmplId).c_str());
      continue;
    }
    const core::Value attrs = r.soldierAttrs(tmplId, star, level, false);
    // isMonster is set here and not on player stacks, where the field stays absent.
    const core::Value info = mapOf({{core::Value("template"), tmpl},
                                    {core::Value("level"), core::Value(level)},
                                    {core::Value("star"), core::Value(star)},
                                    {core::Value("isMonster"), core::Value(true)},
                                    {core::Value("skills"), r.soldierSkills(tmplId, star, true)},
                                    {core::Value("attributes"), attrs}});
    logLine("soldier", star, level, attrs);
    // sort and initpos both carry the record's initpos, and the list is not sorted by it. The
    // count is copied as it stands, without the test for soldiers that player stacks go through.
    out.push_back(mapOf({{core::Value("info"), info},
                         {core::Value("count"), field(s, "count")},
                         {core::Value("sort"), field(s, "initpos")},
                         {core::Value("initpos"), field(s, "initpos")}}));
  }
  return out;
}

std::vector<core::Value> recordWeapons(Routines& r, const core::Value& record) {
  const core::Value hero = field(record, "hero");
  // The extra skill level depends on the hero, so weapon skills need the hero's template id and
  // star as well.
  const double heroTmpl = number(hero, "tmplId"), star = number(hero, "star");
  std::vector<core::Value> out;
  const std::vector<core::Value> weapons = listOf(field(record, "weapons"));
  for (std::size_t i = 0; i < weapons.size(); ++i) {
    const double level = number(weapons[i], "level");
    std::vector<core::Value> skills;
    for (const core::Value& s : listOf(field(weapons[i], "skills"))) {
      const double id = number(s, "tmplId");
      core::Value tmpl = detail::skillTemplate(r.app_, id);
      if (tmpl.isNil()) {
        combat::printError("weapon skill %s has no template, left out", core::formatNumber(id).c_str());
        continue;
      }
      // The entry's own level: the weapon's level is carried and read by nothing.
      skills.push_back(mapOf({{core::Value("template"), tmpl},
                              {core::Value("level"),
                               core::Value(number(s, "level") + r.skillExLevel(id, heroTmpl, star, core::Value()))}}));
    }
    // A weapon stays in the list even when its skills have been left out, so pos matches its place
    // in the record.
    out.push_back(mapOf({{core::Value("level"), core::Value(level)},
                         {core::Value("resid"), field(weapons[i], "resid")},
                         {core::Value("pos"), core::Value(static_cast<double>(i + 1))},
                         {core::Value("skills"), core::Value(detail::listValue(skills))}}));
  }
  return out;
}

// Template is strict: a missing template gives no team, and name, weapons and isTmpl are set. Test
// goes on without a missing soldier or skill and sets none of the three.
enum class Source { Template, Test };

// The first template an enemy record names without a file ("hero 312"),
// or nothing: such a record gives no team rather than a team short of it.
// attached: the loader has attached the templates it found (GetTeamTemplate).
std::optional<std::string> missingTemplate(Routines& r, const core::Value& record, bool attached) {
  const core::Value hero = field(record, "hero");
  auto named = [](const char* kind, double id) { return std::string(kind) + " " + core::formatNumber(id); };
  // Once the loader has attached templates, an absent one is known to be missing, so find is not
  // called and the soldier model does not report it a second time.
  auto lacks = [&](const core::Value& part, auto&& find) {
    return !field(part, "template").isTable() && (attached || !find(number(part, "tmplId")).isTable());
  };
  // The hero is tested first, then the soldiers, then the skills; the first gap ends the search,
  // so one name is reported even if several are missing.
  if (lacks(hero, [&](double id) { return r.heroTemplate(id); })) return named("hero", number(hero, "tmplId"));
  for (const core::Value& s : listOf(field(record, "soldiers")))
    if (lacks(s, [&](double id) { return r.soldierTemplate(id); })) return named("soldier", number(s, "tmplId"));
  // The hero's own skills and the weapons' skills are tested together. Talents named by the hero
  // template are not among them; heroSkills leaves out one without a template.
  std::vector<core::Value> skills = listOf(field(hero, "skills"));
  for (const core::Value& w : listOf(field(record, "weapons")))
    for (const core::Value& s : listOf(field(w, "skills"))) skills.push_back(s);
  // Skills are looked up whatever attached says, because the loader attaches templates to the hero
  // and the soldiers alone.
  for (const core::Value& s : skills)
    if (detail::skillTemplate(r.app_, number(s, "tmplId")).isNil()) return named("skill", number(s, "tmplId"));
  return std::nullopt;
}

core::Value fromRecord(Routines& r, const core::Value& record, Source source, bool attached = false) {
  // Tested before anything is built, so a record with a gap costs no attribute or skill work.
  if (source == Source::Template)
    if (const std::optional<std::string> missing = missingTemplate(r, record, attached)) {
      combat::printError("enemy team %s names %s, which has no template: no team",
                         core::formatNumber(number(record, "tmplid")).c_str(), missing->c_str());
      return {};
    }
  std::optional<core::Value> hero = recordHero(r, record);
  if (!hero) return {};
  std::vector<core::Value> stacks = recordStacks(r, record);
  // The list is empty when the record names no stacks or when each of them was left out.
  if (stacks.empty()) {
    if (source == Source::Test) combat::printError("soliders is nil");
    return {};
  }
  core::Value info =
      mapOf({{core::Value("heroInfo"), *hero}, {core::Value("soldiers"), core::Value(detail::listValue(stacks))}});
  core::Table& t = info.asTable();
  if (source == Source::Template) {
    t.set("isTmpl", core::Value(true));
    t.set("name", field(record, "name"));
    // Without a weapons table the field stays absent, which differs from an empty list.
    if (field(record, "weapons").isTable()) t.set("weapons", core::Value(detail::listValue(recordWeapons(r, record))));
  }
  // Set last, so that the calculation sees the weapons and the isTmpl mark too.
  t.set("fightPower", core::Value(r.fightPower(info)));
  return info;
}

}  // namespace

core::Value CombatTeamMgr::GetTeamInfoByData(double teamId) {
  Routines r(getApp());
  const core::Value team = detail::record(getApp(), "team", teamId);
  if (team.isNil()) return {};
  core::Value info = mapOf({});
  core::Table& t = info.asTable();
  const double heroId = number(team, "heroId");
  // A team without a hero record goes on and has no heroInfo. A hero whose template is missing
  // ends the build, so the two cases must stay apart.
  if (const core::Value hero = detail::record(getApp(), "hero", heroId); !hero.isNil()) {
    std::optional<core::Value> heroInfo = playerHero(r, hero, heroId);
    if (!heroInfo) return {};
    t.set("heroInfo", *heroInfo);
  }
  struct Stack {
    double sort;
    core::Value value;
  };
  std::vector<Stack> stacks;
  for (const auto& [key, s] : detail::records(getApp(), "teamsoldier", "teamId", teamId)) {
    const double amount = number(s, "amount");
    // Written as a negation so that a NaN amount is dropped along with 0 and negative ones.
    if (!(amount > 0)) continue;
    const double tmplId = number(s, "tmplId"), level = number(s, "level");
    const std::vector<std::pair<double, core::Value>> owned = detail::records(getApp(), "soldier", "tmplId", tmplId);
    // The stack record gives kind, level and amount, but the star comes from the player's soldier
    // record of that kind. With several, the lowest record id counts; with none, the star is 0.
    const double star = owned.empty() ? 0 : number(owned.front().second, "star");
    const core::Value tmpl = r.soldierTemplate(tmplId);
    // The soldier model has reported the missing template; leaving the stack
    // out is information.
    if (!tmpl.isTable()) {
      combat::printInfo("team %s stack soldier %s has no template, left out", core::formatNumber(teamId).c_str(),
                        core::formatNumber(tmplId).c_str());
      continue;
    }
    const core::Value attrs = r.soldierAttrs(tmplId, star, level, true);
    const core::Value soldierInfo = mapOf({{core::Value("template"), tmpl},
                                           {core::Value("level"), core::Value(level)},
                                           {core::Value("star"), core::Value(star)},
                                           {core::Value("skills"), r.soldierSkills(tmplId, star, false)},
                                           {core::Value("attributes"), attrs}});
    logLine("soldier", star, level, attrs);
    // The numeric pos is kept beside the value as the sort key. sort takes pos and initpos takes
    // combatpos, two separate fields of the stack record.
    stacks.push_back({number(s, "pos"), mapOf({{core::Value("info"), soldierInfo},
                                               {core::Value("count"), core::Value(amount)},
                                               {core::Value("sort"), field(s, "pos")},
                                               {core::Value("initpos"), field(s, "combatpos")}})});
  }
  if (stacks.empty()) return {};
  // Stacks on the same pos keep ascending record id: records 10, 11, 12 with pos 3, 1, 3 come out
  // as 11, 10, 12.
  std::stable_sort(stacks.begin(), stacks.end(), [](const Stack& a, const Stack& b) { return a.sort < b.sort; });
  std::vector<core::Value> list;
  for (Stack& s : stacks) list.push_back(std::move(s.value));
  t.set("soldiers", core::Value(detail::listValue(list)));
  // Needs heroInfo and soldiers in place; teamId and playerId are added afterwards and are not
  // there for the calculation.
  t.set("fightPower", core::Value(r.fightPower(info)));
  t.set("teamId", core::Value(teamId));
  const std::vector<std::pair<double, core::Value>> player = detail::records(getApp(), "player");
  // The player record with the lowest id names the owner; without one, playerId stays absent.
  if (!player.empty()) t.set("playerId", field(player.front().second, "playerId"));
  return info;
}

core::Value CombatTeamMgr::GetTeamInfoByTmpl(const core::Value& idOrRecord) {
  // A number goes through the template cache, anything else is taken as the record itself. That
  // also decides attached: just a record loaded by id has been through attachTemplates.
  const core::Value record = idOrRecord.isNumber() ? GetTeamTemplate(idOrRecord.asNumber()) : idOrRecord;
  if (!record.isTable()) return {};
  Routines r(getApp());
  return fromRecord(r, record, Source::Template, idOrRecord.isNumber());
}

core::Value CombatTeamMgr::CreateTestTeam(const core::Value& record) {
  if (!record.isTable()) return {};
  Routines r(getApp());
  const core::Value hero = field(record, "hero");
  if (hero.isTable()) {
    // Templates are written anew on each call, so a tmplId changed in the editor takes effect the
    // next time. A missing one clears the old template rather than leaving it to be used.
    hero.asTable().set("template", r.heroTemplate(number(hero, "tmplId")));
    for (const core::Value& s : listOf(field(hero, "skills")))
      combat::printInfo("test team hero skill %s level %s", core::formatNumber(number(s, "tmplId")).c_str(),
                        core::formatNumber(number(s, "level")).c_str());
  }
  for (const core::Value& s : listOf(field(record, "soldiers")))
    if (s.isTable()) s.asTable().set("template", r.soldierTemplate(number(s, "tmplId")));
  // Source::Test skips the missingTemplate test, so a stack without a template is left out and the
  // rest of the team is still built.
  return fromRecord(r, record, Source::Test);
}

}  // namespace combatteam
