#pragma once
// Cells built on the hero head: the hero list cell ("hero.uiheronode": a
// head and, when the dismissal preview "hero.uiherosacrifice" is
// registered, that preview over it, both at 0.55), the small selectable
// hero ("hero.uitinyhero", a head at 0.4 in a 150 by 170 cell) and the
// skill-book cell ("hero.uitinyskill", layout "ui/hero/skill_tiny").

#include "app/views/hero/uiherohead.hpp"
#include "core/bound.hpp"
#include "packages/mvc/viewbase.hpp"

namespace heroview {

class UIHeroNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "hero.uiheronode";
  static constexpr const char* kSacrificeView = "hero.uiherosacrifice";
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIHeroNode"; }
  void Update(const core::Value& heroInfo, bool select, bool isGray, bool showNew);
  UIHeroHead& head() { return *head_; }
  app::ViewBase* sacrifice() { return sacrifice_.get(); }
  CORE_BOUND_MEMBERS(UIHeroNode, ViewBase)

 protected:
  void onCreate(core::Args) override;

 private:
  core::Ref<UIHeroHead> head_;
  core::Ref<app::ViewBase> sacrifice_;
};

class UITinyHero final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "hero.uitinyhero";
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UITinyHero"; }
  void Update(const core::Value& heroData, bool select, bool isGray, bool showInTeam);
  UIHeroHead& head() { return *head_; }
  CORE_BOUND_MEMBERS(UITinyHero, ViewBase)

 protected:
  void onCreate(core::Args) override;

 private:
  core::Ref<UIHeroHead> head_;
};

class UITinySkill final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "hero.uitinyskill";
  static inline const app::ViewClass<UITinySkill> kViewClass{{.RESOURCE_FILENAME = "ui/hero/skill_tiny"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UITinySkill"; }
  // skillBook: {item (its stack shown), tmpl (its id shown), canLearn}.
  void Update(const core::Value& skillBook, bool sel);
  CORE_BOUND_MEMBERS(UITinySkill, ViewBase)

 protected:
  void onCreate(core::Args) override;
};

void registerHeroWidgets();

}  // namespace heroview
