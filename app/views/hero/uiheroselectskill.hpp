#pragma once
// What a new star brought ("hero.uiheroselectskill", layout
// "ui/hero/hero_upstareffect"), added to the running scene over everything:
// a choice between the two skills of the hero's "heroselectskill" record,
// the news of an opened skill position, or the talent level's rise; in each
// form the attributes before and after the star.
//
// The choice form swallows every touch until Hero_SelectSkill is accepted.
// So that a choice resolved elsewhere cannot lock the game, the view leaves
// as soon as no record of its hero is left (checked at a refusal, a touch
// and every change of the "heroselectskill" records).

#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace heroview {

class HeroTalent;

class UIHeroSelectSkill final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "hero.uiheroselectskill";
  static constexpr const char* kMustChoose = "必须选一个技能";
  static constexpr int kOpenFrame = 149;
  static inline const app::ViewClass<UIHeroSelectSkill> kViewClass{{.RESOURCE_FILENAME = "ui/hero/hero_upstareffect"}};

  enum class Form { Choice, NewPosition, Talent };

  using ViewBase::ViewBase;
  ~UIHeroSelectSkill() override;
  std::string_view typeName() const override { return "UIHeroSelectSkill"; }

  Form form() const { return form_; }
  // 0 when nothing is selected.
  double selected() const { return selected_; }
  void select(int widget);
  void touched();
  // Leaves when the choice this view waits for is gone.
  void recheck();
  // The level shown for the skill: 1 plus the hero's extra levels.
  double skillLevel(double skillId) const;

 protected:
  void onCreate(core::Args) override;

 private:
  core::Value choice() const;
  void drawChoice();
  void drawTalents();
  void drawAttrs();

  double heroId_ = 0, tmplId_ = 0, star_ = 0, level_ = 0, quality_ = 0;
  double choiceId_ = 0, selected_ = 0;
  double skills_[2] = {0, 0};
  Form form_ = Form::Talent;
  std::vector<std::unique_ptr<HeroTalent>> talents_;
};

void registerSelectSkillView();

}  // namespace heroview
