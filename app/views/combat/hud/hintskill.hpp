#pragma once
// The battle's skill tooltip ("combat.hintskill"): the skill's name in its
// quality colour, its description for a level (lv, magicNum) and the
// all-active marker. Separate from the general skill tooltip.

#include <optional>

#include "app/views/base/hint/hintbase.hpp"

namespace combatview {

class HintSkill final : public app::HintBase {
 public:
  static constexpr const char* kViewName = "combat.hintskill";
  static inline const app::ViewClass<HintSkill> kViewClass{{.RESOURCE_FILENAME = "ui/combat/hint_skill"}};
  using HintBase::HintBase;
  std::string_view typeName() const override { return "HintSkill"; }

  // The level the description was filled for.
  double level() const { return level_; }

 protected:
  // args: the skill template, the level (none: 1), the all-active flag.
  void onHintCreate(core::Args args) override;

 private:
  double level_ = 1;
};

}  // namespace combatview
