/*
 * Fills the attribute school's description block for both states of the building. The held hook
 * runs the not-held hook first for the shared attribute lines, then sets the learned mark and the
 * visit button, so that order must stay.
 */
#include "app/views/worldmap/hint/hintattrschool.hpp"

#include "app/controls/common/localization.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/worldmap/tables.hpp"
#include "app/views/worldmap/hint/hintutil.hpp"
#include "packages/mvc/myapp.hpp"

namespace worldmap {

using app::nodebits::bound;
using app::nodebits::show;

using namespace hint;

void HintAttrSchool::ShowDescNotOccupy(app::ViewBase* desc) {
  if (!desc) return;
  core::Value school;
  if (core::Ref<hero::HeroManager> heroes = getApp().managerIfAny<hero::HeroManager>())
    school = heroes->GetSchoolAttrTmpl(numberField(buildingTmpl, "param"));
  // A missing school record shows no lines.
  const char* fields[] = {"attack", "defence", "magic", "soldiers"};
  float y = 0;
  for (int i = 0; i < 4; ++i) {
    engine::Node* label = bound(*desc, "labelAttr", i + 1);
    const double value = numberField(school, fields[i]);
    // A hidden line takes no step: with attack 5, defence 0 and magic 3, attack sits at 0 and
    // magic at -29.
    show(label, value > 0);
    if (!label || !(value > 0)) continue;
    localText(label, {core::Value(app::Localization::GetDescText(fields[i])), core::Value(value)});
    label->setPosition(label->getPosition().x, y);
    y -= kLineStep;
  }
  // Hidden by default; ShowDesc turns it on again after this call when the player has trained
  // here.
  show(bound(*desc, "ndLearned"), false);
}

void HintAttrSchool::ShowDesc(app::ViewBase* desc) {
  ShowDescNotOccupy(desc);
  bool learned = false;
  if (core::Ref<hero::HeroManager> heroes = getApp().managerIfAny<hero::HeroManager>())
    learned = heroes->HasVisitAttrSchool(numberField(buildingTmpl, "param"));
  if (desc) show(bound(*desc, "ndLearned"), learned);
  engine::Node* visit = bound(*this, "btnVisit");
  titleButton(visit, kTrainText);
  // This overrides the visibility the base class set just before the hook; in go mode the base
  // hides the button again afterwards.
  show(visit, !learned);
}

}  // namespace worldmap
