#pragma once
// Feeding or abandoning a research ("academy.uiskilldev", layout
// "ui/skill/skill_dev"), made with the running scene and the research's
// skill info: up to one hero per useHero slot, from the heroes not in a
// team whose research value for the skill is above 0; the progress and
// what the picked heroes add; Hero_HeroSacrifice (skill, n, ids) feeds,
// Hero_DeleteSkill (record) abandons after a confirmation.
//
// Once the picks fill the research no more are taken. The popup closes on
// the reply to a full feed when the reply is empty or the record stands
// at 100: a refused feed stays open.

#include <optional>
#include <vector>

#include "app/controls/component/tableviewutil.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace academy {

class UIDevNode;

class UISkillDev final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "academy.uiskilldev";
  static constexpr const char* kFull = "研发进度已经满了，不用再添加了";
  static constexpr const char* kAbandonAsk = "是否要放弃本次研发";
  static constexpr const char* kAbandon = "放弃";
  static constexpr const char* kKeep = "不要";
  static inline const app::ViewClass<UISkillDev> kViewClass{{.RESOURCE_FILENAME = "ui/skill/skill_dev"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UISkillDev"; }

  // The module's default before the layout's slot count replaces it.
  int MAX_CONSUME = 5;

  void redraw(bool rebuild);
  void tapHero(std::size_t index);
  void tapSlot(int slot);
  void pressResearch();
  void pressAbandon();
  void close();
  const std::vector<core::Value>& heroes() const { return heroes_; }
  const std::vector<std::optional<double>>& consume() const { return consume_; }
  bool full() const { return full_; }
  double added() const { return total_; }

 protected:
  void onCreate(core::Args) override;

 private:
  double value(double heroId) const;
  bool picked(double heroId) const;
  int filled() const;

  core::Ref<engine::Node> parent_;
  core::Value info_;
  std::vector<std::optional<double>> consume_;
  std::vector<core::Value> heroes_;
  core::Ref<app::UtilTableView> list_;
  core::Ref<UIDevNode> dev_;
  double total_ = 0;
  bool full_ = false;
};

void registerSkillDev();

}  // namespace academy
