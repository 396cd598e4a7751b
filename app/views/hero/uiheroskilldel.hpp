#pragma once
// Forgetting a learnt skill ("hero.uiheroskilldel", layout
// "ui/hero/hero_skill_del"), opened over the upgrade popup with (parent,
// hero data id, position, skill overlay, close function): the refund of
// the skill's spent costs in white with no tap hint; Confirm sends
// Hero_LearnSkill (hero, position, 0) and on success runs the close
// function, which takes the upgrade popup and this one with it.

#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace heroview {

class UIHeroSkillDel final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "hero.uiheroskilldel";
  static inline const app::ViewClass<UIHeroSkillDel> kViewClass{{.RESOURCE_FILENAME = "ui/hero/hero_skill_del"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIHeroSkillDel"; }
  void pressConfirm();
  void close();

 protected:
  void onCreate(core::Args) override;

 private:
  core::Ref<engine::Node> parent_;
  double heroId_ = 0, pos_ = 0;
  core::Value skill_, onDone_;
};

void registerSkillDelView();

}  // namespace heroview
