#pragma once
// The skill manager ("skill.skillmanager"): the one loader of skill
// templates for every reader (battles, heroes, soldiers, screens), and the
// skill academy's answers: what a dismissed hero yields, what a fed hero
// adds to a research, which skills are researched or in research, which
// skill a hero could hand over and whether a hero holds a skill.
//
// The player's academy records ("skill": tmplId, exp 0 to 100) and a hero's
// learnt skills ("heroskill": heroId, tmplId) come from the player-data
// manager; hero templates from the hero manager when the build has one.
// Records are walked by ascending record id, and every sort ends ties on
// the record id, so each answer repeats from run to run. GetSkillTmpl may
// be asked from any thread (battles); the academy's answers read player
// data and belong to the main thread.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfamily.hpp"
#include "app/models/skill/academytables.hpp"
#include "app/models/skill/skilltemplates.hpp"
#include "core/bound.hpp"
#include "core/whole.hpp"
#include "packages/mvc/managerbase.hpp"

namespace playerdata {
class PlayerDataMirror;
}

namespace skill {

class SkillManager final : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "skill.skillmanager";

  struct Options {
    app::FileReader reader;  // the game's files when empty
    bool editor = false;     // the editor build: templates are read afresh at every call
  };

  // A strict order of two merged academy skills: true when a goes first.
  using Order = std::function<bool(app::MergedRecord& a, app::MergedRecord& b)>;

  SkillManager(app::MyApp& app, std::string key);
  SkillManager(app::MyApp& app, std::string key, Options options);

  // Reads the two academy tables (errors logged).
  void init() override;

  core::Ref<const SkillTmpl> GetSkillTmpl(int id) { return m_tSkillTemplate.get(id); }
  // The template of an id from a record or the wire: null for an id that is
  // no whole number in int's range (no template has one), or no number.
  core::Ref<const SkillTmpl> skillTmplOf(double id) {
    const std::optional<int> n = core::wholeIn<int>(id);
    return n ? GetSkillTmpl(*n) : nullptr;
  }
  core::Ref<const SkillTmpl> skillTmplOf(const core::Value& id) {
    return id.isNumber() ? skillTmplOf(id.asNumber()) : nullptr;
  }
  // The herotoskillexp row of the quality and star, or nothing.
  core::Value GetHeroSkillExpTmpl(double quality, double star) const;
  // The research progress a hero of that template adds to the skill: the
  // row's researchVal; 0 without the hero template, the skill or the row.
  double GetHeroSkillResearch(int skillId, double heroTmplId);
  // The first skill the hero has learnt (by record id) that the academy
  // has no record of, or nothing.
  std::optional<double> GetHeroNewSkill(double heroDataId) const;
  // The school's name through the text lookup; "" for no school.
  std::string GetSchoolName(int school) const;
  // Academy skills whose exp is exactly 100, each merged with its
  // template (record first); by record id, or by order (ties on record id).
  std::vector<core::Ref<app::MergedRecord>> GetAvailableHeroSkill(const Order& order = {});
  // Academy skills whose exp is below 100: exp descending, then tmplId
  // descending, then record id.
  std::vector<core::Ref<app::MergedRecord>> GetResearchHeroSkill();
  // True when one of the hero's learnt skills is the skill, or shares its
  // groupid (both must have one); false when the skill has no template.
  bool IsHeroLearnSkill(double heroDataId, int skillId);

  // The order the academy screen gives GetAvailableHeroSkill: higher
  // quality first, then higher tmplId.
  static bool academyOrder(app::MergedRecord& a, app::MergedRecord& b);

  SkillTemplates m_tSkillTemplate;
  AcademyRows m_tHeroToSkillExp;
  AcademyRows m_tHeroToSkillResearch;

  std::string_view typeName() const override { return "SkillManager"; }
  // The members data may use: skillmanager_binding.cpp.
  CORE_BOUND_MEMBERS(SkillManager, ManagerBase)

 private:
  app::FileReader reader_;
  // The player's records of tag (whose field equals value when field is
  // given), as (record id, record) by ascending id.
  std::vector<std::pair<double, core::Value>> records(std::string_view tag, const char* field = nullptr,
                                                      double value = 0) const;
  std::vector<core::Ref<app::MergedRecord>> academySkills(bool finished);
};

// A template as data sees it (nothing for null).
core::Value templateValue(const core::Ref<const SkillTmpl>& tmpl);

// The one line that makes getManager("skill.skillmanager") find it.
void registerSkillManager();

}  // namespace skill
