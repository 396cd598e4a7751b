/*
 * Fills the building hint from the building's record, its current level and the player's level,
 * then offers either a reason or the Go button. onHintCreate works out the texts and wires the
 * button. onGo closes the hint and its parent view, then focuses the building in the open city
 * scene or leaves that focus for the next one.
 */
#include "app/views/city/hinthallbuilding.hpp"

#include "app/controls/common/localization.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/views/city/cityviewutil.hpp"
#include "app/views/city/uicity.hpp"
#include "app/views/city/uihallbuilding.hpp"
#include "core/callable.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace city {

using app::nodebits::bound;
using app::nodebits::onClick;
using app::nodebits::setText;
using app::nodebits::show;

void HintHallBuilding::onHintCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value building = core::arg(args, 0);
  closeParent_ = core::arg(args, 1);
  id_ = field(building, "id");
  CityMgr& city = *getApp().manager<city::CityMgr>();
  const int level = city.GetBuildingLevel(id_);
  // The upgrade entry at the current level describes the step to the next one; when it is no table
  // the building is at its top.
  const core::Value step = entry(fieldValue(building, "upgrade"), level);
  setText(bound(*this, "labelTitle"), core::toDisplayText(fieldValue(building, "name")));
  engine::Node* go = bound(*this, "btGo");
  engine::Node* reason = bound(*this, "lbUpgradeErr");
  const bool top = !step.isTable();
  const char* title = top          ? UIHallBuilding::kMaxTitle
                      : level == 0 ? UIHallBuilding::kZeroTitle
                                   : UIHallBuilding::kUpgradeTitle;
  setText(bound(*this, "labelEffectName"), app::Localization::GetDescText(title));
  // The layout decides how many effect lines there are: numbering starts at 1 and the first
  // missing node ends the loop, so a gap hides the lines after it.
  for (int n = 1;; ++n) {
    engine::Node* line = bound(*this, "upgradeEffect", n);
    if (!line) break;
    setText(line, top          ? UIHallBuilding::GetMaxInfo(building, level, n)
                  : level == 0 ? UIHallBuilding::GetZeroInfo(building, level, n)
                               : UIHallBuilding::GetUpgradeInfo(building, level, n));
  }
  if (top) {
    show(go, false);
    show(reason, true);
    setText(reason, core::toDisplayText(fieldValue(building, "maxLvHint")));
    return;
  }
  std::string why;
  const core::Value cond = fieldValue(step, "condition");
  const core::Value build = fieldValue(cond, "build");
  const core::Value lord = fieldValue(cond, "playerLv");
  // One reason is shown at most, and an unmet building condition wins over the player's level.
  if (build.isTable() && city.GetBuildingLevel(field(build, "build")) < field(build, "level")) {
    const core::Value named = city.GetBuildingTmpl(field(build, "build"));
    why = app::Localization::GetDescText(kNeedBuilding, core::toDisplayText(fieldValue(named, "name")),
                                         field(build, "level"));
  } else if (lord.isNumber() && playerField(getApp(), "level") < lord.asNumber()) {
    why = app::Localization::GetDescText(kNeedLord, lord.asNumber());
  }
  // Reason and button exclude each other, and the click is wired only when the button shows.
  show(reason, !why.empty());
  show(go, why.empty());
  setText(reason, why);
  if (why.empty()) onClick(go, [this] { onGo(); });
}

void HintHallBuilding::onGo() {
  // Taken into locals before the hint is hidden, so the steps after that read no member of it.
  const double id = id_;
  const core::Value closeParent = closeParent_;
  HideHint();
  if (closeParent.isCallable()) closeParent.asCallable().call(core::Args{});
  if (auto found = app::ViewUtil::FindSceneView(CityScene::kViewName))
    if (auto* scene = dynamic_cast<CityScene*>(found->view)) {
      scene->FocusToBuilding(id, true, {}, true);
      return;
    }
  // No city scene is open, so the focus is left for CityScene::onCreate, which runs it once. It
  // must be set before the scene is entered.
  CityScene::initFunc = [id](CityScene& scene) { scene.FocusToBuilding(id, true, {}, true); };
  if (app::hasService<app::SceneEntry>()) app::sceneEntry().enterScene(CityScene::kViewName);
}

void registerHintHallBuilding() { app::registerView<HintHallBuilding>(HintHallBuilding::kViewName); }

}  // namespace city
