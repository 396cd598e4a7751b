// A hero's attributes, the extra levels its talents and equipment give a
// skill, and whether a talent matches a skill.

#include <cmath>

#include "app/controls/common/mergeinfo.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/hero/herolog.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/item/itemmanager.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/whole.hpp"
#include "packages/mvc/myapp.hpp"

namespace hero {
namespace {

constexpr const char* kAttack = "attack";
constexpr const char* kDefence = "defence";
constexpr const char* kMagic = "magic";
constexpr const char* kMagicGrow = "magicgrow";
constexpr const char* kSoldiers = "soldiers";
constexpr const char* kSoldierLimit = "soldierlimit";
// GetHeroAttrs seeds its sums from this list, so its order is the order in which the attributes
// are kept. Equipment can reach only the four keys that equipAttrKey names; magicgrow and
// soldierlimit grow from other sources.
constexpr const char* kSixKeys[] = {kAttack, kDefence, kMagic, kMagicGrow, kSoldiers, kSoldierLimit};

constexpr double kGrantSkill = 10;

// Any other type gives null, which equipAttr skips. A kGrantSkill entry (type 10) therefore adds
// nothing to the attributes and is counted by GetHeroSkillExLevel instead.
const char* equipAttrKey(double type) {
  switch (core::wholeOr(type, 0)) {
    case 1: return kAttack;
    case 2: return kDefence;
    case 3: return kMagic;
    case 4: return kSoldiers;
    default: return nullptr;
  }
}

// Something that cannot be called gives nil, so callers test the result (isTable, numberOr) and
// need no check of their own beforehand.
core::Value callWith(const core::Value& fn, double level) {
  return fn.isCallable() ? fn.asCallable().invoke(level) : core::Value();
}

}  // namespace

// The record being built: values by key in insertion order, percent sums.
struct HeroManager::Sums {
  std::vector<std::pair<std::string, double>> values;
  std::map<std::string, double> percent;

