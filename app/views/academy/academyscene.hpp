#pragma once
// The skill academy ("academy.academyscene", layout "ui/skill/skill_list"):
// the researched skills (records at 100) by quality and template id, and
// one research slot per nodeResearch node showing the researches by
// progress; an empty slot starts a research, a full one feeds it. Both
// redraw on every change of the "skill" table.
//
// "academy.uiskillnode" (layout "ui/skill/skill_list_child") is a cell of
// the list; "academy.uidevnode" (layout "ui/skill/skill_list_childdev")
// one research slot with its radial progress.

#include <vector>

#include "app/controls/component/tableviewutil.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace engine::ui {
class RadialProgress;
}

namespace academy {

class UISkillNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "academy.uiskillnode";
  static inline const app::ViewClass<UISkillNode> kViewClass{{.RESOURCE_FILENAME = "ui/skill/skill_list_child"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UISkillNode"; }
  void Update(const core::Value& info);

 protected:
  void onCreate(core::Args) override;
};

class UIDevNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "academy.uidevnode";
  static constexpr const char* kDevView = "academy.uiskilldev";
  static constexpr const char* kGetNewView = "academy.uiskillgetnew";
  static inline const app::ViewClass<UIDevNode> kViewClass{{.RESOURCE_FILENAME = "ui/skill/skill_list_childdev"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIDevNode"; }
  // A research's skill info, or nothing for an empty slot.
  void Update(const core::Value& info);
  void tap();
  double progress() const;

 protected:
  void onCreate(core::Args) override;

 private:
  core::Ref<engine::ui::RadialProgress> radial_;
  core::Value info_;
};

class AcademyScene final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "academy.academyscene";
  static constexpr const char* kSkillHint = "hint.hintskill";
  static constexpr float kCellWidth = 143, kCellHeight = 165;
  static inline const app::ViewClass<AcademyScene> kViewClass{{.RESOURCE_FILENAME = "ui/skill/skill_list"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "AcademyScene"; }

  void redrawList();
  void redrawSlots();
  void tapSkill(std::size_t index);
  const std::vector<core::Value>& listed() const { return listed_; }
  std::vector<UIDevNode*> slots() const;

 protected:
  void onCreate(core::Args) override;

 private:
  core::Ref<app::UtilTableView> list_;
  std::vector<core::Value> listed_;
  std::vector<core::Ref<UIDevNode>> slots_;
};

void registerAcademyScene();

}  // namespace academy
