/*
 * Serves a battle's template lookups from three game managers and, for projectiles, from a record
 * family over the config files. The factory fetches the managers from the app, raises when one is
 * missing, and hands them to a private adapter. That adapter holds its own references, so later
 * lookups go straight to the managers.
 */
#include "app/models/combat/field/gametemplates.hpp"

#include "app/models/buff/buffmanager.hpp"
#include "app/models/combat/templates.hpp"
#include "app/models/skill/skillmanager.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "packages/mvc/myapp.hpp"

namespace combat {
namespace {

class ManagerTemplates final : public FieldTemplates {
 public:
  ManagerTemplates(core::Ref<soldier::SoldierManager> soldiers, core::Ref<skill::SkillManager> skills,
                   core::Ref<buff::BuffManager> buffs, app::FileReader reader)
      : soldiers_(std::move(soldiers)),
        skills_(std::move(skills)),
        buffs_(std::move(buffs)),
        projectiles_("config/projectiles/", projectileOptions(std::move(reader))) {}

  // The id is forwarded unchanged, so the manager decides what an unknown one gives.
  core::Value GetSoldierTemplate(double id) override { return soldiers_->GetSoldierTemplate(id); }
  std::vector<std::pair<int, int>> GetSoldierActiveSkills(double id, double star) override {
    std::vector<std::pair<int, int>> out;
    // Turns the manager's entries into plain integer pairs and keeps their order; both conversions
    // are given 0 as their fallback.
    for (const auto& entry : soldiers_->GetSoldierActiveSkills(id, star, false))
      out.emplace_back(core::wholeOr(entry->get("skId"), 0), core::clampWhole(entry->get("skLv"), 0));
    return out;
  }
  core::Value GetSoldierAttrs(double id, double star, double level) override {
    return core::Value(soldiers_->GetSoldierAttrs(id, star, level, false));
  }
  core::Ref<const skill::SkillTmpl> GetSkillTmpl(int id) override { return skills_->GetSkillTmpl(id); }
  core::Value GetProjectileTmpl(double id) override { return projectiles_.get(id); }
  core::Value GetEffectTmpl(double id) override { return buffs_->GetBuffEffectTmpl(id); }
  core::Value GetTriggerTmpl(double id) override { return buffs_->GetBuffTriggerTmpl(id); }

 private:
  core::Ref<soldier::SoldierManager> soldiers_;
  core::Ref<skill::SkillManager> skills_;
  core::Ref<buff::BuffManager> buffs_;
  app::RecordFamily projectiles_;

  // Read anew at every call, formulas compiled.
  static app::RecordFamily::Options projectileOptions(app::FileReader reader) {
    app::RecordFamily::Options options = app::RecordFamily::over(std::move(reader));
    options.fresh = true;
    options.check = [](double, core::Value record) {
      // InitTemplate works on the record in place, so the same value is handed back. A result that
      // is no table skips it and passes through untouched.
      if (record.isTable()) InitTemplate(record);
      return record;
    };
    return options;
  }
};

}  // namespace

std::shared_ptr<FieldTemplates> gameTemplates(app::MyApp& app, app::FileReader reader) {
  auto soldiers = app.manager<soldier::SoldierManager>();
  auto skills = app.manager<skill::SkillManager>();
  auto buffs = app.manager<buff::BuffManager>();
  // Tested before the adapter is made, since its methods dereference all three managers without a
  // check of their own.
  if (!soldiers || !skills || !buffs) core::raise("a battle needs the soldier, skill and buff managers");
  // readerOr settles which reader the projectile files use when the caller left the argument at
  // its empty default.
  return std::make_shared<ManagerTemplates>(std::move(soldiers), std::move(skills), std::move(buffs),
                                            app::readerOr(std::move(reader)));
}

}  // namespace combat
