#pragma once
// Learning a skill into an open, empty position ("hero.uiheroskilllearn",
// layout "ui/hero/hero_skill_learn"): the player's skill books by sortid,
// learnable when the hero's quality reaches the book's and the hero has no
// skill of its group; the first learnable one is selected. Learn tests the
// learning row (level 0) and sends Hero_LearnSkill (hero, position, skill);
// success closes the popup. The book list is built once.

#include <optional>
#include <vector>

#include "app/controls/component/tableviewutil.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace heroview {

class UIHeroSkillLearn final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "hero.uiheroskilllearn";
  static constexpr const char* kQualityLow = "英雄品质大于该技能书品质方可学习";
  static constexpr const char* kLearnt = "英雄已经学习过该技能了";
  static constexpr const char* kLevelLow = "英雄等级不足";
  static constexpr float kCell = 110;
  static inline const app::ViewClass<UIHeroSkillLearn> kViewClass{{.RESOURCE_FILENAME = "ui/hero/hero_skill_learn"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIHeroSkillLearn"; }

  // Book entries {item, tmpl, canLearn} in list order.
  const std::vector<core::Value>& books() const { return books_; }
  std::optional<std::size_t> selected() const { return selected_; }
  void tapBook(std::size_t index);
  void pressLearn();
  void redrawDetail();
  void close();

 protected:
  void onCreate(core::Args) override;

 private:
  core::Value hero() const;
  core::Value selectedSkill() const;
  void reloadList();

  core::Ref<engine::Node> parent_;
  double heroId_ = 0, pos_ = 0, quality_ = 0;
  std::vector<core::Value> books_;
  std::optional<std::size_t> selected_;
  core::Ref<app::UtilTableView> list_;
};

void registerSkillLearnView();

}  // namespace heroview
