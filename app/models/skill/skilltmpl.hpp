#pragma once
// The skill template: one record of "config/skills/<id>", shared by the
// battle, the hero and soldier models and the screens. Its loader
// (SkillTemplates) is the only writer; everyone else holds it const, and
// data reads its fields by name through member(), which hands out copies of
// its tables, so no reader can change what another sees.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/callable.hpp"
#include "core/host.hpp"
#include "core/value.hpp"

namespace skill {

// A prerequisite, usage or target setting: its kind and that kind's
// parameters (a table, or nothing).
struct SkillRule {
  int type = 0;
  core::Value params;
};

// The missile of each hit: the record of "config/projectiles/<id>", put in
// place of the skill's projectile id when the skill loads.
struct ProjectileTmpl {
  int tmplid = 0;
  int resid = 0;
  core::Value record;  // every field (offsets, angles), formulas compiled
};

// Every field of a skill template, as a plain copyable record.
struct SkillFields {
  int id = 0;
  int type = 0;
  core::Value param;  // a number, a function of the level or a table
  int school = 0;
  std::string name;
  std::string desc;
  int icon = 0;
  int quality = 0;
  std::optional<int> learnAmt;
  int priority = 0;
  int useprob = 0;
  core::Ref<core::Callable> probFunc;  // (level, unit) -> chance; replaces useprob
  int hitdelay = 0;
  std::string hitanimate;
  int anilength = 0;
  std::optional<int> atkcold;
  int useeffect = 0;
  int useeffanchor = 1;
  int fieldeffect = 0;
  int fieldefftype = 0;
  std::optional<int> fielduseeffect;
  std::string fielduseeffectname;
  int soundid = 0;
  int range = 0;
  std::optional<SkillRule> prereq;
  std::optional<SkillRule> usage;
  std::optional<SkillRule> target;
  std::optional<ProjectileTmpl> projectile;
  std::vector<int> bufflist;
  std::vector<int> spebufflist;
  std::vector<int> userbufflist;
  std::optional<int> groupid;
  std::optional<int> talentSkillId;
  std::optional<int> book;
  core::Ref<core::Callable> soldierMatch;  // (soldier template, level, star) -> boolean or count
  core::Value soldierMatchMax;             // a number or a function of the talent level

  // The record as loaded (a table); read it, never write it.
  core::Value record;

  // The packed field-animation setting.
  int fieldEffTiming() const { return fieldefftype >> 4; }
  int fieldEffTarget() const { return (fieldefftype & 0xf) >> 2; }
  int fieldEffLayer() const { return fieldefftype & 3; }
};

class SkillTmpl final : public core::HostObject, public SkillFields {
 public:
  static constexpr const char* kTypeName = "SkillTmpl";

  // Kinds of skill (`type`).
  static constexpr int kActive = 0;
  static constexpr int kPassive = 1;
  static constexpr int kSchoolLevelBonus = 2;
  static constexpr int kHeroAttributes = 3;
  static constexpr int kSpecial = 4;
  static constexpr int kEntry = 5;
  static constexpr int kBaseSkill = 256;
  // Kinds a battle never uses on its own: it reads no range or usage of them.
  static constexpr bool PassiveKind(int type) {
    return type == kPassive || type == kSchoolLevelBonus || type == kHeroAttributes;
  }

  explicit SkillTmpl(SkillFields fields) : SkillFields(std::move(fields)) {}

  // The template of a loaded record (projectile inlined, formulas
  // compiled). A value of the wrong kind reads as 0 or nothing, as the game
  // reads it; tablecheck is what reports it.
  static core::Ref<SkillTmpl> fromRecord(int fileId, core::Value record);

  // The soldier model's own copy of its base skill: type kBaseSkill, every
  // other field as filed. The filed template stays as it is.
  core::Ref<const SkillTmpl> baseSkillCopy() const;

  std::string_view typeName() const override { return kTypeName; }
  // A field of the record; tables come as copies.
  core::Value member(std::string_view name) override;
  // Every field is read-only.
  void setMember(std::string_view name, const core::Value& v) override;
};

// A deep copy of a value: tables copied at every depth, everything else
// shared.
core::Value copyValue(const core::Value& v);

}  // namespace skill
