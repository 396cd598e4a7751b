// Attributes at a star and level, and the skills a kind uses at a star.

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "app/models/city/citymgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/skill/skillmanager.hpp"
#include "app/models/soldier/records.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "packages/mvc/myapp.hpp"

namespace soldier {
namespace {

// The row has no single damage value to raise, so a feat with this tag applies to both dmgMin and
// dmgMax.
constexpr const char* kDamageFeat = "damage";
constexpr int kSchoolFunc = 10;

// The attribute g raised by sum per mille, floored.
void raise(core::Table& attrs, const std::string& tag, double sum) {
  const core::Value g = attrs.get(std::string_view(tag));
  if (!g.isNumber()) core::raise("soldier: attribute \"" + tag + "\" is missing from the row");
  // The sum is in thousandths: 105 raised by 50 is 110.25, stored as 110.
  attrs.set(tag, core::Value(std::floor(g.asNumber() + g.asNumber() * sum / 1000)));
}

}  // namespace

// Starts from the level's row, applies the feats in proportion and adds the school bonus last, as
// a flat amount. With base 200, feats of 100 and a bonus of 10 the result is 230; adding the bonus
// first would give 231. An unknown attribute table or level raises an error.
core::Ref<core::Table> SoldierManager::GetSoldierAttrs(double tmplId, double star, double level, bool schoolBonus) {
  const core::Value tmpl = GetSoldierTemplate(tmplId);
  const double attrId = num(tmpl, "attrId");
  const core::Value table = attrTables_.get(attrId);
  if (!table.isTable()) core::raise("soldier: can't find soldier attrs " + core::formatNumber(attrId));
  const core::Value row = table.asTable().get(level);
  if (!row.isTable())
    core::raise("soldier: attrs " + core::formatNumber(attrId) + " have no level " + core::formatNumber(level));
  // The row belongs to the table every call reads, so the changes go into a copy; otherwise each
  // call would raise the base values further.
  auto out = core::Table::make();
  row.asTable().forEach([&](const core::Value& k, const core::Value& v) { out->set(k, v); });

  // Every reached star's feat adds to its tag's sum; each sum applies once.
  std::map<std::string, double> sums;
  const core::Value feats = tmpl.asTable().get("feats");
  if (feats.isTable()) {
    // Star 3 collects feats 1 to 3, and the first gap in the list ends the walk.
    for (double i = 1; star >= i; ++i) {
      const core::Value feat = feats.asTable().get(i);
      if (!feat.isTable()) break;
      feat.asTable().forEach([&](const core::Value& k, const core::Value& v) {
        if (k.isText()) sums[std::string(k.asText())] += v.numberOr(0);
      });
    }
  }
  // Summing first avoids flooring twice: 19 with two feats of 50 becomes 20.9, so 20, while
  // applying them one by one would floor back to 19 each time.
  for (const auto& [tag, sum] : sums) {
    if (tag == kDamageFeat) {
      raise(*out, "dmgMin", sum);
      raise(*out, "dmgMax", sum);
    } else {
      raise(*out, tag, sum);
    }
  }

  if (schoolBonus) {
    // Without a city there is no bonus, and the attributes stand as computed.
    if (core::Ref<city::CityMgr> c = city()) {
      // The bonus is asked for by function number, 10 plus the soldier's type, so type 2 asks for
      // 12.
      const core::Value bonus = c->GetSoldierSchoolAttr(core::clampWhole(kSchoolFunc + num(tmpl, "type"), 0));
      if (bonus.isTable()) {
        bonus.asTable().forEach([&](const core::Value& k, const core::Value& v) {
          const core::Value g = out->get(k);
          if (!g.isNumber()) core::raise("soldier: school attribute is missing from the row");
          out->set(k, core::Value(g.asNumber() + v.numberOr(0)));
        });
      }
    }
  }
  return out;
}

// Conditions are read from entry 1 up to the first gap, so no list or an empty one counts as met.
// Each entry needs an owned soldier of that kind with at least the given star.
bool SoldierManager::partnersMet(const core::Value& conditions) {
  if (!conditions.isTable()) return true;
  for (double i = 1;; ++i) {
    const core::Value c = conditions.asTable().get(i);
    if (!c.isTable()) return true;
    core::Ref<core::HostObject> owned = GetSoldierDataByTmplId(num(c, "soldier"));
    if (!owned || owned->member("star").numberOr(0) < num(c, "star")) return false;
  }
}

// Gathers at most one skill from each star slot, then the player's unite skills, and sorts them by
// id. With skipCondition the answer reads no records of the player, only the templates and the
// given star.
std::vector<core::Ref<core::Table>> SoldierManager::GetSoldierActiveSkills(double tmplId, double star,
                                                                           bool skipCondition) {
  const core::Value tmpl = GetSoldierTemplate(tmplId);
  std::vector<core::Ref<core::Table>> out;
  const auto holds = [&](const core::Value& entry) {
    return skipCondition || partnersMet(app::recordField(entry, "condition"));
  };
  const auto add = [&](const core::Value& entry) {
    const double id = num(entry, "skId");
    const core::Value lv = app::recordField(entry, "skLv");
    out.push_back(core::Table::map({{core::Value("skId"), core::Value(id)},
                                    {core::Value("skLv"), core::Value(lv.isNumber() ? lv.asNumber() : 1.0)}}));
  };
  const core::Value skillsByStar = tmpl.asTable().get("skills");
  if (skillsByStar.isTable()) {
    skillsByStar.asTable().forEach([&](const core::Value& key, const core::Value& value) {
      if (!key.isNumber() || star < key.asNumber() || !value.isTable()) return;
      core::Value chosen;
      // A slot holds either one entry directly, recognised by its "skId", or a table of entries
      // keyed by star.
      if (value.asTable().has("skId")) {
        if (!holds(value)) return;
        chosen = value;
      } else {
        // Picks the highest star key that is reached and whose partners are met. With keys 1, 3
        // and 5 at star 4 it takes 3, or falls back to 1 when the condition of 3 fails.
        double best = 0;
        value.asTable().forEach([&](const core::Value& sub, const core::Value& entry) {
          if (!sub.isNumber() || sub.asNumber() > star || !entry.isTable() || !holds(entry)) return;
          // The nil test lets the first fitting entry in even when its key is not above the
          // starting 0.
          if (chosen.isNil() || sub.asNumber() > best) {
            best = sub.asNumber();
            chosen = entry;
          }
        });
      }
      if (chosen.isNil()) return;
      core::Ref<const skill::SkillTmpl> s = getApp().manager<skill::SkillManager>()->skillTmplOf(num(chosen, "skId"));
      // A star skill whose template is missing or has no bufflist is dropped; unite skills below
      // are added without this test.
      if (s && !s->bufflist.empty()) add(chosen);
    });
  }
  const core::Value unites = tmpl.asTable().get("uniteSkills");
  if (!skipCondition && unites.isTable()) {
    if (core::Ref<core::HostObject> owned = GetSoldierDataByTmplId(tmplId)) {
      for (const auto& r : records("soldierUniteSkill", "soldierId", owned->member("dataId").numberOr(0))) {
        // The record's pos picks the unite skill and its level picks the entry; a pair the
        // template does not list is passed over.
        const core::Value levels = unites.asTable().get(r->member("pos").numberOr(0));
        const core::Value entry =
            levels.isTable() ? levels.asTable().get(r->member("level").numberOr(0)) : core::Value();
        if (entry.isTable()) add(entry);
      }
    }
  }
  // Makes the answer independent of the order the tables are walked in. Of equal ids, a star skill
  // stays ahead of a unite skill.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    return a->get("skId").numberOr(0) < b->get("skId").numberOr(0);
  });
  return out;
}

}  // namespace soldier
