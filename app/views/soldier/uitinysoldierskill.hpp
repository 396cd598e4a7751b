#pragma once
// The skill cell "soldier.uitinysoldierskill" (layout
// "ui/soldier/solider_skill_node"): one star skill of a kind, its icon,
// name and description, and at which star or with which partner kinds it
// opens. CaculateSize measures the row without a cell, so that a list can
// size its rows before drawing them; the cell's texts wrap exactly like
// the measuring text.
//
// The row: star (the star it opens at), skInfo (skId, optional condition
// list of {soldier, star}). The entry: the kind's race-list entry or info;
// only its star is read.

#include <vector>

#include "core/bound.hpp"
#include "core/table.hpp"
#include "core/value.hpp"
#include "engine/geometry.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class RichText;
}

namespace soldier {

class UITinySoldierSkill final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "soldier.uitinysoldierskill";
  static inline const app::ViewClass<UITinySoldierSkill> kViewClass{
      {.RESOURCE_FILENAME = "ui/soldier/solider_skill_node"}};
  static constexpr float kWidth = 539;
  static constexpr float kTextWidth = 408;
  static constexpr float kFontSize = 16;
  static constexpr float kMinHeight = 84;
  static constexpr float kMinLine = 30;
  static constexpr const char* kBelowStar = "兵种升到{1}星后可开启";
  static constexpr const char* kCondition = "(激活条件：{1})";

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UITinySoldierSkill"; }

  void onUpdate(const core::Value& entry, const core::Value& row, bool noLine);
  static engine::Size CaculateSize(app::MyApp& app, const core::Value& entry, const core::Value& row);
  // The rows of a template's skills from key fromKey up, by star: a skill
  // entry as it stands, a group by sub-star as its member of the greatest
  // sub-star not above star (none reached: no row).
  static std::vector<core::Ref<core::Table>> SkillRows(const core::Value& tmpl, double star, double fromKey);
  // The height of the cell whose content hangs from the top of a row.
  static constexpr float kTopGap = 10;

  bool active() const { return active_; }
  app::RichText* desc() const { return desc_.get(); }
  app::RichText* activeDesc() const { return activeDesc_.get(); }

  CORE_BOUND_MEMBERS(UITinySoldierSkill, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Ref<app::RichText> desc_;
  core::Ref<app::RichText> activeDesc_;
  bool active_ = false;
};

void registerUITinySoldierSkill();

}  // namespace soldier
