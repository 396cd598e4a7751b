#pragma once
// The map monster's hint ("worldmap.ui.hintmonster", layout
// "ui/worldmap/hint_monster"): name, description, the guards' level and
// team count, the kills left today, the rewards of the next kill (the
// first-kill ones until the first kill), fight and sweep. Arguments:
// (building template id, go action or none). Filled once at creation; it
// listens to nothing.

#include "app/views/base/hint/hintbase.hpp"
#include "core/value.hpp"

namespace worldmap {

class HintMonster final : public app::HintBase {
 public:
  static constexpr const char* kViewName = "worldmap.ui.hintmonster";
  static constexpr const char* kLayout = "ui/worldmap/hint_monster";
  static constexpr const char* kSweepView = "combat.uisaodang";
  static constexpr const char* kLeftOpen = "<font color='#28ee28'>";
  static constexpr const char* kLeftClose = "</font>";
  static inline const app::ViewClass<HintMonster> kViewClass{{.RESOURCE_FILENAME = kLayout}};

  using HintBase::HintBase;
  std::string_view typeName() const override { return "HintMonster"; }

  double buildId = 0;
  core::Value buildingTmpl;

 protected:
  void onHintCreate(core::Args args) override;

 private:
  void fillDrops(const core::Value& list);
  void fight();
  bool sweepable_ = false;
};

void registerHintMonster();

}  // namespace worldmap
