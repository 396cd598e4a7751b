#pragma once
// The hero editor's model ("editor.hero.heroeditor"): hero records keyed by
// "tmplid". A record read without "resid" takes its id there; a new one
// holds thirteen fields, "resid" the same as its id. Its talents, 0 to 3
// entries of a skill of the skill editor and a star from 0 to 5, are the
// one structured field of the field list.

#include "app/models/editor/onekindeditor.hpp"

namespace editor::hero {

class HeroEditor final : public OneKindEditor {
 public:
  static constexpr const char* kKey = "editor.hero.heroeditor";
  HeroEditor(app::MyApp& app, std::string key);
  std::string_view typeName() const override { return "HeroEditor"; }
  void init() override;

  // The page's rows in order; the same tables every call.
  static const core::Value& TemplateDefine();

  void AddHero() { Add(); }
  void DelHero(double id) { Del(id); }
  void ChangeSelHero(const core::Value& id) { ChangeSel(id); }
  bool ChangeHeroID(double oldId, double newId) { return ChangeID(oldId, newId); }

 private:
  core::Value fresh() const;
};

// The talent's skill choices: one row per skill of the skill editor (id,
// name, type, quality, desc), made afresh each call.
core::Value TalentSkillRows();

void registerHeroModels();

}  // namespace editor::hero
