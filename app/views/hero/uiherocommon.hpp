#pragma once
// The hero detail panel ("hero.uiherocommon", layout "ui/hero/hero_common"),
// the lower part of the hero detail scene: name, level and experience, the
// star row, four attributes with their growth, the skill positions, the
// exclusive skill and the equipment slots, each the entry to its popup.
// Red dots say what can be done now. It sends Equip_Equip itself; the
// records the server pushes redraw it.

#include <map>
#include <optional>

#include "app/views/hero/herostar.hpp"
#include "core/bound.hpp"
#include "core/callable.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace heroview {

class UIHeroCommon final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "hero.uiherocommon";
  static constexpr const char* kExpView = "hero.uiherocommonnode";
  static constexpr const char* kStarView = "hero.uiheroupgradestar";
  static constexpr const char* kLearnView = "hero.uiheroskilllearn";
  static constexpr const char* kUpgradeView = "hero.uiheroskillupgrade";
  static constexpr const char* kExUpgradeView = "hero.uiheroexskillupgrade";
  static constexpr const char* kTalentHint = "hint.hintherotalent";
  static constexpr const char* kEquipHint = "hero.uihintheroequip";
  static constexpr const char* kEquipSelect = "bag.uiequipselect";
  static constexpr const char* kExpHint = "hint.hintheroexp";
  static constexpr const char* kAttrHint = "hint.hintheroattrdetail";
  static constexpr const char* kMaxLevel = "已达到满级";
  static constexpr const char* kMaxLevelToast = "该英雄已满级";
  static constexpr const char* kStarsNeeded = "英雄达到{1}星后可开启";
  static constexpr const char* kNoBook = "没有可学习的技能书，可在【国家商店】中兑换";
  static constexpr const char* kNoPiece = "暂无该部位宝物，可以通过【宝物】按钮打造获得";
  static constexpr const char* kCanLearn = "可学习";
  static constexpr int kPositions = 4;
  static constexpr int kEquipTypes = 4;
  static inline const app::ViewClass<UIHeroCommon> kViewClass{{.RESOURCE_FILENAME = "ui/hero/hero_common"}};

  using ViewBase::ViewBase;
  ~UIHeroCommon() override;
  std::string_view typeName() const override { return "UIHeroCommon"; }

  void onUpdate(const core::Value& hero);
  void redraw();
  void preview(double quality, double level, double exp);
  void tapExp();
  void tapStar();
  void tapSkill(int pos);
  void tapExSkill();
  void tapEquip(int type);
  bool expViewOpen() const { return expViewOpen_; }
  const core::Value& hero() const { return m_currentHero; }
  CORE_BOUND_MEMBERS(UIHeroCommon, ViewBase)

 protected:
  void onCreate(core::Args) override;

 private:
  bool owned() const;
  double exSkillId() const;
  void drawSkill(engine::Node& control, const core::Value& tmpl, double level, double bonus);
  // The parts of a redraw, in order.
  struct Shown;
  void drawTitle(const Shown& h);
  void drawAttributes(const Shown& h);
  void drawSkills(const Shown& h, double cap);
  void drawSkillSlot(engine::Node& control, int n, const Shown& h, double cap, bool books, bool own);
  void drawExSkill(const Shown& h, double cap);
  void gatherEquips(const Shown& h);
  void drawEquipSlot(engine::Node& slot, int t, bool isTmpl);

  core::Value m_currentHero;
  std::optional<HeroStar> m_star;
  core::Ref<core::Callable> levelFunc_;
  core::Ref<app::ViewBase> newPopView;
  bool expViewOpen_ = false;
  std::map<int, core::Value> heroEquip_;
  std::map<int, double> bagEquip_;
  std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
};

void registerHeroCommonView();

}  // namespace heroview