  double* find(std::string_view key) {
    for (auto& [k, v] : values)
      if (k == key) return &v;
    return nullptr;
  }
  // A key not seen before starts at 0. The reference holds only until the next new key is added,
  // because the vector may then move its elements.
  double& at(std::string_view key) {
    if (double* v = find(key)) return *v;
    values.emplace_back(std::string(key), 0);
    return values.back().second;
  }
  // Adds the record's number under each of the six keys it names.
  void addSix(const core::Value& rec) {
    for (const char* k : kSixKeys) {
      const core::Value v = app::recordField(rec, k);
      if (v.isNumber()) at(k) += v.asNumber();
    }
  }
  // A param of 1 puts the value in the percent sums, anything else adds it flat: type 1, param 1,
  // value 5 is 5 percent attack, while param 0 is 5 attack points. Percentages wait here until
  // GetHeroAttrs applies them at its end.
  void equipAttr(double type, double param, double value) {
    const char* key = equipAttrKey(type);
    if (!key) return;
    (param == 1 ? percent[key] : at(key)) += value;
  }
};

// The record id is kept beside the template because the extra attributes belong to the single
// piece, while base attributes and suit belong to its template.
struct HeroManager::Worn {
  std::vector<std::pair<core::Value, double>> pieces;  // equipment template, equip record id
  std::map<double, double> suits;                      // suit id -> pieces worn
};

// Calls the skill's param with the level and reads the returned table by the keys already in sums.
// A result of {attack = 20, attackPercent = 5} adds 20 attack points and 5 to the attack
// percentage; a key that sums does not hold is ignored.
void HeroManager::applyTalent(double skillId, int level, Sums& sums) {
  const core::Ref<const skill::SkillTmpl> s = skillTmpl(skillId);
  if (!s || s->type != skill::SkillTmpl::kHeroAttributes) return;
  const core::Value bonus = callWith(s->param, level);
  if (!bonus.isTable()) return;
  for (auto& [key, value] : sums.values) {
    const core::Value flat = bonus.asTable().get(std::string_view(key));
    if (flat.isNumber()) value += flat.asNumber();
    // The view points into a temporary string that lives until the end of this statement, long
    // enough for the lookup. Storing the view for later use would leave it dangling.
    const core::Value pct = bonus.asTable().get(std::string_view(key + "Percent"));
    if (pct.isNumber()) sums.percent[key] += pct.asNumber();
  }
}

// Goes from the hero's heroequip rows to the equip record and on to its template. A row whose
// record or template cannot be found is left out, so it counts neither as a piece nor toward a
// suit.
HeroManager::Worn HeroManager::wornPieces(double dataId) {
  Worn worn;
  for (const auto& [id, he] : records("heroequip", "heroId", dataId)) {
    const double equipId = numberOf(he, "equipId");
    const core::Value equip = record("equip", equipId);
    if (equip.isNil()) continue;
    const core::Value tmpl = itemTemplate(&item::ItemManager::GetEquipTemplate, numberOf(equip, "tmplId"));
    if (!tmpl.isTable() && !tmpl.isHost()) continue;
    worn.pieces.emplace_back(tmpl, equipId);
    if (const double symp = numberOf(tmpl, "symp"); symp > 0) ++worn.suits[symp];
  }
  return worn;
}

void HeroManager::forEachSuitEntry(const Worn& worn, const std::function<void(const core::Value&)>& f) {
  // Every threshold reached counts: 3 pieces apply the 2- and the 3-piece entries.
  for (const auto& entry : worn.suits) {
    const double count = entry.second;
    const core::Value attr =
        app::recordField(itemTemplate(&item::ItemManager::GetEquipSympTemplate, entry.first), "attr");
    if (!attr.isTable()) continue;
    attr.asTable().forEach([&](const core::Value& pieces, const core::Value& list) {
      // A threshold that is not a number becomes infinity, which no piece count reaches, so its
      // entries are skipped.
      if (pieces.numberOr(INFINITY) <= count) forEachRow(list, f);
    });
  }
}

// The order matters: base values, star rows, talents, equipment, then headquarters and player
// bonuses, with percentages last. Without a dataId the hero's own talents and equipment are left
// out, but headquarters and player bonuses still count unless withExtras is false.
core::Ref<core::Table> HeroManager::GetHeroAttrs(std::optional<double> dataId, double tmplId, double star, double level,
                                                 std::optional<bool> withExtras) {
  Sums sums;
  // Called only to create the keys. applyTalent visits existing keys alone, and the early return
  // below still gives all six, each at 0.
  for (const char* k : kSixKeys) sums.at(k);
  auto result = [&] {
    auto out = core::Table::make();
    for (const auto& [k, v] : sums.values) out->set(k, v);
    return out;
  };
  const core::Value t = GetHeroTemplate(tmplId);
  if (!t.isTable()) return result();  // logged by GetHeroTemplate
  const double quality = numberOf(t, "quality");
  const core::Value r = growth.GetStarUpgradeTmpl(quality, star);
  if (r.isNil())
    kLog.printInfo("RGB:ff0000can't find hero star row quality %s star %s", core::formatNumber(quality).c_str(),
                   core::formatNumber(star).c_str());
  const double grow = numberOf(r, "talentGrow");
  const bool extras = withExtras.value_or(true);

  core::Ref<city::CityMgr> city = getApp().managerIfAny<city::CityMgr>();
  // The whole chain of tests is the condition: the limit is read only for a nonzero dataId with a
  // city manager present. It is assigned, not added, so it must come before the star rows.
  sums.at(kSoldierLimit) = dataId && *dataId != 0 && city ? city->GetTeamSoldierTmplLimit() : 0;
  // The factor scales only the growth part, and the total is rounded down once. With base 100,
  // level 10, aptitude 80, grow 1500 and factor 0.5 the growth is 10 * 80 * 1500 / 1000 * 0.5 =
  // 600, giving 700.
  auto base = [&](const char* key, const char* aptitude, double factor) {
    sums.at(key) = std::floor(numberOf(t, key) + level * numberOf(t, aptitude) * grow / 1000 * factor);
  };
  base(kAttack, "strength", STRENGTH);
  base(kDefence, "constitution", CONSTITUTION);
  base(kMagic, "intelligence", INTELLIGENCE);
  // Unlike the others, this has no base value, does not depend on the level and is not divided by
  // 1000.
  sums.at(kMagicGrow) = std::floor(numberOf(t, "intelligence") * grow * INTELLIGENCE);
  base(kSoldiers, "leadership", LEADERSHIP);

  const core::Value starAttr = t.asTable().get("starAttr");
  if (starAttr.isTable()) sums.addSix(starAttr.asTable().get(star));
  sums.addSix(r);

  const int talentLevel = growth.GetTalentLv(quality, star);
  forEachRow(t.asTable().get("talent"), [&](const core::Value& slot) {
    const core::Value fixed = app::recordField(slot, "skill");
    if (fixed.isNumber()) applyTalent(fixed.asNumber(), talentLevel, sums);
  });

  if (dataId && extras) {
    for (const auto& [id, talent] : records("herotalent", "heroId", *dataId)) {
      applyTalent(numberOf(talent, "tmplId"), talentLevel, sums);
      if (const double second = numberOf(talent, "hTmplId"); second > 0) applyTalent(second, talentLevel, sums);
    }
    const Worn worn = wornPieces(*dataId);
    for (const auto& [tmpl, equipId] : worn.pieces) {
      forEachRow(app::recordField(tmpl, "baseAttr"), [&](const core::Value& a) {
        sums.equipAttr(numberOf(a, "type"), numberOf(a, "param"), numberOf(a, "value"));
      });
      for (const auto& [xid, extra] : records("equipExAttr", "equipId", equipId)) {
        const core::Value xt = itemTemplate(&item::ItemManager::GetEquipExAttrTemplate, numberOf(extra, "tmplId"));
        if (xt.isNil()) continue;
        // The template says which attribute is raised and how; the amount comes from the piece's
        // own record.
        sums.equipAttr(numberOf(xt, "attrType"), numberOf(xt, "attrParam"), numberOf(extra, "value"));
      }
    }
    forEachSuitEntry(worn, [&](const core::Value& a) {
      sums.equipAttr(numberOf(a, "type"), numberOf(a, "param"), numberOf(a, "value"));
    });
  }

  if (extras) {
    const core::Value hq = city ? city->GetHeadQuarterAttrs() : core::Value();
    if (hq.isTable())
      hq.asTable().forEach([&](const core::Value& k, const core::Value& v) {
        // A text key outside the six is created here and goes out with the result. Talents have
        // already been applied, so they do not touch it, but the player loop below does.
        if (k.isText()) sums.at(k.asText()) += v.numberOr(0);
      });
    // The loop ends after its first pass, so one player record at most is used.
    for (const auto& [pid, lord] : records("player")) {
      for (auto& [key, value] : sums.values) {
        const core::Value bonus = app::recordField(lord, key);
        if (bonus.isNumber()) value += bonus.asNumber();
      }
      break;
    }
  }

  // Percentages of one key are summed, not compounded, and act on the total of all flat bonuses:
  // 1000 with 5 and 7 percent gains floor(120) and becomes 1120. Any flat bonus added after this
  // loop would miss its percentage.
  for (auto& [key, value] : sums.values) {
    auto it = sums.percent.find(key);
    if (it != sums.percent.end()) value += std::floor(value * it->second / 100);
  }
  return result();
}

double HeroManager::grantedLevels(double grantId, double level, const skill::SkillTmpl& asked) {
  const core::Ref<const skill::SkillTmpl> g = skillTmpl(grantId);
  if (!g || g->type != skill::SkillTmpl::kSchoolLevelBonus) return 0;
  // Schools are bit sets.
  const std::int64_t gs = g->school, ks = asked.school;
  // Equality is tested first because two schools of 0 share no bit yet match. Otherwise one common
  // bit is enough: 6 and 2 match, 4 and 3 do not.
  if (gs != ks && (gs & ks) == 0) return 0;
  const core::Value& param = g->param;
  // A plain number is the same at every level; only a callable param makes use of the level.
  if (param.isNumber()) return param.asNumber();
  return callWith(param, level).numberOr(0);
}

// Walks the talents, worn pieces and suits as GetHeroAttrs does, but adds up levels through
// grantedLevels. Without a dataId only the talents fixed in the hero template count.
double HeroManager::GetHeroSkillExLevel(double skillId, double heroTmplId, double star, std::optional<double> dataId) {
  const core::Ref<const skill::SkillTmpl> k = skillTmpl(skillId);
  const core::Value t = GetHeroTemplate(heroTmplId);
  if (!k || !t.isTable()) return 0;
  const int talentLevel = growth.GetTalentLv(numberOf(t, "quality"), star);
  double sum = 0;
  forEachRow(t.asTable().get("talent"), [&](const core::Value& slot) {
    const core::Value fixed = app::recordField(slot, "skill");
    if (fixed.isNumber()) sum += grantedLevels(fixed.asNumber(), talentLevel, *k);
  });
  if (!dataId) return sum;
  for (const auto& [id, talent] : records("herotalent", "heroId", *dataId)) {
    sum += grantedLevels(numberOf(talent, "tmplId"), talentLevel, *k);
    if (const double second = numberOf(talent, "hTmplId"); second > 0) sum += grantedLevels(second, talentLevel, *k);
  }
  const Worn worn = wornPieces(*dataId);
  for (const auto& [tmpl, equipId] : worn.pieces)
    for (const auto& [xid, extra] : records("equipExAttr", "equipId", equipId)) {
      const core::Value xt = itemTemplate(&item::ItemManager::GetEquipExAttrTemplate, numberOf(extra, "tmplId"));
      // For this type attrParam is the id of the granting skill, and the piece's value is the
      // level handed to it.
      if (numberOf(xt, "attrType") == kGrantSkill)
        sum += grantedLevels(numberOf(xt, "attrParam"), numberOf(extra, "value"), *k);
    }
  forEachSuitEntry(worn, [&](const core::Value& a) {
    if (numberOf(a, "type") == kGrantSkill) sum += grantedLevels(numberOf(a, "param"), numberOf(a, "value"), *k);
  });
  return sum;
}

std::tuple<int, std::string, core::Value> HeroManager::GetHeroSkillHasMatch(double skillId, double heroTmplId,
                                                                            double star, std::optional<double> dataId) {
  (void)star;  // the match does not depend on the star
  const core::Ref<const skill::SkillTmpl> k = skillTmpl(skillId);
  // An absent or negative id becomes 0, which stands for no talent to match: match stays 0 and the
  // name empty, while the skill's type is still returned.
  const double talentId = k && k->talentSkillId ? std::max(0, *k->talentSkillId) : 0;
  std::string name;
  if (talentId > 0) {
    if (const core::Ref<const skill::SkillTmpl> talent = skillTmpl(talentId)) name = talent->name;
  }
  int match = 0;
  const core::Value t = GetHeroTemplate(heroTmplId);
  if (talentId > 0 && t.isTable()) {
    double pos = 0;
    forEachRow(t.asTable().get("talent"), [&](const core::Value& slot) {
      // Counted for fixed slots too, so that it stays in step with the pos of the herotalent
      // records, which starts at 1.
      ++pos;
      core::Value held = app::recordField(slot, "skill");
      if (held.isNil() && dataId) {
        auto filter = records("herotalent", "heroId", *dataId);
        for (const auto& [id, talent] : filter)
          if (numberOf(talent, "pos") == pos) {
            held = app::recordField(talent, "tmplId");
            break;
          }
      }
      // talentId is above 0 here, so the fallback of -1 can never match an empty slot.
      if (held.numberOr(-1) == talentId) match = 1;
    });
  }
  return {match, name, k ? core::Value(k->type) : core::Value()};
}

}  // namespace hero
