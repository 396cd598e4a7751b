#pragma once
// Starting a research ("academy.uiskillgetnew", layout
// "ui/skill/skill_getnew"), made with the running scene: the heroes not in
// a team, those with a skill the academy has never seen first; picking one
// shows that skill, and the research button sacrifices the hero to it
// (Hero_HeroSacrifice skill, 1, hero). Success closes the popup.

#include <optional>
#include <vector>

#include "app/controls/component/tableviewutil.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace heroview {
class UIHeroHead;
}

namespace academy {

class UISkillGetNew final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "academy.uiskillgetnew";
  static constexpr const char* kNoNewSkill = "该英雄没有可以拆解的新技能";
  static inline const app::ViewClass<UISkillGetNew> kViewClass{{.RESOURCE_FILENAME = "ui/skill/skill_getnew"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UISkillGetNew"; }

  void redraw(bool rebuild);
  void tapHero(std::size_t index);
  void pressResearch();
  void close();
  const std::vector<core::Value>& heroes() const { return heroes_; }
  std::optional<double> selected() const { return hero_; }
  std::optional<double> target() const { return skill_; }

 protected:
  void onCreate(core::Args) override;

 private:
  void clearSelection();
  std::optional<double> newSkill(double heroId) const;

  core::Ref<engine::Node> parent_;
  std::optional<double> hero_, skill_;
  std::vector<core::Value> heroes_;
  core::Ref<app::UtilTableView> list_;
  core::Ref<heroview::UIHeroHead> head_;
};

void registerSkillGetNew();

}  // namespace academy
