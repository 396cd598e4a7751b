#pragma once
// Raising a skill one level, two popups on the layout "ui/hero/hero_skill_lvup":
//   "hero.uiheroskillupgrade" (parent, hero overlay, position, skill
//     overlay): a learnt skill priced by its skill upgrade row (books first),
//     gated by the row's hero level, Hero_LearnSkill (hero, position, the
//     same skill); Forget opens "hero.uiheroskilldel".
//   "hero.uiheroexskillupgrade" (parent, hero overlay, skill template): the
//     exclusive skill at exSkillLv, priced by its exclusive upgrade row, no
//     level gate, no Forget, Hero_ExSkillUpgradeLv (hero).
// Both show the current and next level with the extra levels of talents and
// equipment, hide the action at the top level or the city's skill level
// cap, and redraw after their own successful reply only: the overlays read
// the records the server pushed before it.

#include <vector>

#include "app/models/cost/costmgr.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace heroview {

class SkillLevelPopup : public app::ViewBase {
 public:
  static constexpr const char* kLevelLow = "英雄等级不足";
  static constexpr const char* kNowLevel = "当前等级: Lv{1}";
  static constexpr const char* kNextLevel = "下一等级: Lv{1}";

  using ViewBase::ViewBase;

  void redraw();
  void pressUpgrade();
  void close();
  // The cost list of the last redraw that found a next level.
  const std::optional<std::vector<cost::Cost>>& costList() const { return costs_; }
  bool upgradeGrey() const { return grey_; }

 protected:
  void onCreate(core::Args) override;
  // Reads the arguments after the parent and the hero overlay.
  virtual void takeArgs(core::Args rest) = 0;
  virtual double skillId() const = 0;
  virtual double level() const = 0;
  virtual core::Value upgradeRow(double quality, double level) = 0;
  virtual std::vector<cost::Cost> rowCosts(const core::Value& row) = 0;
  // The row's hero level when it gates the level-up.
  virtual std::optional<double> heroLevelGate(const core::Value& row) = 0;
  virtual void send() = 0;
  virtual bool forgettable() const = 0;

  double heroNumber(const char* field) const;

  core::Ref<engine::Node> parent_;
  core::Value hero_, skill_;
  std::optional<std::vector<cost::Cost>> costs_;
  bool grey_ = false;
};

class UIHeroSkillUpgrade final : public SkillLevelPopup {
 public:
  static constexpr const char* kViewName = "hero.uiheroskillupgrade";
  static constexpr const char* kForgetView = "hero.uiheroskilldel";
  static inline const app::ViewClass<UIHeroSkillUpgrade> kViewClass{{.RESOURCE_FILENAME = "ui/hero/hero_skill_lvup"}};
  using SkillLevelPopup::SkillLevelPopup;
  std::string_view typeName() const override { return "UIHeroSkillUpgrade"; }
  void pressForget();

 protected:
  void takeArgs(core::Args rest) override;
  double skillId() const override;
  double level() const override;
  core::Value upgradeRow(double quality, double level) override;
  std::vector<cost::Cost> rowCosts(const core::Value& row) override;
  std::optional<double> heroLevelGate(const core::Value& row) override;
  void send() override;
  bool forgettable() const override { return true; }

 private:
  double pos_ = 0;
};

class UIHeroExSkillUpgrade final : public SkillLevelPopup {
 public:
  static constexpr const char* kViewName = "hero.uiheroexskillupgrade";
  static inline const app::ViewClass<UIHeroExSkillUpgrade> kViewClass{{.RESOURCE_FILENAME = "ui/hero/hero_skill_lvup"}};
  using SkillLevelPopup::SkillLevelPopup;
  std::string_view typeName() const override { return "UIHeroExSkillUpgrade"; }

 protected:
  void takeArgs(core::Args rest) override;
  double skillId() const override;
  double level() const override;
  core::Value upgradeRow(double quality, double level) override;
  std::vector<cost::Cost> rowCosts(const core::Value& row) override;
  std::optional<double> heroLevelGate(const core::Value&) override { return std::nullopt; }
  void send() override;
  bool forgettable() const override { return false; }
};

void registerSkillUpgradeViews();

}  // namespace heroview
