#pragma once
// The soldier tooltip: name, level tag, stars, attributes, the skills the
// soldier has at its star count, a warning when the church does not protect
// its level, the hero talent that concerns it, and, for the player's own
// soldiers, the train and upgrade buttons.
//
//   args: soldier {tmplId, level, star?} or nothing; monster flag;
//         show-buttons flag; all-buttons flag; hero record (optional).
//
// Created without a soldier, ShowWithTmpl(template, point) fills it from a
// soldier template and shows it at a world point (the boot camp's list).

#include "app/views/base/hint/hintbase.hpp"
#include "core/bound.hpp"

namespace hint {

class HintSoldier final : public app::HintBase {
 public:
  static constexpr const char* kViewName = "hint.hintsoldier";
  static inline const app::ViewClass<HintSoldier> kViewClass{{.RESOURCE_FILENAME = "ui/soldier/hint_soldier"}};
  static constexpr const char* kRecruitView = "soldier.uisoldierrecruit";
  static constexpr const char* kVeteranView = "team.uiteamveteran";
  static constexpr const char* kNotOpen = "该兵种尚未开启";
  static constexpr const char* kNoBarracks = "尚未建造兵营，无法训练";
  static constexpr float kSkillGap = 5;
  static constexpr float kSkillFontSize = 18;
  using HintBase::HintBase;
  std::string_view typeName() const override { return "HintSoldier"; }

  // Fills the tooltip with the soldier template (at the player's level and
  // stars of that soldier, level 1 and no stars without one; no buttons)
  // and shows it at the world point, on the side it chooses.
  void ShowWithTmpl(const core::Value& soldierTmpl, engine::Vec2 point);

  // ShowWithTmpl (template, point {x, y}), then the tooltip's members.
  CORE_BOUND_MEMBERS(HintSoldier, HintBase)

 protected:
  void onHintCreate(core::Args args) override;

 private:
  struct Options {
    bool monster = false;
    core::Value showButtons;
    core::Value allButtons;
    core::Value hero;
  };
  void fill(const core::Value& soldier, const core::Value& tmpl, const Options& options);
  void fillButtons(const Options& options);
  void fillAttributes(const core::Value& tmplId, const core::Value& tmpl, double star, double level);
  void fillSkills(const core::Value& tmplId, const core::Value& tmpl, double star, bool monster);
  void fillTalent(const core::Value& hero, const core::Value& tmpl, double star, double level);
  void train();
  void upgrade();

  core::Value record_;  // the player's soldier record, read at creation
};

}  // namespace hint
